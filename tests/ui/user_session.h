// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expected_window.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QAbstractItemModel;
class QAbstractItemView;
class QWidget;

// A user at a freshly started Klingenmass window: mouse clicks, keys that go
// where the keyboard focus is, wheel notches, and eyes on what the window
// shows through Qt's widgets and item models. It never asks the window's own
// code for anything.
class UserSession {
public:
    UserSession();
    ~UserSession();

    // Starts the window (its start-up notice is answered by a running
    // ModalAnswerer) and waits until it is shown and has the focus.
    bool Start();
    bool Closed() const;

    QWidget *Widget(Control control) const;
    QWidget *Window() const { return window_.get(); }

    // Mouse.
    void Click(Control control);
    void ClickAt(QWidget *widget, QPoint position, Qt::KeyboardModifiers modifiers = {});
    void OpenListByMouse(int list);
    bool ClickOffer(QAbstractItemView *offers, int row);
    void Wheel(Control control, int notches);
    // The user clicks the window's frame, and the window system brings the
    // window to the front with the focus.
    void ReturnToWindow();

    // Keyboard: the key goes to the open popup, else to the focused control.
    bool Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    bool Type(const QString &text);

    // Eyes.
    QString Text(Control control) const;
    std::optional<Control> FocusedControl() const;
    bool WindowActive() const;
    // Whether the window has the keyboard focus once a message window has
    // closed: a window manager hands it back a moment later, or never.
    bool FocusHandedBack() const;
    const QAbstractItemModel *Log() const;
    QAbstractItemView *LogView() const;
    // The open popup's entries and its highlighted row, if a popup is open.
    QAbstractItemView *OpenPopupList() const;
    void SettleEvents();
    void WaitForPopupShown();
    // Waits until an open popup has gone, as it does after a choice.
    bool PopupsClosed();

private:
    std::unique_ptr<QWidget> window_;
    bool managed_ = false;
};
