// SPDX-License-Identifier: GPL-3.0-or-later
#include "fonts.h"

#include <QFontDatabase>

namespace klingenmass::platform {

// Builds a font from a preference list, matching names regardless of case; size and weight are set
// even when no name matches.
QFont ResolveFont(const QStringList &families, int pixelSize, FontWeight weight)
{
    QFont font;
    const QStringList installed = QFontDatabase::families();
    for (const QString &family : families) {
        if (installed.contains(family, Qt::CaseInsensitive)) {
            font.setFamily(family);
            // Without this, a later installed family would replace an earlier one.
            break;
        }
    }
    font.setPixelSize(pixelSize);
    font.setBold(weight == FontWeight::Bold);
    return font;
}

} // namespace klingenmass::platform
