// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The kinds of control the Klingenmass window is built from, each made at its
// designed place and size and named, so tests and screen readers find it.

#include <QFont>
#include <QRect>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace klingenmass::controls {

template <typename Widget> Widget *Named(Widget *widget, const char *name, const QRect &geometry)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

// The decorative title face where installed, else a Celtic stand-in.
QFont DecorativeFont(int pixelSize, bool bold);
// The face of the value boxes, lists, buttons and hint labels.
QFont DialogFont();

QLabel *MakeLabel(QWidget *parent, const char *name, const QString &text, const QRect &design,
                  const QFont &font, Qt::GlobalColor color);
// The lime labels beside the weapon lists and value boxes.
QLabel *MakeTitleLabel(QWidget *parent, const char *name, const QString &text, const QRect &design,
                       bool bold);
QLineEdit *MakeValueBox(QWidget *parent, const char *name, QPoint position);
QPushButton *MakeButton(QWidget *parent, const char *name, const QString &text, const QRect &geometry);
// An editable list without entries, for a name.
QComboBox *MakeNameBox(QWidget *parent, const char *name, const QString &text, QPoint position);
// The table's weapons in table order, optionally followed by an empty entry;
// nothing chosen and a request to choose in the text field.
QComboBox *MakeWeaponList(QWidget *parent, const char *name, const QRect &geometry, bool withEmptyEntry);

} // namespace klingenmass::controls
