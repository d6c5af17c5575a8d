#include "log_grid.h"

#include "platform.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>

#include <array>

namespace klingenmass {

namespace {

constexpr int kRowHeight = 24;
constexpr std::array<int, LogGrid::Columns> kColumnWidths{64, 115, 64, 64, 110, 64, 64};
constexpr Qt::Alignment kTextAlignment = Qt::AlignLeft | Qt::AlignTop;

QTableWidgetItem *MakeItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(kTextAlignment);
    return item;
}

QString TextOf(const QTableWidgetItem *item)
{
    return item ? item->text() : QString();
}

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

LogGrid::LogGrid(QWidget *parent) : QTableWidget(0, Columns - 1, parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setGridStyle(Qt::SolidLine);
    setFont(platform::ResolveFont({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")}, 11));
    // Tab leaves the log for the next control instead of walking its cells.
    setTabKeyNavigation(false);

    FixSections(horizontalHeader(), kRowHeight);
    horizontalHeader()->setFixedHeight(kRowHeight);
    FixSections(verticalHeader(), kRowHeight);
    verticalHeader()->setFixedWidth(kColumnWidths[0]);
    for (int column = 1; column < Columns; ++column) {
        setColumnWidth(column - 1, kColumnWidths[static_cast<std::size_t>(column)]);
        setHorizontalHeaderItem(column - 1, MakeItem(QString()));
    }
    setRowCount(InitialRows - 1);
    for (int row = 0; row < rowCount(); ++row)
        LeaveUnlabelled(row);
    // Log rows 1 and 5 are a pixel or two lower than the rest.
    setRowHeight(0, 23);
    setRowHeight(4, 22);
    AddCopyAction();
}

// The action's shortcut takes Ctrl+C before the item view, which would copy
// only the current cell.
void LogGrid::AddCopyAction()
{
    auto *copy = new QAction(QStringLiteral("Kopieren"), this);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    copy->setShortcutVisibleInContextMenu(true);
    connect(copy, &QAction::triggered, this, platform::Handler(this, &LogGrid::CopySelection));
    addAction(copy);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void LogGrid::CopySelection()
{
    const QString text = SelectionText();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

QString LogGrid::SelectionText() const
{
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (ranges.isEmpty())
        return QString();
    const QTableWidgetSelectionRange &range = ranges.first();
    const bool withHeaders = range.topRow() == 0 && range.bottomRow() == rowCount() - 1;
    const bool withLabels = range.leftColumn() == 0 && range.rightColumn() == columnCount() - 1;
    // Grid rows and columns: the table's own are shifted by the header row and label column.
    const int firstRow = withHeaders ? 0 : range.topRow() + 1;
    const int firstColumn = withLabels ? 0 : range.leftColumn() + 1;
    QStringList lines;
    for (int row = firstRow; row <= range.bottomRow() + 1; ++row) {
        QStringList cells;
        for (int column = firstColumn; column <= range.rightColumn() + 1; ++column)
            cells << GridText(column, row);
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString LogGrid::GridText(int column, int row) const
{
    if (row == 0)
        return column == 0 ? QString() : Header(column);
    return column == 0 ? RowLabel(row) : Cell(column, row);
}

void LogGrid::AppendRow()
{
    const int row = rowCount();
    insertRow(row);
    LeaveUnlabelled(row);
}

// An empty label keeps Qt from numbering the row itself before the log labels it.
void LogGrid::LeaveUnlabelled(int tableRow)
{
    setVerticalHeaderItem(tableRow, MakeItem(QString()));
}

void LogGrid::SetHeader(int column, const QString &text)
{
    horizontalHeaderItem(column - 1)->setText(text);
}

void LogGrid::SetRowLabel(int row, const QString &text)
{
    verticalHeaderItem(row - 1)->setText(text);
}

void LogGrid::SetCell(int column, int row, const QString &text)
{
    setItem(row - 1, column - 1, MakeItem(text));
}

QString LogGrid::Header(int column) const
{
    return TextOf(horizontalHeaderItem(column - 1));
}

QString LogGrid::RowLabel(int row) const
{
    return TextOf(verticalHeaderItem(row - 1));
}

QString LogGrid::Cell(int column, int row) const
{
    return TextOf(item(row - 1, column - 1));
}

} // namespace klingenmass
