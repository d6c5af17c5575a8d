// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The texts and rules the window and the page both show: each is written
// here once, and both front ends read it from here, so the two cannot drift
// apart.

#include "comparison_log.h"
#include "weapon_choice.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace klingenmass {

// The notice that comes before the window. The page adds a line on how it
// runs.
std::string_view StartupNotice();
std::string BrowserStartupNotice();

// What a weapon list shows until a weapon is chosen.
std::string_view ChooseWeaponPrompt();

// The texts of a list's entries in list order: every weapon's name, and for
// the second list the empty entry last.
std::vector<std::string_view> ListEntryTexts(ListEntries entries);
// What a screen reader says for the empty entry, which shows no text.
std::string_view EmptyEntryName();

// The controls a screen reader names by their purpose rather than their
// caption or their content.
enum class NamedControl { Edit1, Edit2, Edit3, Edit4, C1, C2, ComboBox1, ComboBox2, SG1 };
std::string_view AccessibleName(NamedControl control);

// The controls whose purpose a screen reader reads out after their name.
enum class DescribedControl { C1, C2, ComboBox1, ComboBox2, Button1, Button2, SG1 };
std::string_view AccessibleDescription(DescribedControl control);

// The most characters a value box holds, and what the user is told when an
// edit would make its text longer: the edit is refused whole, since a number
// cut short would be a different number.
inline constexpr int kLongestValueText = 32767;
std::string_view TooLongMessage();

// What a screen reader says for a column header of the log: a modifier
// column's header together with its side's name column (the two "AT-Mod."
// headers differ only there), the label column as "Vergleich".
std::string HeaderAccessibleText(const ComparisonLog &log, LogColumn column);

// The log's column widths in pixels at 96 dpi, the label column first.
inline constexpr std::array<int, kLogColumnCount> kLogColumnWidths{64, 115, 64, 64, 110, 64, 64};

} // namespace klingenmass
