// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QString>

class QComboBox;
class QWidget;

namespace klingenmass::controls {

// Makes the list editable, without the completion Qt would add: the name
// boxes have no entries to complete, and the weapon lists search themselves.
void MakeEditable(QComboBox *list);
// An editable list without entries, for a name. Like a value box, it
// refuses an edit that would make its text too long, whole.
QComboBox *MakeNameBox(QWidget *parent, const char *name, const QString &text, QPoint position);

} // namespace klingenmass::controls
