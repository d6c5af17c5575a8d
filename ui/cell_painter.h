// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

#include <memory>

class QStaticText;

namespace klingenmass {

class LaidOutTexts;

// Draws a cell as the log shows it: its text from 2 pixels in, clipped to
// the cell, the current cell framed while the log has the focus. A text cut
// off by the cell's edge is shown whole as a tooltip.
class CellPainter : public QStyledItemDelegate {
public:
    explicit CellPainter(QObject *parent);
    ~CellPainter() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

private:
    static void DrawLine(QPainter *painter, const QRect &room, const QStaticText &line);

    const std::unique_ptr<LaidOutTexts> texts_;
};

} // namespace klingenmass
