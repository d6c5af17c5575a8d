// SPDX-License-Identifier: GPL-3.0-or-later
#include "comparison_log.h"
#include "front_end_texts.h"
#include "main_window.h"
#include "modifier_rule.h"
#include "platform.h"

#include <valgrind/callgrind.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What a user waits for, measured from outside the program's code. Every
// mode starts the way app/main.cpp does (start-up guard, the program's
// application object with its German texts), so the floors pay what the
// program pays before its window:
//   bare            a plain window of the program's size, to its first paint;
//   text            the same window showing one label of text (text floor);
//   notice          the program's message window answered, then the text
//                   window (notice floor: the least the program's start needs);
//   window          the program: its notice answered once painted, up to the
//                   main window's first paint;
//   handlers <row>... the program, then at each given row (rising) ten times
//                   one "Berechne" and one "Neuer Vergleich" with the repaint
//                   they cause; every earlier row holds a comparison;
//   peer            a naive peer: the program's notice answered, then a
//                   window with the same 21 widgets in default fonts and a
//                   QTableWidget for the log, up to its first paint;
//   fair_peer       the naive peer in the program's four typefaces at the
//                   program's sizes, asked for by family the usual way;
//   peer_handlers <row>... the peer's comparisons, measured as for handlers.
// Results are "key=value" lines for bench/run.sh. Under callgrind each mark
// also dumps the counts gathered since the previous one, named after the mark.

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kOperationsPerRow = 10;
const QSize kClientSize{642, 694};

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

// Bytes handed out by malloc and not yet freed, small blocks and mapped ones.
double HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

void Report(const std::string &key, double value)
{
    std::printf("%s=%.3f\n", key.c_str(), value);
}

// Under callgrind, one dump of the counts since the previous mark.
void Mark(const char *name)
{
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
// the window's first paint. A message window's paint is marked as it
// arrives: the program may go on building its window before the loop runs
// again, and that work is no part of the wait for the notice's pixels.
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
                if (qobject_cast<QMessageBox *>(widget))
                    Mark("notice_painted");
                QTimer::singleShot(0, this, [this, widget] { painted_(widget); });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QWidget *)> painted_;
    QList<QWidget *> seen_;
};

// Answers a message window with its OK button once it has painted; leaves
// the event loop with exit() once the main window has painted, which unlike
// quit() leaves the window open for the handler runs.
void AnswerNoticeThenStop(QWidget *window)
{
    if (auto *notice = qobject_cast<QMessageBox *>(window)) {
        Click(notice->button(QMessageBox::Ok));
        return;
    }
    Mark("window_painted");
    QCoreApplication::exit(0);
}

// The start every mode shares, then the mode's window, up to its first paint.
int RunToFirstPaint(int argc, char *argv[], const std::function<std::unique_ptr<QWidget>()> &makeWindow,
                    const std::function<void(QWidget &)> &work = {})
{
    klingenmass::platform::StartupGuard startup;
    klingenmass::Application application(argc, argv);
    auto paints = std::make_unique<FirstPaints>(AnswerNoticeThenStop);
    const std::unique_ptr<QWidget> window = makeWindow();
    window->show();
    startup.Started();
    const int code = QApplication::exec();
    paints.reset();
    Report("peak_kib", static_cast<double>(PeakResidentKib()));
    if (work)
        work(*window);
    return code;
}

std::unique_ptr<QWidget> BareWindow()
{
    auto window = std::make_unique<QWidget>();
    window->resize(kClientSize);
    return window;
}

std::unique_ptr<QWidget> TextWindow()
{
    auto window = BareWindow();
    auto *label = new QLabel(QStringLiteral("Klingenmass"), window.get());
    label->move(40, 8);
    return window;
}

std::unique_ptr<QWidget> NoticeThenTextWindow()
{
    klingenmass::platform::ShowMessage(nullptr,
                                       QStringLiteral("Klingenmass\n\n"
                                                      "Waffenvergleich für den Kampf am Spieltisch.\n"
                                                      "Geschrieben von den Klingenmass-Entwicklern."));
    return TextWindow();
}

std::unique_ptr<QWidget> ProgramWindow()
{
    return std::make_unique<klingenmass::TKlingenmass>();
}

// The same widgets as the program's window, placed alike, written the
// obvious way: default fonts, plain widgets, a QTableWidget whose row 0
// holds the column titles and whose rows grow one at a time.
enum class PeerFonts { Default, Designed };

QFont FontOf(const QStringList &families, int pixelSize, bool bold = false)
{
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

class NaivePeer : public QWidget {
public:
    explicit NaivePeer(PeerFonts fonts = PeerFonts::Default)
    {
        klingenmass::platform::ShowMessage(nullptr,
                                           QString::fromUtf8(QByteArrayView(klingenmass::StartupNotice())));
        setWindowTitle(QStringLiteral("Klingenmass"));
        resize(kClientSize);
        const bool designed = fonts == PeerFonts::Designed;
        const QStringList decorative{QStringLiteral("Kelt"), QStringLiteral("Berenika")};
        if (designed)
            setFont(FontOf({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")}, 11));
        QLabel *const titles[] = {
            AddLabel("Klingenmass", {40, 8, 277, 49}),   AddLabel("Waffe 1:", {48, 96, 62, 22}),
            AddLabel("Attackewert:", {8, 128, 100, 22}), AddLabel("Paradewert:", {400, 160, 93, 22}),
            AddLabel("Waffe 2:", {424, 96, 66, 22}),     AddLabel("Attackewert:", {392, 128, 100, 22}),
            AddLabel("Paradewert:", {8, 160, 93, 22}),
        };
        AddLabel("<- Geben sie hier die ->", {264, 136, 109, 13});
        AddLabel("<- Werte der Waffen ein ->", {256, 160, 126, 13});
        if (designed) {
            titles[0]->setFont(FontOf(decorative, 48, true));
            titles[1]->setFont(FontOf(decorative, 21));
            for (QLabel *title : {titles[2], titles[3], titles[4], titles[5], titles[6]})
                title->setFont(FontOf(decorative, 21, true));
        }
        for (QLineEdit *&box : values_)
            box = new QLineEdit(QStringLiteral("0"), this);
        values_[0]->setGeometry(112, 128, 137, 21);
        values_[1]->setGeometry(112, 160, 137, 21);
        values_[2]->setGeometry(496, 128, 137, 21);
        values_[3]->setGeometry(496, 160, 137, 21);
        AddNameBox(QString::fromStdString(klingenmass::ComparisonLog::PlayerDefault()), {112, 64, 145, 21});
        AddNameBox(QString::fromStdString(klingenmass::ComparisonLog::OpponentDefault()), {488, 64, 145, 21});
        AddWeaponList(klingenmass::ListEntries::WeaponsOnly, {112, 96, 137, 21});
        AddWeaponList(klingenmass::ListEntries::WithEmptyEntry, {496, 96, 137, 21});
        auto *compute = AddButton("Button1", "Berechne", {8, 192, 625, 65});
        auto *next = AddButton("Button2", "Neuer Vergleich", {8, 272, 625, 25});
        AddButton("BitBtn1", "&Schließen", {8, 664, 625, 25});
        MakeLog();
        if (designed)
            log_->setFont(FontOf({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")}, 11));
        connect(compute, &QPushButton::clicked, this, &NaivePeer::Compute);
        connect(next, &QPushButton::clicked, this, &NaivePeer::NextRow);
    }

private:
    QLabel *AddLabel(const char *text, const QRect &bounds)
    {
        auto *label = new QLabel(QString::fromUtf8(text), this);
        label->setGeometry(bounds);
        return label;
    }

    QPushButton *AddButton(const char *name, const char *text, const QRect &bounds)
    {
        auto *button = new QPushButton(QString::fromUtf8(text), this);
        button->setObjectName(QString::fromUtf8(name));
        button->setGeometry(bounds);
        return button;
    }

    void AddNameBox(const QString &text, const QRect &bounds)
    {
        auto *box = new QComboBox(this);
        box->setEditable(true);
        box->setEditText(text);
        box->setGeometry(bounds);
        names_.push_back(box);
    }

    void AddWeaponList(klingenmass::ListEntries entries, const QRect &bounds)
    {
        auto *list = new QComboBox(this);
        list->setEditable(true);
        for (const std::string_view entry : klingenmass::ListEntryTexts(entries))
            list->addItem(QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size())));
        list->setGeometry(bounds);
        weapons_.push_back(list);
    }

    void MakeLog()
    {
        log_ =
            new QTableWidget(klingenmass::ComparisonLog::InitialRows + 1, klingenmass::kLogColumnCount, this);
        log_->setGeometry(40, 304, 569, 345);
        log_->horizontalHeader()->hide();
        log_->verticalHeader()->hide();
        titles_.Activate();
        for (int column = 0; column < klingenmass::kLogColumnCount; ++column)
            SetCell(0, column, titles_.HeaderText(static_cast<klingenmass::LogColumn>(column)));
        for (int row = 1; row < log_->rowCount(); ++row)
            SetCell(row, 0, titles_.RowLabel(row));
    }

    void SetCell(int row, int column, std::string_view text)
    {
        log_->setItem(
            row, column,
            new QTableWidgetItem(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))));
    }

    void Compute()
    {
        std::int32_t value[4] = {};
        for (int i = 0; i < 4; ++i)
            value[i] = klingenmass::ParseValueText(values_[i]->text().toStdString()).Value;
        const klingenmass::ModifierSet result =
            klingenmass::ComputeModifiers(value[0], value[1], value[2], value[3]);
        const int row = Row();
        const std::int64_t shown[] = {result.AttackModifier1, result.ParryModifier1, result.AttackModifier2,
                                      result.ParryModifier2};
        SetCell(row, 1,
                names_[0]->currentText().toStdString() + " " + weapons_[0]->currentText().toStdString());
        SetCell(row, 2, klingenmass::FormatValueText(shown[0]));
        SetCell(row, 3, klingenmass::FormatValueText(shown[1]));
        SetCell(row, 4,
                names_[1]->currentText().toStdString() + " " + weapons_[1]->currentText().toStdString());
        SetCell(row, 5, klingenmass::FormatValueText(shown[2]));
        SetCell(row, 6, klingenmass::FormatValueText(shown[3]));
    }

    void NextRow()
    {
        titles_.NewComparison();
        const int row = Row();
        if (row >= log_->rowCount()) {
            log_->insertRow(row);
            SetCell(row, 0, titles_.RowLabel(row));
        }
        log_->scrollToItem(log_->item(row, 0));
    }

    int Row() const { return static_cast<int>(titles_.ComparisonRow()); }

    QLineEdit *values_[4] = {};
    std::vector<QComboBox *> names_;
    std::vector<QComboBox *> weapons_;
    QTableWidget *log_ = nullptr;
    // The row labels and column titles, and which row is the current one.
    klingenmass::ComparisonLog titles_;
};

std::unique_ptr<QWidget> PeerWindow()
{
    return std::make_unique<NaivePeer>();
}

std::unique_ptr<QWidget> FairPeerWindow()
{
    return std::make_unique<NaivePeer>(PeerFonts::Designed);
}

// Whatever the handlers left behind is handled, and the window paints what
// became dirty right away instead of on a platform timer a moment later.
void SettleAndPaint(QWidget &window)
{
    QCoreApplication::processEvents();
    QEvent paintNow(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&window, &paintNow);
}

class LogFiller {
public:
    explicit LogFiller(QWidget &window)
        : window_(window), compute_(window.findChild<QPushButton *>(QStringLiteral("Button1"))),
          next_(window.findChild<QPushButton *>(QStringLiteral("Button2")))
    {
    }

    // Rows up to the one before `row` hold a comparison; `row` is armed.
    void FillTo(long row)
    {
        for (; row_ < row; ++row_) {
            Comparison();
            if (row_ % 256 == 0)
                QCoreApplication::processEvents();
        }
        SettleAndPaint(window_);
    }

    // Measured the way a user meets it: both clicks and the repaint.
    void Measure(long row)
    {
        FillTo(row);
        // Only the measured comparisons run instrumented: filling 100,000
        // rows under callgrind would take far longer than measuring them.
        CALLGRIND_START_INSTRUMENTATION;
        const Clock::time_point start = Clock::now();
        CALLGRIND_TOGGLE_COLLECT;
        for (int i = 0; i < kOperationsPerRow; ++i) {
            Comparison();
            SettleAndPaint(window_);
        }
        CALLGRIND_TOGGLE_COLLECT;
        const std::chrono::duration<double, std::micro> elapsed = Clock::now() - start;
        CALLGRIND_STOP_INSTRUMENTATION;
        row_ += kOperationsPerRow;
        const std::string name = "row" + std::to_string(row);
        Report(name + "_us", elapsed.count() / kOperationsPerRow);
        Report(name + "_heap", HeapInUse());
        Mark(name.c_str());
    }

private:
    void Comparison()
    {
        Click(compute_);
        Click(next_);
    }

    QWidget &window_;
    QPushButton *const compute_;
    QPushButton *const next_;
    long row_ = 1;
};

int Usage()
{
    std::fputs("usage: startup_probe bare | text | notice | window | peer | fair_peer | handlers <row>... | "
               "peer_handlers <row>...\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    qtHandler = qInstallMessageHandler(DropPlatformNoise);
    // The program's window keeps a journal of its log in the state folder:
    // each run gets a folder of its own, so that no run finds the log of the
    // one before and nothing is left in the user's own.
    const QTemporaryDir stateFolder;
    qputenv("XDG_STATE_HOME", QFile::encodeName(stateFolder.path()));
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode == "bare")
        return RunToFirstPaint(argc, argv, BareWindow);
    if (mode == "text")
        return RunToFirstPaint(argc, argv, TextWindow);
    if (mode == "notice")
        return RunToFirstPaint(argc, argv, NoticeThenTextWindow);
    if (mode == "window")
        return RunToFirstPaint(argc, argv, ProgramWindow);
    if (mode == "peer")
        return RunToFirstPaint(argc, argv, PeerWindow);
    if (mode == "fair_peer")
        return RunToFirstPaint(argc, argv, FairPeerWindow);
    if ((mode == "handlers" || mode == "peer_handlers") && argc > 2) {
        std::vector<long> rows;
        for (int i = 2; i < argc; ++i)
            rows.push_back(std::atol(argv[i]));
        return RunToFirstPaint(argc, argv, mode == "handlers" ? ProgramWindow : PeerWindow,
                               [rows](QWidget &window) {
                                   LogFiller filler(window);
                                   for (const long row : rows)
                                       filler.Measure(row);
                               });
    }
    return Usage();
}
