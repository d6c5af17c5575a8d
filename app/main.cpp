// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_line.h"
#include "main_window.h"
#include "platform.h"

// Lets the command line end the program first; otherwise the guard precedes the application, which
// must exist before any widget is built.
int main(int argc, char *argv[])
{
    if (const auto exitCode = klingenmass::command_line::Answer(argc, argv))
        return *exitCode;
    klingenmass::platform::StartupGuard startup;
    klingenmass::Application application(argc, argv);
    klingenmass::TKlingenmass window;
    window.show();
    startup.Started();
    return QApplication::exec();
}
