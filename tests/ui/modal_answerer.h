// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

// How the user answers a message window: by mouse on its button, or by
// keyboard (Return, Space on the focused button, Escape).
enum class Answer { Mouse, Return, Space, Escape };

// A modal window that appeared, as the user saw it.
struct SeenWindow {
    bool fileDialog = false;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

// Answers every modal window while it is shown, the way the test's user
// chose: message boxes by mouse or keyboard, the save dialog by typing a path
// and confirming, a question whether to replace a file with yes or no. The
// answer goes to the window that is up; focus afterwards is whatever the
// window system makes of it.
class ModalAnswerer : public QObject {
    Q_OBJECT
public:
    ModalAnswerer();

    void AnswerWith(Answer answer) { answer_ = answer; }
    // The next save dialog gets this path; a question to replace the file
    // gets "yes" when replace is true.
    void SaveAs(const QString &path, bool replace)
    {
        path_ = path;
        replace_ = replace;
    }
    QList<SeenWindow> Take();
    // What went wrong while answering: a window that never took the keyboard
    // focus, though a user could only type into it once it had.
    QString TakeTrouble() { return std::exchange(trouble_, {}); }

private:
    void AnswerOpenWindow();
    bool ClosePopupOver(QWidget *modal);
    bool WaitForFocus(QWidget *window);
    void AnswerMessage(QMessageBox *box);
    void AnswerFileDialog(QWidget *dialog);

    QTimer timer_;
    Answer answer_ = Answer::Mouse;
    QString path_;
    bool replace_ = false;
    QList<SeenWindow> seen_;
    QPointer<QWidget> answeredDialog_;
    QPointer<QWidget> waitingWindow_;
    QElapsedTimer waiting_;
    QString trouble_;
};
