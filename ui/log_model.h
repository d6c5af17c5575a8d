// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The comparison log as Qt's item views read it. Nothing is copied: every
// header, label and cell is read from the log when a view asks for it.
// Model row r shows log row r + 1 and model column c log column c + 1; the
// log's header row and label column are the view's two headers.

#include <QAbstractTableModel>

#include <cstdint>

namespace klingenmass {

class ComparisonLog;

class LogModel : public QAbstractTableModel {
    Q_OBJECT
public:
    LogModel(const ComparisonLog &log, QObject *parent);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    static std::int64_t LogRow(int modelRow) { return std::int64_t{modelRow} + 1; }
    static int ModelRow(std::int64_t logRow) { return static_cast<int>(logRow - 1); }

    // What changed in the log, for the views to show.
    void Activated();
    void RowComputed(std::int64_t row, bool written);
    // True when the log grew by new rows.
    bool MovedOn();

private:
    void LabelChanged(std::int64_t row);

    const ComparisonLog &log_;
    // The rows the views know of; the log may have grown since.
    int rows_;
    // The row that carries the mark of the current comparison.
    std::int64_t markedRow_ = 0;
};

} // namespace klingenmass
