// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform.h"

#include <QApplication>
#include <QTest>

// The start of every test program that drives the window: headless by
// default (CI runs the same tests once more on Xvfb by naming the X11
// platform), prepared like the real program, and never quitting on its own
// when a test closes the window. Runs the program with the application up.
inline int RunTestProgram(int argc, char *argv[], int (*program)(int argc, char *argv[]))
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    klingenmass::Application application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    return program(argc, argv);
}

template <typename Test> int ExecuteTests(int argc, char *argv[])
{
    Test test;
    return QTest::qExec(&test, argc, argv);
}

// The main() of every window test.
template <typename Test> int RunWindowTests(int argc, char *argv[])
{
    return RunTestProgram(argc, argv, &ExecuteTests<Test>);
}

// Shows a window and waits until it has the focus. On a bare X server no
// window manager hands out the focus at start; the test does what it would.
inline bool ShowActive(QWidget &window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// Qt 6.4's offscreen platform warns each time a window asks for something it
// has no screen for (size hints, raising, grabbing keyboard or mouse). Those
// lines say nothing about the program, so the tests drop them and let every
// other message through to QTest. Call from initTestCase(), after QTest has
// set up its own handler.
inline QtMessageHandler testMessageHandler = nullptr;

inline void ForwardAllButPlatformNoise(QtMsgType type, const QMessageLogContext &context,
                                       const QString &message)
{
    if (message.startsWith(QLatin1String("This plugin does not support ")))
        return;
    testMessageHandler(type, context, message);
}

inline void DropOffscreenPlatformNoise()
{
    if (!testMessageHandler)
        testMessageHandler = qInstallMessageHandler(ForwardAllButPlatformNoise);
}

#define KLINGENMASS_WINDOW_TEST_MAIN(Test)                                                                   \
    int main(int argc, char *argv[])                                                                         \
    {                                                                                                        \
        return RunWindowTests<Test>(argc, argv);                                                             \
    }
