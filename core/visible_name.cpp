// SPDX-License-Identifier: GPL-3.0-or-later
#include "visible_name.h"

#include "utf8.h"

#include <algorithm>

namespace klingenmass {

namespace {

// Copies a typed name and swaps each control character that shows nothing for U+FFFD. A byte scan
// first lets a name without suspect bytes through unchanged; the others are decoded character by
// character and rebuilt.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
// UTF-8 writes the controls U+0080 to U+009F with this lead byte.
constexpr unsigned char kC1Lead = 0xC2;

bool HiddenControl(char32_t character)
{
    return (character < 0x20 && character != '\t' && character != '\n' && character != '\r') ||
           (character >= 0x7F && character <= 0x9F);
}

bool MayHoldHiddenControls(std::string_view text)
{
    // May say yes too often, but never misses a control: 0xC2 also leads ordinary characters such
    // as U+00A0, which only cost the slower walk.
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F || byte == kC1Lead;
    });
}

} // namespace

std::string VisibleName(std::string_view typed)
{
    if (!MayHoldHiddenControls(typed))
        return std::string(typed);
    std::string shown;
    shown.reserve(typed.size() + typed.size() / 2);
    for (std::size_t at = 0; at < typed.size();) {
        const Utf8Character character = DecodeUtf8(typed, at);
        if (HiddenControl(character.Character))
            shown += kReplacement;
        else
            shown += typed.substr(at, character.Bytes);
        at += character.Bytes;
    }
    return shown;
}

} // namespace klingenmass
