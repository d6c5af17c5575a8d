// SPDX-License-Identifier: GPL-3.0-or-later
// Logs a few comparisons (three, or as many as asked for) as a user would and
// saves a picture of the window, for the README and the desktop metadata.
// With "schnell", the comparisons come as fast as a player clicks at the
// table, and the picture is what the X server shows, window frame included;
// with "frage", the picture is the whole screen while the question before
// closing is up; with "werte", one comparison of two chosen weapons with
// other values typed over theirs, and the screen while the tooltip of the
// row's first name shows the values used. scripts/screenshots.sh runs it on
// Xvfb, alone and under openbox.
#include "modal_answerer.h"
#include "platform.h"
#include "window_driver.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QHelpEvent>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <utility>

namespace {

struct SampleComparison {
    int weapon1;
    int weapon2;
    const char *name1;
    const char *name2;
};

// Arbach against Dolch, Langschwert against Keule with typed names,
// Zweihänder against a sabre.
constexpr SampleComparison kSamples[] = {
    {2, 15, "Spieler", "NPC"}, {61, 46, "Alrik", "Ork"}, {127, 93, "Spieler", "NPC"}};

void LogSampleComparisons(const WindowDriver &driver, int comparisons)
{
    for (int i = 0; i < comparisons; ++i) {
        const SampleComparison &sample = kSamples[static_cast<std::size_t>(i) % std::size(kSamples)];
        driver.Choose("C1", sample.weapon1);
        driver.Choose("C2", sample.weapon2);
        driver.TypeIntoList("ComboBox1", QString::fromUtf8(sample.name1));
        driver.TypeIntoList("ComboBox2", QString::fromUtf8(sample.name2));
        driver.Click("Button1");
        driver.Click("Button2");
    }
}

// "Berechne" and "Neuer Vergleich" in turn, a few tenths of a second apart,
// with the first sample's weapons.
void ClickQuickly(const WindowDriver &driver, int comparisons)
{
    constexpr int kGapsMs[] = {150, 400, 220, 310, 180, 260};
    driver.Choose("C1", kSamples[0].weapon1);
    driver.Choose("C2", kSamples[0].weapon2);
    QEventLoop loop;
    QTimer pace;
    pace.setSingleShot(true);
    int clicks = 0;
    QObject::connect(&pace, &QTimer::timeout, [&] {
        driver.Click(clicks % 2 == 0 ? "Button1" : "Button2");
        if (++clicks == 2 * comparisons)
            loop.quit();
        else
            pace.start(kGapsMs[static_cast<std::size_t>(clicks) % std::size(kGapsMs)]);
    });
    pace.start(kGapsMs[0]);
    loop.exec();
}

// The screen's own pixels where the window and its frame are.
QPixmap OnScreen(const QWidget &window)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const QRect frame = window.frameGeometry();
    return window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
}

// The screen as the X server holds it, window frames included, once the
// question has the focus; the question is then cancelled.
bool SaveCloseQuestion(const WindowDriver &driver, const QString &path)
{
    bool saved = false;
    int ticksActive = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // One more tick after it took the focus, for the frame to show it.
        if (!box || !box->isActiveWindow() || ++ticksActive < 2)
            return;
        poll.stop();
        saved = box->screen()->grabWindow(0).save(path);
        box->reject();
    });
    poll.start(50);
    driver.Click("BitBtn1");
    return saved;
}

// Amazonensäbel against Bastardschwert, the values typed over theirs; then
// the tooltip of the written row's first name, over the window.
bool SaveValuesTip(const WindowDriver &driver, const QString &path)
{
    constexpr int kAmazonensaebel = 0;
    constexpr int kBastardschwert = 6;
    driver.Choose("C1", kAmazonensaebel);
    driver.Choose("C2", kBastardschwert);
    const char *const boxes[] = {"Edit1", "Edit2", "Edit3", "Edit4"};
    const char *const typed[] = {"12", "10", "9", "11"};
    for (std::size_t box = 0; box < std::size(boxes); ++box)
        driver.RetypeValue(QString::fromLatin1(boxes[box]), QString::fromLatin1(typed[box]));
    driver.Click("Button1");
    QAbstractItemView *log = driver.LogView();
    QWidget *cells = log->viewport();
    const QPoint at = log->visualRect(log->model()->index(0, 0)).center();
    WindowDriver::MovePointer(cells, at);
    QHelpEvent event(QEvent::ToolTip, at, cells->mapToGlobal(at));
    QApplication::sendEvent(cells, &event);
    QWidget *tip = nullptr;
    const bool shown = QTest::qWaitFor([&tip] {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->inherits("QTipLabel") && window->isVisible())
                tip = window;
        return tip && QTest::qWaitForWindowExposed(tip);
    });
    if (!shown)
        return false;
    // The window manager's frame is known a moment after the window is
    // shown: the area is taken anew at each grab.
    const auto grab = [&] {
        const QRect area = driver.Window()->frameGeometry().united(tip->frameGeometry());
        return driver.Window()
            ->screen()
            ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
            .toImage();
    };
    // The tooltip's paint reaches the screen within a few passes of the event loop.
    QImage picture = grab();
    const bool settled = QTest::qWaitFor([&] {
        const QImage again = grab();
        return std::exchange(picture, again) == again;
    });
    return settled && picture.save(path);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QByteArray mode = argc == 4 ? QByteArray(argv[3]) : QByteArray();
    const bool quickly = mode == "schnell";
    const bool question = mode == "frage";
    const bool values = mode == "werte";
    const int comparisons = argc >= 3 ? std::atoi(argv[2]) : static_cast<int>(std::size(kSamples));
    if (argc < 2 || argc > 4 || comparisons < 1 || (argc == 4 && !quickly && !question && !values)) {
        std::fputs("Aufruf: Klingenmass.screenshot BILD.png [VERGLEICHE [schnell|frage|werte]]\n", stderr);
        return 2;
    }
    klingenmass::platform::PrepareApplication(application);
    const QString path = QString::fromLocal8Bit(argv[1]);
    auto answerer = std::make_unique<ModalAnswerer>();
    WindowDriver driver;
    if (!driver.Start())
        return 1;
    if (values)
        return SaveValuesTip(driver, path) ? 0 : 1;
    if (quickly)
        ClickQuickly(driver, comparisons);
    else
        LogSampleComparisons(driver, comparisons);
    if (question) {
        answerer.reset();
        return SaveCloseQuestion(driver, path) ? 0 : 1;
    }
    const QPixmap picture = quickly ? OnScreen(*driver.Window()) : driver.Window()->grab();
    return picture.save(path) ? 0 : 1;
}
