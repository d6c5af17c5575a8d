// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_export.h"

namespace klingenmass {

namespace {

char Separator(ExportFormat format)
{
    return format == ExportFormat::TabSeparated ? '\t' : ';';
}

std::string_view LineEnd(ExportFormat format)
{
    return format == ExportFormat::TabSeparated ? "\n" : "\r\n";
}

bool StartsLikeAFormula(std::string_view cell)
{
    return !cell.empty() && std::string_view("=+-@\t\r").find(cell.front()) != std::string_view::npos;
}

bool NeedsQuotes(std::string_view cell, ExportFormat format)
{
    const char special[] = {Separator(format), '"', '\r', '\n'};
    return cell.find_first_of(std::string_view(special, sizeof special)) != std::string_view::npos;
}

} // namespace

TextTable LogTable(const ComparisonLog &log)
{
    TextTable table;
    std::vector<std::string> header;
    for (int column = 0; column < kLogColumnCount; ++column)
        header.emplace_back(log.HeaderText(static_cast<LogColumn>(column)));
    table.push_back(std::move(header));
    for (std::int64_t row = 1; row <= log.LastWrittenRow(); ++row) {
        std::vector<std::string> cells;
        for (int column = 0; column < kLogColumnCount; ++column)
            cells.push_back(log.CellText(static_cast<LogColumn>(column), row));
        table.push_back(std::move(cells));
    }
    return table;
}

std::string ExportCell(std::string_view cell, ExportFormat format)
{
    std::string text;
    if (StartsLikeAFormula(cell))
        text += '\'';
    text.append(cell);
    if (!NeedsQuotes(text, format))
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string ExportText(const TextTable &table, ExportFormat format)
{
    // Without the byte-order mark, spreadsheet programs read a CSV file in
    // the system's legacy code page and garble every umlaut.
    std::string text = format == ExportFormat::Csv ? "\xEF\xBB\xBF" : "";
    for (const std::vector<std::string> &row : table) {
        for (std::size_t column = 0; column < row.size(); ++column) {
            if (column > 0)
                text += Separator(format);
            text += ExportCell(row[column], format);
        }
        text += LineEnd(format);
    }
    return text;
}

} // namespace klingenmass
