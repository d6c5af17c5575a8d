// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace klingenmass::platform {

// Qt answers a start that cannot work (no display, no usable platform plugin,
// a warning made fatal by QT_FATAL_WARNINGS, no screen) with plugin
// diagnostics and an abort that leaves a core dump. From its construction
// until Started(), the guard holds Qt's messages back; if the start fails in
// that time, be it by a fatal message or by an abort, the user reads one
// German line and then what Qt said, and the program exits with code 1.
// Started(), called once the main window is up, passes the held messages on.
class StartupGuard {
public:
    StartupGuard();
    ~StartupGuard();
    StartupGuard(const StartupGuard &) = delete;
    StartupGuard &operator=(const StartupGuard &) = delete;

    void Started();
};

} // namespace klingenmass::platform
