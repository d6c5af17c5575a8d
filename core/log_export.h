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
// column 0 holds the row labels. With Values, each row goes on with the four
// values it was computed from, headed "Attackewert 1", "Paradewert 1",
// "Attackewert 2" and "Paradewert 2", so a copy or a file of the whole log
// records which values were used; the grid shows them only in a tooltip.
struct LogRange {
    std::int64_t FirstRow = 0;
    std::int64_t LastRow = 0;
    LogColumn FirstColumn = LogColumn::Label;
    LogColumn LastColumn = LogColumn::ParryModifier2;
    bool Values = false;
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

// The header and every row up to the last one that holds a comparison, with
// the values.
LogRange FilledRange(const ComparisonLog &log);

// Row 0's header for a value, else the value text as the box held it; empty
// for a row that holds no comparison.
std::string_view ValueFieldText(const ComparisonLog &log, LogValue value, std::int64_t row);

// The contents of a CSV file of the filled log: UTF-8 with a byte order mark,
// without which spreadsheet programs take the text for a Windows code page.
std::string CsvFile(const ComparisonLog &log);

} // namespace klingenmass
