// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QFileDialog>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <optional>

// How the user answers a message window: by mouse on its button, or by
// keyboard (Return, Space on the focused button, Escape).
enum class Answer { Mouse, Return, Space, Escape };

// A modal window that appeared, as the user saw it: a message box with its
// caption, text, icon and buttons (as labelled, without the marks of their
// access keys), or a save dialog with its caption, buttons and the file types
// its list offers. mainWindowVisible tells whether the program's window was
// already on the screen behind it.
struct SeenWindow {
    bool fileDialog = false;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QStringList fileTypes;
    bool mainWindowVisible = false;
};

// Answers every modal window while it is shown, the way the test's user
// chose, and records what each one showed: message boxes by mouse or
// keyboard, with the preferred button where the box offers it and otherwise
// with OK or its first button; the save dialog by typing a name and
// confirming. The answer goes to the window that is up; focus afterwards is
// whatever the window system makes of it.
//
// Given a script instead, it answers each modal window with the next of its
// answers and leaves windows beyond them to the test: a message box by a click
// on the button with that text (or the Escape key), the save dialog by typing
// that path and pressing Return (or Escape).
class ModalAnswerer : public QObject {
    Q_OBJECT
public:
    ModalAnswerer();
    explicit ModalAnswerer(QStringList script);

    static inline const QString kEscape = QStringLiteral("Escape");
    // Every answer of the script is given and no modal window is left up.
    bool AllGiven() const;

    void AnswerWith(Answer answer) { answer_ = answer; }
    // From now on, boxes that offer this button are answered with it; with
    // NoButton, every box gets OK or its first button again.
    void Prefer(QMessageBox::StandardButton button) { preferred_ = button; }
    // The next save dialog gets this name or path, after the file type is
    // picked from its list when one is named; a question whether to replace
    // the file gets "yes" when replace is true.
    void SaveAs(const QString &path, bool replace, const QString &fileType = {})
    {
        path_ = path;
        fileType_ = fileType;
        preferred_ = replace ? QMessageBox::Yes : QMessageBox::No;
    }
    QList<SeenWindow> Take();
    // What went wrong while answering: a window that never took the keyboard
    // focus, though a user could only type into it once it had.
    QString TakeTrouble() { return std::exchange(trouble_, {}); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void AnswerOpenWindow();
    bool UnansweredModalExposed(const QObject *window) const;
    void AnswerFromScript(QWidget *modal);
    void PressScriptedButton(QMessageBox *box, const QString &answer);
    void ConfirmScriptedName(QFileDialog *dialog);
    bool ClosePopupOver(QWidget *modal);
    bool WaitForFocus(QWidget *window);
    void AnswerMessage(QMessageBox *box);
    void AnswerFileDialog(QWidget *dialog);
    SeenWindow Seen(QWidget *window) const;

    QTimer timer_;
    Answer answer_ = Answer::Mouse;
    QMessageBox::StandardButton preferred_ = QMessageBox::NoButton;
    QString path_;
    QString fileType_;
    QList<SeenWindow> seen_;
    QPointer<QWidget> answeredDialog_;
    QPointer<QWidget> waitingWindow_;
    QElapsedTimer waiting_;
    QString trouble_;
    std::optional<QStringList> script_;
    QPointer<QWidget> scriptedWindow_;
    QPointer<QWidget> closingDialog_;
    QString scriptedAnswer_;
    bool nameConfirmed_ = false;
};
