// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace klingenmass::controls {

// Opens the window at its stored place and size where they lie wholly inside
// the screen's free area; else moves it, and shrinks it where the screen is
// too small, into that area, so every control stays within reach.
void PlaceOnScreen(QWidget *window, const QRect &outerBounds, const QSize &clientSize);

} // namespace klingenmass::controls
