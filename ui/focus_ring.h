// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

class QWidget;

namespace klingenmass::controls {

// Draws a bright ring around whichever of the controls has the keyboard
// focus, plainly visible on the window's black background.
void RingFocus(QWidget *window, const QList<QWidget *> &controls);

} // namespace klingenmass::controls
