// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTableView>

#include <cstdint>

namespace klingenmass {

class ComparisonLog;
class LogModel;
struct ComputeResult;

// The comparison log on screen: a view of the log whose fixed strips, the
// column headers and the row labels, are the table's headers, so they stay
// in place while the comparisons scroll. The current row's label carries a
// mark that says whether "Berechne" may write it.
class LogGrid : public QTableView {
    Q_OBJECT
public:
    // As the user counts them: the header row and the label column included.
    static constexpr int Columns = 7;

    LogGrid(QWidget *parent, const ComparisonLog &log);

    // What happened to the log, to be shown.
    void ShowActivated();
    void ShowComputed(const ComputeResult &result);
    void ShowNextRow();

    // A selection made on the cells brings neither labels nor headers along;
    // one made on the row labels brings the labels, one made on the column
    // headers the headers, and selecting everything (the corner, Ctrl+A or
    // the menu) the header and every row up to the last comparison.
    QString SelectionText() const;
    void CopySelection();
    void selectAll() override;
    void SaveAs();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event) const override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    enum class SelectionStart { Cells, RowLabels, ColumnHeaders, Everything };

    bool SelectsEverything() const;
    void SetUpHeaders();
    void SetUpLook();
    void AddActions();
    void Reveal(std::int64_t row);
    void MoveMark();
    void FitLabels();
    void KeepColumnsInSight();
    void RepaintLabel(std::int64_t row);
    void PaintFocusFrame();
    void Save(const QString &path);

    const ComparisonLog &log_;
    LogModel *const model_;
    SelectionStart selectionStart_ = SelectionStart::Cells;
    // The row whose label carries the mark of the current comparison.
    std::int64_t markedRow_ = 0;
    QString lastSavePath_;
};

} // namespace klingenmass
