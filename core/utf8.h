// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every text the core holds is UTF-8. These walk it a character at a time,
// for the rules that look at characters (the search, the isolates around a
// user's text) and for the front ends that count them differently.

#include <cstddef>
#include <string_view>

namespace klingenmass {

struct Utf8Character {
    // The character, or for a byte that starts no valid sequence a value
    // beyond Unicode that stands for that byte alone.
    char32_t Character;
    std::size_t Bytes;
};

// The character that starts at byte `at` (which must lie inside the text).
Utf8Character DecodeUtf8(std::string_view text, std::size_t at);

// Calls `visit` with each character of the text in turn.
template <typename Visit> void ForEachCharacter(std::string_view text, Visit visit)
{
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Character character = DecodeUtf8(text, at);
        visit(character.Character);
        at += character.Bytes;
    }
}

// How many UTF-16 code units the same text takes: two for a character beyond
// the Basic Multilingual Plane, one for every other and for a stray byte.
std::size_t Utf16Length(std::string_view text);

// How many bytes the text's first `units` UTF-16 code units take.
std::size_t BytesOfUtf16Units(std::string_view text, std::size_t units);

} // namespace klingenmass
