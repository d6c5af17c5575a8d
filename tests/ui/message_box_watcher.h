// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

// Answers every modal message box the way a user does (clicking its OK
// button) and records what it showed, so a test can check the text, caption,
// icon and buttons of each box that appeared.
struct SeenMessage {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    bool mainWindowVisible = false;
};

class MessageBoxWatcher : public QObject {
    Q_OBJECT
public:
    MessageBoxWatcher();

    QList<SeenMessage> Take();
    // From now on, boxes that offer this button are answered with it; the
    // others, and every box while it is NoButton, with OK or their first button.
    void AnswerWith(QMessageBox::StandardButton button) { answer_ = button; }

private:
    void AnswerOpenBox();

    QTimer timer_;
    QList<SeenMessage> seen_;
    QMessageBox::StandardButton answer_ = QMessageBox::NoButton;
};

// Qt 6.4's offscreen platform warns each time a window asks for something it
// has no screen for (size hints, raising, grabbing keyboard or mouse). Those
// lines say nothing about the program, so the tests drop them and let every
// other message through to QTest. Call from initTestCase(), after QTest has
// set up its own handler.
void DropOffscreenPlatformNoise();
