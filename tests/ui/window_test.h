// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The bases of the tests that drive the window, or one of its widgets on its
// own.

#include "known_window.h"
#include "modal_answerer.h"
#include "window_driver.h"

#include <QList>
#include <QObject>
#include <QWidget>

#include <memory>

// A test function fails on any warning, and on a message it brought up but
// never looked at; the answerer answers and records every message. The
// clipboard is empty at its start and is left empty.
class GuiTest : public QObject {
    Q_OBJECT

protected slots:
    void initTestCase();
    void init();
    void cleanup();

protected:
    ModalAnswerer answerer_;
};

// Each test function gets a window of its own, freshly started.
class WindowTest : public GuiTest {
    Q_OBJECT

protected slots:
    void init();
    void cleanup();

protected:
    WindowDriver driver_;
    // What the start showed: the start-up notice.
    QList<SeenWindow> notice_;
};

// Each test function gets an empty window of its own to put the widget in.
class WidgetTest : public GuiTest {
    Q_OBJECT

protected slots:
    void init();
    void cleanup();

protected:
    // Shows the window with what the test put in it and gives it the focus.
    bool Show();

    std::unique_ptr<QWidget> window_;
};
