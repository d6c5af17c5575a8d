// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window's labels: one line each, fitted to its designed width and drawn
// from a typeface loaded once for all labels in the same face.

#include "typefaces.h"

#include <QFont>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

namespace klingenmass::controls {

// A label's typeface at its designed size, and the size its text is likely
// drawn at: the size it came to in the typefaces Debian installs, where it
// is smaller to fit the label's width. Where other typefaces are installed,
// the text is fitted all the same, only at a higher cost.
struct LabelFont {
    QFont designed;
    int likelySize;
};

QLabel *MakeLabel(QWidget *parent, const char *name, const QString &text, const QRect &design,
                  const LabelFont &font, Qt::GlobalColor color);
// The lime labels beside the weapon lists and value boxes.
QLabel *MakeTitleLabel(QWidget *parent, const char *name, const QString &text, const QRect &design,
                       Weight weight, int likelySize);

} // namespace klingenmass::controls
