// SPDX-License-Identifier: GPL-3.0-or-later
#include "typefaces.h"

#include <QString>
#include <QStringList>

namespace klingenmass::controls {

QFont DecorativeFont(int pixelSize, Weight weight)
{
    return platform::ResolveFont({QStringLiteral("Kelt"), QStringLiteral("Berenika")}, pixelSize, weight);
}

QFont DialogFont()
{
    // The 11 is in pixels, like pixelSize above; the weight is left to ResolveFont's default.
    return platform::ResolveFont({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")}, 11);
}

} // namespace klingenmass::controls
