// SPDX-License-Identifier: GPL-3.0-or-later
// Logs a few comparisons (three, or as many as asked for) as a user would and
// saves a picture of the window, for the README and the desktop metadata.
// With "schnell", the comparisons come as fast as a player clicks at the
// table, and the picture is what the X server shows, window frame included.
// scripts/screenshots.sh runs it on Xvfb, alone and under openbox.
#include "modal_answerer.h"
#include "platform.h"
#include "window_driver.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <iterator>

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

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const bool quickly = argc == 4 && QByteArray(argv[3]) == "schnell";
    const int comparisons = argc >= 3 ? std::atoi(argv[2]) : static_cast<int>(std::size(kSamples));
    if (argc < 2 || argc > 4 || comparisons < 1 || (argc == 4 && !quickly)) {
        std::fputs("Aufruf: Klingenmass.screenshot BILD.png [VERGLEICHE [schnell]]\n", stderr);
        return 2;
    }
    klingenmass::platform::PrepareApplication(application);
    ModalAnswerer answerer;
    WindowDriver driver;
    if (!driver.Start())
        return 1;
    if (quickly)
        ClickQuickly(driver, comparisons);
    else
        LogSampleComparisons(driver, comparisons);
    const QPixmap picture = quickly ? OnScreen(*driver.Window()) : driver.Window()->grab();
    return picture.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
