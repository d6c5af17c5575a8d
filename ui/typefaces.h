// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window's two typefaces.

#include "fonts.h"

#include <QFont>

namespace klingenmass::controls {

using Weight = platform::FontWeight;

// The decorative title face where installed, else a Celtic stand-in.
QFont DecorativeFont(int pixelSize, Weight weight);
// The face of the value boxes, lists, buttons and hint labels.
QFont DialogFont();

} // namespace klingenmass::controls
