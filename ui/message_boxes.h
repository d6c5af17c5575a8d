// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's title and the two kinds of modal window it shows: a plain
// message for guidance and the error box.

#include <QString>

class QDialog;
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

// A user's text (a typed name, a chosen path) inside a message, set apart so
// that its writing direction cannot turn the message's own words around.
QString Isolated(const QString &userText);

// Runs a dialog modally. When it is gone, its window takes the keyboard focus
// back, on the control that had it: some window managers hand it nowhere
// once a dialog and the question above it close together.
int ExecModal(QDialog &dialog);

// Asked before the window closes with comparisons that were never saved.
enum class UnsavedLogAnswer { Save, Discard, Cancel };
UnsavedLogAnswer AskAboutUnsavedLog(QWidget *parent);
// Asked before a save replaces a file that changed since the program wrote
// it; true to replace it. The path comes isolated for showing.
bool AskToReplaceChangedFile(QWidget *parent, const QString &shownPath);

} // namespace klingenmass::platform
