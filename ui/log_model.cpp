// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_model.h"

#include "front_end_texts.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include <algorithm>
#include <climits>
#include <string>
#include <string_view>
#include <utility>

namespace klingenmass {

namespace {

// Serves the log's cells, labels and headers to Qt's views and turns each command into signals. A
// command changes the log first and announces afterwards, because views answer a signal by reading
// the new state back through data() and headerData(). The row count last told to the views is kept
// apart from the log's own, and it decides which rows may be announced at all.
constexpr int kDataColumns = kLogColumnCount - 1;
constexpr Qt::Alignment kTextAlignment = Qt::AlignLeft | Qt::AlignTop;

// The current row's label: pale yellow while "Berechne" may write it, grey
// once it is spent and "Neuer Vergleich" has to come first.
const QColor kArmedMark{0xFF, 0xE8, 0x7C};
const QColor kSpentMark{0xC8, 0xC8, 0xC8};

LogColumn ColumnOf(int modelColumn)
{
    return static_cast<LogColumn>(modelColumn + 1);
}

QString Text(const std::string &text)
{
    return QString::fromStdString(text);
}

QString Text(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A written row's name cell tells which values its side was computed from,
// exactly as the boxes held them; the row itself shows only the weapon or the
// name, whatever values were typed.
QString ValuesOfSide(const ComparisonLog &log, LogColumn column, std::int64_t row)
{
    if (column != LogColumn::Name1 && column != LogColumn::Name2)
        return {};
    const bool first = column == LogColumn::Name1;
    const std::string_view attack = log.ValueText(first ? LogValue::Attack1 : LogValue::Attack2, row);
    const std::string_view parry = log.ValueText(first ? LogValue::Parry1 : LogValue::Parry2, row);
    // A row that was written has a valid text in every box, so never an empty one.
    if (attack.empty())
        return {};
    return QStringLiteral("Attackewert %1, Paradewert %2").arg(Text(attack), Text(parry));
}

// Qt counts rows in int, so a longer log is cut off at INT_MAX rows for the views.
int RowsOf(const ComparisonLog &log)
{
    return static_cast<int>(std::min<std::int64_t>(log.RowCount(), INT_MAX));
}

} // namespace

// The log is declared before the row count and so is built first; swapping the two members would
// read an unbuilt log here.
LogModel::LogModel(QObject *parent) : QAbstractTableModel(parent), rows_(RowsOf(log_)) {}

// Header and labels appear at the first activation only.
void LogModel::Activate()
{
    if (log_.Active())
        return;
    log_.Activate();
    emit headerDataChanged(Qt::Horizontal, 0, kDataColumns - 1);
    emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
}

// A press while the row is spent changes nothing but still brings the row
// into sight, with the mark that tells why the reminder came.
ComputeResult LogModel::Compute(const ComparisonInput &input)
{
    ComputeResult result = log_.Compute(input);
    if (result.Outcome == ComputeOutcome::Written)
        AnnounceWritten(result.Row);
    // An outcome that is neither Written nor NotArmed still has its label repainted, though no
    // cell is announced.
    if (result.Outcome != ComputeOutcome::NotArmed)
        AnnounceMark(result.Row);
    AnnounceConcerned(result.Row);
    return result;
}

void LogModel::NewComparison()
{
    // Read before the log moves on, since the label that loses the mark needs repainting as well
    // as the one that gains it.
    const std::int64_t previous = log_.ComparisonRow();
    log_.NewComparison();
    // Has to precede the announcements: with 20 rows known, Shown(21) is false and the signals for
    // a new row 21 would be dropped.
    TakeInNewRows();
    AnnounceMark(previous);
    AnnounceMark(log_.ComparisonRow());
    AnnounceConcerned(log_.ComparisonRow());
}

void LogModel::TakeOver(ComparisonLog log)
{
    beginResetModel();
    log_ = std::move(log);
    rows_ = RowsOf(log_);
    endResetModel();
    emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
    AnnounceConcerned(log_.ComparisonRow());
}

int LogModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int LogModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kDataColumns;
}

QVariant LogModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DisplayRole)
        return Text(log_.CellText(ColumnOf(index.column()), LogRow(index.row())));
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(kTextAlignment);
    if (role == Qt::ToolTipRole)
        return ValuesOfSide(log_, ColumnOf(index.column()), LogRow(index.row()));
    return {};
}

QVariant LogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        const LogColumn column = ColumnOf(section);
        if (role == Qt::DisplayRole)
            return Text(std::string(log_.HeaderText(column)));
        if (role == Qt::AccessibleTextRole)
            return Text(HeaderAccessibleText(log_, column));
        return {};
    }
    const std::int64_t row = LogRow(section);
    if (role == Qt::DisplayRole)
        return Text(log_.RowLabel(row));
    // Other rows give no font, colour or tooltip, which leaves their labels in the header's own
    // look.
    if (row != log_.ComparisonRow())
        return {};
    const bool armed = log_.NewComparisonArmed();
    switch (role) {
    case Qt::FontRole: {
        // Sets just weight and slant; the label strip fills in family and size from its own font
        // when it measures the label.
        QFont font;
        font.setBold(armed);
        font.setItalic(!armed);
        return font;
    }
    case Qt::BackgroundRole:
        return QBrush(armed ? kArmedMark : kSpentMark);
    case Qt::ToolTipRole:
        return armed ? QStringLiteral("„Berechne“ trägt den nächsten Vergleich in diese Zeile ein")
                     : QStringLiteral("Diese Zeile ist berechnet: für den nächsten Vergleich erst "
                                      "„Neuer Vergleich“ drücken");
    default:
        return {};
    }
}

Qt::ItemFlags LogModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// The cells change in the order a comparison fills them: the names first,
// then each attack modifier beside the other side's parry modifier.
void LogModel::AnnounceWritten(std::int64_t row)
{
    if (!Shown(row))
        return;
    for (const LogColumn column :
         {LogColumn::Name1, LogColumn::Name2, LogColumn::AttackModifier1, LogColumn::ParryModifier2,
          LogColumn::AttackModifier2, LogColumn::ParryModifier1}) {
        const QModelIndex cell = index(ModelRow(row), static_cast<int>(column) - 1);
        emit dataChanged(cell, cell, {Qt::DisplayRole});
    }
}

void LogModel::AnnounceMark(std::int64_t row)
{
    if (Shown(row))
        emit MarkChanged(ModelRow(row));
}

void LogModel::AnnounceConcerned(std::int64_t row)
{
    if (Shown(row))
        emit RowConcerned(ModelRow(row));
}

void LogModel::TakeInNewRows()
{
    const int rows = RowsOf(log_);
    if (rows > rows_) {
        // Both bounds are inclusive: growing from 20 to 23 rows announces 20 to 22. The count
        // changes between the two calls, so that a view still sees the old one before the
        // insertion, as the grid's check for a full selection needs, and the new one after it.
        beginInsertRows(QModelIndex(), rows_, rows - 1);
        rows_ = rows;
        endInsertRows();
    }
}

bool LogModel::Shown(std::int64_t row) const
{
    // Log rows count from 1, row 0 being the header. The upper bound also keeps ModelRow()'s
    // narrowing to int in range.
    return row >= 1 && row <= rows_;
}

} // namespace klingenmass
