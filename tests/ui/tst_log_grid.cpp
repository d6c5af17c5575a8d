// SPDX-License-Identifier: GPL-3.0-or-later
// The log grid on its own, over a log with one comparison: it shows the log
// and offers to copy it; saving it is the window's business.

#include "gui_test_main.h"
#include "log_grid.h"
#include "log_model.h"
#include "window_driver.h"
#include "window_test.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

using klingenmass::LogGrid;
using klingenmass::LogModel;

class LogGridTest : public WidgetTest {
    Q_OBJECT

private slots:
    void init();

    void offersCopyingAndSelectingAll_data();
    void offersCopyingAndSelectingAll();

private:
    LogGrid *grid_ = nullptr;
};

// "Arbach" (7, 7) against "Dolch" (2, 1), the name boxes at their defaults.
void LogGridTest::init()
{
    WidgetTest::init();
    auto *model = new LogModel(window_.get());
    grid_ = new LogGrid(window_.get(), *model);
    grid_->setGeometry(40, 20, 569, 345);
    QVERIFY(Show());
    model->Activate();
    model->Compute({"7", "7", "2", "1", "Spieler", "Arbach", "NPC", "Dolch"});
}

void LogGridTest::offersCopyingAndSelectingAll_data()
{
    QTest::addColumn<QString>("pick");
    QTest::addColumn<QString>("copied");
    QTest::newRow("menu closed") << ""
                                 << "";
    QTest::newRow("Kopieren") << "Kopieren"
                              << "Dolch\n";
    QTest::newRow("Alles auswählen, then Ctrl+C")
        << "Alles auswählen"
        << "\tWaffe 1\tAT-Mod.\tPA-Mod.\tWaffe 2\tAT-Mod.\tPA-Mod.\t"
           "Attackewert 1\tParadewert 1\tAttackewert 2\tParadewert 2\n"
           "1. Vergleich\tArbach\t0\t0\tDolch\t5\t6\t7\t7\t2\t1\n";
}

// The name of side 2 in the first row is selected; then the user opens the
// log's context menu.
void LogGridTest::offersCopyingAndSelectingAll()
{
    QFETCH(QString, pick);
    QFETCH(QString, copied);
    QWidget *cells = grid_->viewport();
    const QModelIndex name2 = grid_->model()->index(0, 3);
    QTest::mouseClick(cells, Qt::LeftButton, {}, grid_->visualRect(name2).center());
    const QStringList entries = WindowDriver::UseContextMenu(cells, pick);
    QCOMPARE(entries, (QStringList{QStringLiteral("Kopieren"), QStringLiteral("Alles auswählen")}));
    if (pick == QStringLiteral("Alles auswählen"))
        QTest::keyClick(grid_, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
}

KLINGENMASS_WINDOW_TEST_MAIN(LogGridTest)

#include "tst_log_grid.moc"
