// SPDX-License-Identifier: GPL-3.0-or-later
// What reaches the screen on a real desktop: after quick comparisons,
// scrolling and selecting, the log's pixels on the X server are those of a
// full repaint. Offscreen, and in QWidget::grab(), everything is drawn afresh,
// so only the X server's own pixels can show a part that was left stale.

#include "gui_test_main.h"
#include "window_test.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <functional>

namespace {

// A user clicking as fast as the game goes: the gaps between clicks, in turn.
constexpr int kGapsMs[] = {150, 400, 220, 310, 180, 260};

// A user's actions, one after another at a user's pace; each runs from the
// event loop as a click of a real user would.
class Pace : public QObject {
public:
    void Add(std::function<void()> action) { actions_ << std::move(action); }

    void Play()
    {
        for (qsizetype i = 0; i < actions_.size(); ++i) {
            elapsed_ += kGapsMs[static_cast<std::size_t>(i) % std::size(kGapsMs)];
            QTimer::singleShot(elapsed_, this, [this, i] {
                actions_[i]();
                ++done_;
            });
        }
    }
    bool Done() const { return done_ == actions_.size(); }
    int Duration() const { return elapsed_; }

private:
    QList<std::function<void()>> actions_;
    int elapsed_ = 0;
    qsizetype done_ = 0;
};

// Where two pictures of the same size differ, as the smallest rectangle.
QRect Difference(const QImage &a, const QImage &b)
{
    QRect differs;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                differs |= QRect(x, y, 1, 1);
    return differs;
}

} // namespace

class OnScreenTest : public WindowTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void screenShowsTheLogAsItIs_data();
    void screenShowsTheLogAsItIs();

private:
    QTableView *Grid() const { return qobject_cast<QTableView *>(driver_.Grid()); }
    void AddSteps(Pace &pace, const QString &step);
    QImage OnScreen() const;
    QImage Repainted() const;
};

void OnScreenTest::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("the X server's own pixels are needed: run under tests/desktop/with_openbox.sh");
}

void OnScreenTest::init()
{
    WindowTest::init();
    driver_.Choose("C1", kArbach);
    driver_.Choose("C2", kDolch);
}

// The steps a data row names: "pairs N" clicks "Berechne" and "Neuer
// Vergleich" N times each; "fill N" does the same N times at once, with no
// pause for the screen; "wheel N" turns the wheel over the log (up for N
// > 0); "bar N" drags the scroll bar's slider N pixels down (up for N < 0);
// "key K" presses a key in the log; "select" drags over cells of the rows shown.
void OnScreenTest::AddSteps(Pace &pace, const QString &step)
{
    const QStringList words = step.split(QLatin1Char(' '));
    const QString kind = words[0];
    const int number = words.value(1).toInt();
    QTableView *grid = Grid();
    if (kind == QLatin1String("pairs")) {
        for (int pair = 0; pair < number; ++pair) {
            pace.Add([this] { QTest::mouseClick(driver_.Control<QPushButton>("Button1"), Qt::LeftButton); });
            pace.Add([this] { QTest::mouseClick(driver_.Control<QPushButton>("Button2"), Qt::LeftButton); });
        }
    } else if (kind == QLatin1String("fill")) {
        pace.Add([this, number] {
            for (int pair = 0; pair < number; ++pair) {
                QTest::mouseClick(driver_.Control<QPushButton>("Button1"), Qt::LeftButton);
                QTest::mouseClick(driver_.Control<QPushButton>("Button2"), Qt::LeftButton);
            }
        });
    } else if (kind == QLatin1String("wheel")) {
        pace.Add([grid, number] {
            QWidget *cells = grid->viewport();
            const QPointF centre = cells->rect().center();
            QWheelEvent wheel(centre, cells->mapToGlobal(centre), QPoint(), QPoint(0, 120 * number),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(cells, &wheel);
        });
    } else if (kind == QLatin1String("bar")) {
        pace.Add([grid, number] {
            QScrollBar *bar = grid->verticalScrollBar();
            QStyleOptionSlider option;
            option.initFrom(bar);
            option.orientation = bar->orientation();
            option.minimum = bar->minimum();
            option.maximum = bar->maximum();
            option.sliderPosition = bar->sliderPosition();
            option.sliderValue = bar->value();
            option.pageStep = bar->pageStep();
            const QPoint from =
                bar->style()
                    ->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar)
                    .center();
            const QPoint to = from + QPoint(0, number);
            QTest::mousePress(bar, Qt::LeftButton, {}, from);
            QTest::mouseMove(bar, from + QPoint(0, number / 2));
            QTest::mouseMove(bar, to);
            QTest::mouseRelease(bar, Qt::LeftButton, {}, to);
        });
    } else if (kind == QLatin1String("key")) {
        const QKeySequence key(words.value(1));
        pace.Add([grid, key] {
            grid->setFocus();
            QTest::keyClick(grid, key[0].key(), key[0].keyboardModifiers());
        });
    } else if (kind == QLatin1String("select")) {
        pace.Add([grid] {
            QWidget *cells = grid->viewport();
            const int top = grid->rowAt(4);
            const QPoint from = grid->visualRect(grid->model()->index(top, 0)).center();
            const QPoint to = grid->visualRect(grid->model()->index(top + 3, 4)).center();
            QTest::mousePress(cells, Qt::LeftButton, {}, from);
            QTest::mouseMove(cells, to);
            QTest::mouseRelease(cells, Qt::LeftButton, {}, to);
        });
    }
}

// The log as the X server holds it in the window.
QImage OnScreenTest::OnScreen() const
{
    QWidget *window = driver_.Window();
    const QRect area(Grid()->mapTo(window, QPoint(0, 0)), Grid()->size());
    const QPixmap shot =
        window->screen()->grabWindow(window->winId(), area.x(), area.y(), area.width(), area.height());
    return shot.toImage().convertToFormat(QImage::Format_RGB32);
}

// The log drawn afresh, every pixel of it.
QImage OnScreenTest::Repainted() const
{
    return Grid()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void OnScreenTest::screenShowsTheLogAsItIs_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("16 quick comparisons") << QStringList{"pairs 16"};
    QTest::newRow("wheel back and on")
        << QStringList{"pairs 15", "wheel 3", "pairs 2", "wheel -1", "pairs 2"};
    QTest::newRow("scroll bar to the top and on")
        << QStringList{"pairs 15", "bar -400", "pairs 3", "bar 60", "pairs 2"};
    QTest::newRow("keys in the log") << QStringList{"pairs 15",      "key PgUp", "key Up",    "pairs 2",
                                                    "key Ctrl+Home", "pairs 2",  "key PgDown"};
    QTest::newRow("selecting between comparisons")
        << QStringList{"pairs 14", "select", "pairs 3", "select", "pairs 2"};
    // Past row 99 each "Neuer Vergleich" adds a row to the log.
    QTest::newRow("rows added past 99") << QStringList{"fill 96", "pairs 6"};
    QTest::newRow("rows added past 99, scrolled between") << QStringList{
        "fill 96", "pairs 3", "wheel 2", "pairs 2", "bar -300", "pairs 2", "wheel -1", "pairs 1"};
    QTest::newRow("rows added past 99, everything selected")
        << QStringList{"fill 97", "key Ctrl+A", "pairs 4", "select", "pairs 2"};
}

void OnScreenTest::screenShowsTheLogAsItIs()
{
    QFETCH(QStringList, steps);
    Pace pace;
    for (const QString &step : steps)
        AddSteps(pace, step);
    pace.Play();
    QVERIFY(QTest::qWaitFor([&pace] { return pace.Done(); }, pace.Duration() + 10000));

    // Updates still on their way reach the screen within a few passes of the
    // event loop; stale pixels stay.
    QImage onScreen;
    QImage repainted;
    const bool same = QTest::qWaitFor([&] {
        onScreen = OnScreen();
        repainted = Repainted();
        return onScreen == repainted;
    });
    if (!same) {
        const QString folder = QDir::temp().filePath(QStringLiteral("klingenmass-on-screen"));
        QDir().mkpath(folder);
        onScreen.save(folder + QStringLiteral("/on-screen.png"));
        repainted.save(folder + QStringLiteral("/repainted.png"));
        const QRect where = Difference(onScreen, repainted);
        QFAIL(qPrintable(QStringLiteral("the screen differs from a repaint in %1,%2 %3x%4 (pictures in %5)")
                             .arg(where.x())
                             .arg(where.y())
                             .arg(where.width())
                             .arg(where.height())
                             .arg(folder)));
    }
}

KLINGENMASS_WINDOW_TEST_MAIN(OnScreenTest)

#include "tst_on_screen.moc"
