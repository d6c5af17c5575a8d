// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a tooltip shows of a text the user typed or chose.

#include <QString>

class QFont;

namespace klingenmass {

// The text as it fits a tooltip of readable size, however long it is:
// wrapped into a few lines of bounded width; the last line ends in "…" when
// the text goes on.
QString BoundedTip(const QString &text, const QFont &font);

// The text on one line of the tooltip's width, ending in "…" where it goes on.
QString OneLineTip(const QString &text, const QFont &font);

// A name such as "<b>" is shown as typed, not as markup.
QString AsTip(const QString &text);

} // namespace klingenmass
