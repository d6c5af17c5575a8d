// SPDX-License-Identifier: GPL-3.0-or-later
#include "list_search.h"

#include "utf8.h"

#include <string>

namespace klingenmass {

namespace {

// Small letters for every letter that case folding turns into one a weapon's
// name can hold: the Latin capitals with their Western European accents, the
// capital sharp s, the Kelvin and Ångström signs, and the long s.
char32_t SmallLetter(char32_t character)
{
    if ((character >= U'A' && character <= U'Z') ||
        (character >= U'\u00C0' && character <= U'\u00DE' && character != U'\u00D7'))
        return character + 0x20;
    switch (character) {
    case U'\u1E9E':
        return U'ß';
    case U'\u212A':
        return U'k';
    case U'\u212B':
        return U'å';
    case U'\u017F':
        return U's';
    default:
        return character;
    }
}

std::u32string Folded(std::string_view text)
{
    std::u32string folded;
    folded.reserve(text.size());
    ForEachCharacter(text, [&folded](char32_t character) { folded += SmallLetter(character); });
    return folded;
}

} // namespace

bool SearchOffers(std::string_view entryText, std::string_view typed)
{
    return typed.empty() || Folded(entryText).find(Folded(typed)) != std::u32string::npos;
}

} // namespace klingenmass
