// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_grid.h"

#include "comparison_log.h"
#include "front_end_texts.h"
#include "log_model.h"
#include "platform.h"
#include "shared_look.h"

#include <QAction>
#include <QApplication>
#include <QCache>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStaticText>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolTip>

#include <algorithm>
#include <array>
#include <utility>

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

// A tooltip stays a readable size however long the name: wrapped into lines
// of at most this width, at most this many lines.
constexpr int kTipWidth = 400;
constexpr int kTipLines = 8;
// More than the lines can hold in the narrowest typeface; the rest is never laid out.
constexpr qsizetype kTipCharacters = 2000;

// The text as it fits the tooltip's lines; the last line ends in "…" when
// the text goes on.
QString BoundedTip(const QString &text, const QFont &font)
{
    QString flowing = text.left(kTipCharacters);
    flowing.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(flowing, font);
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrapping);
    layout.beginLayout();
    QStringList lines;
    qsizetype end = 0;
    while (lines.size() < kTipLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(kTipWidth);
        lines << flowing.mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator);
        end = line.textStart() + line.textLength();
    }
    layout.endLayout();
    if (end < text.size() && !lines.isEmpty())
        lines.last() =
            QFontMetrics(font).elidedText(lines.last() + QStringLiteral("…"), Qt::ElideRight, kTipWidth);
    return lines.join(QLatin1Char('\n'));
}

// A name such as "<b>" is shown as typed, not as markup.
QString AsTip(const QString &text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpacePre) : text;
}

// Neither a line break nor a tab nor another control character: drawText()
// shows those in a single line in a way of its own, which a laid-out text
// does not copy.
bool PlainLine(const QString &text)
{
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        return c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
               c == QChar::ParagraphSeparator;
    });
}

// Laying a text out costs more than drawing it, and the log's texts repeat
// from row to row (names, modifiers). The texts laid out last are kept, as
// many as several screens of cells show, however long the log grows.
class LaidOutTexts {
public:
    const QStaticText &For(const QString &text, const QFont &font)
    {
        if (font != font_) {
            texts_.clear();
            font_ = font;
        }
        if (const QStaticText *kept = texts_.object(text))
            return *kept;
        auto *laidOut = new QStaticText(text);
        laidOut->setTextFormat(Qt::PlainText);
        laidOut->prepare(QTransform(), font);
        texts_.insert(text, laidOut);
        return *laidOut;
    }

private:
    static constexpr qsizetype kKept = 512;

    QFont font_;
    QCache<QString, QStaticText> texts_{kKept};
};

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
        const QRect room = option.rect.adjusted(kTextInset, kTextInset, 0, 0);
        if (PlainLine(text))
            DrawLine(painter, room, texts_.For(text, option.font));
        else
            painter->drawText(room, kTextAlignment | Qt::TextSingleLine, text);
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
            QToolTip::showText(event->globalPos(), AsTip(BoundedTip(text, QToolTip::font())), view,
                               option.rect);
        else
            QToolTip::hideText();
        return true;
    }

private:
    // As drawText() draws a line into a rectangle: clipped only where it
    // does not fit.
    static void DrawLine(QPainter *painter, const QRect &room, const QStaticText &line)
    {
        const QSizeF size = line.size();
        if (size.width() <= room.width() && size.height() <= room.height()) {
            painter->drawStaticText(room.topLeft(), line);
            return;
        }
        painter->save();
        painter->setClipRect(room, Qt::IntersectClip);
        painter->drawStaticText(room.topLeft(), line);
        painter->restore();
    }

    mutable LaidOutTexts texts_;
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

    // Widens the strip to take in the section's label in the typeface it
    // is drawn in; true when it grew. It never narrows, so the log does not
    // jump. (Qt's own measure takes every label as bold, in the
    // application's typeface.)
    bool TakeIn(int section)
    {
        QFont drawn = font();
        const QVariant marked = model()->headerData(section, orientation(), Qt::FontRole);
        if (marked.canConvert<QFont>())
            drawn = marked.value<QFont>().resolve(font());
        const QString label = model()->headerData(section, orientation()).toString();
        const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
        const int wanted = QFontMetrics(drawn).horizontalAdvance(label) + 2 * margin;
        if (wanted <= thickness_)
            return false;
        thickness_ = wanted;
        setFixedWidth(thickness_);
        return true;
    }

protected:
    // Qt hands a label with a background of its own a palette made afresh at
    // every paint: without a shared look, each paint of the marked label
    // would leave one more drawing behind in the style.
    void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override
    {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        controls::ShareLook(option->palette);
    }

private:
    int thickness_;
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
    connect(model_, &LogModel::rowsAboutToBeInserted, this, &LogGrid::PrepareForNewRows);
    connect(model_, &LogModel::rowsInserted, this, &LogGrid::TakeInNewRows);
    connect(model_, &LogModel::headerDataChanged, this, &LogGrid::FitLabels);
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
// are measured as they change.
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
    painter.setPen(QPen(kFocusColour, kFrameWidth));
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
