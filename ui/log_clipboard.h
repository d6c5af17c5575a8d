// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QItemSelection>
#include <QString>

namespace klingenmass {

class ComparisonLog;

// How the user began the selection, which decides what a copy of it brings
// along besides the cells.
enum class SelectionStart { Cells, RowLabels, ColumnHeaders, Everything };

// A selection made on the cells brings neither labels nor headers along;
// one made on the row labels brings the labels, one made on the column
// headers the headers, and selecting everything (the corner, Ctrl+A or the
// menu) the header and every row up to the last comparison.
QString SelectionText(const ComparisonLog &log, const QItemSelection &selection, SelectionStart start);

// Puts the selection on the clipboard as tab-separated lines; an empty
// selection leaves the clipboard as it was.
void CopySelection(const ComparisonLog &log, const QItemSelection &selection, SelectionStart start);

} // namespace klingenmass
