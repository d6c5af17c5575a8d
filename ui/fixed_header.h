// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHeaderView>

namespace klingenmass {

// A header strip of fixed thickness. The table asks its headers for their
// size hint whenever its layout changes; Qt's own hint measures the labels
// of up to two hundred sections each time, for a size that never changes here.
class FixedHeader : public QHeaderView {
public:
    FixedHeader(Qt::Orientation orientation, int thickness, QWidget *parent);

    QSize sizeHint() const override;

    // Widens the strip to take in the section's label in the typeface it
    // is drawn in; true when it grew. It never narrows, so the log does not
    // jump. (Qt's own measure takes every label as bold, in the
    // application's typeface.)
    bool TakeIn(int section);

protected:
    // The strips are drawn here rather than by the style, so that they keep
    // the log's light look under a dark desktop: some styles (Adwaita-Dark)
    // draw a section's label in a colour of their own and leave out the mark
    // of the next row.
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    QFont LabelFont(int section) const;
    int Margin() const;

    int thickness_;
    // The label measured last, and the typeface it was measured in.
    int measuredSection_ = -1;
    QFont measuredFont_;
};

// Sections of one size that never change it, their labels aligned as the
// cells' texts are.
void FixSections(QHeaderView *header, int size);

} // namespace klingenmass
