// SPDX-License-Identifier: GPL-3.0-or-later
#include "weapon_choice.h"

#include "modifier_rule.h"

#include <algorithm>

namespace klingenmass {

namespace {

constexpr int kEmptyEntry = WeaponTable::Count;

} // namespace

std::optional<WeaponId> ChosenWeapon(std::string_view text, std::optional<WeaponId> picked)
{
    if (picked && WeaponTable::Entry(*picked).Name == text)
        return picked;
    const auto names = WeaponTable::Names();
    const auto named = std::find(names.begin(), names.end(), text);
    // A text that names no weapon ends the search past the table, where there is no weapon either.
    return WeaponTable::IdAt(static_cast<int>(named - names.begin()));
}

// The empty entry is the only one with an empty name, and no weapon has one.
int ChosenPosition(std::string_view text, int pickedPosition, ListEntries entries)
{
    if (const auto weapon = ChosenWeapon(text, WeaponTable::IdAt(pickedPosition)))
        return weapon->Position();
    return entries == ListEntries::WithEmptyEntry && text.empty() ? kEmptyEntry : -1;
}

WeaponValueTexts ValueTexts(WeaponId weapon)
{
    const WeaponEntry &entry = WeaponTable::Entry(weapon);
    return {FormatValueText(entry.Attack), FormatValueText(entry.Parry)};
}

std::optional<WeaponValueTexts> ValueTextsAt(int position)
{
    if (const auto weapon = WeaponTable::IdAt(position))
        return ValueTexts(*weapon);
    return std::nullopt;
}

} // namespace klingenmass
