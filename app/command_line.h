// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program takes no arguments of its own beyond asking for help or its
// version. Both are answered on the terminal, without a display and without
// opening a window, before the graphical application is built. Qt's own
// options (-style, -platform, -reverse, ...) are let through to Qt, which
// reads them when the application is built.

#include <QString>
#include <QStringList>

#include <optional>

namespace klingenmass::command_line {

// What the command line asks for: either the window, or an answer on the
// terminal and an exit code.
struct Reply {
    QString standardOutput;
    QString standardError;
    int exitCode = 0;
};

// arguments[0] is the program path, as in argv. No value means: start the window.
std::optional<Reply> Read(const QStringList &arguments);

// Reads argv, prints the reply if there is one and returns its exit code.
std::optional<int> Answer(int argc, char *argv[]);

} // namespace klingenmass::command_line
