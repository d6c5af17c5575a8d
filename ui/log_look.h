// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the log's cells, strips and frame share of their look.

#include <QColor>
#include <Qt>

namespace klingenmass {

inline constexpr Qt::Alignment kLogTextAlignment = Qt::AlignLeft | Qt::AlignTop;
inline constexpr int kLogFrameWidth = 2;
// Text starts this far in from a cell's top edge, and from a cell's left one.
inline constexpr int kLogTextInset = 2;
// The log keeps the light look of the platform's standard grid under any
// desktop palette: black text on white cells and on strips of the classic
// button face.
inline const QColor kLogStripColour{0xF0, 0xF0, 0xF0};
inline const QColor kLogTextColour{Qt::black};
// Between the strips' sections, as light as the grid's frame.
inline const QColor kLogLineColour{0xC8, 0xC8, 0xC8};
// Stands out at least 3:1 against the black window, the white cells and the
// button-face strips alike.
inline const QColor kLogFocusColour{0x00, 0x60, 0xDF};

} // namespace klingenmass
