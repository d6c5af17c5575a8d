// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>

class QLineEdit;
class QWidget;

namespace klingenmass::controls {

// A box for a value text. An edit that would make its text longer than a
// line edit holds is refused whole, and the user is told so.
QLineEdit *MakeValueBox(QWidget *parent, const char *name, QPoint position);

} // namespace klingenmass::controls
