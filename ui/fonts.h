// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QStringList>

namespace klingenmass::platform {

enum class FontWeight { Regular, Bold };

// The first of the wanted typefaces that is installed, else the system's
// choice; asking only for installed families spares Qt a costly alias search.
QFont ResolveFont(const QStringList &families, int pixelSize, FontWeight weight = FontWeight::Regular);

} // namespace klingenmass::platform
