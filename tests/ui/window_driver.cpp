// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_driver.h"

#include "gui_test_main.h"

#include <QAbstractItemView>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <xcb/xproto.h>

namespace {

// A real X server reports a moved pointer, or a changed property, within a
// few milliseconds; a machine under load takes longer.
constexpr int kPointerArrivalMs = 5000;
constexpr int kRoundTripMs = 5000;

// Where a key goes: the focused part of an open popup, else the focused control.
QWidget *KeyboardTarget()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    return QApplication::focusWidget();
}

// QTest knows key codes for ASCII only; other characters (umlauts, emoji) are
// typed as the text a keyboard layout would deliver.
void TypeCharacter(QWidget *target, const QString &character)
{
    if (character.size() == 1 && character.front().unicode() < 0x80)
        QTest::keyClick(target, static_cast<char>(character.front().unicode()));
    else
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, character, Qt::NoModifier);
}

// Like QTest::qWaitFor, but wakes as soon as an event comes in rather than
// every ten milliseconds: the test waits for the window system often.
template <typename Condition> bool SleepUntil(Condition condition, int limitMs)
{
    QTimer limit;
    limit.setSingleShot(true);
    limit.start(limitMs);
    while (!condition() && limit.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return condition();
}

// Whether the pointer, moved by the window system, has reached a point of a
// widget. The move arrives at the widget's window whether or not the widget
// follows the pointer.
class PointerArrival : public QObject {
public:
    PointerArrival(QWidget *over, QPoint at)
        : window_(over->window()->windowHandle()), at_(over->mapTo(over->window(), at))
    {
        if (window_)
            window_->installEventFilter(this);
    }
    ~PointerArrival() override
    {
        if (window_)
            window_->removeEventFilter(this);
    }
    PointerArrival(const PointerArrival &) = delete;
    PointerArrival &operator=(const PointerArrival &) = delete;

    bool Arrived() const { return arrived_; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove &&
            static_cast<QMouseEvent *>(event)->position().toPoint() == at_)
            arrived_ = true;
        return false;
    }

private:
    QPointer<QWindow> window_;
    QPoint at_;
    bool arrived_ = false;
};

} // namespace

// A window of the test's own that is never shown. The X server reports each
// change of its title after every event it sent before the change: once the
// report is in, the events before it have been taken in as well.
class WindowSystemMarker : public QAbstractNativeEventFilter {
public:
    WindowSystemMarker()
    {
        window_.create();
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~WindowSystemMarker() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    WindowSystemMarker(const WindowSystemMarker &) = delete;
    WindowSystemMarker &operator=(const WindowSystemMarker &) = delete;

    bool RoundTrip()
    {
        const quint64 before = reports_;
        window_.setTitle(QString::number(before));
        return SleepUntil([this, before] { return reports_ > before; }, kRoundTripMs);
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        constexpr quint8 kSentByAClient = 0x80;
        if ((event->response_type & ~kSentByAClient) == XCB_PROPERTY_NOTIFY &&
            reinterpret_cast<const xcb_property_notify_event_t *>(event)->window == window_.winId())
            ++reports_;
        return false;
    }

private:
    QWindow window_;
    quint64 reports_ = 0;
};

WindowDriver::WindowDriver() = default;
WindowDriver::~WindowDriver() = default;

bool WindowDriver::Start()
{
    window_.reset();
    stateFolder_ = std::make_unique<QTemporaryDir>();
    qputenv("XDG_STATE_HOME", QFile::encodeName(stateFolder_->path()));
    return StartWindow();
}

bool WindowDriver::StartAgain()
{
    window_.reset();
    return StartWindow();
}

// A window manager shows itself by the frame it puts around the window.
bool WindowDriver::StartWindow()
{
    if (QGuiApplication::platformName() == QLatin1String("xcb") && !marker_)
        marker_ = std::make_unique<WindowSystemMarker>();
    window_ = std::make_unique<klingenmass::TKlingenmass>();
    const bool shown = ShowActive(*window_);
    managed_ = QGuiApplication::platformName() != QLatin1String("offscreen") &&
               window_->frameGeometry() != window_->geometry();
    return shown;
}

bool WindowDriver::Closed() const
{
    return !window_->isVisible();
}

// Once a popup has closed, a desktop's window system leaves the window it
// belonged to active; the offscreen one leaves the activation with the
// hidden popup, where no click reaches. Once a message box is answered, a
// window manager hands the focus back to the window; offscreen and on a bare
// X server nobody does. This does what the desktop does.
void WindowDriver::SettleEvents() const
{
    CatchUpWithWindowSystem();
    const QWidget *active = QApplication::activeWindow();
    const bool modal = QApplication::activeModalWidget();
    if (active && active->windowType() == Qt::Popup && !active->isVisible() && !modal) {
        window_->activateWindow();
    } else if (returnsFocus_ && !modal && window_->isVisible() && !window_->isActiveWindow()) {
        window_->activateWindow();
        if (!QTest::qWaitForWindowActive(window_.get()))
            qWarning("the window did not get the focus back");
    }
    QCoreApplication::processEvents();
}

// A popup that opened and closed at once grabbed and released the keyboard;
// the window system reports the focus moving there and back a moment later.
// Taken in after the popup has gone, the report activates the hidden popup,
// which passes the focus on to its list's text field: a key or click of the
// test in between would see a focus that no user sees.
void WindowDriver::CatchUpWithWindowSystem() const
{
    QCoreApplication::processEvents();
    if (marker_ && !marker_->RoundTrip())
        qWarning("the window system did not answer");
}

void WindowDriver::Click(const QString &name) const
{
    QWidget *target = Widget(name);
    if (auto *list = qobject_cast<QComboBox *>(target))
        target = list->lineEdit();
    else if (auto *view = qobject_cast<QAbstractItemView *>(target))
        target = view->viewport();
    CatchUpWithWindowSystem();
    QTest::mouseClick(target, Qt::LeftButton);
    SettleEvents();
}

void WindowDriver::ClickAt(QWidget *widget, QPoint position, Qt::KeyboardModifiers modifiers) const
{
    CatchUpWithWindowSystem();
    QTest::mouseClick(widget, Qt::LeftButton, modifiers, position);
    SettleEvents();
}

// The arrow at the right end of the list opens it.
void WindowDriver::OpenListByMouse(const QString &list) const
{
    QWidget *combo = Widget(list);
    CatchUpWithWindowSystem();
    QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(combo->width() - 4, combo->height() / 2));
    SettleEvents();
    WaitForPopupShown();
}

void WindowDriver::Choose(const QString &list, int position) const
{
    if (!ChooseIn(Control<QComboBox>(list), position))
        qFatal("list %s did not open or did not close", qPrintable(list));
    SettleEvents();
}

bool WindowDriver::ChooseIn(QComboBox *list, int position)
{
    list->showPopup();
    QAbstractItemView *view = list->view();
    if (!QTest::qWaitFor([view] { return view->isVisible(); }))
        return false;
    ClickEntry(view, position);
    return QTest::qWaitFor([] { return !QApplication::activePopupWidget(); });
}

// A real window system shows a popup a moment after it was asked to; the user
// looks at it before clicking.
void WindowDriver::WaitForPopupShown() const
{
    if (QWidget *popup = QApplication::activePopupWidget())
        if (!QTest::qWaitForWindowExposed(popup))
            qWarning("a popup was never shown");
}

bool WindowDriver::ClickOffer(QAbstractItemView *offers, int row) const
{
    ClickEntry(offers, row);
    return PopupsClosed();
}

// The user scrolls the open list to the entry, moves the pointer onto it and clicks it.
void WindowDriver::ClickEntry(QAbstractItemView *entries, int row)
{
    const QModelIndex entry = entries->model()->index(row, 0);
    entries->scrollTo(entry);
    const QPoint centre = entries->visualRect(entry).center();
    MovePointer(entries->viewport(), centre);
    QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, centre);
}

// QTest moves the pointer through the window system, which reports the move
// a moment later on a real X server, or, offscreen, never. A click sent before
// the move has arrived finds the list still following the pointer's old place.
// QTest leaves the pointer alone where it already is, and Qt drops a reported
// move to where it last saw the pointer: so the pointer steps aside first.
// Each move is awaited on its own, or the X client merges the two reports
// into the second one, which Qt then drops.
void WindowDriver::MovePointer(QWidget *over, QPoint to)
{
    const QPoint right = to + QPoint(1, 0);
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        QTest::mouseMove(over, right);
        QTest::mouseMove(over, to);
        return;
    }
    const QPoint aside = QCursor::pos() == over->mapToGlobal(right) ? to - QPoint(1, 0) : right;
    for (const QPoint point : {aside, to}) {
        const PointerArrival arrival(over, point);
        QTest::mouseMove(over, point);
        if (!SleepUntil([&arrival] { return arrival.Arrived(); }, kPointerArrivalMs)) {
            qWarning("the pointer never arrived where it was moved");
            return;
        }
    }
}

bool WindowDriver::PopupsClosed() const
{
    const bool closed = QTest::qWaitFor([] { return !QApplication::activePopupWidget(); });
    SettleEvents();
    return closed;
}

// Each notch is one wheel event over the middle of the control. A list's text
// field passes the wheel on to the list, so the event goes to the list itself
// (Qt passes on only the window system's own wheel events).
void WindowDriver::Wheel(const QString &name, int notches) const
{
    QWidget *over = Widget(name);
    const QPointF centre = over->rect().center();
    const QPoint step(0, notches > 0 ? 120 : -120);
    CatchUpWithWindowSystem();
    for (int notch = 0; notch < std::abs(notches); ++notch) {
        QWheelEvent wheel(centre, over->mapToGlobal(centre), QPoint(), step, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &wheel);
    }
    SettleEvents();
}

void WindowDriver::ReturnToWindow() const
{
    window_->activateWindow();
    if (!QTest::qWaitFor([this] { return WindowActive(); }))
        qWarning("the window system did not bring the window back");
    SettleEvents();
}

bool WindowDriver::Key(Qt::Key key, Qt::KeyboardModifiers modifiers) const
{
    CatchUpWithWindowSystem();
    QWidget *target = KeyboardTarget();
    if (!target)
        return false;
    QTest::keyClick(target, key, modifiers);
    return true;
}

// Each character goes where the focus is at that moment: typing may open a
// popup that takes the following keys.
bool WindowDriver::Type(const QString &text) const
{
    for (const QChar c : text) {
        CatchUpWithWindowSystem();
        QWidget *target = KeyboardTarget();
        if (!target)
            return false;
        TypeCharacter(target, QString(c));
    }
    return true;
}

void WindowDriver::Retype(QWidget *target, const QString &text) const
{
    CatchUpWithWindowSystem();
    QTest::mouseClick(target, Qt::LeftButton);
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(target, Qt::Key_Backspace);
    else
        TypeText(target, text);
}

// Every character goes to the one control; a character beyond the basic
// plane arrives whole, as one key's text.
void WindowDriver::TypeText(QWidget *target, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        TypeCharacter(target, text.mid(i, length));
        i += length - 1;
    }
}

void WindowDriver::RetypeValue(const QString &box, const QString &text) const
{
    Retype(Control<QLineEdit>(box), text);
}

void WindowDriver::TypeIntoList(const QString &list, const QString &text) const
{
    Retype(Control<QComboBox>(list)->lineEdit(), text);
    CloseOpenPopup();
}

void WindowDriver::CloseOpenPopup()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        QTest::keyClick(popup, Qt::Key_Escape);
}

QString WindowDriver::Text(const QString &name) const
{
    QWidget *widget = Widget(name);
    if (auto *box = qobject_cast<QLineEdit *>(widget))
        return box->text();
    if (auto *list = qobject_cast<QComboBox *>(widget))
        return list->currentText();
    return QString();
}

QString WindowDriver::FocusedControl() const
{
    for (QWidget *focus = QApplication::focusWidget(); focus; focus = focus->parentWidget())
        if (focus->parentWidget() == window_.get())
            return focus->objectName();
    return QString();
}

// The keys a user types reach the window: one of its controls has the
// keyboard focus. (Offscreen, a closed popup keeps the window system's
// activation for itself while the keys already go back to the window.)
bool WindowDriver::WindowActive() const
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && focus->window() == window_.get();
}

// Openbox hands the focus back within a few hundredths of a second, at
// times a few tenths; without a window manager nobody does.
bool WindowDriver::FocusHandedBack() const
{
    constexpr int kHandOverMs = 3000;
    if (!managed_)
        return WindowActive();
    return QTest::qWaitFor([this] { return WindowActive(); }, kHandOverMs);
}

QAbstractItemView *WindowDriver::LogView() const
{
    return Grid();
}

const QAbstractItemModel *WindowDriver::Log() const
{
    return Grid()->model();
}

QStringList WindowDriver::RowCells(int row) const
{
    const QAbstractItemModel *model = Log();
    QStringList cells;
    for (int column = 0; column < model->columnCount(); ++column)
        cells << model->index(row - 1, column).data().toString();
    return cells;
}

QString WindowDriver::Header(int column) const
{
    return Log()->headerData(column - 1, Qt::Horizontal).toString();
}

QString WindowDriver::RowLabel(int row) const
{
    return Log()->headerData(row - 1, Qt::Vertical).toString();
}

int WindowDriver::LogRowCount() const
{
    return Log()->rowCount() + 1;
}

QAbstractItemView *WindowDriver::SearchPopup(const QString &list) const
{
    auto *search = Control<QComboBox>(list)->findChild<QCompleter *>();
    if (!search)
        qFatal("list %s has no search", qPrintable(list));
    return search->popup();
}

QAbstractItemView *WindowDriver::OpenPopupList() const
{
    QWidget *popup = QApplication::activePopupWidget();
    if (!popup)
        return nullptr;
    if (auto *view = qobject_cast<QAbstractItemView *>(popup))
        return view;
    return popup->findChild<QAbstractItemView *>();
}

QStringList WindowDriver::UseContextMenu(QWidget *target, const QString &pick)
{
    QStringList entries;
    bool answered = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible() || answered)
            return;
        answered = true;
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            // The shortcut stands after a tab; the entry's own text comes first.
            const QString text = action->text().section(QLatin1Char('\t'), 0, 0);
            entries << text;
            if (text == pick)
                chosen = action;
        }
        if (chosen)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
        else
            QTest::keyClick(menu, Qt::Key_Escape);
    });
    poll.start(5);
    QWidget *const activeBefore = QApplication::activeWindow();
    const QPoint position = target->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, position, target->mapToGlobal(position));
    QApplication::sendEvent(target, &event);
    if (!QTest::qWaitFor([&] { return answered && !QApplication::activePopupWidget(); }))
        entries << QStringLiteral("(menu did not close)");
    // A desktop hands the activation back to the window once its menu is
    // gone; the offscreen platform now and then does not, and the window's
    // shortcuts would then miss the next key.
    if (activeBefore && QApplication::activeWindow() != activeBefore) {
        activeBefore->activateWindow();
        if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == activeBefore; }))
            entries << QStringLiteral("(window not active again)");
    }
    return entries;
}
