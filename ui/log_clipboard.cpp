// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_clipboard.h"

#include "comparison_log.h"
#include "log_export.h"
#include "log_model.h"

#include <QClipboard>
#include <QGuiApplication>

namespace klingenmass {

// Turns the first rectangle of a table selection into tab-separated text for the clipboard.
// SelectionText() converts the view's coordinates to log coordinates, then lets the way the
// selection began widen or trim that range before the log is read. CopySelection() passes the
// result on.
QString SelectionText(const ComparisonLog &log, const QItemSelection &selection, SelectionStart start)
{
    if (selection.isEmpty())
        return QString();
    const QItemSelectionRange &selected = selection.first();
    // Model rows and columns 0 to 2 become log rows and columns 1 to 3.
    LogRange range{LogModel::LogRow(selected.top()), LogModel::LogRow(selected.bottom()),
                   static_cast<LogColumn>(selected.left() + 1), static_cast<LogColumn>(selected.right() + 1)};
    const QAbstractItemModel *model = selected.model();
    const bool wholeRows = selected.left() == 0 && selected.right() == model->columnCount() - 1;
    const bool wholeColumns = selected.top() == 0 && selected.bottom() == model->rowCount() - 1;
    // The start alone does not decide: a Shift+click can shrink a selection begun on a row label
    // to part of the row, and then just its cells are copied.
    if (start == SelectionStart::Everything && wholeRows && wholeColumns) {
        range = FilledRange(log);
    } else if (start == SelectionStart::RowLabels && wholeRows) {
        range.FirstColumn = LogColumn::Label;
    } else if (start == SelectionStart::ColumnHeaders && wholeColumns) {
        // The empty rows after the last comparison would only pad the copy.
        range.FirstRow = 0;
        range.LastRow = log.LastWrittenRow();
    }
    return QString::fromStdString(LogText(log, range, kTabSeparator));
}

void CopySelection(const ComparisonLog &log, const QItemSelection &selection, SelectionStart start)
{
    const QString text = SelectionText(log, selection, start);
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

} // namespace klingenmass
