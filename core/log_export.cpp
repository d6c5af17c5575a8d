// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_export.h"

namespace klingenmass {

namespace {

// Turns a range of the comparison log into delimited text, one line per row, with row 0 as the
// header. LogText fetches each field, passes it through FormulaSafeField and then QuotedField, and
// joins the fields with the separator; CsvFile runs it over FilledRange and puts a UTF-8 byte
// order mark in front.
bool NeedsQuotes(std::string_view text, char separator)
{
    return text.find_first_of(std::string{separator, '\t', '\n', '\r', '"'}) != std::string_view::npos;
}

bool StartsFormula(std::string_view text)
{
    return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

bool IsWholeNumber(std::string_view text)
{
    // One leading minus is allowed but no plus; a lone "-" has no digits and fails.
    const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    return !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string FieldText(const ComparisonLog &log, LogColumn column, std::int64_t row)
{
    return row == 0 ? std::string(log.HeaderText(column)) : log.CellText(column, row);
}

} // namespace

std::string QuotedField(std::string_view text, char separator)
{
    if (!NeedsQuotes(text, separator))
        return std::string(text);
    std::string quoted = "\"";
    for (const char c : text) {
        // An inner quote is doubled, so a"b comes out as "a""b".
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string FormulaSafeField(std::string_view text)
{
    std::string field;
    // The apostrophe keeps a spreadsheet from reading the field as a formula: =A1 becomes '=A1 and
    // +4 becomes '+4, while -3 stays a plain number.
    if (StartsFormula(text) && !IsWholeNumber(text))
        field += '\'';
    field += text;
    return field;
}

std::string LogText(const ComparisonLog &log, const LogRange &range, char separator)
{
    std::string text;
    const int firstColumn = static_cast<int>(range.FirstColumn);
    const int lastColumn = static_cast<int>(range.LastColumn);
    for (std::int64_t row = range.FirstRow; row <= range.LastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            if (column > firstColumn)
                text += separator;
            // The apostrophe must go in before the quotes: once quoted, a field starts with a
            // quote mark and its formula sign would go unnoticed.
            text +=
                QuotedField(FormulaSafeField(FieldText(log, static_cast<LogColumn>(column), row)), separator);
        }
        for (int value = 0; range.Values && value < kLogValueCount; ++value) {
            text += separator;
            text += QuotedField(FormulaSafeField(ValueFieldText(log, static_cast<LogValue>(value), row)),
                                separator);
        }
        text += '\n';
    }
    return text;
}

LogRange FilledRange(const ComparisonLog &log)
{
    return {0, log.LastWrittenRow(), LogColumn::Label, LogColumn::ParryModifier2, true};
}

std::string_view ValueFieldText(const ComparisonLog &log, LogValue value, std::int64_t row)
{
    // Until the log is active, the value headers are empty.
    if (row == 0)
        return log.Active() ? ComparisonLog::ValueHeader(value) : std::string_view{};
    return log.ValueText(value, row);
}

std::string CsvFile(const ComparisonLog &log)
{
    return "\xEF\xBB\xBF" + LogText(log, FilledRange(log), kCsvSeparator);
}

} // namespace klingenmass
