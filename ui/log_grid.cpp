// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_grid.h"

#include "cell_painter.h"
#include "comparison_log.h"
#include "fixed_header.h"
#include "fonts.h"
#include "front_end_texts.h"
#include "handler_boundary.h"
#include "log_look.h"
#include "log_model.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <utility>

namespace klingenmass {

namespace {

constexpr int kRowHeight = 24;
// Light enough that the frame, turning to the focus colour as the log takes
// the focus, changes by at least 3:1.
const QColor kFrameColour{0xC8, 0xC8, 0xC8};

} // namespace

LogGrid::LogGrid(QWidget *parent, LogModel &model) : QTableView(parent), log_(model.Log()), model_(&model)
{
    // Qt's own headers would take in the model's sections and measure their
    // labels before ours replace them; ours come first and get the model.
    auto *columns = new FixedHeader(Qt::Horizontal, kRowHeight, this);
    auto *labels = new FixedHeader(Qt::Vertical, kLogColumnWidths[0], this);
    setHorizontalHeader(columns);
    setVerticalHeader(labels);
    setModel(model_);
    setItemDelegate(new CellPainter(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setGridStyle(Qt::SolidLine);
    setFont(platform::ResolveFont({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")}, 11));
    // Tab leaves the log for the next control instead of walking its cells.
    setTabKeyNavigation(false);
    SetUpHeaders();
    SetUpLook();
    AddActions();
    FollowModel();
}

// Every size is fixed, so no header text is ever measured to size a header.
void LogGrid::SetUpHeaders()
{
    QHeaderView *const columns = horizontalHeader();
    FixSections(columns, kRowHeight);
    for (int column = 1; column < Columns; ++column)
        setColumnWidth(column - 1, kLogColumnWidths[static_cast<std::size_t>(column)]);
    QHeaderView *const labels = verticalHeader();
    FixSections(labels, kRowHeight);
    // The log only grows at its end. Qt answers every new row with a relayout
    // and repaint of the whole view; TakeInNewRows() updates only what the
    // new rows change.
    disconnect(labels, &QHeaderView::sectionCountChanged, this, nullptr);
    // Log rows 1 and 5 are a pixel or two lower than the rest.
    labels->resizeSection(LogModel::ModelRow(1), 23);
    labels->resizeSection(LogModel::ModelRow(5), 22);
    connect(labels, &QHeaderView::sectionPressed, this,
            [this] { selectionStart_ = SelectionStart::RowLabels; });
    connect(columns, &QHeaderView::sectionPressed, this,
            [this] { selectionStart_ = SelectionStart::ColumnHeaders; });
}

// The window is black; the log keeps the standard light look, and whatever
// lies outside its cells takes the colour of its fixed strips.
void LogGrid::SetUpLook()
{
    QPalette look = QApplication::palette();
    look.setColor(QPalette::Base, Qt::white);
    look.setColor(QPalette::Text, kLogTextColour);
    look.setColor(QPalette::Button, kLogStripColour);
    look.setColor(QPalette::ButtonText, kLogTextColour);
    look.setColor(QPalette::Window, kLogStripColour);
    look.setColor(QPalette::WindowText, kFrameColour);
    setPalette(look);
    setAutoFillBackground(true);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(kLogFrameWidth);
}

// The shortcuts of the commands take their keys before the item view, which
// would copy only the current cell.
void LogGrid::AddActions()
{
    connect(AddCommand(QStringLiteral("Kopieren"), QKeySequence::Copy, Qt::WidgetShortcut),
            &QAction::triggered, this, platform::Handler(this, &LogGrid::CopySelected));
    connect(AddCommand(QStringLiteral("Alles auswählen"), QKeySequence::SelectAll, Qt::WidgetShortcut),
            &QAction::triggered, this, platform::Handler(this, &LogGrid::selectAll));
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

QAction *LogGrid::AddCommand(const QString &text, QKeySequence::StandardKey key, Qt::ShortcutContext context)
{
    auto *action = new QAction(text, this);
    action->setShortcut(key);
    action->setShortcutContext(context);
    action->setShortcutVisibleInContextMenu(true);
    addAction(action);
    return action;
}

void LogGrid::CopySelected()
{
    CopySelection(log_, selectionModel()->selection(), selectionStart_);
}

void LogGrid::FollowModel()
{
    connect(model_, &LogModel::rowsAboutToBeInserted, this, &LogGrid::PrepareForNewRows);
    connect(model_, &LogModel::rowsInserted, this, &LogGrid::TakeInNewRows);
    connect(model_, &LogModel::headerDataChanged, this, [this](Qt::Orientation orientation) {
        if (orientation == Qt::Vertical)
            FitLabels();
    });
    connect(model_, &LogModel::MarkChanged, this, &LogGrid::ShowMark);
    connect(model_, &LogModel::RowConcerned, this, &LogGrid::Reveal);
}

// The label strip repaints itself whole for every new row, although only the
// new labels are new; its updates wait until TakeInNewRows() says what to
// repaint. The attribute is the one Qt's updatesEnabled() reads; Qt's own
// setter would repaint the whole strip when the updates come back on.
void LogGrid::PrepareForNewRows()
{
    everythingBeforeNewRows_ = SelectsEverything();
    QWidget *labels = verticalHeader()->viewport();
    holdingLabels_ = labels->updatesEnabled();
    if (holdingLabels_)
        labels->setAttribute(Qt::WA_UpdatesDisabled);
}

void LogGrid::TakeInNewRows(const QModelIndex &, int first)
{
    if (std::exchange(holdingLabels_, false))
        verticalHeader()->viewport()->setAttribute(Qt::WA_UpdatesDisabled, false);
    // The scroll range has to take in new rows before the view can scroll to
    // them. A view scrolled to its end keeps the last row at its bottom edge,
    // and stays at the end: the new row is the one "Neuer Vergleich" brings
    // into sight next. The label strip moves at once; the cells follow in one
    // step rather than two.
    QScrollBar *bar = verticalScrollBar();
    const bool atEnd = bar->maximum() > 0 && bar->value() == bar->maximum();
    const int offset = verticalHeader()->offset();
    if (atEnd)
        MoveBarToNewEnd(model_->rowCount() - first);
    updateGeometries();
    if (atEnd && bar->value() != bar->maximum()) {
        const QSignalBlocker quiet(bar);
        bar->setValue(bar->maximum());
        verticalHeader()->setOffsetToLastSection();
    }
    if (const int moved = offset - verticalHeader()->offset(); moved != 0) {
        scrollDirtyRegion(0, moved);
        viewport()->scroll(0, moved);
    }
    // The new rows and their labels, where they are in sight, take the place
    // of the empty space below the last row.
    const int top = std::max(0, rowViewportPosition(first));
    for (QWidget *area : {viewport(), verticalHeader()->viewport()}) {
        if (top < area->height())
            area->update(0, top, area->width(), area->height() - top);
    }
    FitLabel(model_->rowCount() - 1);
    // "Alles auswählen" takes in the rows the log grows by.
    if (everythingBeforeNewRows_)
        QTableView::selectAll();
}

// Rows of the common height leave as many rows in sight as before, so the
// scroll bar's end moves by the number of new rows. With the bar there
// already, the geometry update moves the label strip to the end once rather
// than to the top of a row first; should the guess be off, the update sets
// the range right and TakeInNewRows() returns to the end.
void LogGrid::MoveBarToNewEnd(int newRows)
{
    QScrollBar *bar = verticalScrollBar();
    const QSignalBlocker quiet(bar);
    bar->setMaximum(bar->maximum() + newRows);
    bar->setValue(bar->maximum());
}

// Only the label strip redraws the label concerned, where it is now: Qt's
// own headerDataChanged() repaints a label where it would be with the strip
// scrolled to the top, which left an old mark on the screen once the log had
// scrolled along.
void LogGrid::ShowMark(int modelRow)
{
    if (LogModel::LogRow(modelRow) == log_.ComparisonRow())
        FitLabel(modelRow);
    QHeaderView *labels = verticalHeader();
    labels->viewport()->update(0, labels->sectionViewportPosition(modelRow), labels->viewport()->width(),
                               labels->sectionSize(modelRow));
}

// The label column keeps its designed width while the labels fit. The last
// row has the longest number, the marked one the wider typeface: those two
// are measured as they change. The column headers' changes leave the
// labels as they were.
void LogGrid::FitLabels()
{
    if (model_->rowCount() == 0)
        return;
    FitLabel(model_->rowCount() - 1);
    const std::int64_t marked = log_.ComparisonRow();
    if (marked >= 1 && marked <= model_->rowCount())
        FitLabel(LogModel::ModelRow(marked));
}

void LogGrid::FitLabel(int modelRow)
{
    if (static_cast<FixedHeader *>(verticalHeader())->TakeIn(modelRow))
        KeepColumnsInSight();
}

// Wider labels must not push the last column out of sight: the two name
// columns, whose long names show whole in a tooltip anyway, give up whatever
// the labels take beyond the room left over.
void LogGrid::KeepColumnsInSight()
{
    updateGeometries();
    const int excess = horizontalHeader()->length() - viewport()->width();
    if (excess <= 0)
        return;
    const int name1 = static_cast<int>(LogColumn::Name1) - 1;
    const int name2 = static_cast<int>(LogColumn::Name2) - 1;
    const int fromFirst = (excess + 1) / 2;
    setColumnWidth(name1, columnWidth(name1) - fromFirst);
    setColumnWidth(name2, columnWidth(name2) - (excess - fromFirst));
    // The horizontal scroll bar that the wider labels called up goes again.
    updateGeometries();
}

// Scrolls only: the selection, the current cell and the focus stay.
void LogGrid::Reveal(int modelRow)
{
    scrollTo(model_->index(modelRow, 0), QAbstractItemView::EnsureVisible);
}

bool LogGrid::SelectsEverything() const
{
    const QItemSelection selection = selectionModel()->selection();
    if (selectionStart_ != SelectionStart::Everything || selection.isEmpty())
        return false;
    const QItemSelectionRange &selected = selection.first();
    return selected.left() == 0 && selected.right() == model_->columnCount() - 1 && selected.top() == 0 &&
           selected.bottom() == model_->rowCount() - 1;
}

void LogGrid::selectAll()
{
    selectionStart_ = SelectionStart::Everything;
    QTableView::selectAll();
}

void LogGrid::mousePressEvent(QMouseEvent *event)
{
    if (!event->modifiers().testFlag(Qt::ShiftModifier))
        selectionStart_ = SelectionStart::Cells;
    QTableView::mousePressEvent(event);
}

// A drag held at an edge scrolls the log; Qt's scrolling timer would go on
// for a step after the button is let go and move the log on its own.
void LogGrid::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    stopAutoScroll();
}

QModelIndex LogGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if (!modifiers.testFlag(Qt::ShiftModifier))
        selectionStart_ = SelectionStart::Cells;
    return QTableView::moveCursor(action, modifiers);
}

// The log holds one rectangle at a time. Qt grows a rectangle by replacing
// only its unsettled part, and adding rows settles it: a drag that then starts
// on a selected cell would keep the old rectangle beside the new one.
QItemSelectionModel::SelectionFlags LogGrid::selectionCommand(const QModelIndex &index,
                                                              const QEvent *event) const
{
    QItemSelectionModel::SelectionFlags command = QTableView::selectionCommand(index, event);
    if (command.testFlag(QItemSelectionModel::Select))
        command |= QItemSelectionModel::Clear;
    return command;
}

bool LogGrid::event(QEvent *event)
{
    const bool handled = QTableView::event(event);
    if (event->type() == QEvent::Paint)
        PaintFocusFrame();
    return handled;
}

void LogGrid::PaintFocusFrame()
{
    if (!hasFocus())
        return;
    QPainter painter(this);
    painter.setPen(QPen(kLogFocusColour, kLogFrameWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

// Qt asks moveCursor() for a current cell when the focus comes in; that
// moves no selection, so the selection keeps how it was made.
void LogGrid::focusInEvent(QFocusEvent *event)
{
    const SelectionStart start = selectionStart_;
    QTableView::focusInEvent(event);
    selectionStart_ = start;
    update();
}

void LogGrid::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    update();
}

} // namespace klingenmass
