// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_test.h"

#include "gui_test_main.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>

void WindowTest::initTestCase()
{
    DropOffscreenPlatformNoise();
}

void WindowTest::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    QVERIFY(driver_.Start());
    notice_ = answerer_.Take();
    QGuiApplication::clipboard()->clear();
}

void WindowTest::cleanup()
{
    WindowDriver::CloseOpenPopup();
    driver_.Stop();
    QGuiApplication::clipboard()->clear();
    answerer_.Prefer(QMessageBox::NoButton);
    QCOMPARE(answerer_.Take().size(), 0);
}
