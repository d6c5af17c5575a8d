// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How a weapon list turns what it shows into a weapon, and the weapon into
// the texts of its two value boxes.

#include "weapon_table.h"

#include <optional>
#include <string>
#include <string_view>

namespace klingenmass {

// The entries of a weapon list: the table's names in table order; the second
// list ends with one more, empty entry that has no weapon.
enum class ListEntries { WeaponsOnly, WithEmptyEntry };

// The weapon a list counts as chosen follows its text: the weapon picked from
// the list while its text still shows that weapon's name, else the first
// weapon whose name equals the text exactly, else none. Of two weapons with
// the same name, the one picked stays chosen; both have the same values.
std::optional<WeaponId> ChosenWeapon(std::string_view text, std::optional<WeaponId> picked);

// The same choice as a list position, for a front end that counts entries:
// 0 to 130 for a weapon, 131 for the empty entry of a list that has one, -1
// while the text names no entry.
int ChosenPosition(std::string_view text, int pickedPosition, ListEntries entries);

// The attack and parry value of a weapon, as the texts its value boxes take.
struct WeaponValueTexts {
    std::string Attack;
    std::string Parry;
};
WeaponValueTexts ValueTexts(WeaponId weapon);
// Nothing where the list position holds no weapon.
std::optional<WeaponValueTexts> ValueTextsAt(int position);

} // namespace klingenmass
