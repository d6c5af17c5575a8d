// SPDX-License-Identifier: GPL-3.0-or-later
// Long random sessions against the real window, checked after every step
// against the expected window: what the boxes, lists and log show, where the
// keyboard focus is, which message windows appeared, what the clipboard holds
// and what a saved file contains. A mismatch is reported with its seed and a
// shortened list of steps that still shows it.

#include "expected_window.h"
#include "gui_test_main.h"
#include "known_window.h"
#include "modal_answerer.h"
#include "user_steps.h"
#include "window_driver.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFont>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// First of the consecutive seeds: with the default of three runs the rows use this value, this
// value plus one and plus two. KLINGENMASS_MODEL_SEED replaces it.
constexpr quint64 kDefaultSeed = 0x4B6C696E67656E;
constexpr int kDefaultStepsPerRun = 500;
constexpr int kDefaultRuns = 3;
// Limit on the candidate replays within one call of Shrink. The replay that finds the mismatch and
// the one that words the report come on top.
constexpr int kShrinkReplays = 150;
const QString kStartClipboard = QStringLiteral("vom Spieltisch");

struct Mismatch {
    // Index from 0 into the list that was replayed, or -1 if the window did not start at all.
    // Callers keep first(step + 1), so -1 leaves an empty list, and reports count from 1.
    qsizetype step;
    QString what;
};

// Quotes a text for a report. More than 60 characters are cut to the first 40 plus the full
// length, so a text of 75 ends in "… (75 characters)". The length is taken before tabs and line
// ends are escaped.
QString Shown(const QString &text)
{
    QString shown =
        text.size() > 60 ? text.left(40) + QStringLiteral("… (%1 characters)").arg(text.size()) : text;
    // Escaping keeps the quoted text on one line and makes a tab tell apart from a space.
    shown.replace(QLatin1Char('\t'), QStringLiteral("\\t")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

// An empty result means agreement, and the Compare functions below follow the same convention.
// QString counts null and empty as equal, so a null text matches an expected empty one.
QString Differs(const QString &what, const QString &shown, const QString &expected)
{
    if (shown == expected)
        return QString();
    // Filling the three places in one arg() call keeps a "%1" inside a shown text from being taken
    // for a placeholder.
    return QStringLiteral("%1 shows %2, expected %3").arg(what, Shown(shown), Shown(expected));
}

// File dialogs are compared by number, message boxes one by one in the order they appeared. A file
// dialog between two boxes therefore does not shift the pairing.
QString CompareWindows(const QList<SeenWindow> &seen, const StepOutcome &outcome)
{
    QList<SeenWindow> boxes;
    int fileDialogs = 0;
    for (const SeenWindow &window : seen) {
        if (window.fileDialog)
            ++fileDialogs;
        else
            boxes << window;
    }
    if (fileDialogs != outcome.fileDialogs)
        return QStringLiteral("%1 save dialogs appeared, expected %2")
            .arg(fileDialogs)
            .arg(outcome.fileDialogs);
    // Must come before the loop, which uses one index for both lists.
    if (boxes.size() != outcome.boxes.size())
        return QStringLiteral("%1 message boxes appeared (%2), expected %3")
            .arg(boxes.size())
            .arg(boxes.isEmpty() ? QString() : Shown(boxes.first().text))
            .arg(outcome.boxes.size());
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        const SeenWindow &box = boxes[i];
        const ExpectedBox &expected = outcome.boxes[i];
        QString difference;
        // The caption is checked even where the text is not known, but not for a question.
        if (!expected.question)
            difference = Differs(QStringLiteral("message caption"), box.caption, kTitle);
        if (!difference.isEmpty())
            return difference;
        // With no known text the box must merely say something; its icon and buttons are not
        // compared.
        if (!expected.textKnown) {
            if (box.text.isEmpty())
                return QStringLiteral("a message box without text appeared");
            continue;
        }
        if (box.icon != expected.icon)
            return QStringLiteral("message %1 has icon %2, expected %3")
                .arg(Shown(box.text))
                .arg(box.icon)
                .arg(expected.icon);
        if (box.buttons != QStringList{QStringLiteral("OK")})
            return QStringLiteral("message has buttons %1").arg(box.buttons.join(QLatin1Char(',')));
        difference = Differs(QStringLiteral("message"), box.text, expected.text);
        if (!difference.isEmpty())
            return difference;
    }
    return QString();
}

// The loop conditions stop at the first difference, so a later control cannot overwrite the one to
// be reported.
QString CompareControls(const WindowDriver &driver, const ExpectedWindow &expected)
{
    QString difference;
    for (int box = 0; box < 4 && difference.isEmpty(); ++box)
        difference = Differs(ControlName(ValueControl(box)), driver.Text(ControlName(ValueControl(box))),
                             expected.Value(box));
    for (int list = 0; list < 2 && difference.isEmpty(); ++list)
        difference = Differs(ControlName(ListControl(list)), driver.Text(ControlName(ListControl(list))),
                             expected.ListText(list));
    for (int box = 0; box < 2 && difference.isEmpty(); ++box)
        difference = Differs(ControlName(NameControl(box)), driver.Text(ControlName(NameControl(box))),
                             expected.Name(box));
    return difference;
}

QString CompareFocus(const WindowDriver &driver, const ExpectedWindow &expected)
{
    if (driver.WindowActive() != expected.Active())
        return QStringLiteral("the window %1 the focus").arg(expected.Active() ? "lost" : "kept");
    // While the window is expected to be inactive, which of its controls holds the focus is not
    // compared.
    if (!expected.Active())
        return QString();
    const QString focus = driver.FocusedControl();
    if (focus != ControlName(expected.Focus()))
        return QStringLiteral("%1 has the focus, expected %2")
            .arg(focus.isEmpty() ? QStringLiteral("nothing") : focus, ControlName(expected.Focus()));
    return QString();
}

// The log as Qt's item model hands it to the view: model row r is log row
// r + 1, model column c is log column c + 1; the headers carry row 0 and column 0.
QString CompareLog(const WindowDriver &driver, const ExpectedWindow &expected)
{
    const QAbstractItemModel *log = driver.Log();
    // kLogColumns counts the label column too, which the model supplies as its vertical header and
    // not as data.
    if (log->columnCount() != ExpectedWindow::kLogColumns - 1)
        return QStringLiteral("log has %1 data columns").arg(log->columnCount());
    // The message adds the header row back, so both numbers count alike: a model with 99 rows is
    // reported as 100.
    if (log->rowCount() != expected.LogRows() - 1)
        return QStringLiteral("log has %1 rows, expected %2")
            .arg(log->rowCount() + 1)
            .arg(expected.LogRows());
    // Starts at column 1, and the rows below start at row 1, so the corner where headers and
    // labels meet is not compared.
    for (int column = 1; column < ExpectedWindow::kLogColumns; ++column) {
        const QString difference =
            Differs(QStringLiteral("header of column %1").arg(column),
                    log->headerData(column - 1, Qt::Horizontal).toString(), expected.LogText(column, 0));
        if (!difference.isEmpty())
            return difference;
    }
    for (int row = 1; row < expected.LogRows(); ++row) {
        QString difference =
            Differs(QStringLiteral("label of row %1").arg(row),
                    log->headerData(row - 1, Qt::Vertical).toString(), expected.LogText(0, row));
        for (int column = 1; column < ExpectedWindow::kLogColumns && difference.isEmpty(); ++column)
            difference =
                Differs(QStringLiteral("cell %1 of row %2").arg(column).arg(row),
                        log->index(row - 1, column - 1).data().toString(), expected.LogText(column, row));
        if (!difference.isEmpty())
            return difference;
    }
    return QString();
}

// The row "Berechne" just wrote is inside the visible part of the log.
QString CompareScroll(const WindowDriver &driver, const ExpectedWindow &expected)
{
    // Counted as a log row, from 1. No value means there is no written row to look for, and the
    // scroll position is then left unchecked.
    const std::optional<int> written = expected.WrittenRow();
    if (!written)
        return QString();
    const QAbstractItemView *view = driver.LogView();
    // Both left corners of the row's first cell must lie in the viewport, so a row cut off at the
    // top or bottom counts as out of sight. The cell's right edge does not matter.
    const auto shown = [view, row = *written - 1] {
        const QRect cell = view->visualRect(view->model()->index(row, 0));
        return view->viewport()->rect().contains(cell.topLeft()) &&
               view->viewport()->rect().contains(cell.bottomLeft());
    };
    // The view scrolls once its pending layout has run.
    if (!shown() && !QTest::qWaitFor(shown)) {
        // indexAt() gives row -1 where no cell lies, which is reported as row 0.
        const int top = view->indexAt(QPoint(1, 1)).row() + 1;
        const int bottom = view->indexAt(QPoint(1, view->viewport()->height() - 2)).row() + 1;
        return QStringLiteral("row %1 was written out of sight (rows %2 to %3 shown)")
            .arg(*written)
            .arg(top)
            .arg(bottom);
    }
    return QString();
}

// The label of the row the next "Berechne" goes to stands out: bold while it
// may be computed, marked otherwise once spent. Every other label is plain.
QString CompareRowMark(const WindowDriver &driver, const ExpectedWindow &expected)
{
    const QAbstractItemModel *log = driver.Log();
    // Returns whether the label is bold, and whether it is marked in any way: bold, italic or with
    // a background of its own.
    const auto marked = [log](int row) {
        // Without a font of its own the label yields an invalid value. Converting that would give
        // the default font, whose weight says nothing about the row, hence the isValid() checks.
        const QVariant font = log->headerData(row - 1, Qt::Vertical, Qt::FontRole);
        const bool bold = font.isValid() && font.value<QFont>().bold();
        const bool otherwise = (font.isValid() && font.value<QFont>().italic()) ||
                               log->headerData(row - 1, Qt::Vertical, Qt::BackgroundRole).isValid();
        return std::pair{bold, bold || otherwise};
    };
    const int current = expected.ComparisonRow();
    for (int row = 1; row < expected.LogRows(); ++row) {
        const auto [bold, any] = marked(row);
        if (row != current && any)
            return QStringLiteral("the label of row %1 is marked, but row %2 is next").arg(row).arg(current);
        // An armed row must be bold. A spent one must not be bold, yet must be italic or have a
        // background: a plain label fails by the second condition, one still bold by the first.
        if (row == current && (bold != expected.Armed() || !any))
            return QStringLiteral("the label of row %1 does not show that it is %2")
                .arg(row)
                .arg(expected.Armed() ? QStringLiteral("next") : QStringLiteral("spent"));
    }
    return QString();
}

QString CompareFiles(const QMap<QString, QByteArray> &files)
{
    // Replay calls this after each step that has shown no difference so far, so a file in the map
    // that a later step spoils is noticed too.
    for (auto file = files.begin(); file != files.end(); ++file) {
        QFile saved(file.key());
        if (!saved.open(QIODevice::ReadOnly))
            return QStringLiteral("%1 was not saved").arg(file.key());
        const QByteArray content = saved.readAll();
        // The bytes decide; decoding them further down serves to word the difference.
        if (content == file.value())
            continue;
        // Decoding drops a leading byte order mark; the bytes tell.
        const QString difference =
            Differs(file.key(), QString::fromUtf8(content), QString::fromUtf8(file.value()));
        if (!difference.isEmpty())
            return difference;
        return QStringLiteral("%1 begins with bytes %2, expected %3")
            .arg(file.key(), QString::fromLatin1(content.left(8).toHex(' ')),
                 QString::fromLatin1(file.value().left(8).toHex(' ')));
    }
    return QString();
}

// Plays the steps on a freshly started window and returns the first step
// after which the window and the expected window disagree.
std::optional<Mismatch> Replay(ModalAnswerer &answerer, const QList<Step> &steps)
{
    // A folder for this replay alone, so files of an earlier replay cannot pass for newly saved
    // ones. It and the map are declared before the driver and the player and thus outlive them.
    QTemporaryDir folder;
    QMap<QString, QByteArray> files;
    auto driver = std::make_unique<WindowDriver>();
    // The steps see where the focus goes after a message box; no one hands it back.
    driver->ReturnFocusAfterMessages(false);
    if (!driver->Start())
        return Mismatch{-1, QStringLiteral("the window did not come up")};
    // The answerer is shared by all replays. What it gathered before the first step, be it from an
    // earlier replay or from this start, must not count against that step.
    answerer.Take();
    answerer.TakeTrouble();
    // The clipboard outlasts a replay. Setting it here and in the expected window makes both begin
    // alike, whatever an earlier replay left.
    QGuiApplication::clipboard()->setText(kStartClipboard);
    auto expected = std::make_unique<ExpectedWindow>();
    expected->SetClipboard(kStartClipboard);
    auto player = std::make_unique<StepPlayer>(*driver, *expected, answerer, folder.path(), files);
    for (qsizetype step = 0; step < steps.size(); ++step) {
        const StepOutcome outcome = player->Play(steps[step]);
        // The first difference found is kept and the remaining comparisons are skipped, so the
        // report names the earliest check that failed.
        QString difference = outcome.difference;
        if (difference.isEmpty())
            difference = answerer.TakeTrouble();
        if (difference.isEmpty())
            difference = CompareWindows(answerer.Take(), outcome);
        // A mnemonic clicks its button after a short flash.
        if (outcome.closed && !QTest::qWaitFor([&driver] { return driver->Closed(); }))
            difference = QStringLiteral("the window stayed open");
        // After the wait above this catches the opposite case: a window that closed though the
        // step should have left it open.
        if (difference.isEmpty() && outcome.closed != driver->Closed())
            difference = outcome.closed ? QStringLiteral("the window stayed open")
                                        : QStringLiteral("the window closed");
        // After the restart the comparisons further down still run for this same step, now between
        // the new window and a new expected window.
        if (difference.isEmpty() && outcome.closed) {
            // The user starts the program again: a fresh window with an empty
            // log, as closing it through its window let the log go.
            if (!driver->StartAgain())
                return Mismatch{step, QStringLiteral("the window did not come up again")};
            // Also empties the answerer, so the notice is not counted among the windows of the
            // next step.
            const QList<SeenWindow> atStart = answerer.Take();
            if (atStart.size() != 1)
                return Mismatch{step,
                                QStringLiteral("%1 message boxes at the start after closing, expected the "
                                               "notice alone")
                                    .arg(atStart.size())};
            expected = std::make_unique<ExpectedWindow>();
            // The clipboard outlives the program, so the new expected window takes over what it
            // holds now.
            expected->SetClipboard(QGuiApplication::clipboard()->text());
            // The old player was built with the expected window just replaced and must not play
            // another step.
            player = std::make_unique<StepPlayer>(*driver, *expected, answerer, folder.path(), files);
        }
        if (difference.isEmpty())
            difference = CompareFocus(*driver, *expected);
        if (difference.isEmpty())
            difference = CompareControls(*driver, *expected);
        if (difference.isEmpty())
            difference = CompareLog(*driver, *expected);
        if (difference.isEmpty())
            difference = CompareScroll(*driver, *expected);
        if (difference.isEmpty())
            difference = CompareRowMark(*driver, *expected);
        if (difference.isEmpty())
            difference = Differs(QStringLiteral("the clipboard"), QGuiApplication::clipboard()->text(),
                                 expected->Clipboard());
        if (difference.isEmpty())
            difference = CompareFiles(files);
        if (!difference.isEmpty())
            return Mismatch{step, difference};
    }
    return std::nullopt;
}

// Delta debugging with a bounded number of replays: drop ever smaller slices
// of the steps as long as some mismatch remains.
QList<Step> Shrink(ModalAnswerer &answerer, QList<Step> steps)
{
    // Spent across all rounds. When it runs out, the shortest list found so far is returned, which
    // may still hold steps that could go.
    int replays = kShrinkReplays;
    qsizetype slices = 2;
    while (steps.size() > 1 && replays > 0) {
        // Rounded up, so there are at most that many slices: 10 steps in 4 slices give a size of
        // 3, with starts at 0, 3, 6 and 9 and a last slice of one step.
        const qsizetype sliceSize = (steps.size() + slices - 1) / slices;
        bool dropped = false;
        for (qsizetype start = 0; start < steps.size() && replays > 0; start += sliceSize) {
            QList<Step> candidate = steps;
            candidate.remove(start, std::min(sliceSize, steps.size() - start));
            --replays;
            // Any mismatch will do, not just the one first found, so the shortened list may end in
            // a different one.
            if (const std::optional<Mismatch> mismatch = Replay(answerer, candidate)) {
                // Steps after the mismatch go as well. If 20 steps lose their first 10 and the
                // rest fails at index 6, 7 steps remain. The loop over slices must then be left,
                // as its size and start belong to the old list.
                steps = candidate.first(mismatch->step + 1);
                slices = std::max<qsizetype>(slices - 1, 2);
                dropped = true;
                break;
            }
        }
        if (!dropped) {
            // The slices were single steps already, so there is nothing finer to try.
            if (slices >= steps.size())
                break;
            // Twice as many slices, capped at one per step: 6 steps go from 2 slices to 4, then to
            // 6.
            slices = std::min(slices * 2, steps.size());
        }
    }
    return steps;
}

QString DescribeAll(const QList<Step> &steps)
{
    QStringList lines;
    for (qsizetype i = 0; i < steps.size(); ++i)
        lines << QStringLiteral("  %1. %2").arg(i + 1).arg(Describe(steps[i]));
    return lines.join(QLatin1Char('\n'));
}

quint64 SeedFromEnvironment()
{
    bool ok = false;
    // Base 0 reads the number as C does, so 0x marks hexadecimal and a leading 0 octal. Unset or
    // unreadable text falls back to the default, while a seed of 0 is accepted.
    const quint64 seed = qEnvironmentVariable("KLINGENMASS_MODEL_SEED").toULongLong(&ok, 0);
    return ok ? seed : kDefaultSeed;
}

int NumberFromEnvironment(const char *name, int fallback)
{
    bool ok = false;
    const int number = qEnvironmentVariableIntValue(name, &ok);
    // Zero and negative numbers count as not given, as does text that is no number.
    return ok && number > 0 ? number : fallback;
}

} // namespace

class ModelBasedTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { DropOffscreenPlatformNoise(); }
    // The setting lasts for one test function, so it is renewed before each. The progress line of
    // a failing run goes out through qInfo() and does not trip it.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void windowAgreesWithTheModel_data();
    void windowAgreesWithTheModel();

private:
    ModalAnswerer answerer_;
};

void ModelBasedTest::windowAgreesWithTheModel_data()
{
    QTest::addColumn<quint64>("seed");
    const quint64 seed = SeedFromEnvironment();
    // Separate runs start from a fresh window, so start-up states recur.
    const int runs = NumberFromEnvironment("KLINGENMASS_MODEL_RUNS", kDefaultRuns);
    // A given seed becomes the first row, so with KLINGENMASS_MODEL_RUNS=1 just that session is
    // played.
    for (quint64 run = 0; run < static_cast<quint64>(runs); ++run)
        QTest::addRow("seed %llu", static_cast<unsigned long long>(seed + run)) << seed + run;
}

void ModelBasedTest::windowAgreesWithTheModel()
{
    QFETCH(quint64, seed);
    const QList<Step> steps =
        RandomSteps(seed, NumberFromEnvironment("KLINGENMASS_MODEL_ACTIONS", kDefaultStepsPerRun));
    const std::optional<Mismatch> mismatch = Replay(answerer_, steps);
    if (!mismatch)
        return;
    // Names the seed and the number of steps as the environment variables take them, so the line
    // can be used to play the session again.
    const QString found =
        QStringLiteral("KLINGENMASS_MODEL_SEED=%1 KLINGENMASS_MODEL_ACTIONS=%2: after step %3 %4")
            .arg(seed)
            .arg(steps.size())
            .arg(mismatch->step + 1)
            .arg(mismatch->what);
    // Shrinking replays the session many times; should it outlast the test's
    // time limit, the seed is already on record.
    qInfo("%s; shortening the steps", qPrintable(found));
    // The steps after the mismatch were not played, so they are cut off before the shrinking
    // starts.
    const QList<Step> shortest = Shrink(answerer_, steps.first(mismatch->step + 1));
    // Shrink returns just the steps. One more replay tells what goes wrong with them, and whether
    // the mismatch shows up again at all.
    const std::optional<Mismatch> shown = Replay(answerer_, shortest);
    const QString report =
        QStringLiteral("%1\nshortest steps found (%2):\n%3")
            .arg(found, shown ? shown->what : QStringLiteral("not reproduced"), DescribeAll(shortest));
    // The report leads with the mismatch of the full session, followed by that of the shortened
    // list, as the two can differ.
    QFAIL(qPrintable(report));
}

KLINGENMASS_WINDOW_TEST_MAIN(ModelBasedTest)

#include "tst_model_based.moc"
