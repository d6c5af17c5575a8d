#include "gui_test_main.h"
#include "message_box_watcher.h"
#include "platform.h"

#include <QApplication>
#include <QTest>

#include <stdexcept>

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
    void startupGuardHoldsMessagesUntilStarted();

private:
    MessageBoxWatcher watcher_;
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
    QCOMPARE(platform::ErrorBoxText(message), shown);
}

void PlatformTest::exceptionInAHandlerShowsTheErrorBoxAndSkipsTheRest()
{
    bool restRan = false;
    platform::RunHandler(nullptr, [&] {
        throw std::runtime_error("Zu groß");
        restRan = true;
    });
    platform::RunHandler(nullptr, [] { throw 42; });
    const QList<SeenMessage> seen = watcher_.Take();
    QVERIFY(!restRan);
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[0].text, QStringLiteral("Zu groß."));
    QCOMPARE(seen[0].icon, QMessageBox::Critical);
    QCOMPARE(seen[0].caption, QStringLiteral("Klingenmass"));
    QCOMPARE(seen[0].buttons, QStringList{QStringLiteral("OK")});
    QCOMPARE(seen[1].text, QStringLiteral("Unbekannter Fehler."));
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

KLINGENMASS_WINDOW_TEST_MAIN(PlatformTest)

#include "tst_platform.moc"
