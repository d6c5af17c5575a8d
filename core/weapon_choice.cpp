// SPDX-License-Identifier: GPL-3.0-or-later
#include "weapon_choice.h"

#include "modifier_rule.h"
#include "weapon_table.h"

namespace klingenmass {

namespace {

constexpr int kEmptyEntry = WeaponTable::Count;

std::optional<std::string_view> EntryText(int position, ListEntries entries)
{
    if (entries == ListEntries::WithEmptyEntry && position == kEmptyEntry)
        return std::string_view();
    if (const auto weapon = WeaponTable::EntryAt(position))
        return weapon->Name;
    return std::nullopt;
}

} // namespace

int ChosenPosition(std::string_view text, int pickedPosition, ListEntries entries)
{
    if (EntryText(pickedPosition, entries) == text)
        return pickedPosition;
    const int count = entries == ListEntries::WithEmptyEntry ? kEmptyEntry + 1 : kEmptyEntry;
    for (int position = 0; position < count; ++position) {
        if (EntryText(position, entries) == text)
            return position;
    }
    return -1;
}

std::optional<WeaponValueTexts> ValueTextsAt(int position)
{
    const auto weapon = WeaponTable::EntryAt(position);
    if (!weapon)
        return std::nullopt;
    return WeaponValueTexts{FormatValueText(weapon->Attack), FormatValueText(weapon->Parry)};
}

} // namespace klingenmass
