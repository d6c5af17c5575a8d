// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_workbook.h"

#include "comparison_log.h"
#include "log_export.h"
#include "modifier_rule.h"
#include "utf8.h"

#include <xlsxwriter.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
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

// Letters, not bytes.
std::size_t LongestLine(std::string_view text)
{
    std::size_t longest = 0;
    std::size_t line = 0;
    ForEachCharacter(text, [&](char32_t character) {
        line = character == U'\n' ? 0 : line + 1;
        longest = std::max(longest, line);
    });
    return longest;
}

// Row 0 is the header row, whose texts come from HeaderText; other rows are asked for cell by
// cell.
std::string CellText(const ComparisonLog &log, LogColumn column, std::int64_t row)
{
    return row == 0 ? std::string(log.HeaderText(column)) : log.CellText(column, row);
}

std::optional<std::int64_t> ModifierNumber(std::string_view text)
{
    std::int64_t number = 0;
    const char *end = text.data() + text.size();
    if (std::from_chars(text.data(), end, number).ptr != end)
        return std::nullopt;
    return number;
}

// A written row's values were read as numbers before it was written, so
// they are numbers here too: " 12", "007" and "$C" are the number 12, 7, 12.
std::optional<std::int64_t> ValueNumber(std::string_view text)
{
    const ValueReading reading = ParseValueText(text);
    if (!reading.Valid)
        return std::nullopt;
    return reading.Value;
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// "_x", four hexadecimal digits, "_": how a workbook writes a character by its code.
bool StartsCharacterCode(std::string_view text, std::size_t at)
{
    constexpr std::size_t kLength = 7;
    if (text.size() - at < kLength || text[at] != '_' || text[at + 1] != 'x' || text[at + kLength - 1] != '_')
        return false;
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at) + 2,
                       text.begin() + static_cast<std::ptrdiff_t>(at) + kLength - 1, IsHexDigit);
}

// Workbook readers take every character code in a text for the character it
// stands for, so a name typed as "_x0041_" would read "A". The underscore that
// starts such a run is itself written by its code, "_x005F_", which every
// reader turns back into "_" and which keeps the rest from being read as a
// code. Each underscore is judged in the text as typed, so runs that share
// one ("_x0041_x0042_") come back whole too.
std::string WorkbookText(std::string_view text)
{
    if (text.find("_x") == std::string_view::npos)
        return std::string(text);
    std::string written;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (StartsCharacterCode(text, at))
            written += "_x005F_";
        else
            written += text[at];
    }
    return written;
}

// The library reports a failure on the standard error besides its return
// value, in English; the user learns of it from the program's own error box,
// so the library's lines are kept off the console while it works.
class QuietStandardError {
public:
    QuietStandardError() : saved_(fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0))
    {
        const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (nowhere < 0)
            return;
        dup2(nowhere, STDERR_FILENO);
        close(nowhere);
    }
    ~QuietStandardError()
    {
        std::fflush(stderr);
        if (saved_ < 0)
            return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStandardError(const QuietStandardError &) = delete;
    QuietStandardError &operator=(const QuietStandardError &) = delete;

private:
    int saved_;
};

class Sheet {
public:
    Sheet(lxw_workbook *book, lxw_worksheet *sheet) : sheet_(sheet), bold_(workbook_add_format(book))
    {
        format_set_bold(bold_);
    }

    // A text, or with a number the number cell the text stands for.
    bool Write(lxw_row_t row, std::size_t column, std::string_view text, std::optional<std::int64_t> number)
    {
        if (text.empty())
            return true;
        const auto at = static_cast<lxw_col_t>(column);
        lxw_format *format = row == 0 ? bold_ : nullptr;
        if (number) {
            widths_[column] = std::max(widths_[column], FormatValueText(*number).size());
            return worksheet_write_number(sheet_, row, at, static_cast<double>(*number), format) ==
                   LXW_NO_ERROR;
        }
        widths_[column] = std::max(widths_[column], LongestLine(text));
        return worksheet_write_string(sheet_, row, at, WorkbookText(text).c_str(), format) == LXW_NO_ERROR;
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
    std::array<std::size_t, kLogColumnCount + kLogValueCount> widths_{};
};

} // namespace

WorkbookResult WriteWorkbookFile(const ComparisonLog &log, const std::string &path,
                                 const std::string &scratchFolder)
{
    const QuietStandardError quiet;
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
        const auto at = static_cast<lxw_row_t>(row);
        for (int column = 0; column < kLogColumnCount && filled; ++column) {
            const auto logColumn = static_cast<LogColumn>(column);
            const std::string text = CellText(log, logColumn, row);
            const bool modifier = row > 0 && IsModifierColumn(logColumn);
            filled = sheet.Write(at, static_cast<std::size_t>(column), text,
                                 modifier ? ModifierNumber(text) : std::nullopt);
        }
        for (int value = 0; value < kLogValueCount && filled; ++value) {
            const std::string_view text = ValueFieldText(log, static_cast<LogValue>(value), row);
            filled = sheet.Write(at, static_cast<std::size_t>(kLogColumnCount + value), text,
                                 row > 0 ? ValueNumber(text) : std::nullopt);
        }
    }
    sheet.FitColumns();
    const lxw_error closed = workbook_close(book);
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

// The one entry the program finds in this module when the first workbook is
// saved.
extern "C" [[gnu::visibility("default")]] int
klingenmass_write_workbook(const klingenmass::ComparisonLog *log, const char *path, const char *scratchFolder)
{
    return static_cast<int>(klingenmass::WriteWorkbookFile(*log, path, scratchFolder));
}
