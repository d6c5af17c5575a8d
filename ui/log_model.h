// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The comparison log as Qt's item views read it. The model owns the log: the
// window's commands go to the model, which changes the log and tells every
// view what changed. Nothing is copied: every header, label and cell is read
// from the log when a view asks for it. Model row r shows log row r + 1 and
// model column c log column c + 1; the log's header row and label column are
// the view's two headers.

#include "comparison_log.h"

#include <QAbstractTableModel>

#include <cstdint>

namespace klingenmass {

class LogModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit LogModel(QObject *parent);

    const ComparisonLog &Log() const { return log_; }

    // The window's commands, carried out on the log and announced.
    void Activate();
    ComputeResult Compute(const ComparisonInput &input);
    void NewComparison();
    // A log brought back from the journal takes the place of this one.
    void TakeOver(ComparisonLog log);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    static std::int64_t LogRow(int modelRow) { return std::int64_t{modelRow} + 1; }
    static int ModelRow(std::int64_t logRow) { return static_cast<int>(logRow - 1); }

signals:
    // The mark on the label of the row the next comparison goes to has left
    // this row, come to it or changed its look there. It is announced on its
    // own: headerDataChanged makes every item view lay out all its items anew.
    void MarkChanged(int modelRow);
    // A press of "Berechne" or "Neuer Vergleich" concerned this row, even one
    // that changed nothing there: the user is to see what was written, or why
    // the reminder came.
    void RowConcerned(int modelRow);

private:
    void AnnounceWritten(std::int64_t row);
    void AnnounceMark(std::int64_t row);
    void AnnounceConcerned(std::int64_t row);
    void TakeInNewRows();
    bool Shown(std::int64_t row) const;

    ComparisonLog log_;
    // The rows the views know of; the log may hold more than a view can count.
    int rows_;
};

} // namespace klingenmass
