// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform.h"

#include <QApplication>
#include <QTest>

// The main() of every window test: headless by default (CI runs the same
// tests once more on Xvfb by naming the X11 platform), prepared like the real
// program, and never quitting on its own when a test closes the window.
template <typename Test> int RunWindowTests(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    klingenmass::Application application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    Test test;
    return QTest::qExec(&test, argc, argv);
}

#define KLINGENMASS_WINDOW_TEST_MAIN(Test)                                                                   \
    int main(int argc, char *argv[])                                                                         \
    {                                                                                                        \
        return RunWindowTests<Test>(argc, argv);                                                             \
    }
