// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "known_window.h"
#include "modal_answerer.h"
#include "window_driver.h"

#include <QList>
#include <QObject>

// The base of the tests that run against the whole window: each test
// function gets a window of its own, freshly started, whose messages the
// answerer answers and records. A test function fails on any warning, and on
// a message it brought up but never looked at; the clipboard is empty at its
// start and is left empty.
class WindowTest : public QObject {
    Q_OBJECT

protected slots:
    void initTestCase();
    void init();
    void cleanup();

protected:
    ModalAnswerer answerer_;
    WindowDriver driver_;
    // What the start showed: the start-up notice.
    QList<SeenWindow> notice_;
};
