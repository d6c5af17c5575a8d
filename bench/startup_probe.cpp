#include "main_window.h"
#include "platform.h"

#include <valgrind/callgrind.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string_view>

// What a user waits for, measured from outside the program's code:
//   window          starts the program as app/main.cpp does, answers the
//                   start-up notice once it has painted and stops right after
//                   the main window's first paint;
//   bare            QApplication and a plain QWidget of the window's size, to
//                   its first paint: the least any Qt window costs;
//   handlers <n>    one "Berechne" and one weapon choice, <n> times each.
// Results are "key=value" lines for bench/run.sh. Under callgrind each mark
// also dumps the counts gathered since the previous one, named after the mark.
//
// Times run from a monotonic timestamp taken at the top of main. Loading the
// shared libraries before main is the same for every mode (one executable), so
// it would add the same to both sides of a comparison.

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point processStart;

// Qt 6.4's offscreen platform reports every window property it has no screen
// for ("This plugin does not support propagateSizeHints()"); those lines say
// nothing about the program, every other message goes through.
QtMessageHandler qtHandler = nullptr;

void DropPlatformNoise(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("This plugin does not support ")))
        return;
    qtHandler(type, context, message);
}

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// /proc files report no size, so the status is read whole rather than by line.
long PeakResidentKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

void Report(const char *key, double value)
{
    std::printf("%s=%.3f\n", key, value);
}

// A time mark: its wall time, and under callgrind one dump of the counts
// since the previous mark.
void Mark(const char *name)
{
    Report(name, MillisecondsSince(processStart));
    CALLGRIND_DUMP_STATS_AT(name);
}

// A press and a release in the middle of the widget, as a mouse delivers them.
void Click(QWidget *target)
{
    const QPointF centre = QRectF(target->rect()).center();
    const QPointF global = target->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

// Calls back once per top-level window, after the event loop has finished
// the window's first paint (the paint event arrives before the painting).
class FirstPaints : public QObject {
public:
    explicit FirstPaints(std::function<void(QWidget *)> painted) : painted_(std::move(painted))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && widget->isWindow() && !seen_.contains(widget)) {
                seen_ << widget;
                QTimer::singleShot(0, this, [this, widget] { painted_(widget); });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QWidget *)> painted_;
    QList<QWidget *> seen_;
};

// Answers the start-up notice with its OK button; once the main window has
// painted, leaves the event loop with exit(), which unlike quit() leaves the
// window open for the handler runs.
void AnswerNoticeThenStop(QWidget *window)
{
    if (auto *notice = qobject_cast<QMessageBox *>(window)) {
        Mark("notice_painted_ms");
        Click(notice->button(QMessageBox::Ok));
        return;
    }
    if (window->objectName() == QLatin1String("Klingenmass")) {
        Mark("window_painted_ms");
        QCoreApplication::exit(0);
    }
}

void ReportPeakMemory()
{
    Report("peak_kib", static_cast<double>(PeakResidentKib()));
}

// The program's own start, step for step as in app/main.cpp, up to the main
// window's first paint. Runs the given work on the painted window.
int RunProgram(int argc, char *argv[], const std::function<void(klingenmass::TKlingenmass &)> &work)
{
    klingenmass::platform::StartupGuard startup;
    QApplication application(argc, argv);
    startup.Started();
    klingenmass::platform::PrepareApplication(application);
    const FirstPaints paints(AnswerNoticeThenStop);
    klingenmass::TKlingenmass window;
    window.show();
    const int code = QApplication::exec();
    ReportPeakMemory();
    work(window);
    return code;
}

int RunBareWindow(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const FirstPaints paints([](QWidget *) {
        Mark("window_painted_ms");
        QCoreApplication::exit(0);
    });
    QWidget window;
    window.resize(642, 694);
    window.show();
    const int code = QApplication::exec();
    ReportPeakMemory();
    return code;
}

// Runs one operation with callgrind collecting (when it runs at all) and
// returns its wall time. The events it leaves behind are handled inside, and
// so is the repaint they ask for: Qt would paint on a platform timer a few
// milliseconds later, here the window paints what became dirty right away.
template <typename Operation> Clock::duration Measured(QWidget &window, Operation &&operation)
{
    const Clock::time_point start = Clock::now();
    CALLGRIND_TOGGLE_COLLECT;
    operation();
    QCoreApplication::processEvents();
    QEvent paintNow(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&window, &paintNow);
    CALLGRIND_TOGGLE_COLLECT;
    return Clock::now() - start;
}

void ReportPerOperation(const char *name, Clock::duration total, int repetitions)
{
    Report(name, std::chrono::duration<double, std::micro>(total).count() / repetitions);
    CALLGRIND_DUMP_STATS_AT(name);
}

// Each choice moves to another entry, so every one is a real change.
void MeasureWeaponChoice(klingenmass::TKlingenmass &window, int repetitions)
{
    auto *list = window.findChild<QComboBox *>(QStringLiteral("C1"));
    auto choose = [list](int entry) { list->setCurrentIndex(entry % list->count()); };
    choose(0);
    QCoreApplication::processEvents();
    Clock::duration total{};
    for (int repetition = 1; repetition <= repetitions; ++repetition)
        total += Measured(window, [&] { choose(repetition); });
    ReportPerOperation("weapon_choice_us", total, repetitions);
}

// "Berechne" fills one row per comparison; "Neuer Vergleich" between two
// runs re-arms it outside the measurement, and the row is scrolled into view
// so that every run repaints the row it wrote.
void MeasureCompute(klingenmass::TKlingenmass &window, int repetitions)
{
    auto *compute = window.findChild<QPushButton *>(QStringLiteral("Button1"));
    auto *next = window.findChild<QPushButton *>(QStringLiteral("Button2"));
    auto *grid = window.findChild<QTableWidget *>(QStringLiteral("SG1"));
    auto prepareRow = [&](int row) {
        next->click();
        grid->scrollTo(grid->model()->index(row - 1, 0));
        QCoreApplication::processEvents();
    };
    Click(compute);
    QCoreApplication::processEvents();
    Clock::duration total{};
    for (int repetition = 1; repetition <= repetitions; ++repetition) {
        prepareRow(repetition + 1);
        total += Measured(window, [&] { Click(compute); });
    }
    ReportPerOperation("compute_us", total, repetitions);
}

void MeasureHandlers(klingenmass::TKlingenmass &window, int repetitions)
{
    CALLGRIND_START_INSTRUMENTATION;
    MeasureWeaponChoice(window, repetitions);
    MeasureCompute(window, repetitions);
    CALLGRIND_STOP_INSTRUMENTATION;
}

int Usage()
{
    std::fputs("usage: startup_probe window | bare | handlers <repetitions>\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    processStart = Clock::now();
    qtHandler = qInstallMessageHandler(DropPlatformNoise);
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode == "window")
        return RunProgram(argc, argv, [](klingenmass::TKlingenmass &) {});
    if (mode == "bare")
        return RunBareWindow(argc, argv);
    if (mode == "handlers" && argc > 2) {
        const int repetitions = std::atoi(argv[2]);
        if (repetitions < 1)
            return Usage();
        return RunProgram(argc, argv, [repetitions](klingenmass::TKlingenmass &window) {
            MeasureHandlers(window, repetitions);
        });
    }
    return Usage();
}
