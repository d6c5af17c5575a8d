// SPDX-License-Identifier: GPL-3.0-or-later
#include "user_session.h"

#include "gui_test_main.h"
#include "main_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>

UserSession::UserSession() = default;
UserSession::~UserSession() = default;

// A window manager shows itself by the frame it puts around the window.
bool UserSession::Start()
{
    window_ = std::make_unique<klingenmass::TKlingenmass>();
    const bool shown = ShowActive(*window_);
    managed_ = QGuiApplication::platformName() != QLatin1String("offscreen") &&
               window_->frameGeometry() != window_->geometry();
    return shown;
}

bool UserSession::Closed() const
{
    return !window_->isVisible();
}

QWidget *UserSession::Widget(Control control) const
{
    auto *widget = window_->findChild<QWidget *>(ControlName(control));
    if (!widget)
        qFatal("no control %s", qPrintable(ControlName(control)));
    return widget;
}

// Once a popup has closed, a desktop's window system leaves the window it
// belonged to active; the offscreen one leaves the activation with the
// hidden popup, where no click reaches. This does what the desktop does.
void UserSession::SettleEvents()
{
    QCoreApplication::processEvents();
    const QWidget *active = QApplication::activeWindow();
    if (active && active->windowType() == Qt::Popup && !active->isVisible() &&
        !QApplication::activeModalWidget())
        window_->activateWindow();
    QCoreApplication::processEvents();
}

// A click lands in the middle of a control; a list or name box is clicked in
// its text field.
void UserSession::Click(Control control)
{
    QWidget *target = Widget(control);
    if (auto *list = qobject_cast<QComboBox *>(target))
        target = list->lineEdit();
    if (control == Control::SG1)
        target = LogView()->viewport();
    QTest::mouseClick(target, Qt::LeftButton);
    SettleEvents();
}

void UserSession::ClickAt(QWidget *widget, QPoint position, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseClick(widget, Qt::LeftButton, modifiers, position);
    SettleEvents();
}

// The arrow at the right end of the list opens it.
void UserSession::OpenListByMouse(int list)
{
    QWidget *combo = Widget(ListControl(list));
    QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(combo->width() - 4, combo->height() / 2));
    SettleEvents();
    WaitForPopupShown();
}

// A real window system shows a popup a moment after it was asked to; the user
// looks at it before clicking.
void UserSession::WaitForPopupShown()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        if (!QTest::qWaitForWindowExposed(popup))
            qWarning("a popup was never shown");
}

// The user scrolls the open list to the entry, moves the pointer onto it and clicks it.
bool UserSession::ClickOffer(QAbstractItemView *offers, int row)
{
    const QModelIndex entry = offers->model()->index(row, 0);
    offers->scrollTo(entry);
    const QPoint centre = offers->visualRect(entry).center();
    // QTest drops a move to where the pointer already is; two moves always arrive.
    QTest::mouseMove(offers->viewport(), centre + QPoint(1, 0));
    QTest::mouseMove(offers->viewport(), centre);
    QTest::mouseClick(offers->viewport(), Qt::LeftButton, {}, centre);
    return PopupsClosed();
}

bool UserSession::PopupsClosed()
{
    const bool closed = QTest::qWaitFor([] { return !QApplication::activePopupWidget(); });
    SettleEvents();
    return closed;
}

// Each notch is one wheel event over the middle of the control. A list's text
// field passes the wheel on to the list, so the event goes to the list itself
// (Qt passes on only the window system's own wheel events).
void UserSession::Wheel(Control control, int notches)
{
    QWidget *over = Widget(control);
    const QPointF centre = over->rect().center();
    const QPoint step(0, notches > 0 ? 120 : -120);
    for (int notch = 0; notch < std::abs(notches); ++notch) {
        QWheelEvent wheel(centre, over->mapToGlobal(centre), QPoint(), step, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &wheel);
    }
    SettleEvents();
}

void UserSession::ReturnToWindow()
{
    window_->activateWindow();
    if (!QTest::qWaitFor([this] { return WindowActive(); }))
        qWarning("the window system did not bring the window back");
    SettleEvents();
}

namespace {

// Where a key goes: the focused part of an open popup, else the focused control.
QWidget *KeyboardTarget()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    return QApplication::focusWidget();
}

} // namespace

bool UserSession::Key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget *target = KeyboardTarget();
    if (!target)
        return false;
    QTest::keyClick(target, key, modifiers);
    return true;
}

// QTest knows key codes for ASCII only; other characters (umlauts) are typed
// as the text a keyboard layout would deliver.
bool UserSession::Type(const QString &text)
{
    for (const QChar c : text) {
        QWidget *target = KeyboardTarget();
        if (!target)
            return false;
        if (c.unicode() < 0x80)
            QTest::keyClick(target, static_cast<char>(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    return true;
}

QString UserSession::Text(Control control) const
{
    QWidget *widget = Widget(control);
    if (auto *box = qobject_cast<QLineEdit *>(widget))
        return box->text();
    if (auto *list = qobject_cast<QComboBox *>(widget))
        return list->currentText();
    return QString();
}

std::optional<Control> UserSession::FocusedControl() const
{
    for (QWidget *focus = QApplication::focusWidget(); focus; focus = focus->parentWidget())
        for (int control = 0; control < kControlCount; ++control)
            if (focus->objectName() == ControlName(static_cast<Control>(control)) &&
                focus->parentWidget() == window_.get())
                return static_cast<Control>(control);
    return std::nullopt;
}

// The keys a user types reach the window: one of its controls has the
// keyboard focus. (Offscreen, a closed popup keeps the window system's
// activation for itself while the keys already go back to the window.)
bool UserSession::WindowActive() const
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && focus->window() == window_.get();
}

// Openbox hands the focus back within a few hundredths of a second, at
// times a few tenths; without a window manager nobody does.
bool UserSession::FocusHandedBack() const
{
    constexpr int kHandOverMs = 3000;
    if (!managed_)
        return WindowActive();
    return QTest::qWaitFor([this] { return WindowActive(); }, kHandOverMs);
}

QAbstractItemView *UserSession::LogView() const
{
    return qobject_cast<QAbstractItemView *>(Widget(Control::SG1));
}

const QAbstractItemModel *UserSession::Log() const
{
    return LogView()->model();
}

QAbstractItemView *UserSession::OpenPopupList() const
{
    QWidget *popup = QApplication::activePopupWidget();
    if (!popup)
        return nullptr;
    if (auto *view = qobject_cast<QAbstractItemView *>(popup))
        return view;
    return popup->findChild<QAbstractItemView *>();
}
