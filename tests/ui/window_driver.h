// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "log_grid.h"
#include "main_window.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class QAbstractItemModel;
class QAbstractItemView;
class QComboBox;
class QWidget;
class WindowSystemMarker;

// A user at a freshly started Klingenmass window: mouse clicks, keys, wheel
// notches, choices from an opened list, and eyes on what the window shows
// through Qt's widgets and item models. Controls are named as the window
// names them ("Edit1", "C1", "SG1", …). It never asks the window's own code
// for anything.
class WindowDriver {
public:
    WindowDriver();
    ~WindowDriver();

    // Constructs the window (its start-up notice is answered by a running
    // ModalAnswerer), shows it and waits until it has the focus. Each window
    // gets a state folder of its own, so that no journal of the log passes
    // from one test's window to the next.
    bool Start();
    // The program started anew after its end: a new window on the state
    // folder of the last one (or of the environment, before any), which finds
    // the journal the last one left.
    bool StartAgain();
    void Stop() { window_.reset(); }
    bool Closed() const;

    klingenmass::TKlingenmass *Window() const { return window_.get(); }
    template <typename T> T *Control(const QString &name) const
    {
        auto *control = window_->findChild<T *>(name);
        if (!control)
            qFatal("no control %s", qPrintable(name));
        return control;
    }
    QWidget *Widget(const QString &name) const { return Control<QWidget>(name); }

    // Mouse. A click lands in the middle of a control; a list is clicked in
    // its text field, the log in its cells.
    void Click(const QString &name) const;
    void ClickAt(QWidget *widget, QPoint position, Qt::KeyboardModifiers modifiers = {}) const;
    void OpenListByMouse(const QString &list) const;
    // Opens the list and clicks the entry at this position.
    void Choose(const QString &list, int position) const;
    // The same with a list of any window; true once the list has closed again.
    static bool ChooseIn(QComboBox *list, int position);
    bool ClickOffer(QAbstractItemView *offers, int row) const;
    void Wheel(const QString &name, int notches) const;
    // The user clicks the window's frame, and the window system brings the
    // window to the front with the focus.
    void ReturnToWindow() const;
    // Whether a click that left the window without the focus (a message box
    // came and went) gives it back, as a desktop's window manager does. The
    // model-based test wants to see where the focus really went.
    void ReturnFocusAfterMessages(bool returns) { returnsFocus_ = returns; }

    // Keyboard: the key goes to the open popup, else to the focused control.
    bool Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const;
    bool Type(const QString &text) const;
    // Click into the box, select everything, type over it.
    void Retype(QWidget *target, const QString &text) const;
    void RetypeValue(const QString &box, const QString &text) const;
    void TypeIntoList(const QString &list, const QString &text) const;
    static void TypeText(QWidget *target, const QString &text);
    static void CloseOpenPopup();
    // Opens a widget's context menu as a right-click does, records the
    // entries it shows and picks the one named, or closes it with Escape.
    static QStringList UseContextMenu(QWidget *target, const QString &pick = QString());
    // Moves the pointer onto the point of the widget and waits until the
    // window system has reported it there.
    static void MovePointer(QWidget *over, QPoint to);

    // Eyes.
    QString Text(const QString &name) const;
    // The name of the window's control that holds the keyboard focus, or
    // none.
    QString FocusedControl() const;
    bool WindowActive() const;
    // Whether the window has the keyboard focus once a message window has
    // closed: a window manager hands it back a moment later, or never.
    bool FocusHandedBack() const;
    // The log as the user reads it off the grid's item model, rows and
    // columns counted with the header row and the label column: columns 1
    // to 6 of a log row, a column's header, a row's label, the row count.
    klingenmass::LogGrid *Grid() const { return Control<klingenmass::LogGrid>(QStringLiteral("SG1")); }
    QAbstractItemView *LogView() const;
    const QAbstractItemModel *Log() const;
    QStringList RowCells(int row) const;
    QString Header(int column) const;
    QString RowLabel(int row) const;
    int LogRowCount() const;
    // The popup in which a weapon list offers the weapons matching the typed text.
    QAbstractItemView *SearchPopup(const QString &list) const;
    // The open popup's entries and its highlighted row, if a popup is open.
    QAbstractItemView *OpenPopupList() const;
    void SettleEvents() const;
    // Waits until the window has taken in everything the window system sent
    // before now. A user's keys and clicks come through the window system
    // after it; the test's own skip the queue.
    void CatchUpWithWindowSystem() const;
    void WaitForPopupShown() const;
    // Waits until an open popup has gone, as it does after a choice.
    bool PopupsClosed() const;

private:
    static void ClickEntry(QAbstractItemView *entries, int row);

    bool StartWindow();

    std::unique_ptr<QTemporaryDir> stateFolder_;
    std::unique_ptr<klingenmass::TKlingenmass> window_;
    std::unique_ptr<WindowSystemMarker> marker_;
    bool returnsFocus_ = true;
    bool managed_ = false;
};
