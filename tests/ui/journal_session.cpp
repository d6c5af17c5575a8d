// SPDX-License-Identifier: GPL-3.0-or-later
// The real window, started like the program (the same handling of SIGTERM,
// SIGHUP and a lost display), for the test that ends it in every way but
// its own and starts it again.
//
//   Klingenmass.journal_session run SEED   makes comparisons until it is ended:
//       random values and names, "Berechne" (now and then twice, or with a
//       value that is no number), "Neuer Vergleich". Before each step it
//       prints "begin" and what it types, one tab-separated line, and
//       "done" once the step's clicks are handled.
//   Klingenmass.journal_session read       prints every message window it
//       answered ("box", then its text), then the log as the grid shows it:
//       "row" with the row's label and six cells for each row that holds
//       text, and "next" with the marked row's label and "armed" or "spent".
//   Klingenmass.journal_session compare N  answers the start's messages,
//       makes N comparisons and prints the message windows, then the log.
//
// The journal's folder is the environment's XDG_STATE_HOME.

#include "gui_test_main.h"
#include "modal_answerer.h"
#include "platform.h"
#include "window_driver.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QFont>

#include <cstdio>
#include <random>

namespace {

void Print(const QStringList &fields)
{
    std::fputs(fields.join(QLatin1Char('\t')).toUtf8().append('\n').constData(), stdout);
    std::fflush(stdout);
}

const QStringList kNames{QStringLiteral("Spieler"), QStringLiteral("Alrik"), QStringLiteral("Jörg Weiß"),
                         QStringLiteral("Orkin ")};

QString ValueText(std::mt19937 &random)
{
    const int value = std::uniform_int_distribution(-5, 25)(random);
    switch (std::uniform_int_distribution(0, 5)(random)) {
    case 0:
        return QStringLiteral(" %1").arg(value);
    case 1:
        return QStringLiteral("0%1").arg(std::abs(value));
    default:
        return QString::number(value);
    }
}

// One step of a user at the table.
void Step(const WindowDriver &driver, std::mt19937 &random)
{
    const int kind = std::uniform_int_distribution(0, 9)(random);
    if (kind < 4) {
        Print({QStringLiteral("begin"), QStringLiteral("new")});
        driver.Click("Button2");
        return;
    }
    QStringList typed;
    for (int box = 0; box < 4; ++box)
        typed << ValueText(random);
    if (kind == 9)
        typed[std::uniform_int_distribution(0, 3)(random)] = QStringLiteral("x");
    const QString name1 = kNames[std::uniform_int_distribution<qsizetype>(0, kNames.size() - 1)(random)];
    const QString name2 =
        std::uniform_int_distribution(0, 1)(random) ? QStringLiteral("NPC") : QStringLiteral("Thorwaler");
    Print(QStringList{QStringLiteral("begin"), QStringLiteral("compute")} + typed +
          QStringList{name1, name2});
    const char *boxes[] = {"Edit1", "Edit2", "Edit3", "Edit4"};
    for (int box = 0; box < 4; ++box)
        driver.RetypeValue(QString::fromLatin1(boxes[box]), typed[box]);
    driver.TypeIntoList(QStringLiteral("ComboBox1"), name1);
    driver.TypeIntoList(QStringLiteral("ComboBox2"), name2);
    driver.Click("Button1");
}

int Run(const WindowDriver &driver, unsigned seed)
{
    std::mt19937 random(seed);
    Print({QStringLiteral("ready")});
    while (!klingenmass::platform::EndingOnSignal()) {
        Step(driver, random);
        QCoreApplication::processEvents();
        Print({QStringLiteral("done")});
    }
    return 0;
}

void PrintLog(const WindowDriver &driver)
{
    const QAbstractItemModel *log = driver.Log();
    for (int row = 1; row <= driver.LogRowCount(); ++row) {
        const QStringList cells = driver.RowCells(row);
        if (!cells.join(QString()).isEmpty())
            Print(QStringList{QStringLiteral("row"), driver.RowLabel(row)} + cells);
        // The next row's label is marked: bold while armed, italic once spent.
        const QVariant font = log->headerData(row - 1, Qt::Vertical, Qt::FontRole);
        if (font.isValid())
            Print({QStringLiteral("next"), driver.RowLabel(row),
                   font.value<QFont>().bold() ? QStringLiteral("armed") : QStringLiteral("spent")});
    }
}

void PrintSeen(ModalAnswerer &answerer)
{
    for (const SeenWindow &seen : answerer.Take())
        Print({QStringLiteral("box"), seen.text});
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2)
        return 2;
    klingenmass::Application application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    klingenmass::platform::EndOnTerminationSignals();
    DropOffscreenPlatformNoise();
    const QString mode = QString::fromLatin1(argv[1]);
    ModalAnswerer answerer;
    WindowDriver driver;
    if (!driver.StartAgain())
        return 4;
    klingenmass::platform::HideLostDisplayReport();
    if (mode == QLatin1String("run") && argc == 3)
        return Run(driver, static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)));
    if (mode == QLatin1String("compare") && argc == 3) {
        for (int comparison = std::atoi(argv[2]); comparison > 0; --comparison) {
            driver.Click("Button1");
            driver.Click("Button2");
        }
    }
    PrintSeen(answerer);
    PrintLog(driver);
    return 0;
}
