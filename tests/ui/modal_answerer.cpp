// SPDX-License-Identifier: GPL-3.0-or-later
#include "modal_answerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

namespace {

// Keys go to the control that has the focus inside the window, as a keyboard
// sends them.
QWidget *KeyTarget(QWidget *window)
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup;
    QWidget *focus = window->focusWidget();
    return focus ? focus : window;
}

// Tab walks the buttons until the wanted one has the focus, as a user would.
void FocusButton(QWidget *window, QAbstractButton *button)
{
    for (int presses = 0; presses < 8 && window->focusWidget() != button; ++presses)
        QTest::keyClick(KeyTarget(window), Qt::Key_Tab);
}

void PressButton(QWidget *window, QAbstractButton *button, Answer answer)
{
    if (answer == Answer::Mouse) {
        QTest::mouseClick(button, Qt::LeftButton);
        return;
    }
    FocusButton(window, button);
    QTest::keyClick(KeyTarget(window), Qt::Key_Space);
}

void PasteName(QLineEdit *name, const QString &path)
{
    const QString kept = QGuiApplication::clipboard()->text();
    QGuiApplication::clipboard()->setText(path);
    QTest::mouseClick(name, Qt::LeftButton);
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    QGuiApplication::clipboard()->setText(kept);
    if (QWidget *popup = QApplication::activePopupWidget())
        QTest::keyClick(popup, Qt::Key_Escape);
}

// Whether the program's window is on the screen behind the modal one.
bool MainWindowVisible()
{
    for (const QWidget *window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("Klingenmass") && window->isVisible())
            return true;
    return false;
}

// A button's label as the user reads it: the access key is underlined, not
// marked.
QString Label(const QAbstractButton *button)
{
    return button->text().remove(QLatin1Char('&'));
}

// A press that opens the next window runs that window's event loop; run from
// the answering timer, it would keep the timer from answering it.
template <typename Press> void PressLater(QObject *target, Press press)
{
    QTimer::singleShot(0, target, press);
}

// With the arrow keys in the dialog's list of file types.
void PickFileType(QWidget *dialog, const QString &type)
{
    auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    if (!types)
        return;
    types->setFocus(Qt::TabFocusReason);
    for (int presses = 0; presses < types->count() && types->currentText() != type; ++presses)
        QTest::keyClick(types, types->currentIndex() + 1 < types->count() ? Qt::Key_Down : Qt::Key_Home);
}

bool OnScreen(const QWidget *window)
{
    return window->windowHandle() && window->windowHandle()->isExposed();
}

} // namespace

ModalAnswerer::ModalAnswerer()
{
    connect(&timer_, &QTimer::timeout, this, &ModalAnswerer::AnswerOpenWindow);
    timer_.start(2);
    qApp->installEventFilter(this);
}

ModalAnswerer::ModalAnswerer(QStringList script) : ModalAnswerer()
{
    script_ = std::move(script);
}

bool ModalAnswerer::AllGiven() const
{
    return (!script_ || script_->isEmpty()) && !QApplication::activeModalWidget();
}

// A window opened from a timer's slot (a shortcut clicks its button from one)
// runs its loop inside that timer: the polling timer may not fire there, so a
// window that appears, and later reaches the screen still unanswered, is also
// answered from the event queue.
bool ModalAnswerer::eventFilter(QObject *watched, QEvent *event)
{
    const bool modalShown = event->type() == QEvent::Show && watched->isWidgetType() &&
                            static_cast<QWidget *>(watched)->isModal();
    if (modalShown || (event->type() == QEvent::Expose && UnansweredModalExposed(watched)))
        QMetaObject::invokeMethod(this, &ModalAnswerer::AnswerOpenWindow, Qt::QueuedConnection);
    return false;
}

bool ModalAnswerer::UnansweredModalExposed(const QObject *window) const
{
    const QWidget *modal = QApplication::activeModalWidget();
    return qobject_cast<const QMessageBox *>(modal) && modal->windowHandle() == window &&
           modal != scriptedWindow_;
}

QList<SeenWindow> ModalAnswerer::Take()
{
    return std::exchange(seen_, {});
}

// A user answers a message once it is on the screen. Shown but not yet
// exposed, a message box may not have laid out its buttons yet: a click in
// the middle of a button still without height misses it.
void ModalAnswerer::AnswerOpenWindow()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || (qobject_cast<QMessageBox *>(modal) && !OnScreen(modal)))
        return;
    if (ClosePopupOver(modal))
        return;
    if (script_) {
        AnswerFromScript(modal);
        return;
    }
    if (auto *box = qobject_cast<QMessageBox *>(modal))
        AnswerMessage(box);
    else if (qobject_cast<QFileDialog *>(modal))
        AnswerFileDialog(modal);
}

// The save dialog offers completions of the typed name in a list that opens
// once its folder has been read, at times only when a question has already
// come up over the dialog. The open list holds the keyboard, and the question
// cannot take it: the user closes the list and clicks into the question,
// which a window manager then activates.
bool ModalAnswerer::ClosePopupOver(QWidget *modal)
{
    QWidget *popup = QApplication::activePopupWidget();
    if (!popup)
        return false;
    QTest::keyClick(popup, Qt::Key_Escape);
    if (!modal->isActiveWindow())
        modal->activateWindow();
    return true;
}

// Keys reach a window only once it has the keyboard focus. One that never
// gets it is a fault to report; the mouse then answers it, so the run goes on.
bool ModalAnswerer::WaitForFocus(QWidget *window)
{
    constexpr qint64 kPatienceMs = 3000;
    if (window->isActiveWindow())
        return false;
    if (waitingWindow_ != window) {
        waitingWindow_ = window;
        waiting_.start();
        return true;
    }
    if (waiting_.elapsed() < kPatienceMs)
        return true;
    if (trouble_.isEmpty()) {
        const QWidget *active = QApplication::activeWindow();
        trouble_ =
            QStringLiteral("\"%1\" never took the keyboard focus (%2 kept it)")
                .arg(window->windowTitle(), active ? active->windowTitle() : QStringLiteral("no window"));
    }
    answer_ = Answer::Mouse;
    return false;
}

SeenWindow ModalAnswerer::Seen(QWidget *window) const
{
    SeenWindow seen;
    seen.caption = window->windowTitle();
    seen.mainWindowVisible = MainWindowVisible();
    if (auto *box = qobject_cast<QMessageBox *>(window)) {
        seen.text = box->text();
        seen.icon = box->icon();
        for (const QAbstractButton *button : box->buttons())
            seen.buttons << Label(button);
        return seen;
    }
    seen.fileDialog = true;
    for (const QPushButton *button : window->findChildren<QPushButton *>())
        seen.buttons << Label(button);
    if (const auto *types = window->findChild<QComboBox *>(QStringLiteral("fileTypeCombo")))
        for (int type = 0; type < types->count(); ++type)
            seen.fileTypes << types->itemText(type);
    return seen;
}

void ModalAnswerer::AnswerMessage(QMessageBox *box)
{
    if (answer_ != Answer::Mouse && WaitForFocus(box))
        return;
    seen_ << Seen(box);
    // A box with three buttons asks what to do with unsaved comparisons
    // before closing: the user closes without saving.
    if (box->buttons().size() == 3) {
        for (QAbstractButton *button : box->buttons())
            if (box->buttonRole(button) == QMessageBox::DestructiveRole)
                PressButton(box, button, answer_ == Answer::Mouse ? Answer::Mouse : Answer::Space);
        return;
    }
    if (QAbstractButton *preferred =
            preferred_ != QMessageBox::NoButton ? box->button(preferred_) : nullptr) {
        PressButton(box, preferred, answer_ == Answer::Mouse ? Answer::Mouse : Answer::Space);
        return;
    }
    switch (answer_) {
    case Answer::Mouse: {
        QAbstractButton *ok = box->button(QMessageBox::Ok);
        QTest::mouseClick(ok ? ok : box->buttons().value(0), Qt::LeftButton);
        break;
    }
    case Answer::Return:
        QTest::keyClick(KeyTarget(box), Qt::Key_Return);
        break;
    case Answer::Space:
        QTest::keyClick(KeyTarget(box), Qt::Key_Space);
        break;
    case Answer::Escape:
        QTest::keyClick(KeyTarget(box), Qt::Key_Escape);
        break;
    }
}

// The path is pasted into the name field, then confirmed with Return or a
// click on the dialog's accept button. The confirmation runs from the event
// loop, so a question it raises is answered by the next tick. A dialog that
// is still up after its answer (the user refused to replace the file) is
// cancelled.
void ModalAnswerer::AnswerFileDialog(QWidget *dialog)
{
    if (dialog == answeredDialog_) {
        QTest::keyClick(KeyTarget(dialog), Qt::Key_Escape);
        return;
    }
    // The user types once the dialog has the keyboard focus; typed before, the
    // name would not replace the file the dialog selected on opening.
    if (WaitForFocus(dialog))
        return;
    answeredDialog_ = dialog;
    seen_ << Seen(dialog);
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (!name) {
        QTest::keyClick(dialog, Qt::Key_Escape);
        return;
    }
    if (!fileType_.isEmpty())
        PickFileType(dialog, fileType_);
    PasteName(name, path_);
    QAbstractButton *accept = nullptr;
    if (auto *buttons = dialog->findChild<QDialogButtonBox *>())
        for (QAbstractButton *button : buttons->buttons())
            if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                accept = button;
    const bool byMouse = answer_ == Answer::Mouse && accept;
    // The dialog lists its folder a moment after it opens and then selects
    // the file it was opened on, which fills the name field anew: the user
    // looks at the field before confirming.
    QTimer::singleShot(0, name, [name, accept, byMouse, path = path_] {
        if (name->text() != path)
            PasteName(name, path);
        if (QWidget *offers = QApplication::activePopupWidget())
            QTest::keyClick(offers, Qt::Key_Escape);
        if (byMouse)
            QTest::mouseClick(accept, Qt::LeftButton);
        else
            QTest::keyClick(name, Qt::Key_Return);
    });
}

// A window keeps the answer it was given; the save dialog is only typed into
// on the ticks after it was seen, once it has read its folder.
void ModalAnswerer::AnswerFromScript(QWidget *modal)
{
    // A dialog whose question to replace was answered yes closes by itself;
    // a tick may pass before it does, and the next answer is not its own.
    if (modal == closingDialog_)
        return;
    if (modal == scriptedWindow_) {
        if (auto *dialog = qobject_cast<QFileDialog *>(modal))
            ConfirmScriptedName(dialog);
        return;
    }
    auto *box = qobject_cast<QMessageBox *>(modal);
    auto *dialog = qobject_cast<QFileDialog *>(modal);
    if (script_->isEmpty() || (!box && !dialog))
        return;
    scriptedWindow_ = modal;
    scriptedAnswer_ = script_->takeFirst();
    nameConfirmed_ = false;
    seen_ << Seen(modal);
    if (scriptedAnswer_ == kEscape)
        PressLater(modal, [modal] { QTest::keyClick(modal, Qt::Key_Escape); });
    else if (box)
        PressScriptedButton(box, scriptedAnswer_);
}

void ModalAnswerer::PressScriptedButton(QMessageBox *box, const QString &answer)
{
    for (QAbstractButton *button : box->buttons())
        if (Label(button) == answer) {
            const QMessageBox::ButtonRole role = box->buttonRole(button);
            if (qobject_cast<QFileDialog *>(box->parentWidget()) &&
                (role == QMessageBox::YesRole || role == QMessageBox::AcceptRole))
                closingDialog_ = box->parentWidget();
            PressLater(button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
            return;
        }
    qWarning("no button \"%s\" in: %s", qPrintable(answer),
             qPrintable(Seen(box).buttons.join(QLatin1Char('|'))));
}

// The dialog fills its name field anew once it has read its folder: the user
// enters the path, looks at the field and presses Return.
void ModalAnswerer::ConfirmScriptedName(QFileDialog *dialog)
{
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (!name || nameConfirmed_ || scriptedAnswer_ == kEscape)
        return;
    if (name->text() != scriptedAnswer_) {
        PasteName(name, scriptedAnswer_);
        return;
    }
    nameConfirmed_ = true;
    PressLater(name, [name] { QTest::keyClick(name, Qt::Key_Return); });
}
