// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QApplication;

namespace klingenmass::platform {

// On X11, takes the presses and releases of the pointer's buttons from the
// pointing device's own reports, where and when they happened. The copies
// the X server makes for the pointer on the screen wait while the window
// manager holds the pointer to decide whether a click is its own (openbox
// does at every press in a window); under load, a move that comes
// meanwhile gives the waiting presses and releases its place, and some of
// them never arrive. A click of 1 ms then landed on the other button or
// was lost. Copies of reports taken so are dropped; while a popup of the
// program is open, or Alt or the logo key is held for the window manager,
// the copies count as before.
void TakeButtonsFromPointingDevice(QApplication &application);

} // namespace klingenmass::platform
