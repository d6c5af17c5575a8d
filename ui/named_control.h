// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLatin1String>
#include <QRect>

namespace klingenmass::controls {

// A control at its designed place and size, named so that tests and screen
// readers find it.
template <typename Widget> Widget *Named(Widget *widget, const char *name, const QRect &geometry)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

} // namespace klingenmass::controls
