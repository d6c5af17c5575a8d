// SPDX-License-Identifier: GPL-3.0-or-later
// A keyboard run as a script types it, through the X server under a window
// manager (openbox): Return on "Berechne", Tab over "Schließen" to "Neuer
// Vergleich", Return, Shift+Tab twice back to "Berechne", a millisecond
// after each key. Now and then a Tab is missed, and the Return after it
// lands on "Schließen" while the rest of the run is already on its way. The
// question that comes up takes none of those keys: the window stays with
// its log, and the question waits for the user, who reads it and answers.
//
// KLINGENMASS_KEY_RUNS sets how many runs end with Escape (default 3).

#include "gui_test_main.h"
#include "known_window.h"
#include "modal_answerer.h"
#include "window_driver.h"

#include <QComboBox>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <utility>

namespace {

const QString kQuestion = QStringLiteral("Die Vergleichsliste enthält Vergleiche, die noch nicht gespeichert "
                                         "sind.\n\nVor dem Schließen speichern?");
constexpr int kCycles = 300;
// Every this many cycles the second Tab is missed.
constexpr int kSlipEvery = 30;
// The script's own pace: xdotool waits this long after each key.
const QString kKeySpacingMs = QStringLiteral("1");
// A user reading the question before answering, longer than any pause
// inside a burst of typing.
constexpr int kReadingMs = 1500;
constexpr int kScriptLimitMs = 5 * 60 * 1000;

QStringList KeyRun()
{
    const QStringList cycle{"Return", "Tab", "Tab", "Return", "shift+Tab", "shift+Tab"};
    QStringList keys;
    for (int count = 1; count <= kCycles; ++count) {
        QStringList keysOfCycle = cycle;
        if (count % kSlipEvery == 0)
            keysOfCycle.removeAt(2);
        keys << keysOfCycle;
    }
    return keys;
}

int Value(const QString &text)
{
    return text.trimmed().toInt();
}

// An attack set against a parry: the lower of the two earns its owner the
// gap. First the modifier of the attack, then of the parry.
std::pair<int, int> Gaps(int attack, int parry)
{
    return attack < parry ? std::pair{parry - attack, 0} : std::pair{0, attack - parry};
}

int Xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments);
}

} // namespace

class KeyboardRunTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void keysTypedOnDoNotAnswerTheQuestion_data();
    void keysTypedOnDoNotAnswerTheQuestion();

private:
    QStringList ComparisonCells() const;
    void AnswerWhenRead(const QStringList &answer);
    QString OpenModal() const;

    WindowDriver driver_;
    QTemporaryDir home_;
    QStringList upAfterRun_;
    bool closedByRun_ = false;
    bool answered_ = false;
};

void KeyboardRunTest::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("keys through the X server are needed: run under tests/desktop/with_openbox.sh");
    // A save dialog, should one come up, opens in the test's own home.
    qputenv("HOME", home_.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home_.filePath(QStringLiteral("config")).toLocal8Bit());
}

// The start-up notice is answered; every later window is left to the keys.
void KeyboardRunTest::init()
{
    auto notices = std::make_unique<ModalAnswerer>();
    QVERIFY(driver_.Start());
    upAfterRun_.clear();
    closedByRun_ = false;
    answered_ = false;
}

void KeyboardRunTest::cleanup()
{
    driver_.Stop();
}

void KeyboardRunTest::keysTypedOnDoNotAnswerTheQuestion_data()
{
    QTest::addColumn<QStringList>("answer");
    QTest::addColumn<bool>("closes");
    bool ok = false;
    const int runs = qEnvironmentVariableIntValue("KLINGENMASS_KEY_RUNS", &ok);
    for (int run = 1; run <= (ok && runs > 0 ? runs : 3); ++run)
        QTest::addRow("run %d, Escape", run) << QStringList{"Escape"} << false;
    // Read, the question takes the keys to the discarding answer.
    QTest::newRow("Tab to discard, Return") << QStringList{"Tab", "Return"} << true;
}

// The user has chosen two weapons and tabbed to "Berechne"; xdotool types
// the run. When it has ended, the one window up is the question, and
// every row written holds the comparison the value boxes show.
void KeyboardRunTest::keysTypedOnDoNotAnswerTheQuestion()
{
    QFETCH(QStringList, answer);
    QFETCH(bool, closes);
    driver_.Choose("C1", kArbach);
    driver_.Choose("C2", kDolch);
    driver_.Click("Edit4");
    QVERIFY(driver_.Key(Qt::Key_Tab));
    QCOMPARE(driver_.FocusedControl(), QStringLiteral("Button1"));
    const QStringList cells = ComparisonCells();

    QProcess xdotool;
    connect(&xdotool, &QProcess::finished, this, [this, answer] { AnswerWhenRead(answer); });
    xdotool.start(QStringLiteral("xdotool"), QStringList{"key", "--delay", kKeySpacingMs} + KeyRun());
    QVERIFY2(xdotool.waitForStarted(), "xdotool is missing (scripts/setup.sh test installs it)");
    QVERIFY(QTest::qWaitFor([this] { return answered_; }, kScriptLimitMs));
    QCOMPARE(xdotool.exitCode(), 0);
    driver_.SettleEvents();

    QVERIFY2(!closedByRun_, "the keys of the run ended the program");
    QCOMPARE(upAfterRun_, QStringList{kQuestion});
    QCOMPARE(OpenModal(), QString());
    QCOMPARE(driver_.Closed(), closes);
    if (closes)
        return;
    // The run went on up to the first missed Tab, and no further.
    int written = 0;
    for (int row = 1; row < driver_.LogRowCount(); ++row) {
        const QStringList shown = driver_.RowCells(row);
        if (shown == QStringList(6, QString()))
            continue;
        QCOMPARE(shown, cells);
        ++written;
    }
    QCOMPARE(written, kSlipEvery);
}

// Arbach against Dolch as the value boxes show them.
QStringList KeyboardRunTest::ComparisonCells() const
{
    const int attack1 = Value(driver_.Text("Edit1"));
    const int parry1 = Value(driver_.Text("Edit2"));
    const int attack2 = Value(driver_.Text("Edit3"));
    const int parry2 = Value(driver_.Text("Edit4"));
    const auto [attackMod1, parryMod2] = Gaps(attack1, parry2);
    const auto [attackMod2, parryMod1] = Gaps(attack2, parry1);
    return {driver_.Control<QComboBox>("C1")->currentText(),
            QString::number(attackMod1),
            QString::number(parryMod1),
            driver_.Control<QComboBox>("C2")->currentText(),
            QString::number(attackMod2),
            QString::number(parryMod2)};
}

// Runs inside whatever window's loop is up once the script has ended: notes
// the windows then up, reads a moment and types the answer; a window left
// after it (a save dialog) is closed so the test can go on.
void KeyboardRunTest::AnswerWhenRead(const QStringList &answer)
{
    driver_.CatchUpWithWindowSystem();
    closedByRun_ = driver_.Closed();
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->isModal())
            upAfterRun_ << (qobject_cast<QMessageBox *>(window) ? qobject_cast<QMessageBox *>(window)->text()
                                                                : window->metaObject()->className());
    QTest::qWait(kReadingMs);
    Xdotool(QStringList{"key", "--delay", "100"} + answer);
    driver_.CatchUpWithWindowSystem();
    while (QWidget *left = QApplication::activeModalWidget()) {
        if (auto *dialog = qobject_cast<QDialog *>(left))
            dialog->reject();
        driver_.SettleEvents();
    }
    answered_ = true;
}

QString KeyboardRunTest::OpenModal() const
{
    const QWidget *modal = QApplication::activeModalWidget();
    return modal ? QString::fromLatin1(modal->metaObject()->className()) : QString();
}

KLINGENMASS_WINDOW_TEST_MAIN(KeyboardRunTest)

#include "tst_keyboard_run.moc"
