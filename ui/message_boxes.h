// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's title and the two kinds of modal window it shows: a plain
// message for guidance and the error box.

#include <QString>

class QWidget;

namespace klingenmass::platform {

// The program file's name without folder and without everything from its first
// full stop on, every letter after the first in lower case.
QString ProgramTitleFromPath(const QString &programPath);
QString ProgramTitle();

// A modal window with the text, one "OK" button and no icon.
void ShowMessage(QWidget *parent, const QString &text);

// The error box, its message ended as the core's ErrorBoxText() ends it.
void ShowErrorBox(QWidget *parent, const QString &message);

} // namespace klingenmass::platform
