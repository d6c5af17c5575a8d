// SPDX-License-Identifier: GPL-3.0-or-later
// Logs a few comparisons (three, or as many as asked for) as a user would and
// saves a picture of the window, for the README and the desktop metadata.
// scripts/screenshots.sh runs it on Xvfb.
#include "modal_answerer.h"
#include "platform.h"
#include "window_driver.h"

#include <QApplication>
#include <QComboBox>
#include <QPixmap>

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

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const int comparisons = argc == 3 ? std::atoi(argv[2]) : static_cast<int>(std::size(kSamples));
    if ((argc != 2 && argc != 3) || comparisons < 1) {
        std::fputs("Aufruf: Klingenmass.screenshot BILD.png [VERGLEICHE]\n", stderr);
        return 2;
    }
    klingenmass::platform::PrepareApplication(application);
    ModalAnswerer answerer;
    WindowDriver driver;
    if (!driver.Start())
        return 1;
    LogSampleComparisons(driver, comparisons);
    return driver.Window()->grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
