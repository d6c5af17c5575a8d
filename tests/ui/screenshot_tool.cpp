// Logs a few comparisons as a user would and saves a picture of the window,
// for the README and the desktop metadata. scripts/screenshots.sh runs it on
// Xvfb at scale factors 1 and 2.
#include "message_box_watcher.h"
#include "platform.h"
#include "window_driver.h"

#include <QApplication>
#include <QComboBox>
#include <QPixmap>

#include <cstdio>

namespace {

void LogSampleComparisons(const WindowDriver &driver)
{
    driver.Choose("C1", 2);
    driver.Choose("C2", 15);
    driver.Click("Button1");
    driver.Click("Button2");
    driver.Choose("C1", 61);
    driver.Choose("C2", 46);
    driver.TypeIntoList("ComboBox1", QStringLiteral("Alrik"));
    driver.TypeIntoList("ComboBox2", QStringLiteral("Ork"));
    driver.Click("Button1");
    driver.Click("Button2");
    driver.Choose("C1", 127);
    driver.Choose("C2", 93);
    driver.TypeIntoList("ComboBox1", QStringLiteral("Spieler"));
    driver.TypeIntoList("ComboBox2", QStringLiteral("NPC"));
    driver.Click("Button1");
    driver.Click("Button2");
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fputs("Aufruf: Klingenmass.screenshot BILD.png\n", stderr);
        return 2;
    }
    klingenmass::platform::PrepareApplication(application);
    MessageBoxWatcher watcher;
    WindowDriver driver;
    if (!driver.Start())
        return 1;
    LogSampleComparisons(driver);
    return driver.Window()->grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
