// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The log as text for spreadsheet programs: a rectangle of it as lines of
// separated fields (tab-separated for the clipboard, semicolon-separated for
// a file that German spreadsheet programs open as they are). Both front ends
// copy and save through these functions, so what a name can do to a
// spreadsheet is decided here alone.

#include "comparison_log.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace klingenmass {

// A rectangle of the log as the user numbers it: row 0 is the header,
// column 0 holds the row labels.
struct LogRange {
    std::int64_t FirstRow = 0;
    std::int64_t LastRow = 0;
    LogColumn FirstColumn = LogColumn::Label;
    LogColumn LastColumn = LogColumn::ParryModifier2;
};

inline constexpr char kTabSeparator = '\t';
inline constexpr char kCsvSeparator = ';';

// A field that holds the separator, a tab, a line break or a double quote is
// put in double quotes with its inner quotes doubled, so it stays one field
// even where a spreadsheet splits at tabs and semicolons alike.
std::string QuotedField(std::string_view text, char separator);

// Spreadsheets take a field that starts with "=", "+", "-" or "@" for a
// formula, and some skip a leading tab or carriage return to find one; a
// typed name could then open links or run commands. Such a field gets an
// apostrophe in front, which spreadsheets show as part of the text and which
// keeps the rest from being read as a formula. A whole number ("-3", a
// negative modifier) cannot be a formula and stays a number.
std::string FormulaSafeField(std::string_view text);

// One line per row, each ended by "\n", every field made formula-safe and
// then quoted as above.
std::string LogText(const ComparisonLog &log, const LogRange &range, char separator);

// The header and every row up to the last one that holds a comparison.
LogRange FilledRange(const ComparisonLog &log);

// The contents of a CSV file of the filled log: UTF-8 with a byte order mark,
// without which spreadsheet programs take the text for a Windows code page.
std::string CsvFile(const ComparisonLog &log);

} // namespace klingenmass
