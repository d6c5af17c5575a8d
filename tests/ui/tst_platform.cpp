// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui_test_main.h"
#include "modal_answerer.h"
#include "platform.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <stdexcept>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace klingenmass;

class PlatformTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { DropOffscreenPlatformNoise(); }
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    void titleComesFromTheProgramFile_data();
    void titleComesFromTheProgramFile();
    void errorBoxEndsWithAFullStop_data();
    void errorBoxEndsWithAFullStop();
    void exceptionInAHandlerShowsTheErrorBoxAndSkipsTheRest();
    void exceptionLeavingAnyEventIsShown_data();
    void exceptionLeavingAnyEventIsShown();
    void startupGuardHoldsMessagesUntilStarted();
    void runningOutOfMemoryNeverEndsTheProgram_data();
    void runningOutOfMemoryNeverEndsTheProgram();

private:
    ModalAnswerer answerer_;
};

void PlatformTest::titleComesFromTheProgramFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << "/usr/bin/Klingenmass"
                           << "Klingenmass";
    QTest::newRow("upper case") << "C:/Spiele/KLINGENMASS.EXE"
                                << "Klingenmass";
    QTest::newRow("first letter kept") << "klingenMASS"
                                       << "klingenmass";
    QTest::newRow("from the first full stop on") << "/opt/Klingen.mass.exe"
                                                 << "Klingen";
    QTest::newRow("umlaut lowered") << "/x/WAFFENMAẞ"
                                    << "Waffenmaß";
}

void PlatformTest::titleComesFromTheProgramFile()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(platform::ProgramTitleFromPath(path), title);
}

void PlatformTest::errorBoxEndsWithAFullStop_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Fehler"
                            << "Fehler.";
    QTest::newRow("quote") << "'x' ist kein gültiger Integerwert"
                           << "'x' ist kein gültiger Integerwert.";
    QTest::newRow("full stop") << "Fertig."
                               << "Fertig.";
    QTest::newRow("sorts before") << "Achtung!"
                                  << "Achtung!";
    QTest::newRow("umlaut") << "Zu groß"
                            << "Zu groß.";
    QTest::newRow("empty") << ""
                           << "";
}

void PlatformTest::errorBoxEndsWithAFullStop()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    platform::ShowErrorBox(nullptr, message);
    const QList<SeenWindow> seen = answerer_.Take();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].text, shown);
}

void PlatformTest::exceptionInAHandlerShowsTheErrorBoxAndSkipsTheRest()
{
    bool restRan = false;
    platform::RunHandler(nullptr, [&] {
        throw std::runtime_error("Zu groß");
        restRan = true;
    });
    platform::RunHandler(nullptr, [] { throw 42; });
    const QList<SeenWindow> seen = answerer_.Take();
    QVERIFY(!restRan);
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[0].text, QStringLiteral("Zu groß."));
    QCOMPARE(seen[0].icon, QMessageBox::Critical);
    QCOMPARE(seen[0].caption, QStringLiteral("Klingenmass"));
    QCOMPARE(seen[0].buttons, QStringList{QStringLiteral("OK")});
    QCOMPARE(seen[1].text, QStringLiteral("Unbekannter Fehler."));
}

namespace {

enum class EscapeRoute { ButtonSlot, KeyPressFilter };

// Qt is built without exception support: what an exception unwinds past in
// Qt's own frames is never released (weak references to the widgets, copies
// of the event). That is the price of the last net under the handlers, not a
// leak for the leak checker to report.
#if defined(__SANITIZE_ADDRESS__)
using UnwindingThroughQt = __lsan::ScopedDisabler;
#else
struct UnwindingThroughQt {};
#endif

[[noreturn]] void Throw(const QString &error)
{
    if (error.isNull())
        throw 42;
    throw std::runtime_error(error.toStdString());
}

// Throws from inside Qt's delivery of a key press, before the box sees it.
class ThrowingKeyFilter : public QObject {
public:
    explicit ThrowingKeyFilter(QString error) : error_(std::move(error)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_X)
            Throw(error_);
        return QObject::eventFilter(watched, event);
    }

private:
    QString error_;
};

} // namespace

Q_DECLARE_METATYPE(EscapeRoute)

void PlatformTest::exceptionLeavingAnyEventIsShown_data()
{
    QTest::addColumn<EscapeRoute>("route");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("shown");
    QTest::newRow("slot of a clicked button") << EscapeRoute::ButtonSlot << "Zu groß"
                                              << "Zu groß.";
    QTest::newRow("slot, not a standard exception")
        << EscapeRoute::ButtonSlot << QString() << "Unbekannter Fehler.";
    QTest::newRow("key press filter") << EscapeRoute::KeyPressFilter << "Kaputt!"
                                      << "Kaputt!";
}

// No handler boundary in the way: what leaves a slot or an event filter
// reaches the application object's event delivery, which shows it; the
// window goes on taking clicks and keys.
void PlatformTest::exceptionLeavingAnyEventIsShown()
{
    QFETCH(EscapeRoute, route);
    QFETCH(QString, error);
    QFETCH(QString, shown);
    [[maybe_unused]] const UnwindingThroughQt unwinding;
    QWidget window;
    auto *button = new QPushButton(QStringLiteral("Los"), &window);
    auto *box = new QLineEdit(&window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(button);
    layout->addWidget(box);
    int clicks = 0;
    ThrowingKeyFilter filter(error);
    if (route == EscapeRoute::ButtonSlot)
        connect(button, &QPushButton::clicked, [&clicks, error] {
            if (++clicks == 1)
                Throw(error);
        });
    else
        box->installEventFilter(&filter);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    if (route == EscapeRoute::ButtonSlot) {
        QTest::mouseClick(button, Qt::LeftButton);
    } else {
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(window.windowHandle(), Qt::Key_X);
    }
    const QList<SeenWindow> seen = answerer_.Take();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].text, shown);
    QCOMPARE(seen[0].icon, QMessageBox::Critical);
    QCOMPARE(seen[0].caption, QStringLiteral("Klingenmass"));

    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClicks(box, QStringLiteral("7"));
    QCOMPARE(box->text(), QStringLiteral("7"));
    QCOMPARE(clicks, route == EscapeRoute::ButtonSlot ? 2 : 0);
    QCOMPARE(answerer_.Take().size(), 0);
}

namespace {

QStringList recorded;

void Record(QtMsgType, const QMessageLogContext &, const QString &message)
{
    recorded << message;
}

} // namespace

// What Qt says while the application starts is held back, not lost: once the
// start succeeded it reaches the handler that was there before.
void PlatformTest::startupGuardHoldsMessagesUntilStarted()
{
    const QtMessageHandler testHandler = qInstallMessageHandler(Record);
    recorded.clear();
    {
        platform::StartupGuard startup;
        qWarning("beim Start gesagt");
        const QStringList beforeStart = recorded;
        startup.Started();
        qInstallMessageHandler(testHandler);
        QCOMPARE(beforeStart, QStringList());
    }
    QCOMPARE(recorded, QStringList{QStringLiteral("beim Start gesagt")});
}

// Memory runs out in a child process whose address space is limited: in a
// handler, in a slot outside the handlers' boundary, inside Qt while it takes
// a pasted text, and while the error box for an error is being built. Each
// time the program goes on: the box says what happened if it can be shown,
// else one German line on stderr does; the log keeps its row and the next
// comparison is written.
void PlatformTest::runningOutOfMemoryNeverEndsTheProgram_data()
{
    QTest::addColumn<QString>("provocation");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("reportedOnStderr");
    const QString outOfMemory = QStringLiteral("box\tKlingenmass\t%1\tNicht genügend Arbeitsspeicher.")
                                    .arg(int(QMessageBox::Critical));
    QTest::newRow("in a handler") << "handler out of memory" << QStringList{outOfMemory} << false;
    QTest::newRow("in a bare slot") << "bare slot out of memory" << QStringList{outOfMemory} << false;
    QTest::newRow("inside Qt, pasting")
        << "paste inside Qt out of memory" << QStringList{outOfMemory} << false;
    QTest::newRow("building the box, handler") << "handler error too large to show" << QStringList() << true;
    QTest::newRow("building the box, bare slot")
        << "bare slot error too large to show" << QStringList() << true;
}

void PlatformTest::runningOutOfMemoryNeverEndsTheProgram()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer reserves more address space than any limit leaves");
#endif
    QFETCH(QString, provocation);
    QFETCH(QStringList, boxes);
    QFETCH(bool, reportedOnStderr);
    QProcess child;
    // On X11 Qt draws through shared memory when it can and warns when the
    // limited address space leaves no room for it; it then draws without.
    // That warning is Qt's, not the program's report, so it is left out.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_XCB_NO_MITSHM"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.start(QStringLiteral(KLINGENMASS_MEMORY_EXHAUSTION), {provocation});
    QVERIFY2(child.waitForFinished(-1), qPrintable(child.errorString()));
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    const QString errors = QString::fromUtf8(child.readAllStandardError());
    QVERIFY2(child.exitStatus() == QProcess::NormalExit, qPrintable(errors));
    QCOMPARE(child.exitCode(), 0);
    QVERIFY2(!errors.contains(QLatin1String("terminate called")), qPrintable(errors));

    const QString loggedRow = QStringLiteral("Wählen sie eine Waffe\t0\t2\tWählen sie eine Waffe\t0\t3");
    const QStringList expected =
        boxes + QStringList{QStringLiteral("row\t1\t") + loggedRow, QStringLiteral("row\t2\t") + loggedRow};
    QCOMPARE(output.split(QLatin1Char('\n'), Qt::SkipEmptyParts), expected);
    const QStringList errorLines = errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (reportedOnStderr) {
        QCOMPARE(errorLines.size(), 1);
        QVERIFY2(errorLines[0].startsWith(QLatin1String("Klingenmass: ")), qPrintable(errors));
        QVERIFY2(errorLines[0].contains(QLatin1String("Fehlermeldung")), qPrintable(errors));
    } else {
        QCOMPARE(errorLines, QStringList());
    }
}

KLINGENMASS_WINDOW_TEST_MAIN(PlatformTest)

#include "tst_platform.moc"
