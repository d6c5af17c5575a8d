// SPDX-License-Identifier: GPL-3.0-or-later
// Clicks as fast as a script sends them, through the X server under a window
// manager that looks at every press (openbox): every "Berechne" and every
// "Neuer Vergleich" counts.
//
// KLINGENMASS_CLICK_RUNS and KLINGENMASS_CLICK_PAIRS set how many runs, each
// from a fresh window, of how many pairs of clicks (default 5 × 5,000).

#include "gui_test_main.h"
#include "modal_answerer.h"
#include "window_driver.h"

#include <QAbstractItemModel>
#include <QFont>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTest>
#include <QTextStream>

namespace {

const QString kChooseWeapon = QStringLiteral("Wählen sie eine Waffe");
// The script's own pace: xdotool waits this long after each click.
constexpr int kClickSpacingMs = 1;
constexpr int kScriptLimitMs = 20 * 60 * 1000;

int FromEnvironment(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

QPoint Middle(const QWidget *control)
{
    return control->mapToGlobal(control->rect().center());
}

// The label marks the row the next "Berechne" goes to: bold while it may be
// computed, otherwise set apart; every other label is plain.
enum class Mark { None, Armed, Spent };

Mark LabelMark(const QAbstractItemModel *log, int row)
{
    const QVariant font = log->headerData(row - 1, Qt::Vertical, Qt::FontRole);
    if (font.isValid() && font.value<QFont>().bold())
        return Mark::Armed;
    const bool setApart = (font.isValid() && font.value<QFont>().italic()) ||
                          log->headerData(row - 1, Qt::Vertical, Qt::BackgroundRole).isValid();
    return setApart ? Mark::Spent : Mark::None;
}

} // namespace

class FastClicksTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyClickCounts_data();
    void everyClickCounts();

private:
    ModalAnswerer answerer_;
    WindowDriver driver_;
};

void FastClicksTest::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("clicks through the X server are needed: run under tests/desktop/with_openbox.sh");
}

void FastClicksTest::init()
{
    QVERIFY(driver_.Start());
    answerer_.Take();
}

void FastClicksTest::cleanup()
{
    driver_.Stop();
    answerer_.Take();
}

void FastClicksTest::everyClickCounts_data()
{
    QTest::addColumn<int>("pairs");
    const int runs = FromEnvironment("KLINGENMASS_CLICK_RUNS", 5);
    const int pairs = FromEnvironment("KLINGENMASS_CLICK_PAIRS", 5000);
    for (int run = 1; run <= runs; ++run)
        QTest::addRow("run %d, %d pairs", run, pairs) << pairs;
}

// xdotool moves the pointer onto "Berechne" and clicks, then onto "Neuer
// Vergleich" and clicks, a millisecond after each click. In the end every
// row holds its comparison, the row after the last one is the next, ready
// to be computed, and the reminder never came.
void FastClicksTest::everyClickCounts()
{
    QFETCH(int, pairs);
    const QPoint compute = Middle(driver_.Control<QPushButton>("Button1"));
    const QPoint next = Middle(driver_.Control<QPushButton>("Button2"));
    QTemporaryFile script;
    QVERIFY(script.open());
    {
        QTextStream out(&script);
        for (int pair = 0; pair < pairs; ++pair)
            for (const QPoint &at : {compute, next})
                out << "mousemove " << at.x() << ' ' << at.y() << " click --delay " << kClickSpacingMs
                    << " 1\n";
    }
    script.close();
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {script.fileName()});
    QVERIFY2(xdotool.waitForStarted(), "xdotool is missing (scripts/setup.sh test installs it)");
    QVERIFY(QTest::qWaitFor([&xdotool] { return xdotool.state() == QProcess::NotRunning; }, kScriptLimitMs));
    QCOMPARE(xdotool.exitCode(), 0);
    driver_.SettleEvents();

    QStringList messages;
    for (const SeenWindow &seen : answerer_.Take())
        messages << seen.text;
    QCOMPARE(messages, QStringList());
    const QAbstractItemModel *log = driver_.Log();
    int unwritten = 0;
    for (int row = 1; row <= pairs; ++row)
        if (driver_.RowCells(row) != QStringList{kChooseWeapon, "0", "0", kChooseWeapon, "0", "0"})
            ++unwritten;
    QCOMPARE(unwritten, 0);
    QList<int> marked;
    for (int row = 1; row < driver_.LogRowCount(); ++row)
        if (LabelMark(log, row) != Mark::None)
            marked << row;
    QCOMPARE(marked, QList<int>{pairs + 1});
    QCOMPARE(LabelMark(log, pairs + 1), Mark::Armed);
}

KLINGENMASS_WINDOW_TEST_MAIN(FastClicksTest)

#include "tst_fast_clicks.moc"
