// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui_test_main.h"
#include "platform.h"
#include "window_test.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>

// Drives the program's window through driver_ as a user would, with clicks, keys and menus, and
// checks texts, accessible names, the clipboard and the focus. Qt Test runs the private slots in
// the order declared, and a slot ending in _data fills the table whose rows its namesake fetches
// one by one. The two private helpers are no slots, so they are not run as tests: one brings
// comparisons into the list, the other reads the offers of the weapon search. Popups and tooltips
// come up through the event loop, so the checks on them poll instead of looking once.
class DesktopFeaturesTest : public WindowTest {
    Q_OBJECT

private slots:
    void editMenusSpeakGerman_data();
    void editMenusSpeakGerman();
    void controlsHaveGermanAccessibleNames_data();
    void controlsHaveGermanAccessibleNames();
    void typingOffersMatchingWeapons();
    void choosingFromTheSearchChoosesTheWeapon();
    void walkingThroughOffersChoosesNothing();
    void copiesTheSelectedRectangle_data();
    void copiesTheSelectedRectangle();
    void contextMenuCopiesToo();
    void windowCarriesTheIcon();
    void buttonKeysWorkFromEveryControl_data();
    void buttonKeysWorkFromEveryControl();
    void buttonsNameTheirKeys_data();
    void buttonsNameTheirKeys();

private:
    void LogArbachAgainstDolch(int rows);
    QStringList SearchOffers() const;
};

// Button2 is clicked between comparisons, never after the last. For rows = 2 the clicks are
// Button1, Button2, Button1, which leaves two computed rows and no empty one opened behind them.
// With rows = 0 the weapons are chosen and nothing is computed.
void DesktopFeaturesTest::LogArbachAgainstDolch(int rows)
{
    driver_.Choose("C1", kArbach);
    driver_.Choose("C2", kDolch);
    for (int row = 1; row <= rows; ++row) {
        if (row > 1)
            driver_.Click("Button2");
        driver_.Click("Button1");
    }
}

QStringList DesktopFeaturesTest::SearchOffers() const
{
    QAbstractItemView *popup = driver_.SearchPopup("C1");
    QStringList offers;
    // A hidden popup counts as no offers, whatever its model still holds. An empty list can
    // therefore mean a closed popup as well as a search without matches.
    if (!popup->isVisible())
        return offers;
    for (int row = 0; row < popup->model()->rowCount(); ++row)
        offers << popup->model()->index(row, 0).data().toString();
    return offers;
}

void DesktopFeaturesTest::editMenusSpeakGerman_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("value box") << "Edit1";
    QTest::newRow("weapon list") << "C1";
    QTest::newRow("name box") << "ComboBox2";
}

void DesktopFeaturesTest::editMenusSpeakGerman()
{
    QFETCH(QString, control);
    QWidget *target = driver_.Control<QWidget>(control.toLatin1().constData());
    // In an editable list the typing happens in the line edit inside it, so that is the widget
    // whose menu is wanted. Edit1 is no combo box and stays the target itself.
    if (auto *list = qobject_cast<QComboBox *>(target))
        target = list->lineEdit();
    const QStringList entries = WindowDriver::UseContextMenu(target);
    // Five texts are looked for below, so asking for six entries demands at least one more. On
    // failure the message shows all entries found, joined by bars.
    QVERIFY2(entries.size() >= 6, qPrintable(entries.join(QLatin1Char('|'))));
    // The ampersands mark the shortcut letters and belong to the compared text: an entry
    // "Kopieren" without one would not match here.
    for (const QString &expected :
         {QStringLiteral("&Rückgängig"), QStringLiteral("&Ausschneiden"), QStringLiteral("&Kopieren"),
          QStringLiteral("Einf&ügen"), QStringLiteral("Alles auswählen")})
        QVERIFY2(entries.contains(expected), qPrintable(entries.join(QLatin1Char('|'))));
}

void DesktopFeaturesTest::controlsHaveGermanAccessibleNames_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::newRow("Edit1") << "Edit1"
                           << "Attackewert Waffe 1";
    QTest::newRow("Edit2") << "Edit2"
                           << "Paradewert Waffe 1";
    QTest::newRow("Edit3") << "Edit3"
                           << "Attackewert Waffe 2";
    QTest::newRow("Edit4") << "Edit4"
                           << "Paradewert Waffe 2";
    QTest::newRow("C1") << "C1"
                        << "Waffe 1";
    QTest::newRow("C2") << "C2"
                        << "Waffe 2";
    QTest::newRow("ComboBox1") << "ComboBox1"
                               << "Name Seite 1";
    QTest::newRow("ComboBox2") << "ComboBox2"
                               << "Name Seite 2";
    QTest::newRow("Button1") << "Button1"
                             << "Berechne";
    QTest::newRow("Button2") << "Button2"
                             << "Neuer Vergleich";
    QTest::newRow("BitBtn1") << "BitBtn1"
                             << "Schließen";
    QTest::newRow("SG1") << "SG1"
                         << "Vergleichsliste";
    // The comparison is exact, so the colon is part of the expected name.
    QTest::newRow("Label3") << "Label3"
                            << "Attackewert:";
}

void DesktopFeaturesTest::controlsHaveGermanAccessibleNames()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    QWidget *target = driver_.Control<QWidget>(control.toLatin1().constData());
    // Qt reports an editable list by its text; the screen reader names the
    // text field inside it, which is where typing goes.
    if (auto *list = qobject_cast<QComboBox *>(target))
        target = list->lineEdit();
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(target);
    // The query gives null for an object without an accessible interface; a failed QVERIFY leaves
    // the test before the pointer is used.
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), name);
}

void DesktopFeaturesTest::typingOffersMatchingWeapons()
{
    auto *line = driver_.Control<QComboBox>("C1")->lineEdit();
    // Lower case and found anywhere in the name: "säbel" has to match the end of "Amazonensäbel "
    // as well as the capitalised start of "Säbel (Schwerter)".
    driver_.Retype(line, QStringLiteral("säbel"));
    // The parentheses around the list keep its commas from being read as further macro arguments.
    // The order of the offers and the space after "Amazonensäbel" count too.
    QTRY_COMPARE(SearchOffers(), (QStringList{"Amazonensäbel ", "Kusliker Säbel", "Säbel (Scharfe Hiebwaffe)",
                                              "Säbel (Schwerter)"}));
    // Offers alone choose nothing: the typed text is no weapon's name.
    QCOMPARE(driver_.Control<QLineEdit>("Edit1")->text(), QStringLiteral("0"));
    WindowDriver::CloseOpenPopup();
    QTRY_COMPARE(SearchOffers(), QStringList());
    // Closing the popup must neither take over an offer nor clear what was typed.
    QCOMPARE(driver_.Control<QComboBox>("C1")->currentText(), QStringLiteral("säbel"));
}

void DesktopFeaturesTest::choosingFromTheSearchChoosesTheWeapon()
{
    auto *list = driver_.Control<QComboBox>("C2");
    // These letters stand in the middle of "Kusliker Säbel" and in other case, and they have to
    // narrow the offers to that one weapon.
    driver_.Retype(list->lineEdit(), QStringLiteral("LIKER"));
    QAbstractItemView *popup = driver_.SearchPopup("C2");
    QTRY_VERIFY(popup->isVisible());
    QCOMPARE(popup->model()->rowCount(), 1);
    const QModelIndex offer = popup->model()->index(0, 0);
    // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
    // popup itself.
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualRect(offer).center());
    QTRY_VERIFY(!popup->isVisible());

    QCOMPARE(list->currentText(), QStringLiteral("Kusliker Säbel"));
    QCOMPARE(driver_.Control<QLineEdit>("Edit3")->text(), QStringLiteral("7"));
    QCOMPARE(driver_.Control<QLineEdit>("Edit4")->text(), QStringLiteral("6"));
    driver_.Click("Button1");
    // Cells count from 0 and the second weapon follows the first one's name and two modifiers, so
    // it is cell 3.
    QCOMPARE(driver_.RowCells(1)[3], QStringLiteral("Kusliker Säbel"));
}

void DesktopFeaturesTest::walkingThroughOffersChoosesNothing()
{
    auto *list = driver_.Control<QComboBox>("C1");
    driver_.Retype(list->lineEdit(), QStringLiteral("dolch"));
    QAbstractItemView *popup = driver_.SearchPopup("C1");
    QTRY_VERIFY(popup->isVisible());
    // Down marks the first offer. The line edit must keep the typed text, because marking is not
    // yet choosing.
    QTest::keyClick(popup, Qt::Key_Down);
    QCOMPARE(list->currentText(), QStringLiteral("dolch"));
    QCOMPARE(driver_.Control<QLineEdit>("Edit1")->text(), QStringLiteral("0"));

    QTest::keyClick(popup, Qt::Key_Return);
    QTRY_VERIFY(!popup->isVisible());
    // The first offer is read from the model after the popup has closed, so this check needs the
    // model to keep its rows.
    QCOMPARE(list->currentText(), popup->model()->index(0, 0).data().toString());
    // Any value but 0 will do, which keeps the test independent of which dagger comes first.
    QVERIFY(driver_.Control<QLineEdit>("Edit1")->text() != QStringLiteral("0"));
}

void DesktopFeaturesTest::copiesTheSelectedRectangle_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("copied");
    // Tabs separate the cells and a newline ends every row, the last included.
    QTest::newRow("cells only") << "cells"
                                << "Arbach\t0\t0\nArbach\t0\t0\n";
    // A selected row brings its label and six cells. The four values behind them are expected when
    // everything is selected, as in the next case.
    QTest::newRow("whole row brings its label") << "row"
                                                << "2. Vergleich\tArbach\t0\t0\tDolch\t5\t6\n";
    // Arbach's values are 7 and 7, Dolch's 2 and 1.
    QTest::newRow("everything brings headers, labels and values up to the last comparison")
        << "all"
        << "\tWaffe 1\tAT-Mod.\tPA-Mod.\tWaffe 2\tAT-Mod.\tPA-Mod.\t"
           "Attackewert 1\tParadewert 1\tAttackewert 2\tParadewert 2\n"
           "1. Vergleich\tArbach\t0\t0\tDolch\t5\t6\t7\t7\t2\t1\n"
           "2. Vergleich\tArbach\t0\t0\tDolch\t5\t6\t7\t7\t2\t1\n";
}

void DesktopFeaturesTest::copiesTheSelectedRectangle()
{
    QFETCH(QString, selection);
    QFETCH(QString, copied);
    LogArbachAgainstDolch(2);
    klingenmass::LogGrid *grid = driver_.Grid();
    QWidget *cells = grid->viewport();
    // Table coordinates: data row r of the log is table row r - 1.
    const auto cellCentre = [grid](int row, int column) {
        // The centre is in viewport coordinates, so it fits clicks sent to cells, not to the grid.
        return grid->visualRect(grid->model()->index(row, column)).center();
    };
    if (selection == QLatin1String("cells")) {
        QTest::mouseClick(cells, Qt::LeftButton, {}, cellCentre(0, 0));
        // The Shift click extends the selection from the cell clicked before it: rows 0 to 1 and
        // columns 0 to 2, thus two lines of three cells.
        QTest::mouseClick(cells, Qt::LeftButton, Qt::ShiftModifier, cellCentre(1, 2));
    } else if (selection == QLatin1String("row")) {
        QHeaderView *labels = grid->verticalHeader();
        // Section 1 is the label "2. Vergleich". Its position is the upper edge, and five pixels
        // more put the click inside it.
        QTest::mouseClick(labels->viewport(), Qt::LeftButton, {},
                          QPoint(labels->width() / 2, labels->sectionViewportPosition(1) + 5));
    } else {
        QTest::mouseClick(cells, Qt::LeftButton, {}, cellCentre(0, 0));
        QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
    }
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
}

void DesktopFeaturesTest::contextMenuCopiesToo()
{
    LogArbachAgainstDolch(1);
    klingenmass::LogGrid *grid = driver_.Grid();
    // Column 3 holds the second weapon, here Dolch.
    const QPoint cell = grid->visualRect(grid->model()->index(0, 3)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    // The entry named here is the one to be chosen; the whole menu still comes back for the
    // comparison below.
    const QStringList entries = WindowDriver::UseContextMenu(grid->viewport(), QStringLiteral("Kopieren"));
    QCOMPARE(entries, (QStringList{QStringLiteral("Kopieren"), QStringLiteral("Alles auswählen"),
                                   QStringLiteral("Speichern unter …")}));
    // Even a single cell ends with a newline. The text differs from all those copied in the test
    // before, so a leftover clipboard cannot pass.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Dolch\n"));
}

void DesktopFeaturesTest::windowCarriesTheIcon()
{
    const QList<QSize> sizes = driver_.Window()->windowIcon().availableSizes();
    QVERIFY(sizes.contains(QSize(48, 48)));
    QVERIFY(sizes.contains(QSize(32, 32)));
}

void DesktopFeaturesTest::buttonKeysWorkFromEveryControl_data()
{
    QTest::addColumn<QString>("control");
    for (const char *control : {"Edit1", "Edit2", "Edit3", "Edit4", "Button1", "BitBtn1", "Button2", "SG1",
                                "C1", "C2", "ComboBox1", "ComboBox2"})
        QTest::newRow(control) << QString::fromLatin1(control);
}

// Tab to a control, then Ctrl+Return computes ("Berechne") and
// Ctrl+Shift+Return opens the next row ("Neuer Vergleich"), whichever
// control has the focus; neither types into it or takes the focus away.
void DesktopFeaturesTest::buttonKeysWorkFromEveryControl()
{
    QFETCH(QString, control);
    driver_.Choose("C1", kArbach);
    driver_.Choose("C2", kDolch);
    QWidget *target = driver_.Widget(control);
    // Twelve controls are listed as rows, so sixteen steps leave some room. The limit ends the
    // loop if Tab never reaches the control, and the comparison after it then fails.
    for (int step = 0; step < 16 && driver_.FocusedControl() != control; ++step)
        QVERIFY(driver_.Key(Qt::Key_Tab));
    QCOMPARE(driver_.FocusedControl(), control);
    // Taken after the weapons are chosen, since choosing may change the control's text, and before
    // the keys that must leave it alone.
    const QString text = driver_.Text(control);
    const QStringList row{"Arbach", "0", "0", "Dolch", "5", "6"};

    QVERIFY(driver_.Key(Qt::Key_Return, Qt::ControlModifier));
    QCOMPARE(driver_.RowCells(1), row);
    QVERIFY(driver_.Key(Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier));
    // The new row starts with six empty cells.
    QCOMPARE(driver_.RowCells(2), QStringList(6, QString()));
    // Computing again must fill row 2, which shows that the new row has become the current one.
    QVERIFY(driver_.Key(Qt::Key_Return, Qt::ControlModifier));
    QCOMPARE(driver_.RowCells(2), row);

    QCOMPARE(driver_.FocusedControl(), control);
    QCOMPARE(driver_.Text(control), text);
    QVERIFY(target->isVisible());
}

void DesktopFeaturesTest::buttonsNameTheirKeys_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("key");
    // As Qt's German menus name the keys.
    QTest::newRow("Berechne") << "Button1"
                              << "Strg+Return";
    // "Strg+Return" is not contained in this text, so the two buttons cannot pass with each
    // other's key.
    QTest::newRow("Neuer Vergleich") << "Button2"
                                     << "Strg+Umschalt+Return";
}

// The tooltip that comes up over the button names its key, and so does what
// a screen reader announces beside the button's name.
void DesktopFeaturesTest::buttonsNameTheirKeys()
{
    QFETCH(QString, button);
    QFETCH(QString, key);
    QWidget *target = driver_.Widget(button);
    const QPoint centre = target->rect().center();
    // Sending the event by hand spares the wait for the mouse to rest. It needs the same point
    // twice, in the button's coordinates and in the screen's.
    QHelpEvent event(QEvent::ToolTip, centre, target->mapToGlobal(centre));
    QApplication::sendEvent(target, &event);
    QTRY_VERIFY(QToolTip::isVisible());
    QVERIFY2(QToolTip::text().contains(key), qPrintable(QToolTip::text()));
    // One tooltip serves the whole application, so it is dismissed instead of being left up for
    // the next button.
    QToolTip::hideText();

    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(target);
    QVERIFY(accessible);
    // The key belongs in the description: the accessible name is compared exactly in
    // controlsHaveGermanAccessibleNames and has no room for it.
    const QString description = accessible->text(QAccessible::Description);
    QVERIFY2(description.contains(key), qPrintable(description));
}

KLINGENMASS_WINDOW_TEST_MAIN(DesktopFeaturesTest)

#include "tst_desktop_features.moc"
