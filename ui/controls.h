// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The kinds of control the Klingenmass window is built from, each made at its
// designed place and size and named, so tests and screen readers find it.

#include "fonts.h"
#include "weapon_choice.h"

#include <QFont>
#include <QList>
#include <QRect>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPalette;
class QPushButton;
class QWidget;

namespace klingenmass {
class WeaponList;
}

namespace klingenmass::controls {

template <typename Widget> Widget *Named(Widget *widget, const char *name, const QRect &geometry)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

using Weight = platform::FontWeight;

// The decorative title face where installed, else a Celtic stand-in.
QFont DecorativeFont(int pixelSize, Weight weight);
// The face of the value boxes, lists, buttons and hint labels.
QFont DialogFont();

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
QLineEdit *MakeValueBox(QWidget *parent, const char *name, QPoint position);
QPushButton *MakeButton(QWidget *parent, const char *name, const QString &text, const QRect &geometry);
// Makes the list editable, without the completion Qt would add: the name
// boxes have no entries to complete, and the weapon lists search themselves.
void MakeEditable(QComboBox *list);
// An editable list without entries, for a name.
QComboBox *MakeNameBox(QWidget *parent, const char *name, const QString &text, QPoint position);
WeaponList *MakeWeaponList(QWidget *parent, const char *name, const QRect &geometry, ListEntries entries);

// Qt's style keeps what it drew of a button, a list or a header section by
// the cache key of the palette it drew with, among others. Each control of a
// window with a palette of its own has a key of its own, though its colours
// are those of the control beside it, so the style would draw each afresh.
// The palette a control is about to be drawn with becomes that of an earlier
// drawing with the same colours.
void ShareLook(QPalette &palette);

// Draws a bright ring around whichever of the controls has the keyboard
// focus, plainly visible on the window's black background.
void RingFocus(QWidget *window, const QList<QWidget *> &controls);

// Opens the window at its stored place and size where they lie wholly inside
// the screen's free area; else moves it, and shrinks it where the screen is
// too small, into that area, so every control stays within reach.
void PlaceOnScreen(QWidget *window, const QRect &outerBounds, const QSize &clientSize);

} // namespace klingenmass::controls
