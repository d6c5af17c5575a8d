// SPDX-License-Identifier: GPL-3.0-or-later
// A user session that ends in the three ways the log leaves the program:
// the real window logs one comparison for each entry read from COMPARISONS
// (a JSON list of objects: "name", which both sides get, and optionally
// "values", the four texts pasted into the value boxes; without them the
// boxes keep what they hold, first the values of Arbach against Dolch),
// selects everything and copies it, then saves as FOLDER/log.csv and as
// FOLDER/log.xlsx through the save dialog. It prints every message window
// it answered, then the first log row as the window shows it, one
// tab-separated line each, and writes the copied text to
// FOLDER/clipboard.txt.
// Run by the export and file-size tests, which check the files and the
// output.

#include "gui_test_main.h"
#include "known_window.h"
#include "modal_answerer.h"
#include "platform.h"
#include "window_driver.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>

#include <cstdio>

namespace {

void Print(const QStringList &fields)
{
    std::fputs(fields.join(QLatin1Char('\t')).toUtf8().append('\n').constData(), stdout);
}

// A name box offers the names it has seen in a list that holds the keyboard;
// the user closes it before going on.
void Paste(QLineEdit *box, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    WindowDriver::CloseOpenPopup();
}

void LogComparisons(const WindowDriver &driver, const QJsonArray &comparisons)
{
    driver.Choose("C1", kArbach);
    driver.Choose("C2", kDolch);
    const char *const valueBoxes[] = {"Edit1", "Edit2", "Edit3", "Edit4"};
    for (const QJsonValue &comparison : comparisons) {
        const QString name = comparison[QLatin1String("name")].toString();
        Paste(driver.Control<QComboBox>("ComboBox1")->lineEdit(), name);
        Paste(driver.Control<QComboBox>("ComboBox2")->lineEdit(), name);
        const QJsonArray values = comparison[QLatin1String("values")].toArray();
        for (qsizetype box = 0; box < values.size() && box < 4; ++box)
            Paste(driver.Control<QLineEdit>(valueBoxes[box]), values[box].toString());
        driver.Click("Button1");
        driver.Click("Button2");
    }
}

bool WriteFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// The log's keys work only while it has the focus: the user clicks into it
// first, or, not to lose a selection, tabs to it.
void Press(const WindowDriver &driver, Qt::Key key, bool click)
{
    QWidget *window = driver.Window();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        Print({QStringLiteral("the window did not get the focus back")});
    QAbstractItemView *log = driver.Grid();
    // A long name's tooltip may still cover the log.
    QToolTip::hideText();
    if (click) {
        log->scrollToTop();
        QTest::mouseClick(log->viewport(), Qt::LeftButton, {},
                          log->visualRect(log->model()->index(0, 0)).center());
    }
    for (int presses = 0; presses < 16 && !log->hasFocus(); ++presses)
        QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, Qt::Key_Tab);
    if (!log->hasFocus())
        Print({QStringLiteral("the log did not get the focus")});
    QTest::keyClick(log, key, Qt::ControlModifier);
}

void SaveAs(const WindowDriver &driver, ModalAnswerer &answerer, const QString &path)
{
    answerer.SaveAs(path, true);
    Press(driver, Qt::Key_S, true);
}

int ExportSession(int argc, char *argv[])
{
    if (argc != 3) {
        std::fputs("Aufruf: Klingenmass.export_session VERGLEICHE ORDNER\n", stderr);
        return 2;
    }
    QFile comparisonsFile(QString::fromLocal8Bit(argv[1]));
    if (!comparisonsFile.open(QIODevice::ReadOnly))
        return 3;
    const QJsonArray comparisons = QJsonDocument::fromJson(comparisonsFile.readAll()).array();
    const QString folder = QString::fromLocal8Bit(argv[2]);

    DropOffscreenPlatformNoise();
    ModalAnswerer answerer;
    WindowDriver driver;
    if (!driver.Start())
        return 4;
    answerer.Take();
    LogComparisons(driver, comparisons);

    Press(driver, Qt::Key_A, true);
    Press(driver, Qt::Key_C, false);
    SaveAs(driver, answerer, folder + QStringLiteral("/log.csv"));
    SaveAs(driver, answerer, folder + QStringLiteral("/log.xlsx"));

    for (const SeenWindow &seen : answerer.Take())
        Print({seen.fileDialog ? QStringLiteral("dialog") : QStringLiteral("box"), seen.caption,
               QString::number(seen.icon), seen.text});
    Print(QStringList{QStringLiteral("row 1")} + driver.RowCells(1));
    // Last, so that under a file-size limit the saves meet it first.
    if (!WriteFile(folder + QStringLiteral("/clipboard.txt"), QGuiApplication::clipboard()->text().toUtf8()))
        Print({QStringLiteral("clipboard.txt not written")});
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return RunTestProgram(argc, argv, &ExportSession);
}
