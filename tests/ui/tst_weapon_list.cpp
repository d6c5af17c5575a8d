// SPDX-License-Identifier: GPL-3.0-or-later
// A weapon list on its own: the table's names in the table's own order, the
// prompt until something is chosen, and one change for every choice and
// every edit the user makes.

#include "gui_test_main.h"
#include "known_window.h"
#include "weapon_list.h"
#include "window_driver.h"
#include "window_test.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using klingenmass::ListEntries;
using klingenmass::WeaponList;

// Makes ListEntries known to Qt's meta-type system, so that addColumn and QFETCH can carry it in a
// test table.
Q_DECLARE_METATYPE(ListEntries)

class WeaponListTest : public WidgetTest {
    Q_OBJECT

private slots:
    void showsTheTableInItsOrder_data();
    void showsTheTableInItsOrder();
    void reportsEveryChoiceAndEveryEdit_data();
    void reportsEveryChoiceAndEveryEdit();

private:
    WeaponList *Make(ListEntries entries);
};

// The list at its designed size, in a window of its own that has the focus.
WeaponList *WeaponListTest::Make(ListEntries entries)
{
    auto *list = new WeaponList(window_.get(), entries);
    list->setGeometry(10, 10, 137, 21);
    // QVERIFY cannot stand here: on failure it returns without a value, and this function returns
    // a pointer. qFatal ends the whole test program instead, so no test goes on with a list that
    // was never shown.
    if (!Show())
        qFatal("the list's window was not shown");
    return list;
}

void WeaponListTest::showsTheTableInItsOrder_data()
{
    QTest::addColumn<ListEntries>("entries");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("last");
    // 131 names fill positions 0 to 130. The second row expects one entry more, the empty one at
    // position 131, after the names, so the fixed positions checked in the test hold for both
    // lists.
    QTest::newRow("weapon 1's list") << ListEntries::WeaponsOnly << 131 << "Zwergenskraja";
    QTest::newRow("weapon 2's list, with the empty entry") << ListEntries::WithEmptyEntry << 132 << "";
}

void WeaponListTest::showsTheTableInItsOrder()
{
    QFETCH(ListEntries, entries);
    QFETCH(int, count);
    QFETCH(QString, last);
    const WeaponList *list = Make(entries);
    // The prompt is text only and no entry: the current index stays -1 and the count does not
    // include it.
    QCOMPARE(list->currentText(), kChooseWeapon);
    QCOMPARE(list->currentIndex(), -1);
    QCOMPARE(list->count(), count);
    // A name keeps its trailing blank; the order is the table's own, not sorted.
    QCOMPARE(list->itemText(0), QStringLiteral("Amazonensäbel "));
    QCOMPARE(list->itemText(kArbach), QStringLiteral("Arbach"));
    QCOMPARE(list->itemText(kDolch), QStringLiteral("Dolch"));
    QCOMPARE(list->itemText(41), QStringLiteral("Jagdspieß (einhändig) "));
    QCOMPARE(list->itemText(42), QStringLiteral("Jagdmesser"));
    QCOMPARE(list->itemText(51), QStringLiteral("Kurzschwert"));
    QCOMPARE(list->itemText(52), QStringLiteral("Kriegsflegel"));
    // Two neighbouring entries share this name, so only the position tells them apart.
    QCOMPARE(list->itemText(58), QStringLiteral("Langaxt"));
    QCOMPARE(list->itemText(59), QStringLiteral("Langaxt"));
    QCOMPARE(list->itemText(count - 1), last);
}

void WeaponListTest::reportsEveryChoiceAndEveryEdit_data()
{
    // Each step is a verb, a blank and its argument: choose takes a position, type takes keys and
    // paste takes a clipboard text.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("changes");
    const QString dolch = QStringLiteral("choose %1").arg(kDolch);
    QTest::newRow("a choice") << QStringList{dolch} << "Dolch" << 1;
    // Choosing the entry already shown counts again: two choices, two changes, though the text
    // stays the same.
    QTest::newRow("the same choice again") << QStringList{dolch, dolch} << "Dolch" << 2;
    QTest::newRow("another choice") << QStringList{dolch, QStringLiteral("choose %1").arg(kArbach)}
                                    << "Arbach" << 2;
    QTest::newRow("the empty entry") << QStringList{QStringLiteral("choose 131")} << "" << 1;
    // The first key replaces the selected prompt and still counts as a single edit, so D, o and l
    // make three changes.
    QTest::newRow("three letters typed") << QStringList{"type Dol"} << "Dol" << 3;
    QTest::newRow("the text it shows pasted over itself")
        << QStringList{"paste " + kChooseWeapon} << kChooseWeapon << 0;
    QTest::newRow("a new text pasted") << QStringList{"paste Alrik"} << "Alrik" << 1;
}

void WeaponListTest::reportsEveryChoiceAndEveryEdit()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, shown);
    QFETCH(int, changes);
    WeaponList *list = Make(ListEntries::WithEmptyEntry);
    // The spy starts after Make has built and shown the list, so signals sent on the way there are
    // not counted.
    QSignalSpy changed(list, &WeaponList::Changed);
    for (const QString &step : steps) {
        const QString verb = step.section(QLatin1Char(' '), 0, 0);
        // Everything after the first blank belongs to the argument, further blanks included:
        // "choose 131" gives "choose" and "131".
        const QString rest = step.section(QLatin1Char(' '), 1);
        if (verb == QLatin1String("choose")) {
            QVERIFY(WindowDriver::ChooseIn(list, rest.toInt()));
        } else if (verb == QLatin1String("type")) {
            QTest::mouseClick(list->lineEdit(), Qt::LeftButton);
            QTest::keyClick(list->lineEdit(), Qt::Key_A, Qt::ControlModifier);
            WindowDriver::TypeText(list->lineEdit(), rest);
            WindowDriver::CloseOpenPopup();
        } else {
            QGuiApplication::clipboard()->setText(rest);
            QTest::mouseClick(list->lineEdit(), Qt::LeftButton);
            QTest::keyClick(list->lineEdit(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(list->lineEdit(), Qt::Key_V, Qt::ControlModifier);
            WindowDriver::CloseOpenPopup();
        }
    }
    QCOMPARE(list->currentText(), shown);
    // The count covers all steps of the row together, not the last one alone.
    QCOMPARE(changed.size(), changes);
}

KLINGENMASS_WINDOW_TEST_MAIN(WeaponListTest)

#include "tst_weapon_list.moc"
