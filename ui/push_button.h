// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QString>

class QPushButton;
class QWidget;

namespace klingenmass::controls {

// A command button that shows a click with the window's next paint.
QPushButton *MakeButton(QWidget *parent, const char *name, const QString &text, const QRect &geometry);

} // namespace klingenmass::controls
