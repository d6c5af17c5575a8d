// SPDX-License-Identifier: GPL-3.0-or-later
// The log as every item view sees it: each command changes the log and
// announces what changed, in a way Qt's own model checker accepts, from the
// first row past the 99 labelled at the start up to ten thousand rows.

#include "gui_test_main.h"
#include "log_model.h"

#include <QAbstractItemModelTester>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <optional>
#include <string>

namespace {

using klingenmass::ComparisonInput;
using klingenmass::LogModel;

constexpr int kDataColumns = 6;
constexpr int kLabelledRows = 99;
// Qt's checker walks every cell after each announcement. It watches the
// first rows, well past the labelled ones, and the last rows of a long log;
// the spies account for every row in between.
constexpr int kWatchedFirstRows = 150;
constexpr int kWatchedLastRows = 10;

// The player gives side 1 a name of its own on every row, so each row holds
// its own comparison; side 2 logs its weapon, as its name box shows "NPC".
// Attack 7, parry 7 against attack 2, parry 1: the lower value of each pair
// earns the gap, so weapon 2's parry gets 7 - 1 = 6 and weapon 2's attack
// 7 - 2 = 5; weapon 1's two modifiers stay 0.
std::string PlayerName(int row)
{
    return "Alrik " + std::to_string(row);
}

QStringList ExpectedRow(int row)
{
    return {QString::fromStdString(PlayerName(row)), "0", "0", "Dolch", "5", "6"};
}

QStringList RowShown(const LogModel &model, int row)
{
    QStringList texts;
    for (int column = 0; column < kDataColumns; ++column)
        texts << model.index(row - 1, column).data().toString();
    return texts;
}

} // namespace

class LogModelTest : public QObject {
    Q_OBJECT
private slots:
    void announcesEveryChangeAsTheLogGrows_data();
    void announcesEveryChangeAsTheLogGrows();
};

void LogModelTest::announcesEveryChangeAsTheLogGrows_data()
{
    QTest::addColumn<int>("comparisons");
    QTest::newRow("within the labelled rows") << 42;
    QTest::newRow("the last labelled row") << 99;
    QTest::newRow("the first row past them") << 100;
    QTest::newRow("well past them") << kWatchedFirstRows;
    QTest::newRow("ten thousand rows") << 10000;
}

void LogModelTest::announcesEveryChangeAsTheLogGrows()
{
    QFETCH(int, comparisons);
    LogModel model(nullptr);
    std::optional<QAbstractItemModelTester> checker;
    const auto watch = [&](int row) {
        const bool watched = row <= kWatchedFirstRows || row > comparisons - kWatchedLastRows;
        if (watched && !checker)
            checker.emplace(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        else if (!watched)
            checker.reset();
    };
    QSignalSpy inserted(&model, &LogModel::rowsInserted);
    QSignalSpy changed(&model, &LogModel::dataChanged);

    watch(1);
    model.Activate();
    for (int row = 1; row <= comparisons; ++row) {
        if (row > 1) {
            watch(row);
            model.NewComparison();
        }
        const std::string player = PlayerName(row);
        model.Compute(ComparisonInput{"7", "7", "2", "1", player, "Arbach", "NPC", "Dolch"});
        if (QTest::currentTestFailed())
            return;
    }

    const int rows = std::max(comparisons, kLabelledRows);
    QCOMPARE(model.rowCount(), rows);
    QCOMPARE(model.headerData(rows - 1, Qt::Vertical, Qt::DisplayRole).toString(),
             QStringLiteral("%1. Vergleich").arg(rows));
    for (const int row : {1, comparisons / 2 + 1, comparisons})
        QCOMPARE(RowShown(model, row), ExpectedRow(row));

    int announcedRows = 0;
    for (const QList<QVariant> &insertion : inserted)
        announcedRows += insertion.at(2).toInt() - insertion.at(1).toInt() + 1;
    QCOMPARE(announcedRows, rows - kLabelledRows);
    QSet<QModelIndex> announcedCells;
    for (const QList<QVariant> &change : changed)
        announcedCells << change.at(0).toModelIndex();
    QCOMPARE(announcedCells.size(), comparisons * kDataColumns);
}

KLINGENMASS_WINDOW_TEST_MAIN(LogModelTest)
#include "tst_log_model.moc"
