// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_grid.h"

#include "comparison_log.h"
#include "front_end_texts.h"
#include "log_model.h"
#include "platform.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <array>

namespace klingenmass {

namespace {

constexpr int kRowHeight = 24;
constexpr Qt::Alignment kTextAlignment = Qt::AlignLeft | Qt::AlignTop;
// Text starts this far in from a cell's left and top edges.
constexpr int kTextInset = 2;
// No cell is wide enough to show more; a box may hold tens of thousands.
constexpr qsizetype kDrawnCharacters = 200;
constexpr int kFrameWidth = 2;
// Stands out at least 3:1 against the black window, the white cells and the
// button-face strips alike.
const QColor kFocusColour{0x00, 0x60, 0xDF};
// Light enough that taking the focus changes the frame by at least 3:1 too.
const QColor kFrameColour{0xC8, 0xC8, 0xC8};

// Draws a cell as the log shows it: its text from 2 pixels in, clipped to
// the cell, the current cell framed while the log has the focus. A text cut
// off by the cell's edge is shown whole as a tooltip.
class CellPainter : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        painter->fillRect(option.rect, option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(option.font);
        const QString text = index.data().toString().left(kDrawnCharacters);
        painter->drawText(option.rect.adjusted(kTextInset, kTextInset, 0, 0),
                          kTextAlignment | Qt::TextSingleLine, text);
        if (option.state.testFlag(QStyle::State_HasFocus)) {
            painter->setPen(QPen(kFocusColour, kFrameWidth));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
        }
    }

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override
    {
        if (event->type() != QEvent::ToolTip)
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        const QString text = index.data().toString();
        const int needed = kTextInset + QFontMetrics(option.font).horizontalAdvance(text);
        if (needed > option.rect.width())
            QToolTip::showText(event->globalPos(), text, view, option.rect);
        else
            QToolTip::hideText();
        return true;
    }
};

// A header strip of fixed thickness. The table asks its headers for their
// size hint whenever its layout changes; Qt's own hint measures the labels
// of up to two hundred sections each time, for a size that never changes here.
class FixedHeader : public QHeaderView {
public:
    FixedHeader(Qt::Orientation orientation, int thickness, QWidget *parent)
        : QHeaderView(orientation, parent), thickness_(thickness)
    {
        if (orientation == Qt::Horizontal)
            setFixedHeight(thickness);
        else
            setFixedWidth(thickness);
    }

    QSize sizeHint() const override
    {
        return orientation() == Qt::Horizontal ? QSize(length(), thickness_) : QSize(thickness_, length());
    }

private:
    const int thickness_;
};

void FixSections(QHeaderView *header, int size)
{
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setDefaultAlignment(kTextAlignment);
    header->setMinimumSectionSize(1);
    header->setDefaultSectionSize(size);
}

} // namespace

LogGrid::LogGrid(QWidget *parent, LogModel &model)
    : QTableView(parent), log_(model.Log()), model_(&model), saving_(model.Log())
{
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
    auto *columns = new FixedHeader(Qt::Horizontal, kRowHeight, this);
    setHorizontalHeader(columns);
    FixSections(columns, kRowHeight);
    for (int column = 1; column < Columns; ++column)
        setColumnWidth(column - 1, kLogColumnWidths[static_cast<std::size_t>(column)]);
    auto *labels = new FixedHeader(Qt::Vertical, kLogColumnWidths[0], this);
    setVerticalHeader(labels);
    FixSections(labels, kRowHeight);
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
    look.setColor(QPalette::Text, Qt::black);
    look.setColor(QPalette::Window, look.color(QPalette::Button));
    look.setColor(QPalette::WindowText, kFrameColour);
    setPalette(look);
    setAutoFillBackground(true);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(kFrameWidth);
}

// The shortcuts of the actions take their keys before the item view, which
// would copy only the current cell and not know how to save.
void LogGrid::AddActions()
{
    const auto add = [this](const QString &text, QKeySequence::StandardKey key, Qt::ShortcutContext context,
                            auto handler) {
        auto *action = new QAction(text, this);
        action->setShortcut(key);
        action->setShortcutContext(context);
        action->setShortcutVisibleInContextMenu(true);
        connect(action, &QAction::triggered, this, [this, handler] { platform::RunHandler(this, handler); });
        addAction(action);
    };
    add(QStringLiteral("Kopieren"), QKeySequence::Copy, Qt::WidgetShortcut,
        [this] { CopySelection(log_, selectionModel()->selection(), selectionStart_); });
    add(QStringLiteral("Alles auswählen"), QKeySequence::SelectAll, Qt::WidgetShortcut,
        [this] { selectAll(); });
    add(QStringLiteral("Speichern unter …"), QKeySequence::Save, Qt::WindowShortcut,
        [this] { saving_.SaveAs(this); });
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void LogGrid::FollowModel()
{
    // The scroll range has to take in new rows before the view can scroll to them.
    connect(model_, &LogModel::rowsInserted, this, &LogGrid::updateGeometries);
    connect(model_, &LogModel::MarkChanged, this, &LogGrid::ShowMark);
    connect(model_, &LogModel::RowConcerned, this, &LogGrid::Reveal);
}

// Only the label strip redraws the label concerned.
void LogGrid::ShowMark(int modelRow)
{
    verticalHeader()->headerDataChanged(Qt::Vertical, modelRow, modelRow);
}

// Scrolls only: the selection, the current cell and the focus stay.
void LogGrid::Reveal(int modelRow)
{
    scrollTo(model_->index(modelRow, 0), QAbstractItemView::EnsureVisible);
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
    painter.setPen(QPen(kFocusColour, kFrameWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

void LogGrid::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    update();
}

void LogGrid::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    update();
}

} // namespace klingenmass
