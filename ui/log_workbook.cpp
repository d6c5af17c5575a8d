// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_workbook.h"

#include "comparison_log.h"
#include "log_export.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string_view>
#include <vector>

namespace klingenmass {

namespace {

// Spreadsheets measure a column in characters and allow no more than this.
constexpr double kWidestColumn = 255;
// The bold header and the cell margins need a little more than the letters.
constexpr double kColumnMargin = 2;

// Write tries to store a number only in these four columns; digits in a name or label stay text.
bool IsModifierColumn(LogColumn column)
{
    return column == LogColumn::AttackModifier1 || column == LogColumn::ParryModifier1 ||
           column == LogColumn::AttackModifier2 || column == LogColumn::ParryModifier2;
}

// Letters, not bytes: every UTF-8 byte but a continuation byte starts one.
std::size_t LongestLine(std::string_view text)
{
    std::size_t longest = 0;
    std::size_t line = 0;
    for (const char c : text) {
        if (c == '\n') {
            line = 0;
            continue;
        }
        // "Säbel" is six bytes but counts as five: ä is 0xC3 0xA4, and 0xA4 & 0xC0 gives 0x80.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            longest = std::max(longest, ++line);
    }
    return longest;
}

// Row 0 is the header row, whose texts come from HeaderText; other rows are asked for cell by
// cell.
std::string CellText(const ComparisonLog &log, LogColumn column, std::int64_t row)
{
    return row == 0 ? std::string(log.HeaderText(column)) : log.CellText(column, row);
}

// Collects the column widths while cells are written, so FitColumns has to follow the last Write.
// The sheet and the format belong to the workbook and are gone after workbook_close.
class Sheet {
public:
    Sheet(lxw_workbook *book, lxw_worksheet *sheet) : sheet_(sheet), bold_(workbook_add_format(book))
    {
        format_set_bold(bold_);
    }

    bool Write(lxw_row_t row, LogColumn column, const std::string &text)
    {
        // An empty cell counts as success. Without this return an empty modifier would pass the
        // number test below, since from_chars stops where it starts, and be stored as 0.
        if (text.empty())
            return true;
        const auto index = static_cast<std::size_t>(column);
        widths_[index] = std::max(widths_[index], LongestLine(text));
        const auto at = static_cast<lxw_col_t>(index);
        lxw_format *format = row == 0 ? bold_ : nullptr;
        std::int64_t number = 0;
        const char *end = text.data() + text.size();
        // Only a text that is a number to its last character becomes one: "-3" does, while "3x"
        // and "+3" stay text because from_chars stops before the end.
        if (row > 0 && IsModifierColumn(column) && std::from_chars(text.data(), end, number).ptr == end)
            return worksheet_write_number(sheet_, row, at, static_cast<double>(number), format) ==
                   LXW_NO_ERROR;
        return worksheet_write_string(sheet_, row, at, text.c_str(), format) == LXW_NO_ERROR;
    }

    // A longest line of 10 characters gives width 12, one of 300 is capped at 255, and a column
    // without text gets 2.
    void FitColumns()
    {
        for (std::size_t column = 0; column < widths_.size(); ++column) {
            const double width =
                std::min(kWidestColumn, static_cast<double>(widths_[column]) + kColumnMargin);
            const auto at = static_cast<lxw_col_t>(column);
            worksheet_set_column(sheet_, at, at, width, nullptr);
        }
        worksheet_freeze_panes(sheet_, 1, 0);
    }

private:
    lxw_worksheet *sheet_;
    lxw_format *bold_;
    std::array<std::size_t, kLogColumnCount> widths_{};
};

} // namespace

WorkbookResult WriteWorkbook(const ComparisonLog &log, const std::string &path,
                             const std::string &scratchFolder)
{
    std::vector<char> folder(scratchFolder.begin(), scratchFolder.end());
    folder.push_back('\0');
    lxw_workbook_options options{};
    options.tmpdir = folder.data();
    lxw_workbook *book = workbook_new_opt(path.c_str(), &options);
    if (!book)
        return WorkbookResult::NotCreated;
    Sheet sheet(book, workbook_add_worksheet(book, "Vergleichsliste"));
    const LogRange range = FilledRange(log);
    bool filled = true;
    for (std::int64_t row = range.FirstRow; row <= range.LastRow && filled; ++row) {
        for (int column = 0; column < kLogColumnCount && filled; ++column) {
            const auto logColumn = static_cast<LogColumn>(column);
            filled = sheet.Write(static_cast<lxw_row_t>(row), logColumn, CellText(log, logColumn, row));
        }
    }
    sheet.FitColumns();
    // Closed even after a failed cell: this call writes the file and frees the book with its
    // worksheet, so nothing may use sheet afterwards.
    const lxw_error closed = workbook_close(book);
    // A refused cell outweighs a successful close, as the file then lacks part of the log.
    if (!filled)
        return WorkbookResult::NotWritten;
    switch (closed) {
    case LXW_NO_ERROR:
        return WorkbookResult::Written;
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
        return WorkbookResult::NotCreated;
    default:
        return WorkbookResult::NotWritten;
    }
}

} // namespace klingenmass
