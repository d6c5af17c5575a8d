// SPDX-License-Identifier: GPL-3.0-or-later
// The window on a desktop with a window manager (run under openbox): closing
// never throws comparisons away unasked, the keyboard focus comes back after
// every message and dialog, and the whole frame lies on the screen.

#include "file_size_limit.h"
#include "gui_test_main.h"
#include "known_window.h"
#include "modal_answerer.h"
#include "window_driver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>
#include <xcb/xcb.h>

#include <csignal>
#include <optional>

namespace {

const QString kEscape = ModalAnswerer::kEscape;
// Where the window is stored, frame included.
const QPoint kStoredFrameTopLeft(306, 33);

QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a pager or task bar sends, and what the frame's close button does:
// the window manager is asked to close the window and asks the program.
void AskWindowManagerToClose(QWidget *window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    QVERIFY(x11);
    xcb_connection_t *connection = x11->connection();
    const QByteArray name("_NET_CLOSE_WINDOW");
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.constData());
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(connection, cookie, nullptr);
    QVERIFY(atom);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = static_cast<xcb_window_t>(window->winId());
    request.type = atom->atom;
    request.data.data32[0] = XCB_CURRENT_TIME;
    request.data.data32[1] = 2; // on the user's behalf
    std::free(atom);
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&request));
    xcb_flush(connection);
}

} // namespace

class DesktopSessionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void closingAsksWhileComparisonsAreUnsaved_data();
    void closingAsksWhileComparisonsAreUnsaved();
    void focusComesBackAfterEveryMessage_data();
    void focusComesBackAfterEveryMessage();
    void frameLiesOnTheScreen();
    void windowTakesTheRoomTheScreenHas();

private:
    void LogComparison() const;
    void SaveLogTo(const QString &path);
    void RequestClose(const QString &how);
    QWidget *FocusedControl() const;

    WindowDriver driver_;
    QTemporaryDir folder_;
    QString documents_;
};

void DesktopSessionTest::initTestCase()
{
    DropOffscreenPlatformNoise();
    // The file dialog keeps its history in the user's settings: the test's own.
    qputenv("HOME", folder_.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", folder_.filePath(QStringLiteral("config")).toLocal8Bit());
    // The save dialog opens in the documents folder; the names typed are
    // taken there.
    QVERIFY(QDir(folder_.path()).mkpath(QStringLiteral("Documents")));
    documents_ = folder_.filePath(QStringLiteral("Documents"));
}

// The start-up notice is answered; every later message is the test's own to answer.
void DesktopSessionTest::init()
{
    auto notices = std::make_unique<ModalAnswerer>();
    QVERIFY(driver_.Start());
}

void DesktopSessionTest::cleanup()
{
    driver_.Stop();
}

void DesktopSessionTest::LogComparison() const
{
    driver_.Choose("C1", kArbach);
    driver_.Choose("C2", kDolch);
    driver_.Click("Button1");
    driver_.Click("Button2");
}

void DesktopSessionTest::SaveLogTo(const QString &path)
{
    ModalAnswerer answers{{QFileInfo(path).fileName()}};
    QTest::keyClick(driver_.Grid(), Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(answers.AllGiven());
    QVERIFY(QFile::exists(path));
    // Typing into the dialog's name field can leave its completion list to
    // open as the dialog goes; the user closes it and clicks into the window.
    WindowDriver::CloseOpenPopup();
    QVERIFY(ShowActive(*driver_.Window()));
}

void DesktopSessionTest::RequestClose(const QString &how)
{
    auto *close = driver_.Control<QPushButton>("BitBtn1");
    if (how == QLatin1String("Alt+S"))
        QTest::keyClick(driver_.Control<QLineEdit>("Edit2"), Qt::Key_S, Qt::AltModifier);
    else if (how == u"Schließen")
        QTest::mouseClick(close, Qt::LeftButton);
    else
        AskWindowManagerToClose(driver_.Window());
}

QWidget *DesktopSessionTest::FocusedControl() const
{
    QWidget *focus = QApplication::focusWidget();
    while (focus && focus->parentWidget() && !focus->objectName().contains(QRegularExpression("^[A-Z]")))
        focus = focus->parentWidget();
    return focus;
}

void DesktopSessionTest::closingAsksWhileComparisonsAreUnsaved_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("written");
    QTest::addColumn<int>("savedAfter");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("savedRows");

    const QString save = QStringLiteral("Speichern …");
    const QString discard = QStringLiteral("Ohne Speichern schließen");
    const QString cancel = QStringLiteral("Abbrechen");
    const QString file = QStringLiteral("liste.csv");
    // savedAfter: the log is saved once that many rows are written (0: never);
    // savedRows: the rows the file holds in the end (-1: there is no file).
    QTest::newRow("nothing written, Schließen") << "Schließen" << 0 << 0 << QStringList{} << true << -1;
    QTest::newRow("all saved, window manager") << "window manager" << 1 << 1 << QStringList{} << true << 1;
    QTest::newRow("written, Escape") << "Schließen" << 1 << 0 << QStringList{kEscape} << false << -1;
    QTest::newRow("written, Abbrechen") << "Alt+S" << 1 << 0 << QStringList{cancel} << false << -1;
    QTest::newRow("written, window manager, Abbrechen")
        << "window manager" << 1 << 0 << QStringList{cancel} << false << -1;
    QTest::newRow("written after a save, discarded")
        << "window manager" << 2 << 1 << QStringList{discard} << true << 1;
    QTest::newRow("written, saved on closing")
        << "Schließen" << 2 << 0 << QStringList{save, file} << true << 2;
    QTest::newRow("written, window manager, saved on closing")
        << "window manager" << 1 << 0 << QStringList{save, file} << true << 1;
    QTest::newRow("written, save dialog cancelled")
        << "Alt+S" << 1 << 0 << QStringList{save, kEscape} << false << -1;
    QTest::newRow("written, save fails")
        << "Schließen" << 1 << 0 << QStringList{save, file, QStringLiteral("OK")} << false << -1;
}

// Closing ends the program (the event loop ends by itself with exit code 0)
// at once while nothing is unsaved; else a German question with three answers
// comes first, and only a save that succeeded or the word to drop the
// comparisons lets the window close.
void DesktopSessionTest::closingAsksWhileComparisonsAreUnsaved()
{
    QFETCH(QString, how);
    QFETCH(int, written);
    QFETCH(int, savedAfter);
    QFETCH(QStringList, answers);
    QFETCH(bool, closes);
    QFETCH(int, savedRows);

    const QString file = documents_ + QStringLiteral("/liste.csv");
    QFile::remove(file);
    for (int row = 1; row <= written; ++row) {
        LogComparison();
        if (row == savedAfter)
            SaveLogTo(file);
    }
    const QStringList rowBefore = driver_.RowCells(1);
    QWidget *window = driver_.Window();
    // A save that fails: the file may grow to a few bytes only.
    std::optional<FileSizeLimit> limit;
    if (answers.endsWith(QStringLiteral("OK")))
        limit.emplace(16);

    ModalAnswerer answerer(answers);
    if (closes) {
        QApplication::setQuitOnLastWindowClosed(true);
        QTimer::singleShot(0, this, [this, how] { RequestClose(how); });
        QTimer giveUp;
        giveUp.setSingleShot(true);
        connect(&giveUp, &QTimer::timeout, [] { QApplication::exit(1); });
        giveUp.start(20000);
        const int exitCode = QApplication::exec();
        QApplication::setQuitOnLastWindowClosed(false);
        QCOMPARE(exitCode, 0);
        QVERIFY(!window->isVisible());
    } else {
        RequestClose(how);
        QTRY_VERIFY(answerer.AllGiven());
        QVERIFY(window->isVisible());
        QCOMPARE(driver_.RowCells(1), rowBefore);
    }
    QVERIFY(answerer.AllGiven());

    const QList<SeenWindow> seen = answerer.Take();
    QCOMPARE(seen.size(), answers.size());
    if (!answers.isEmpty()) {
        const SeenWindow &question = seen.first();
        QCOMPARE(question.caption, kTitle);
        QCOMPARE(question.icon, QMessageBox::Warning);
        QVERIFY2(question.text.contains(QStringLiteral("nicht gespeichert")), qPrintable(question.text));
        QStringList buttons = question.buttons;
        buttons.sort();
        QCOMPARE(buttons, (QStringList{"Abbrechen", "Ohne Speichern schließen", "Speichern …"}));
    }
    // The file holds the header and one line for every row saved.
    const QByteArray saved = Contents(file);
    QCOMPARE(saved.isEmpty() ? -1 : int(saved.count('\n')) - 1, savedRows);
}

void DesktopSessionTest::focusComesBackAfterEveryMessage_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("tries");
    QTest::newRow("start-up notice") << "notice"
                                     << "Edit1" << 1;
    QTest::newRow("reminder") << "reminder"
                              << "Button1" << 3;
    QTest::newRow("save dialog cancelled") << "save cancelled"
                                           << "SG1" << 3;
    QTest::newRow("save replacing a file") << "replace"
                                           << "Edit3" << 5;
    QTest::newRow("close question cancelled") << "close"
                                              << "Edit2" << 3;
}

// After a message or dialog is answered the window has the keyboard focus
// again, on the control that had it, so the next key works without a click.
void DesktopSessionTest::focusComesBackAfterEveryMessage()
{
    QFETCH(QString, what);
    QFETCH(QString, control);
    QFETCH(int, tries);
    QWidget *window = driver_.Window();
    auto *target = window->findChild<QWidget *>(control);
    QVERIFY(target);
    std::unique_ptr<klingenmass::TKlingenmass> started;
    std::unique_ptr<ModalAnswerer> answerer;
    if (what == QLatin1String("replace") || what == QLatin1String("close"))
        LogComparison();
    if (what == QLatin1String("replace")) {
        QFile old(documents_ + QStringLiteral("/fokus.csv"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        QVERIFY(old.write("alte Liste\n") > 0);
    }
    if (what == QLatin1String("reminder"))
        driver_.Click("Button1");
    if (what == QLatin1String("notice")) {
        // Started afresh, with nobody handing the window the focus but the
        // window manager.
        driver_.Stop();
        answerer = std::make_unique<ModalAnswerer>(QStringList{QStringLiteral("OK")});
        started = std::make_unique<klingenmass::TKlingenmass>();
        window = started.get();
        target = window->findChild<QWidget *>(control);
        window->show();
    }

    for (int attempt = 0; attempt < tries; ++attempt) {
        if (what != QLatin1String("notice")) {
            target->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY2(
                window->isActiveWindow() && QApplication::focusWidget() == target,
                qPrintable(QStringLiteral("before try %1: active %2, focus %3")
                               .arg(attempt + 1)
                               .arg(QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle()
                                                                 : QStringLiteral("none"))
                               .arg(QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                                : QStringLiteral("none"))));
        }
        if (what == QLatin1String("reminder")) {
            answerer = std::make_unique<ModalAnswerer>(QStringList{QStringLiteral("OK")});
            QTest::keyClick(target, Qt::Key_Space);
        } else if (what == QLatin1String("save cancelled")) {
            answerer = std::make_unique<ModalAnswerer>(QStringList{kEscape});
            QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier);
        } else if (what == QLatin1String("replace")) {
            answerer = std::make_unique<ModalAnswerer>(
                QStringList{QStringLiteral("fokus.csv"), QStringLiteral("Ja")});
            QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier);
        } else if (what == QLatin1String("close")) {
            answerer = std::make_unique<ModalAnswerer>(QStringList{kEscape});
            AskWindowManagerToClose(window);
        }
        if (answerer)
            QTRY_VERIFY(answerer->AllGiven());
        QTRY_VERIFY2(window->isActiveWindow(), qPrintable(QStringLiteral("try %1").arg(attempt + 1)));
        QCOMPARE(FocusedControl(), target);
    }
}

// The frame is placed by what the window manager really draws: the title bar
// can be reached at every scale factor, and the stored place is kept where
// the window fits there.
void DesktopSessionTest::frameLiesOnTheScreen()
{
    QWidget *window = driver_.Window();
    QTRY_VERIFY(window->frameGeometry() != window->geometry());
    const QRect screen = window->screen()->availableGeometry();
    const auto describe = [window] {
        const QRect frame = window->frameGeometry();
        return QStringLiteral("frame %1,%2 %3x%4")
            .arg(frame.x())
            .arg(frame.y())
            .arg(frame.width())
            .arg(frame.height());
    };
    QTRY_VERIFY2(screen.contains(window->frameGeometry()), qPrintable(describe()));
    if (screen.contains(QRect(kStoredFrameTopLeft, window->frameGeometry().size())))
        QCOMPARE(window->frameGeometry().topLeft(), kStoredFrameTopLeft);
}

// On a screen too low for the whole window, the window grows to the full
// height the screen has and scrolls only up and down; its whole width is
// shown, moved to the left as far as that takes, as long as the screen is
// wide enough for it and a scroll bar beside it.
void DesktopSessionTest::windowTakesTheRoomTheScreenHas()
{
    QWidget *window = driver_.Window();
    QTRY_VERIFY(window->frameGeometry() != window->geometry());
    const QRect screen = window->screen()->availableGeometry();
    const auto describe = [window, screen] {
        const QRect frame = window->frameGeometry();
        return QStringLiteral("frame %1,%2 %3x%4 on %5x%6")
            .arg(frame.x())
            .arg(frame.y())
            .arg(frame.width())
            .arg(frame.height())
            .arg(screen.width())
            .arg(screen.height());
    };
    QTRY_VERIFY2(screen.contains(window->frameGeometry()), qPrintable(describe()));

    // The window's contents as designed, in the coordinates of the window or
    // of the part of it that scrolls: up to the controls farthest out.
    QRect contents;
    for (const char *name : {"ComboBox2", "Edit4", "Button1", "SG1", "BitBtn1"})
        contents |= driver_.Widget(QString::fromLatin1(name))->geometry();
    contents.setTopLeft(QPoint(0, 0));
    const QSize frameExtra = window->frameGeometry().size() - window->size();
    const int scrollBar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
    const bool tooLow = frameExtra.height() + contents.height() > screen.height();
    const bool wideEnough = frameExtra.width() + contents.width() + scrollBar <= screen.width();
    if (!tooLow)
        return;
    QCOMPARE(window->frameGeometry().height(), screen.height());
    if (!wideEnough)
        return;
    for (const QScrollBar *bar : window->findChildren<QScrollBar *>()) {
        if (bar->orientation() == Qt::Horizontal && !driver_.Grid()->isAncestorOf(bar))
            QVERIFY2(!bar->isVisible(), qPrintable(describe()));
    }
    for (const char *name : {"ComboBox2", "C2", "Edit3", "Edit4", "Button1", "Button2", "BitBtn1"}) {
        const QWidget *control = driver_.Widget(QString::fromLatin1(name));
        const QRect shown(control->mapTo(window, QPoint(0, 0)), control->size());
        QVERIFY2(shown.left() >= 0 && shown.right() < window->width(), name);
    }
}

KLINGENMASS_WINDOW_TEST_MAIN(DesktopSessionTest)

#include "tst_desktop_session.moc"
