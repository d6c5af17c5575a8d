// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The log as text for a spreadsheet: tab-separated lines for the clipboard,
// semicolon-separated CSV for a file. Both quote a cell the way spreadsheet
// programs read it back, so names with separators, quotes or line breaks
// arrive as one cell.
//
//   ComparisonLog -> LogTable() -> ExportText(table, format) -> clipboard / file

#include "comparison_log.h"

#include <string>
#include <string_view>
#include <vector>

namespace klingenmass {

using TextTable = std::vector<std::vector<std::string>>;

enum class ExportFormat {
    TabSeparated, // the clipboard: tabs between cells, a line feed after each row
    Csv,          // a file: semicolons, CR LF after each row, UTF-8 with byte-order mark
};

// The header row and rows 1 to the last written one, labels in the first
// column; rows skipped with "Neuer Vergleich" keep their place, empty.
TextTable LogTable(const ComparisonLog &log);

// One cell as a spreadsheet reads it back. A cell holding the separator, a
// double quote or a line break is put in double quotes with inner quotes
// doubled. A cell that a spreadsheet would take for a formula (it starts with
// "=", "+", "-", "@", a tab or a carriage return) gets a leading apostrophe,
// so opening the file never runs a name someone typed.
std::string ExportCell(std::string_view cell, ExportFormat format);

std::string ExportText(const TextTable &table, ExportFormat format);

} // namespace klingenmass
