// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "log_clipboard.h"

#include <QKeySequence>
#include <QTableView>

class QAction;

namespace klingenmass {

class ComparisonLog;
class LogModel;

// The comparison log on screen: a view of the log whose fixed strips, the
// column headers and the row labels, are the table's headers, so they stay
// in place while the comparisons scroll. The current row's label carries a
// mark that says whether "Berechne" may write it. The grid follows the
// model's announcements and changes nothing in the log.
class LogGrid : public QTableView {
    Q_OBJECT
public:
    // As the user counts them: the header row and the label column included.
    static constexpr int Columns = 7;

    LogGrid(QWidget *parent, LogModel &model);

    void selectAll() override;
    // A command in the log's context menu, under its shortcut; whoever adds
    // it says what it does.
    QAction *AddCommand(const QString &text, QKeySequence::StandardKey key, Qt::ShortcutContext context);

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
    void SetUpHeaders();
    void SetUpLook();
    void AddActions();
    void CopySelected();
    void FollowModel();
    void PrepareForNewRows();
    void TakeInNewRows(const QModelIndex &parent, int first);
    void MoveBarToNewEnd(int newRows);
    void Reveal(int modelRow);
    void ShowMark(int modelRow);
    void FitLabels();
    void FitLabel(int modelRow);
    void KeepColumnsInSight();
    bool SelectsEverything() const;
    void PaintFocusFrame();

    const ComparisonLog &log_;
    LogModel *const model_;
    SelectionStart selectionStart_ = SelectionStart::Cells;
    bool everythingBeforeNewRows_ = false;
    bool holdingLabels_ = false;
};

} // namespace klingenmass
