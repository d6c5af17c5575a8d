// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QPalette;

namespace klingenmass::controls {

// Qt's style keeps what it drew of a button, a list or a header section by
// the cache key of the palette it drew with, among others. Each control of a
// window with a palette of its own has a key of its own, though its colours
// are those of the control beside it, so the style would draw each afresh.
// The palette a control is about to be drawn with becomes that of an earlier
// drawing with the same colours.
void ShareLook(QPalette &palette);

} // namespace klingenmass::controls
