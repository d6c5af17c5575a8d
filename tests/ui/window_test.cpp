// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_test.h"

#include "gui_test_main.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>

// Derived fixtures run the base init() before they build their window and the base cleanup() after
// they destroy it, so the warning trap covers the building and the final message check covers the
// closing.
void GuiTest::initTestCase()
{
    DropOffscreenPlatformNoise();
}

void GuiTest::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    QGuiApplication::clipboard()->clear();
}

void GuiTest::cleanup()
{
    QGuiApplication::clipboard()->clear();
    // The answerer lives as long as the test object, so a button preferred by one test function
    // would otherwise carry over to the next.
    answerer_.Prefer(QMessageBox::NoButton);
    QCOMPARE(answerer_.Take().size(), 0);
}

void WindowTest::init()
{
    GuiTest::init();
    QVERIFY(driver_.Start());
    // Left untaken, the start-up notice would fail the test at the count of zero in
    // GuiTest::cleanup().
    notice_ = answerer_.Take();
}

void WindowTest::cleanup()
{
    WindowDriver::CloseOpenPopup();
    driver_.Stop();
    GuiTest::cleanup();
}

// Room for any of the window's controls at its designed size.
void WidgetTest::init()
{
    GuiTest::init();
    window_ = std::make_unique<QWidget>();
    window_->resize(650, 400);
}

void WidgetTest::cleanup()
{
    window_.reset();
    GuiTest::cleanup();
}

bool WidgetTest::Show()
{
    return ShowActive(*window_);
}
