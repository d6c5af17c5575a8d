// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the log's cells, strips and frame share of their look.

#include <QColor>
#include <Qt>

namespace klingenmass {

inline constexpr Qt::Alignment kLogTextAlignment = Qt::AlignLeft | Qt::AlignTop;
inline constexpr int kLogFrameWidth = 2;
// Stands out at least 3:1 against the black window, the white cells and the
// button-face strips alike.
inline const QColor kLogFocusColour{0x00, 0x60, 0xDF};

} // namespace klingenmass
