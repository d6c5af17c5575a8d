// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How a weapon list turns what it shows into a weapon, and the weapon into
// the texts of its two value boxes.

#include <optional>
#include <string>
#include <string_view>

namespace klingenmass {

// The entries of a weapon list: the table's names in table order; the second
// list ends with one more, empty entry that has no weapon.
enum class ListEntries { WeaponsOnly, WithEmptyEntry };

// The position a list counts as chosen follows its text: the entry picked
// from the list while its text still shows that entry's name, else the first
// entry whose name equals the text exactly, else -1. Of two entries with the
// same name, the one picked stays chosen; both have the same values.
int ChosenPosition(std::string_view text, int pickedPosition, ListEntries entries);

// The attack and parry value of the weapon at a list position, as the texts
// its value boxes take; nothing where the position holds no weapon.
struct WeaponValueTexts {
    std::string Attack;
    std::string Parry;
};
std::optional<WeaponValueTexts> ValueTextsAt(int position);

} // namespace klingenmass
