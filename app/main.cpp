// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_line.h"
#include "main_window.h"
#include "platform.h"

int main(int argc, char *argv[])
{
    // Tests whether a code is present, not its value: --help yields 0 and still returns here.
    if (const auto exitCode = klingenmass::command_line::Answer(argc, argv))
        return *exitCode;
    klingenmass::platform::StartupGuard startup;
    klingenmass::Application application(argc, argv);
    klingenmass::platform::EndOnTerminationSignals();
    klingenmass::TKlingenmass window;
    // Asked before exec(), since a quit() made while the window was being built would not stop a
    // loop started later.
    if (klingenmass::platform::EndingOnSignal())
        return 0;
    window.show();
    startup.Started();
    klingenmass::platform::HideLostDisplayReport();
    return QApplication::exec();
}
