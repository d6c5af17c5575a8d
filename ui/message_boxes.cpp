// SPDX-License-Identifier: GPL-3.0-or-later
#include "message_boxes.h"

#include "error_box_text.h"
#include "type_ahead.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace klingenmass::platform {

// Shows the program's modal message boxes and hands the keyboard back to the window they came
// from. Notices, errors and the question about unsaved comparisons each build a box titled after
// the executable and run it through ExecModal, which returns the dialog's result once it is
// closed. The texts are set as plain text, so characters such as "<" in a name appear as typed.
QString ProgramTitleFromPath(const QString &programPath)
{
    const QString fileName = QFileInfo(programPath).fileName();
    // Cut at the first dot, so "KLINGENMASS.exe" ends up as "Klingenmass"; without a dot indexOf
    // gives -1 and left keeps the whole name.
    const QString stem = fileName.left(fileName.indexOf(QLatin1Char('.')));
    return stem.left(1) + stem.mid(1).toLower();
}

QString ProgramTitle()
{
    return ProgramTitleFromPath(QCoreApplication::applicationFilePath());
}

namespace {

void ShowBox(QWidget *parent, QMessageBox::Icon icon, const QString &text)
{
    QMessageBox box(icon, ProgramTitle(), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    ExecModal(box);
}

} // namespace

void ShowMessage(QWidget *parent, const QString &text)
{
    ShowBox(parent, QMessageBox::NoIcon, text);
}

void ShowErrorBox(QWidget *parent, const QString &message)
{
    ShowBox(parent, QMessageBox::Critical, QString::fromStdString(ErrorBoxText(message.toStdString())));
}

QString Isolated(const QString &userText)
{
    return QString::fromStdString(IsolatedText(userText.toStdString()));
}

int ExecModal(QDialog &dialog)
{
    // exec runs a nested event loop in which the window can be destroyed; the QPointer then turns
    // null instead of dangling.
    const QPointer<QWidget> window = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    const int result = dialog.exec();
    if (window && window->isVisible() && !QCoreApplication::closingDown()) {
        window->activateWindow();
        // The window system learns of the dialog's end and of the request in
        // turn; once the loop has taken in both, the window asks again if
        // the focus went elsewhere meanwhile.
        QTimer::singleShot(0, window, [window] {
            if (window && window->isVisible() && !window->isActiveWindow())
                window->activateWindow();
        });
    }
    return result;
}

namespace {

// A message box clicks a button when its access letter is typed alone. The
// question before closing takes its answers deliberately: a letter answers
// it only together with Alt, which the button's own shortcut takes; typed
// alone, or with Shift, the letter does nothing.
class LettersNeedAlt : public QObject {
public:
    explicit LettersNeedAlt(QMessageBox *box) : QObject(box), box_(box) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != box_ || event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<const QKeyEvent *>(event);
        constexpr Qt::KeyboardModifiers kChording = Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier;
        if (key->modifiers() & kChording)
            return false;
        const QList<QAbstractButton *> buttons = box_->buttons();
        return std::any_of(buttons.begin(), buttons.end(), [key](const QAbstractButton *button) {
            const QKeySequence letter = QKeySequence::mnemonic(button->text());
            return !letter.isEmpty() && letter[0].key() == key->key();
        });
    }

private:
    QMessageBox *const box_;
};

} // namespace

UnsavedLogAnswer AskAboutUnsavedLog(QWidget *parent)
{
    QMessageBox box(
        QMessageBox::Warning, ProgramTitle(),
        QStringLiteral("Die Vergleichsliste enthält Vergleiche, die noch nicht gespeichert sind.\n\n"
                       "Vor dem Schließen speichern?"),
        QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton *save = box.addButton(QStringLiteral("&Speichern …"), QMessageBox::AcceptRole);
    QPushButton *discard =
        box.addButton(QStringLiteral("&Ohne Speichern schließen"), QMessageBox::DestructiveRole);
    QPushButton *cancel = box.addButton(QStringLiteral("&Abbrechen"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    new LettersNeedAlt(&box);
    KeyboardTypeAhead().Guard(&box);
    ExecModal(box);
    if (box.clickedButton() == save)
        return UnsavedLogAnswer::Save;
    if (box.clickedButton() == discard)
        return UnsavedLogAnswer::Discard;
    return UnsavedLogAnswer::Cancel;
}

bool AskToReplaceChangedFile(QWidget *parent, const QString &shownPath)
{
    QMessageBox box(QMessageBox::Warning, ProgramTitle(),
                    QStringLiteral("„%1“ hat sich geändert, seit %2 die Datei gespeichert hat, vielleicht "
                                   "durch ein anderes Programm.\n\nDurch die Vergleichsliste ersetzen? Was "
                                   "jetzt darin steht, geht dann verloren.")
                        .arg(shownPath, ProgramTitle()),
                    QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton *replace = box.addButton(QStringLiteral("&Ersetzen"), QMessageBox::DestructiveRole);
    QPushButton *cancel = box.addButton(QStringLiteral("&Abbrechen"), QMessageBox::RejectRole);
    // What is in the file is not to go by a reflex press of Enter.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    ExecModal(box);
    return box.clickedButton() == replace;
}

} // namespace klingenmass::platform
