// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui_test_main.h"
#include "log_grid.h"
#include "main_window.h"
#include "platform.h"
#include "window_test.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using klingenmass::LogGrid;
using klingenmass::TKlingenmass;

namespace {

// Drives the program's main window through its own controls and checks what appears in the value
// boxes, the log grid and the message boxes. Input goes through driver_, which clicks, types and
// picks list entries. Results come back as the cells of a log row and as the message boxes handed
// over by answerer_.Take(), which also empties that list, so a later call reports just the newer
// boxes. Button1 writes a comparison into the current row and spends that row; Button2 moves on to
// the next one. The tests count log rows from 1 and so need a window with an untouched log at
// their start.
const QString kReminder = QStringLiteral("Drücken Sie die Taste \"Neuer Vergleich\"");
// Stands for "pick nothing from the list". computesOneRow then leaves the list alone, while
// weaponChoiceFillsValueBoxes types a text into it instead.
constexpr int kNone = -1;
constexpr int kKhunchomer = 48;
constexpr int kKnueppel = 49;
// Zero-based position of the blank entry that C2 has after the 131 weapons at 0 to 130. C1 has no
// such entry, so this position is valid for C2 alone.
constexpr int kEmptyEntry = 131;

} // namespace

// Qt Test finds the tests through the private slots and pairs a slot with its data by name: X_data
// runs first, then X once for each row added there. Renaming one of a pair means renaming the
// other, or QFETCH finds no data.
class MainWindowTest : public WindowTest {
    Q_OBJECT

private slots:
    void showsTheNoticeBeforeTheWindow();
    void startsWithHeaderRowLabelsAndEmptyLog();
    void keepsControlsInPlaceWhenResized();
    void computesOneRow_data();
    void computesOneRow();
    void writesTheCellsInTheirOrder();
    void remindsUntilNewComparison();
    void reportsTheFirstInvalidValue_data();
    void reportsTheFirstInvalidValue();
    void newComparisonLeavesSkippedRowsEmpty();
    void logGrowsWhenTheLastRowIsPassed();
    void weaponChoiceFillsValueBoxes_data();
    void weaponChoiceFillsValueBoxes();
    void changeOfEitherListRefillsBothPairs();
    void typedTextNeverBecomesAnEntry();
    void laterActivationsKeepTheLog();
    void tabWalksTheControlsInOrder();
    void keysClickOnlyTheFocusedButton();
    void altSClosesAndPlainSDoesNot();
    void closingEndsWithoutQuestion_data();
    void closingEndsWithoutQuestion();

private:
    // The helpers from here on forward to driver_ so that the tests read briefly. They are const
    // because they leave this object alone, although several of them do change the window.
    TKlingenmass *Window() const { return driver_.Window(); }
    template <typename T> T *Control(const char *name) const { return driver_.Control<T>(name); }
    LogGrid *Grid() const { return driver_.Grid(); }
    QStringList RowCells(int row) const { return driver_.RowCells(row); }
    void Click(const char *button) const { driver_.Click(button); }
    void Retype(QWidget *target, const QString &text) const { driver_.Retype(target, text); }
    void TypeIntoList(const char *list, const QString &text) const { driver_.TypeIntoList(list, text); }
    void Choose(const char *list, int position) const { driver_.Choose(list, position); }
};

// The notice has been recorded before this body runs, so the test just inspects the record. A
// failing QCOMPARE returns from the function, which keeps first() from being called on an empty
// list.
void MainWindowTest::showsTheNoticeBeforeTheWindow()
{
    QCOMPARE(notice_.size(), 1);
    const SeenWindow &notice = notice_.first();
    // The order is proved by the state noted while the notice was up: the main window was not
    // visible yet.
    QVERIFY(!notice.mainWindowVisible);
    QCOMPARE(notice.caption, kTitle);
    QCOMPARE(notice.icon, QMessageBox::NoIcon);
    QCOMPARE(notice.buttons, QStringList{QStringLiteral("OK")});
    QVERIFY(notice.text.contains(QStringLiteral("Klingenmass")));
}

void MainWindowTest::startsWithHeaderRowLabelsAndEmptyLog()
{
    QCOMPARE(Window()->windowTitle(), kTitle);
    QStringList headers;
    for (int column = 1; column <= 6; ++column)
        headers << driver_.Header(column);
    QCOMPARE(headers, (QStringList{"Waffe 1", "AT-Mod.", "PA-Mod.", "Waffe 2", "AT-Mod.", "PA-Mod."}));
    // The count includes the header row, so 100 means comparisons 1 to 99. The loop over the empty
    // rows below starts at 1 for the same reason.
    QCOMPARE(driver_.LogRowCount(), 100);
    QCOMPARE(driver_.RowLabel(1), QStringLiteral("1. Vergleich"));
    QCOMPARE(driver_.RowLabel(7), QStringLiteral("7. Vergleich"));
    QCOMPARE(driver_.RowLabel(10), QStringLiteral("10. Vergleich"));
    QCOMPARE(driver_.RowLabel(99), QStringLiteral("99. Vergleich"));
    for (int row = 1; row < driver_.LogRowCount(); ++row)
        QCOMPARE(RowCells(row).join(QString()), QString());

    for (const char *box : {"Edit1", "Edit2", "Edit3", "Edit4"})
        QCOMPARE(Control<QLineEdit>(box)->text(), QStringLiteral("0"));
    QCOMPARE(Control<QComboBox>("C1")->currentText(), kChooseWeapon);
    QCOMPARE(Control<QComboBox>("C2")->currentText(), kChooseWeapon);
    QCOMPARE(Control<QComboBox>("C1")->count(), 131);
    // One more than C1, because of the blank entry at position 131.
    QCOMPARE(Control<QComboBox>("C2")->count(), 132);
    QCOMPARE(Control<QComboBox>("C2")->itemText(kEmptyEntry), QString());
    QCOMPARE(Control<QComboBox>("ComboBox1")->currentText(), QStringLiteral("Spieler"));
    QCOMPARE(Control<QComboBox>("ComboBox2")->currentText(), QStringLiteral("NPC"));
    // tabWalksTheControlsInOrder relies on this starting point: its walk begins and ends at Edit1.
    QCOMPARE(QApplication::focusWidget(), Control<QLineEdit>("Edit1"));
}

// Geometry is relative to the parent, so equal rectangles before and after the resize mean that
// the controls neither move nor stretch with the window.
void MainWindowTest::keepsControlsInPlaceWhenResized()
{
    const QRect button = Control<QPushButton>("Button1")->geometry();
    const QRect grid = Grid()->geometry();
    Window()->resize(Window()->size() + QSize(300, 200));
    QCOMPARE(Control<QPushButton>("Button1")->geometry(), button);
    QCOMPARE(Grid()->geometry(), grid);
}

void MainWindowTest::computesOneRow_data()
{
    QTest::addColumn<int>("weapon1");
    QTest::addColumn<int>("weapon2");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("name1");
    QTest::addColumn<QString>("name2");
    QTest::addColumn<QStringList>("row");

    // With no values given, the typing loop in computesOneRow does nothing and the boxes keep what
    // the chosen weapons filled in.
    const QStringList fromLists;
    // These two are the texts the name boxes start with. A row that passes them leaves the boxes
    // untouched, and the log then shows the weapon names.
    const QString keep1 = QStringLiteral("Spieler");
    const QString keep2 = QStringLiteral("NPC");
    // Arbach fills Edit1 and Edit2 with 7 and 7, Dolch fills Edit3 and Edit4 with 2 and 1. The
    // fifth cell is Edit2 minus Edit3, 7 - 2 = 5, and the sixth is Edit1 minus Edit4, 7 - 1 = 6.
    QTest::newRow("Arbach against Dolch") << kArbach << kDolch << fromLists << keep1 << keep2
                                          << QStringList{"Arbach", "0", "0", "Dolch", "5", "6"};
    QTest::newRow("nothing chosen") << kNone << kNone << fromLists << keep1 << keep2
                                    << QStringList{kChooseWeapon, "0", "0", kChooseWeapon, "0", "0"};
    // Third cell: Edit3 minus Edit2, 5 - 3 = 2. Sixth cell: Edit1 minus Edit4, 12 - 9 = 3. The
    // fifth would be 3 - 5 = -2 and shows 0, since a negative difference is not logged.
    QTest::newRow("values typed by hand")
        << kNone << kNone << QStringList{"12", "3", "5", "9"} << keep1 << keep2
        << QStringList{kChooseWeapon, "0", "2", kChooseWeapon, "0", "3"};
    // The blanks belong to the weapon names in the list and must reach the log untrimmed.
    QTest::newRow("names keep trailing blanks")
        << kKnueppel << kKhunchomer << fromLists << keep1 << keep2
        << QStringList{"Knüppel           ", "0", "4", "Khunchomer  ", "0", "0"};
    // 2147483647 - (-2147483647) = 4294967294 does not fit a signed 32-bit integer, so the
    // subtraction has to be done in a wider type. The third value also shows that a leading blank
    // and a dollar sign are accepted and that " $0" reads as 0.
    QTest::newRow("widest gap stays exact")
        << kNone << kNone << QStringList{"2147483647", "0", " $0", "-2147483647"} << keep1 << keep2
        << QStringList{kChooseWeapon, "0", "0", kChooseWeapon, "0", "4294967294"};
    QTest::newRow("typed names replace the weapons")
        << kArbach << kDolch << fromLists << QStringLiteral("Alrik") << QStringLiteral("Ork")
        << QStringList{"Alrik", "0", "0", "Ork", "5", "6"};
    // The comparison with the starting texts is exact: one trailing blank or a different case is
    // enough to make the text a name of its own, which then replaces the weapon in the log.
    QTest::newRow("near misses count as typed names")
        << kArbach << kDolch << fromLists << QStringLiteral("Spieler ") << QStringLiteral("npc")
        << QStringList{"Spieler ", "0", "0", "npc", "5", "6"};
    QTest::newRow("lower-case player and blank-ended opponent")
        << kArbach << kDolch << fromLists << QStringLiteral("spieler") << QStringLiteral("NPC ")
        << QStringList{"spieler", "0", "0", "NPC ", "5", "6"};
    // An emptied box is a typed name as well. The name cells stay blank instead of falling back to
    // the weapons, and the numbers are still computed.
    QTest::newRow("emptied name boxes") << kArbach << kDolch << fromLists << QString() << QString()
                                        << QStringList{"", "0", "0", "", "5", "6"};
}

void MainWindowTest::computesOneRow()
{
    QFETCH(int, weapon1);
    QFETCH(int, weapon2);
    QFETCH(QStringList, values);
    QFETCH(QString, name1);
    QFETCH(QString, name2);
    QFETCH(QStringList, row);

    // Weapons are chosen before values are typed, because a choice refills the value boxes and
    // would overwrite the typed numbers.
    if (weapon1 != kNone)
        Choose("C1", weapon1);
    if (weapon2 != kNone)
        Choose("C2", weapon2);
    const char *boxes[] = {"Edit1", "Edit2", "Edit3", "Edit4"};
    for (qsizetype i = 0; i < values.size(); ++i)
        Retype(Control<QLineEdit>(boxes[i]), values[i]);
    if (name1 != QStringLiteral("Spieler"))
        TypeIntoList("ComboBox1", name1);
    if (name2 != QStringLiteral("NPC"))
        TypeIntoList("ComboBox2", name2);

    Click("Button1");
    // No message box may appear for valid input.
    QCOMPARE(answerer_.Take().size(), 0);
    QCOMPARE(RowCells(1), row);
    QCOMPARE(RowCells(2).join(QString()), QString());
}

void MainWindowTest::writesTheCellsInTheirOrder()
{
    // The spy has to exist before the click, since it records just the signals sent after its
    // creation.
    QSignalSpy writes(Grid()->model(), &QAbstractItemModel::dataChanged);
    Click("Button1");
    QList<int> columns;
    for (const QList<QVariant> &write : writes) {
        const auto index = write.at(0).toModelIndex();
        // The model counts from 0 without the header row and the label column, so its row 0 is
        // RowCells(1), and a column needs 1 added to match the grid's numbering.
        QCOMPARE(index.row(), 0);
        columns << index.column() + 1;
    }
    // Both names come first, then the numbers in the order 2, 6, 5, 3. Comparing the whole list
    // also catches a cell that is written twice or left out.
    QCOMPARE(columns, (QList<int>{1, 4, 2, 6, 5, 3}));
}

void MainWindowTest::remindsUntilNewComparison()
{
    Choose("C1", kArbach);
    Choose("C2", kDolch);
    Click("Button1");
    const QStringList first = RowCells(1);
    // Changing a value makes an unwanted overwrite visible: a recomputed row 1 would end in 1 - 1
    // = 0 instead of 6.
    Retype(Control<QLineEdit>("Edit1"), QStringLiteral("1"));

    Click("Button1");
    const QList<SeenWindow> seen = answerer_.Take();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].text, kReminder);
    QCOMPARE(seen[0].caption, kTitle);
    QCOMPARE(seen[0].icon, QMessageBox::NoIcon);
    QCOMPARE(seen[0].buttons, QStringList{QStringLiteral("OK")});
    QCOMPARE(RowCells(1), first);
    QCOMPARE(RowCells(2).join(QString()), QString());

    // Button2 frees the next row, so the same Button1 click that brought up the reminder now
    // writes row 2 and row 1 stays as it was.
    Click("Button2");
    Click("Button1");
    QCOMPARE(answerer_.Take().size(), 0);
    QCOMPARE(RowCells(1), first);
    // The changed Edit1 gives 1 - 1 = 0 in the sixth cell, while the fifth is still 7 - 2 = 5.
    QCOMPARE(RowCells(2), (QStringList{"Arbach", "0", "0", "Dolch", "5", "0"}));
}

void MainWindowTest::reportsTheFirstInvalidValue_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("message");

    // The letter in Edit2 is named and not the 1.5 in Edit3, so the boxes are checked in order and
    // one message ends the attempt. The offending text stands between the characters U+2068 and
    // U+2069, which isolate its writing direction from the sentence around it.
    QTest::newRow("letter") << QStringList{"1", "x", "1.5", "2"}
                            << "'\u2068x\u2069' ist kein gültiger Integerwert.";
    // A leading blank is no error in itself, as " $0" in computesOneRow_data shows. Here it must
    // survive in the quoted text.
    QTest::newRow("leading blank quoted")
        << QStringList{" x", "1", "1", "1"} << "'\u2068 x\u2069' ist kein gültiger Integerwert.";
    QTest::newRow("trailing blank") << QStringList{"1", "1", "12 ", "1"}
                                    << "'\u206812 \u2069' ist kein gültiger Integerwert.";
    QTest::newRow("emptied box") << QStringList{"1", "1", "1", ""}
                                 << "'\u2068\u2069' ist kein gültiger Integerwert.";
    // The message must carry the input unchanged; used as a format string, the percent signs would
    // be interpreted.
    QTest::newRow("format directives are plain text")
        << QStringList{"%s%n%x", "1", "1", "1"} << "'\u2068%s%n%x\u2069' ist kein gültiger Integerwert.";
    // One above 2147483647, the largest value that computesOneRow_data has accepted.
    QTest::newRow("beyond 32 bits") << QStringList{"2147483648", "1", "1", "1"}
                                    << "'\u20682147483648\u2069' ist kein gültiger Integerwert.";
}

void MainWindowTest::reportsTheFirstInvalidValue()
{
    QFETCH(QStringList, values);
    QFETCH(QString, message);
    const char *boxes[] = {"Edit1", "Edit2", "Edit3", "Edit4"};
    for (qsizetype i = 0; i < values.size(); ++i)
        Retype(Control<QLineEdit>(boxes[i]), values[i]);

    Click("Button1");
    QList<SeenWindow> seen = answerer_.Take();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].text, message);
    QCOMPARE(seen[0].caption, kTitle);
    QCOMPARE(seen[0].icon, QMessageBox::Critical);
    QCOMPARE(seen[0].buttons, QStringList{QStringLiteral("OK")});
    // Nothing is written on a failed reading, not even the weapon names, which come first in a
    // successful row.
    QCOMPARE(RowCells(1).join(QString()), QString());

    // The failed reading spent the row: corrected values need "Neuer Vergleich".
    for (const char *box : boxes)
        Retype(Control<QLineEdit>(box), QStringLiteral("3"));
    Click("Button1");
    seen = answerer_.Take();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].text, kReminder);
    Click("Button2");
    Click("Button1");
    QCOMPARE(answerer_.Take().size(), 0);
    // Row 1 stays blank for good: the failed attempt used it up and the corrected values land in
    // row 2.
    QCOMPARE(RowCells(1).join(QString()), QString());
    QCOMPARE(RowCells(2), (QStringList{kChooseWeapon, "0", "0", kChooseWeapon, "0", "0"}));
}

void MainWindowTest::newComparisonLeavesSkippedRowsEmpty()
{
    Click("Button1");
    // Three clicks lead from row 1 to row 4. Rows 2 and 3 are passed without a comparison and must
    // stay blank, and no reminder appears for them.
    for (int i = 0; i < 3; ++i)
        Click("Button2");
    Click("Button1");
    QCOMPARE(answerer_.Take().size(), 0);
    QCOMPARE(RowCells(1)[0], kChooseWeapon);
    QCOMPARE(RowCells(2).join(QString()), QString());
    QCOMPARE(RowCells(3).join(QString()), QString());
    QCOMPARE(RowCells(4)[0], kChooseWeapon);
}

void MainWindowTest::logGrowsWhenTheLastRowIsPassed()
{
    Retype(Control<QLineEdit>("Edit1"), QStringLiteral("4"));
    // 98 clicks lead from row 1 to row 99, the last one the log has at the start.
    for (int row = 1; row < 99; ++row)
        Click("Button2");
    Click("Button1");
    QCOMPARE(RowCells(99), (QStringList{kChooseWeapon, "0", "0", kChooseWeapon, "0", "4"}));
    // Filling the last row does not enlarge the log; it takes a move past it.
    QCOMPARE(driver_.LogRowCount(), 100);

    Click("Button2");
    Click("Button1");
    Click("Button2");
    Click("Button1");
    QCOMPARE(answerer_.Take().size(), 0);
    // Two rows were added for comparisons 100 and 101, which with the header row makes 102.
    QCOMPARE(driver_.LogRowCount(), 102);
    QCOMPARE(driver_.RowLabel(100), QStringLiteral("100. Vergleich"));
    QCOMPARE(driver_.RowLabel(101), QStringLiteral("101. Vergleich"));
    QCOMPARE(RowCells(100), RowCells(99));
    QCOMPARE(RowCells(101), RowCells(99));
}

void MainWindowTest::weaponChoiceFillsValueBoxes_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("listText");

    // Must match the numbers 1 to 4 that weaponChoiceFillsValueBoxes types in first, so that a box
    // the choice did not touch can be told from one it filled.
    const QStringList untouched{"1", "2", "3", "4"};
    QTest::newRow("Arbach in C1") << "C1" << kArbach << QString() << QStringList{"7", "7", "3", "4"}
                                  << "Arbach";
    QTest::newRow("Dolch in C2") << "C2" << kDolch << QString() << QStringList{"1", "2", "2", "1"} << "Dolch";
    // The name Langaxt stands in the list twice, at 58 and 59, and both entries fill in 6 and 1.
    QTest::newRow("first Langaxt") << "C1" << 58 << QString() << QStringList{"6", "1", "3", "4"} << "Langaxt";
    QTest::newRow("second Langaxt") << "C2" << 59 << QString() << QStringList{"1", "2", "6", "1"}
                                    << "Langaxt";
    // Choosing the blank entry names no weapon, so the boxes keep their contents.
    QTest::newRow("empty entry of C2") << "C2" << kEmptyEntry << QString() << untouched << QString();
    QTest::newRow("typed name chooses")
        << "C2" << kNone << "Dolch" << QStringList{"1", "2", "2", "1"} << "Dolch";
    QTest::newRow("typed blank-ended name")
        << "C1" << kNone << "Khunchomer  " << QStringList{"7", "5", "3", "4"} << "Khunchomer  ";
    // From here on the typed text differs from a weapon name by case, by trailing blanks or by
    // being just its beginning. None of these may count as a choice, and the text must stay as
    // typed instead of being completed.
    QTest::newRow("case must match") << "C2" << kNone << "dolch" << untouched << "dolch";
    QTest::newRow("blanks must match") << "C1" << kNone << "Khunchomer" << untouched << "Khunchomer";
    QTest::newRow("part of a name") << "C1" << kNone << "Arb" << untouched << "Arb";
}

void MainWindowTest::weaponChoiceFillsValueBoxes()
{
    QFETCH(QString, list);
    QFETCH(int, position);
    QFETCH(QString, typed);
    QFETCH(QStringList, boxes);
    QFETCH(QString, listText);
    const char *names[] = {"Edit1", "Edit2", "Edit3", "Edit4"};
    for (int i = 0; i < 4; ++i)
        Retype(Control<QLineEdit>(names[i]), QString::number(i + 1));

    // Kept in a variable because constData() points into it; the pointer from a temporary would be
    // invalid after the statement that made it.
    const QByteArray listName = list.toLatin1();
    if (position == kNone) {
        TypeIntoList(listName.constData(), typed);
        // Ending the typing must not pick a weapon the text did not name exactly.
        QLineEdit *field = Control<QComboBox>(listName.constData())->lineEdit();
        QTest::keyClick(field, Qt::Key_Return);
        // Tab comes after Return so that both ways of finishing an entry are tried, confirming it
        // and leaving the field.
        QTest::keyClick(field, Qt::Key_Tab);
    } else
        Choose(listName.constData(), position);

    QStringList shown;
    for (const char *name : names)
        shown << Control<QLineEdit>(name)->text();
    QCOMPARE(shown, boxes);
    QCOMPARE(Control<QComboBox>(listName.constData())->currentText(), listText);
}

void MainWindowTest::changeOfEitherListRefillsBothPairs()
{
    Choose("C2", kDolch);
    // Both pairs are spoiled with a 9 first. Choosing Arbach in C1 then has to restore its own
    // Edit1 to 7 and also Edit3 to the 2 of Dolch, which is still selected in C2.
    Retype(Control<QLineEdit>("Edit3"), QStringLiteral("9"));
    Retype(Control<QLineEdit>("Edit1"), QStringLiteral("9"));
    Choose("C1", kArbach);
    QCOMPARE(Control<QLineEdit>("Edit1")->text(), QStringLiteral("7"));
    QCOMPARE(Control<QLineEdit>("Edit3")->text(), QStringLiteral("2"));

    // A typed text that matches no weapon leaves the pair as it is.
    Retype(Control<QLineEdit>("Edit1"), QStringLiteral("5"));
    TypeIntoList("C2", QStringLiteral("Spieß"));
    // The 5 is gone although the typing was in C2: C1 still names Arbach, so its pair is refilled,
    // while the pair of C2 has no weapon to take values from.
    QCOMPARE(Control<QLineEdit>("Edit1")->text(), QStringLiteral("7"));
    QCOMPARE(Control<QLineEdit>("Edit3")->text(), QStringLiteral("2"));
}

void MainWindowTest::typedTextNeverBecomesAnEntry()
{
    auto *list = Control<QComboBox>("C1");
    TypeIntoList("C1", QStringLiteral("Eigene Waffe"));
    // By default an editable QComboBox adds the typed text to its list on Return, so the unchanged
    // count below shows that this is switched off.
    QTest::keyClick(list->lineEdit(), Qt::Key_Return);
    QCOMPARE(list->count(), 131);
    QCOMPARE(list->currentText(), QStringLiteral("Eigene Waffe"));
    QCOMPARE(Control<QLineEdit>("Edit1")->text(), QStringLiteral("0"));
}

void MainWindowTest::laterActivationsKeepTheLog()
{
    Click("Button1");
    // The second click brings up the reminder and thereby confirms that row 1 is spent. This is
    // the state that must outlast the window changes below.
    Click("Button1");
    QCOMPARE(answerer_.Take().size(), 1);

    QWidget other;
    other.setWindowTitle(QStringLiteral("Anderes Programm"));
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    other.activateWindow();
    // Activation is asynchronous, so each change is waited for; otherwise the main window might
    // not lose and regain it at all.
    QVERIFY(QTest::qWaitForWindowActive(&other));
    Window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Window()));
    // Minimised and restored: the window is shown anew.
    Window()->hide();
    Window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(Window()));
    Window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Window()));

    Click("Button1");
    // The reminder must appear again. If showing or activating the window repeated its start-up
    // work, the row would count as free and this click would write without a message.
    QCOMPARE(answerer_.Take().size(), 1);
    Click("Button2");
    Click("Button1");
    QCOMPARE(answerer_.Take().size(), 0);
    QCOMPARE(RowCells(1)[0], kChooseWeapon);
    QCOMPARE(RowCells(2)[0], kChooseWeapon);
    QCOMPARE(driver_.RowLabel(2), QStringLiteral("2. Vergleich"));
}

void MainWindowTest::tabWalksTheControlsInOrder()
{
    // Focus may lie in an inner widget, such as the line edit of a combo box. Climbing to the
    // direct child of the window gives the name of the control itself, and an empty string results
    // if the focus is not inside the window.
    const auto focused = [this] {
        QWidget *focus = QApplication::focusWidget();
        while (focus && focus->parentWidget() != Window())
            focus = focus->parentWidget();
        return focus ? focus->objectName() : QString();
    };
    QStringList forward;
    forward << focused();
    // There are twelve controls, so twelve Tab presses return to Edit1 and the list has thirteen
    // names. SG1 appears once, which means Tab leaves the grid instead of stepping through its
    // cells.
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward << focused();
    }
    QCOMPARE(forward, (QStringList{"Edit1", "Edit2", "Edit3", "Edit4", "Button1", "BitBtn1", "Button2", "SG1",
                                   "C1", "C2", "ComboBox1", "ComboBox2", "Edit1"}));
    // Qt reports Shift+Tab as Key_Backtab, hence the separate key code together with the modifier.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focused(), QStringLiteral("ComboBox2"));
}

void MainWindowTest::keysClickOnlyTheFocusedButton()
{
    auto *edit = Control<QLineEdit>("Edit1");
    // Return and Enter in a value box must not trigger Button1, as they would if it acted as the
    // default button of a dialog.
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Enter);
    QCOMPARE(RowCells(1).join(QString()), QString());

    auto *compute = Control<QPushButton>("Button1");
    compute->setFocus();
    QTest::keyClick(compute, Qt::Key_Escape);
    QCOMPARE(RowCells(1).join(QString()), QString());
    QTest::keyClick(compute, Qt::Key_Space);
    QCOMPARE(RowCells(1)[0], kChooseWeapon);

    auto *next = Control<QPushButton>("Button2");
    next->setFocus();
    QTest::keyClick(next, Qt::Key_Return);
    compute->setFocus();
    QTest::keyClick(compute, Qt::Key_Enter);
    // No reminder means that Return on Button2 really moved to row 2; otherwise Enter on Button1
    // would have met the spent row 1.
    QCOMPARE(answerer_.Take().size(), 0);
    QCOMPARE(RowCells(2)[0], kChooseWeapon);
}

void MainWindowTest::altSClosesAndPlainSDoesNot()
{
    // A shortcut presses the button at once and clicks it a moment later.
    QSignalSpy closePressed(Control<QPushButton>("BitBtn1"), &QPushButton::pressed);
    auto *compute = Control<QPushButton>("Button1");
    compute->setFocus();
    QTest::keyClick(compute, Qt::Key_S);
    QCOMPARE(closePressed.size(), 0);

    QTest::keyClick(compute, Qt::Key_S, Qt::AltModifier);
    // The press is checked immediately, while the closing is polled for, because the click that
    // closes the window follows later.
    QCOMPARE(closePressed.size(), 1);
    QTRY_VERIFY(!Window()->isVisible());
}

void MainWindowTest::closingEndsWithoutQuestion_data()
{
    QTest::addColumn<QString>("how");
    // The test compares with "button" and "return"; any other text takes the path of the frame's
    // close box.
    QTest::newRow("close button") << "button";
    QTest::newRow("Return on the close button") << "return";
    QTest::newRow("frame's close box") << "frame";
}

// Run as the program runs: the event loop must end by itself, with exit code
// 0, once the window is closed with no comparison written (rows moved past
// hold nothing to lose).
void MainWindowTest::closingEndsWithoutQuestion()
{
    QFETCH(QString, how);
    Click("Button2");
    Click("Button2");
    // Lets exec() return once the window is closed.
    QApplication::setQuitOnLastWindowClosed(true);
    // Delayed with a zero timer so that the closing happens inside the running event loop, after
    // exec() has started.
    QTimer::singleShot(0, this, [this, how] {
        auto *close = Control<QPushButton>("BitBtn1");
        if (how == QLatin1String("button")) {
            QTest::mouseClick(close, Qt::LeftButton);
        } else if (how == QLatin1String("return")) {
            close->setFocus();
            QTest::keyClick(close, Qt::Key_Return);
        } else {
            // What the window system sends when the frame's close box or Alt+F4 is used.
            QCloseEvent event;
            // Sent to the window handle and not to the widget, so that it takes the same way
            // through Qt as an event from the window system.
            QApplication::sendEvent(Window()->windowHandle(), &event);
        }
    });
    // Keeps a window that fails to close from hanging the test: after ten seconds the loop ends
    // with exit code 1, and the comparison with 0 fails.
    QTimer::singleShot(10000, this, [] { QApplication::exit(1); });
    const int exitCode = QApplication::exec();
    // Reset before the checks, because a failing QCOMPARE leaves the function at once and would
    // skip it.
    QApplication::setQuitOnLastWindowClosed(false);
    QCOMPARE(exitCode, 0);
    QVERIFY(!Window()->isVisible());
    QCOMPARE(answerer_.Take().size(), 0);
}

// The class with Q_OBJECT is defined in a source file, so the moc output has to be included below,
// after the class definition.
KLINGENMASS_WINDOW_TEST_MAIN(MainWindowTest)

#include "tst_main_window.moc"
