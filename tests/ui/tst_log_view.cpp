// SPDX-License-Identifier: GPL-3.0-or-later
// The log at the table: it follows the game (the row just written and the
// next one stay in sight, the next one marked), its names read whole, its
// copies and saved files open right in spreadsheet programs, and it can be
// told apart from the black window around it.

#include "contrast.h"
#include "file_size_limit.h"
#include "gui_test_main.h"
#include "platform.h"
#include "window_test.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>

#include <sys/resource.h>

#include <array>
#include <cmath>
#include <csignal>

namespace {

// Entry of the weapon boxes whose name does not fit a name cell, which makes it the "cut off" case
// of cutOffCellsShowTheirWholeText().
constexpr int kRobbentoeter = 90;
// A name that splits a naive tab- or semicolon-separated line three ways.
const QString kAwkwardName = QStringLiteral("Alrik\t\"der Große\";\nvon Thorwal");

// Names for the flag of Only(), so that a call shows which kind of window it keeps.
constexpr bool kFileDialogs = true;
constexpr bool kMessageBoxes = false;

// The save dialogs, or the message boxes, among the windows that appeared.
QList<SeenWindow> Only(const QList<SeenWindow> &seen, bool fileDialogs)
{
    // The windows keep the order in which they were seen; failedSaveKeepsTheOldFileAndTheLog()
    // counts on that when it takes the second message box for the error.
    QList<SeenWindow> kept;
    for (const SeenWindow &window : seen)
        if (window.fileDialog == fileDialogs)
            kept << window;
    return kept;
}

// A file that cannot be opened yields a marker text, not an empty array, so a missing file cannot
// pass for an empty one in a comparison.
QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// A failed check returns from this helper only: the test function that called it is marked as
// failed but still runs its next line. Whatever the file held before is replaced.
void WriteFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(contents), contents.size());
}

} // namespace

// Each test works the whole window through driver_, as a user would, and then looks at the table,
// the clipboard, the saved file or the windows collected by answerer_. Rows and columns are
// counted from 1 here, as the log labels them, and turned into model indexes in CellRect() or at
// the call.
class LogViewTest : public WindowTest {
    Q_OBJECT

private slots:
    void initTestCase();

    void writtenAndNextRowsStayInSight_data();
    void writtenAndNextRowsStayInSight();
    void labelsShowWhole_data();
    void labelsShowWhole();
    void nextRowIsMarked_data();
    void nextRowIsMarked();
    void copiesQuoteAwkwardNames_data();
    void copiesQuoteAwkwardNames();
    void dragAfterTheLogGrewReplacesTheSelection();
    void selectingAllTakesInTheRowsTheLogGrowsBy_data();
    void selectingAllTakesInTheRowsTheLogGrowsBy();
    void logStaysWhereTheDragWasLetGo();
    void savesTheLogAsCsv_data();
    void savesTheLogAsCsv();
    void failedSaveKeepsTheOldFileAndTheLog();
    void cutOffCellsShowTheirWholeText_data();
    void cutOffCellsShowTheirWholeText();
    void nameCellsShowTheValuesUsed_data();
    void nameCellsShowTheValuesUsed();
    void longNamesShowInABoundedTooltip_data();
    void longNamesShowInABoundedTooltip();
    void focusOnTheLogCanBeSeen();
    void noBlackPatchesInTheLog();

private:
    QAbstractItemView *Grid() const { return driver_.Grid(); }
    QAbstractItemModel *Model() const { return Grid()->model(); }
    // Log row r is model row r - 1, log column c model column c - 1.
    QRect CellRect(int row, int column) const
    {
        // The rectangle is in viewport coordinates, which is what the mouse and help events sent
        // to the viewport need. A cell scrolled out of sight gets a rectangle outside the
        // viewport, and an index the model does not have gets an empty one.
        return Grid()->visualRect(Model()->index(row - 1, column - 1));
    }
    bool RowInSight(int row) const;
    void Paste(QLineEdit *box, const QString &text) const;
    void LogComparisons(int rows) const;

    // Shared by all tests of the run, so files saved by one test are still there for the next; the
    // directory goes when the test object is destroyed.
    QTemporaryDir folder_;
    QString documents_;
};

void LogViewTest::initTestCase()
{
    WindowTest::initTestCase();
    // The log is saved to the documents folder first; the file dialog keeps
    // its history in the user's settings. Both are the test's own.
    qputenv("HOME", folder_.path().toLocal8Bit());
    // Both variables have to be set before the first file dialog opens, or it would look into the
    // real user's folders.
    qputenv("XDG_CONFIG_HOME", folder_.filePath(QStringLiteral("config")).toLocal8Bit());
    // The new home starts out empty, so the documents folder has to be made before a save can land
    // in it.
    QVERIFY(QDir(folder_.path()).mkpath(QStringLiteral("Documents")));
    documents_ = folder_.filePath(QStringLiteral("Documents"));
}

bool LogViewTest::RowInSight(int row) const
{
    // A row counts as in sight when its first and its sixth cell lie wholly inside the viewport;
    // the cells between them then do too. A row cut by the lower edge does not count, nor does one
    // the model does not have, as contains() is false for an empty rectangle.
    const QRect shown = Grid()->viewport()->rect();
    return shown.contains(CellRect(row, 1)) && shown.contains(CellRect(row, 6));
}

void LogViewTest::Paste(QLineEdit *box, const QString &text) const
{
    // The text goes through the clipboard because a typed tab would move the focus instead of
    // ending up in the name. Ctrl+A first makes the paste replace what the box holds. The
    // clipboard keeps the text afterwards, so a test that checks a copy must press Ctrl+C after
    // its last Paste().
    QGuiApplication::clipboard()->setText(text);
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

// Arbach against Dolch in rows 1 to `rows`; the row after is armed.
void LogViewTest::LogComparisons(int rows) const
{
    // The weapons are chosen even when `rows` is 0, so a caller may go on clicking "Button1"
    // afterwards without choosing any.
    driver_.Choose("C1", kArbach);
    driver_.Choose("C2", kDolch);
    for (int row = 1; row <= rows; ++row) {
        // The order matters: "Button1" writes the armed row and leaves it spent, and "Button2"
        // arms the next. A second "Button1" without "Button2" between them would bring up the
        // reminder and write no further row.
        driver_.Click("Button1");
        driver_.Click("Button2");
    }
}

void LogViewTest::writtenAndNextRowsStayInSight_data()
{
    // The number is the row under test; the rows before it are filled first, so 20 means 19
    // comparisons logged and the 20th armed.
    QTest::addColumn<int>("row");
    QTest::newRow("20th comparison") << 20;
    QTest::newRow("past row 99") << 120;
    QTest::newRow("1,000th comparison") << 1000;
}

// Only the view moves: what is selected, the current cell and the focus stay.
void LogViewTest::writtenAndNextRowsStayInSight()
{
    QFETCH(int, row);
    // Picks log row 2, column 2, which is model index (1, 1), so that there is a selection and a
    // current cell that the later scrolling could disturb.
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, CellRect(2, 2).center());
    const QModelIndexList selected = Grid()->selectionModel()->selectedIndexes();
    LogComparisons(row - 1);
    QVERIFY(RowInSight(row));
    // Shows that the log really had to scroll; if row 1 were still in sight, the check before it
    // would prove nothing.
    QVERIFY(!RowInSight(1));

    driver_.Click("Button1");
    QCOMPARE(driver_.RowCells(row), (QStringList{"Arbach", "0", "0", "Dolch", "5", "6"}));
    QVERIFY(RowInSight(row));
    // The view is moved away by hand, so that the row can come back into sight only through the
    // click that follows.
    Grid()->scrollToTop();
    QVERIFY(!RowInSight(row));
    driver_.Click("Button1");
    // Exactly one window, the reminder, came up. Taking it here also shows that the clicks before
    // it brought up none.
    QCOMPARE(answerer_.Take().size(), 1);
    QVERIFY2(RowInSight(row), "a spent row is brought back into sight with the reminder");

    Grid()->scrollToTop();
    driver_.Click("Button2");
    QVERIFY(RowInSight(row + 1));
    // The selection, the current cell and the focus are compared at the very end, after every kind
    // of scrolling the test sets off. The focus is on the button clicked last, not on the log.
    QCOMPARE(Grid()->selectionModel()->selectedIndexes(), selected);
    QCOMPARE(Grid()->currentIndex(), Model()->index(1, 1));
    QCOMPARE(QApplication::focusWidget(), driver_.Control<QPushButton>("Button2"));
}

void LogViewTest::labelsShowWhole_data()
{
    // The log starts with 99 labelled rows, so 120 and 1000 comparisons bring labels of three and
    // four digits and a strip that may have to grow.
    QTest::addColumn<int>("comparisons");
    QTest::newRow("two-digit rows at start") << 0;
    QTest::newRow("past row 99") << 120;
    QTest::newRow("past row 999") << 1000;
}

// Every label in sight, the marked one in its bold or italic typeface
// included, fits the strip's room for text; all six data columns stay in sight.
void LogViewTest::labelsShowWhole()
{
    QFETCH(int, comparisons);
    LogComparisons(comparisons);
    auto *view = qobject_cast<QTableView *>(Grid());
    // The user scrolls to the rows with the longest labels.
    const int reached = comparisons == 0 ? 99 : comparisons + 1;
    // With 120 comparisons this is row 121, the armed one, so its marked label is among those
    // measured. With none it is row 99, the last of the rows there at the start.
    view->scrollTo(Model()->index(reached - 1, 0));
    QHeaderView *labels = view->verticalHeader();
    QStyleOptionHeader option;
    option.initFrom(labels);
    // rowAt() gives -1 where there is no row. The check below then fails, so the loop cannot be
    // skipped and the test pass without measuring a label.
    const int first = view->rowAt(0);
    const int last = view->rowAt(view->viewport()->height() - 1);
    QVERIFY(first >= 0 && last >= first);
    for (int section = first; section <= last; ++section) {
        option.rect =
            QRect(0, labels->sectionViewportPosition(section), labels->width(), labels->sectionSize(section));
        // The style takes its own margins off the section, which leaves the width the text really
        // has; the full width of the strip would let a label pass that is cut when drawn.
        const QRect room = labels->style()->subElementRect(QStyle::SE_HeaderLabel, &option, labels);
        QFont font = labels->font();
        const QVariant marked = Model()->headerData(section, Qt::Vertical, Qt::FontRole);
        // The model's font may set just a few attributes; resolve() fills in the rest from the
        // header's font, so that the text is measured in the font it is drawn with.
        if (marked.isValid())
            font = marked.value<QFont>().resolve(labels->font());
        const QString label = Model()->headerData(section, Qt::Vertical).toString();
        QVERIFY2(QFontMetrics(font).horizontalAdvance(label) <= room.width(),
                 qPrintable(QStringLiteral("\"%1\" is cut at %2 pixels").arg(label).arg(room.width())));
    }
    // A wider label strip takes its room from the data columns, so this also shows that the sixth
    // column was not pushed out of the viewport.
    QVERIFY(RowInSight(reached));
}

void LogViewTest::nextRowIsMarked_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("marked");
    QTest::addColumn<bool>("spent");

    // "marked" is the log row that carries the mark after the steps, and "spent" tells whether
    // that row has been used. An invalid value spends the row as a comparison does, while
    // "Button2" moves the mark on even from an unused row: three clicks take it from row 1 to row
    // 4.
    QTest::newRow("at start") << QStringList{} << 1 << false;
    QTest::newRow("after a comparison") << QStringList{"Button1"} << 1 << true;
    QTest::newRow("after an invalid value") << QStringList{"invalid", "Button1"} << 1 << true;
    QTest::newRow("after Neuer Vergleich") << QStringList{"Button1", "Button2"} << 2 << false;
    QTest::newRow("skipped rows") << QStringList{"Button2", "Button2", "Button2"} << 4 << false;
    QTest::newRow("after the reminder") << QStringList{"Button1", "Button1"} << 1 << true;
}

// The label keeps its text; the mark is in how it is drawn, and the row
// that is marked is the only one drawn so.
void LogViewTest::nextRowIsMarked()
{
    QFETCH(QStringList, steps);
    QFETCH(int, marked);
    QFETCH(bool, spent);
    // A step is the name of a button to click, except "invalid", which types a value that is no
    // number into the second value box.
    for (const QString &step : steps) {
        if (step == QLatin1String("invalid"))
            driver_.RetypeValue("Edit2", QStringLiteral("x"));
        else
            driver_.Click(step.toLatin1().constData());
    }
    // Clears away the message boxes the steps may have brought up; what they say does not matter
    // here.
    answerer_.Take();

    const auto look = [this](int row, int role) { return Model()->headerData(row - 1, Qt::Vertical, role); };
    // Six rows reach past the furthest mark in the data, row 4, so a mark left behind or set too
    // far ahead would be found.
    for (int row = 1; row <= 6; ++row) {
        QCOMPARE(driver_.RowLabel(row), QString::number(row) + QStringLiteral(". Vergleich"));
        if (row == marked)
            continue;
        QVERIFY2(!look(row, Qt::FontRole).isValid() && !look(row, Qt::BackgroundRole).isValid(),
                 qPrintable(QStringLiteral("row %1 is marked too").arg(row)));
    }
    const QFont font = look(marked, Qt::FontRole).value<QFont>();
    // Bold stands for a row still to be written and italic for one that is spent. Each check fails
    // if both are set or neither is.
    QCOMPARE(font.bold(), !spent);
    QCOMPARE(font.italic(), spent);
    QVERIFY(look(marked, Qt::BackgroundRole).isValid());
    // The tooltip names the button that leads on: "Berechne" while the row is free, "Neuer
    // Vergleich" once it is spent. It must not name the other one.
    const QString tip = look(marked, Qt::ToolTipRole).toString();
    QCOMPARE(tip.contains(QStringLiteral("„Neuer Vergleich“")), spent);
    QCOMPARE(tip.contains(QStringLiteral("„Berechne“")), !spent);
    QVERIFY(RowInSight(marked));
}

void LogViewTest::copiesQuoteAwkwardNames_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("copied");

    // The quoted form: the whole name between quotes, and each quote inside it doubled. Tab,
    // semicolon and line break stay as they are, since the outer quotes keep them in one field.
    const QString quoted = QStringLiteral("\"Alrik\t\"\"der Große\"\";\nvon Thorwal\"");
    QTest::newRow("one cell") << "cell" << quoted + QStringLiteral("\n");
    // What is copied depends on how it was selected: cells alone bring no headings, a whole column
    // brings its heading but no row labels, and the corner brings both, with the four values of
    // each row added.
    QTest::newRow("drag over all data columns")
        << "drag" << quoted + QStringLiteral("\t0\t0\tDolch\t5\t6\nArbach\t0\t0\tDolch\t5\t6\n");
    QTest::newRow("column header") << "column"
                                   << QStringLiteral("Waffe 1\n") + quoted + QStringLiteral("\nArbach\n");
    // Everything brings the values too: Arbach's 7 and 7, Dolch's 2 and 1.
    QTest::newRow("corner") << "corner"
                            << QStringLiteral("\tWaffe 1\tAT-Mod.\tPA-Mod.\tWaffe 2\tAT-Mod.\tPA-Mod.\t"
                                              "Attackewert 1\tParadewert 1\tAttackewert 2\tParadewert 2\n"
                                              "1. Vergleich\t") +
                                   quoted +
                                   QStringLiteral("\t0\t0\tDolch\t5\t6\t7\t7\t2\t1\n"
                                                  "2. Vergleich\tArbach\t0\t0\tDolch\t5\t6\t7\t7\t2\t1\n");
}

void LogViewTest::copiesQuoteAwkwardNames()
{
    QFETCH(QString, selection);
    QFETCH(QString, copied);
    driver_.Choose("C1", kArbach);
    driver_.Choose("C2", kDolch);
    auto *name = driver_.Control<QComboBox>("ComboBox1")->lineEdit();
    // Row 1 logs the awkward name. For row 2 the box is set back to "Spieler", its default, and
    // the log then shows the weapon, "Arbach", instead.
    Paste(name, kAwkwardName);
    driver_.Click("Button1");
    driver_.Click("Button2");
    Paste(name, QStringLiteral("Spieler"));
    driver_.Click("Button1");

    auto *view = qobject_cast<QTableView *>(Grid());
    QWidget *cells = view->viewport();
    if (selection == QLatin1String("cell")) {
        QTest::mouseClick(cells, Qt::LeftButton, {}, CellRect(1, 1).center());
    } else if (selection == QLatin1String("drag")) {
        // Pressed on the first cell and let go on the last, the drag selects a block of two rows
        // by six columns.
        QTest::mousePress(cells, Qt::LeftButton, {}, CellRect(1, 1).center());
        QTest::mouseMove(cells, CellRect(2, 3).center());
        QTest::mouseMove(cells, CellRect(2, 6).center());
        QTest::mouseRelease(cells, Qt::LeftButton, {}, CellRect(2, 6).center());
    } else if (selection == QLatin1String("column")) {
        QHeaderView *headers = view->horizontalHeader();
        // The click goes to the header's viewport, ten pixels into the first section, well away
        // from the section's borders, where it could be taken for the start of a resize.
        QTest::mouseClick(headers->viewport(), Qt::LeftButton, {},
                          QPoint(headers->sectionViewportPosition(0) + 10, headers->height() / 2));
    } else {
        // QTableView has no accessor for its corner button, so it is looked up as a child widget.
        auto *corner = view->findChild<QAbstractButton *>();
        QVERIFY(corner);
        QTest::mouseClick(corner, Qt::LeftButton);
    }
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
}

// Everything is selected, then "Neuer Vergleich" adds a row; a drag over two
// cells afterwards selects just those two, whatever was selected before.
void LogViewTest::dragAfterTheLogGrewReplacesTheSelection()
{
    // The 99th "Button2" already arms row 100, the first past the labelled ones. The two clicks
    // further down write row 100 and add row 101, which gives the 101 rows checked below.
    LogComparisons(99);
    auto *view = qobject_cast<QTableView *>(Grid());
    auto *corner = view->findChild<QAbstractButton *>();
    QVERIFY(corner);
    QTest::mouseClick(corner, Qt::LeftButton);
    driver_.Click("Button1");
    driver_.Click("Button2");
    QCOMPARE(Model()->rowCount(), 101);

    QWidget *cells = view->viewport();
    // Row 100 can be pressed without scrolling, because the row just written and the next one are
    // kept in sight.
    QTest::mousePress(cells, Qt::LeftButton, {}, CellRect(100, 1).center());
    QTest::mouseMove(cells, CellRect(100, 2).center());
    QTest::mouseMove(cells, CellRect(100, 3).center());
    QTest::mouseRelease(cells, Qt::LeftButton, {}, CellRect(100, 3).center());
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    // Had any of the old selection survived, the copy would hold more than these three cells.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Arbach\t0\t0\n"));
}

void LogViewTest::selectingAllTakesInTheRowsTheLogGrowsBy_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    // "before" comparisons are logged ahead of the selecting and "after" of them follow it: 60 and
    // 41 give 101 written rows, so the log outgrows its 99 labelled rows while everything is
    // selected.
    QTest::newRow("corner at start, then past row 99") << "corner" << 0 << 101;
    QTest::newRow("Ctrl+A after 60 comparisons, then past row 99") << "keys" << 60 << 41;
    QTest::newRow("Ctrl+A past row 99, then on") << "keys" << 100 << 3;
}

// Everything is selected, comparisons go on, the user tabs back into the log
// and presses Ctrl+C: the copy is the header and every row written so far,
// each with its label and the values it was computed from.
void LogViewTest::selectingAllTakesInTheRowsTheLogGrowsBy()
{
    QFETCH(QString, how);
    QFETCH(int, before);
    QFETCH(int, after);
    LogComparisons(before);
    auto *view = qobject_cast<QTableView *>(Grid());
    if (how == QLatin1String("corner")) {
        auto *corner = view->findChild<QAbstractButton *>();
        QVERIFY(corner);
        QTest::mouseClick(corner, Qt::LeftButton);
    } else {
        // After many comparisons the log has scrolled, so the cell to click is taken from the row
        // at the top of the viewport. rowAt() counts from 0 and CellRect() from 1, hence the added
        // 1.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, CellRect(view->rowAt(1) + 1, 2).center());
        QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    }
    // The weapons are not chosen again: LogComparisons() has set them, even when "before" is 0.
    for (int row = 0; row < after; ++row) {
        driver_.Click("Button1");
        driver_.Click("Button2");
    }
    // Tab from "Neuer Vergleich" reaches the log and leaves its selection be.
    QTest::keyClick(driver_.Control<QPushButton>("Button2"), Qt::Key_Tab);
    QTRY_VERIFY(view->hasFocus());
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);

    QString expected = QStringLiteral("\tWaffe 1\tAT-Mod.\tPA-Mod.\tWaffe 2\tAT-Mod.\tPA-Mod.\t"
                                      "Attackewert 1\tParadewert 1\tAttackewert 2\tParadewert 2\n");
    // The row armed by the last "Button2" is not expected: nothing has been written to it, so the
    // copy leaves it out.
    for (int row = 1; row <= before + after; ++row)
        expected +=
            QString::number(row) + QStringLiteral(". Vergleich\tArbach\t0\t0\tDolch\t5\t6\t7\t7\t2\t1\n");
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
}

// A drag that ends on the top row shown, at the edge where the log scrolls
// while the button is held: once the button is let go, the log stays put.
void LogViewTest::logStaysWhereTheDragWasLetGo()
{
    // Forty comparisons scroll the log down, which leaves rows above the top one for it to scroll
    // to.
    LogComparisons(40);
    auto *view = qobject_cast<QTableView *>(Grid());
    const int top = view->rowAt(1) + 1;
    QWidget *cells = view->viewport();
    // The drag starts three rows below the top one and runs upwards. The two moves end one pixel
    // apart on the top row, inside the zone where the view scrolls by itself.
    QTest::mousePress(cells, Qt::LeftButton, {}, CellRect(top + 3, 2).center());
    QTest::mouseMove(cells, CellRect(top, 3).center() + QPoint(1, 0));
    QTest::mouseMove(cells, CellRect(top, 3).center());
    QTest::mouseRelease(cells, Qt::LeftButton, {}, CellRect(top, 3).center());
    // Scrolling at the edge is driven by a timer. Without this pause the check would run before a
    // timer left going could move the log.
    QTest::qWait(300);
    QCOMPARE(view->rowAt(1) + 1, top);
}

void LogViewTest::savesTheLogAsCsv_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("oldFile");
    QTest::newRow("Ctrl+S, new file") << "keys" << false;
    QTest::newRow("context menu, replacing an old file") << "menu" << true;
}

void LogViewTest::savesTheLogAsCsv()
{
    QFETCH(QString, how);
    QFETCH(bool, oldFile);
    const QString path = documents_ + QStringLiteral("/vergleiche.csv");
    // The folder is shared by the data rows, so a file left by an earlier one has to go, or the
    // "new file" case would meet an old file.
    QFile::remove(path);
    if (oldFile)
        WriteFile(path, "alte Liste\n");
    driver_.Choose("C1", kArbach);
    driver_.Choose("C2", kDolch);
    Paste(driver_.Control<QComboBox>("ComboBox1")->lineEdit(), kAwkwardName);
    // Row 1 is written, row 2 is armed and passed over by the second "Button2", row 3 is written
    // and row 4 is armed. The file must show row 2 as an empty line and leave out row 4.
    driver_.Click("Button1");
    driver_.Click("Button2");
    driver_.Click("Button2");
    driver_.Click("Button1");
    driver_.Click("Button2");

    // The answer is set up before the dialog opens. The name is given without an ending, yet the
    // file is looked for as "vergleiche.csv", so the ending has to be added on saving.
    answerer_.SaveAs(QStringLiteral("vergleiche"), true);
    QList<SeenWindow> seen;
    if (how == QLatin1String("keys")) {
        // The focus is put in a value box to show that Ctrl+S works from outside the log too.
        driver_.Control<QLineEdit>("Edit1")->setFocus();
        QTest::keyClick(driver_.Control<QLineEdit>("Edit1"), Qt::Key_S, Qt::ControlModifier);
    } else {
        // The click has to be queued before the event is sent: should the menu run a loop of its
        // own, sendEvent() would not return until the menu had closed.
        QTimer::singleShot(0, this, [] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(menu);
            for (QAction *action : menu->actions()) {
                if (action->text().startsWith(QStringLiteral("Speichern unter …")))
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            }
        });
        const QPoint centre = Grid()->viewport()->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, centre, Grid()->viewport()->mapToGlobal(centre));
        QApplication::sendEvent(Grid()->viewport(), &event);
        // Waits for the dialog to have come up; otherwise the wait below could find no modal
        // window yet and end too early. Each try adds to `seen`, so no window taken in an earlier
        // one is lost.
        QTRY_VERIFY(!Only(seen += answerer_.Take(), kFileDialogs).isEmpty());
    }
    QTRY_VERIFY(!QApplication::activeModalWidget());

    seen += answerer_.Take();
    const QList<SeenWindow> dialogs = Only(seen, kFileDialogs);
    QCOMPARE(dialogs.size(), 1);
    QCOMPARE(dialogs[0].caption, QStringLiteral("Vergleichsliste speichern"));
    QStringList buttons = dialogs[0].buttons;
    // The ampersands that mark the buttons' shortcut letters are dropped, so that only the
    // captions count.
    buttons.replaceInStrings(QStringLiteral("&"), QString());
    QVERIFY2(buttons.contains(QStringLiteral("Speichern")) && buttons.contains(QStringLiteral("Abbrechen")),
             qPrintable(buttons.join(QLatin1Char('|'))));
    const QList<SeenWindow> asked = Only(seen, kMessageBoxes);
    // The question about replacing appears just when "vergleiche.csv" exists, although the name
    // was given without its ending: it has to be asked about the completed name.
    QCOMPARE(asked.size(), oldFile ? 1 : 0);
    if (oldFile)
        QVERIFY2(asked[0].text.contains(QStringLiteral("überschrieben")), qPrintable(asked[0].text));

    // The file starts with the UTF-8 byte order mark, by which spreadsheet programs recognise the
    // encoding and show "ß" correctly. Each line has eleven fields, the label, six cells and four
    // values, so the skipped row 2 is its label followed by ten semicolons.
    const QByteArray expected = QByteArrayLiteral("\xEF\xBB\xBF") +
                                QStringLiteral(";Waffe 1;AT-Mod.;PA-Mod.;Waffe 2;AT-Mod.;PA-Mod.;"
                                               "Attackewert 1;Paradewert 1;Attackewert 2;Paradewert 2\n"
                                               "1. Vergleich;\"Alrik\t\"\"der Große\"\";\nvon Thorwal\";0;0;"
                                               "Dolch;5;6;7;7;2;1\n"
                                               "2. Vergleich;;;;;;;;;;\n"
                                               "3. Vergleich;\"Alrik\t\"\"der Große\"\";\nvon Thorwal\";0;0;"
                                               "Dolch;5;6;7;7;2;1\n")
                                    .toUtf8();
    QCOMPARE(Contents(path), expected);
    QVERIFY(driver_.Window()->isVisible());
}

void LogViewTest::failedSaveKeepsTheOldFileAndTheLog()
{
    const QString path = documents_ + QStringLiteral("/alt.csv");
    const QByteArray old = "alte Liste, die bleiben muss\n";
    // Written before the limit below applies, so the old file is complete.
    WriteFile(path, old);
    driver_.Choose("C1", kArbach);
    driver_.Click("Button1");
    const QStringList row = driver_.RowCells(1);

    // The listing is compared with a later one, not with a fixed list, because other tests may
    // have left files here. A partly written file left over by the failed save would show up as an
    // extra entry.
    const QStringList files = QDir(documents_).entryList(QDir::Files);
    answerer_.SaveAs(QStringLiteral("alt.csv"), true);
    QList<SeenWindow> windows;
    {
        // The limit lives for this block only. The heading line alone is longer than 16 bytes, so
        // the save cannot be completed, while the checks after the block run without the limit.
        const FileSizeLimit limit(16);
        QTest::keyClick(Grid(), Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        windows = answerer_.Take();
    }
    QCOMPARE(Only(windows, kFileDialogs).size(), 1);
    const QList<SeenWindow> seen = Only(windows, kMessageBoxes);
    // Two boxes in this order: first the question whether to replace "alt.csv", which exists, then
    // the error.
    QCOMPARE(seen.size(), 2);
    const SeenWindow &error = seen[1];
    QCOMPARE(error.caption, kTitle);
    QCOMPARE(error.icon, QMessageBox::Critical);
    QCOMPARE(error.buttons, QStringList{QStringLiteral("OK")});
    QVERIFY2(error.text.startsWith(QStringLiteral("Die Vergleichsliste konnte nicht")) &&
                 error.text.contains(QStringLiteral("alt.csv")),
             qPrintable(error.text));

    // The old contents must be whole: a save that emptied or overwrote the file before it failed
    // would be caught here.
    QCOMPARE(Contents(path), old);
    QCOMPARE(QDir(documents_).entryList(QDir::Files), files);
    QCOMPARE(driver_.RowCells(1), row);
    QVERIFY(driver_.Window()->isVisible());
}

void LogViewTest::cutOffCellsShowTheirWholeText_data()
{
    QTest::addColumn<int>("weapon");
    QTest::addColumn<QString>("tooltip");
    // Under the name, the values its side was computed from.
    QTest::newRow("cut off") << kRobbentoeter
                             << "Robbentöter (scharfe Hiebwaffe)\nAttackewert 7, Paradewert 6";
    // A name that fits its cell is not repeated, and the tooltip is left with the line of values.
    QTest::newRow("fits") << kDolch << "Attackewert 2, Paradewert 1";
}

void LogViewTest::cutOffCellsShowTheirWholeText()
{
    QFETCH(int, weapon);
    QFETCH(QString, tooltip);
    driver_.Choose("C1", weapon);
    driver_.Click("Button1");
    QToolTip::hideText();
    // A tooltip may take a moment to vanish after hideText(). One left from an earlier data row
    // would be read as the answer to this one.
    QTRY_VERIFY(!QToolTip::isVisible());

    QWidget *cells = Grid()->viewport();
    const QPoint at = CellRect(1, 1).center();
    // The help event is sent directly, which spares the wait for the hover delay. It needs the
    // point twice, in the viewport's coordinates and in those of the screen.
    QHelpEvent event(QEvent::ToolTip, at, cells->mapToGlobal(at));
    QApplication::sendEvent(cells, &event);
    // No tooltip counts as an empty text, so a missing one is reported as a difference in the
    // texts.
    QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), tooltip);
    QToolTip::hideText();
}

void LogViewTest::nameCellsShowTheValuesUsed_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("tooltip");
    const QStringList typed{"12", "10", "9", "11"};
    QTest::newRow("side 1") << typed << 1 << 1 << "Attackewert 12, Paradewert 10";
    QTest::newRow("side 2") << typed << 1 << 4 << "Attackewert 9, Paradewert 11";
    // The values are repeated exactly as typed, not as the numbers they were read as: the blank
    // before 12 gives two blanks in the tooltip, and 007 keeps its zeros.
    QTest::newRow("as the boxes held them")
        << QStringList{" 12", "007", "$A", "11"} << 1 << 1 << "Attackewert  12, Paradewert 007";
    QTest::newRow("hex value, side 2")
        << QStringList{" 12", "007", "$A", "11"} << 1 << 4 << "Attackewert $A, Paradewert 11";
    QTest::newRow("modifier cell") << typed << 1 << 2 << QString();
    // Row 2 is armed by then but not written, so there are no values to tell.
    QTest::newRow("row not written") << typed << 2 << 1 << QString();
}

// Two weapons are chosen and other values typed over theirs: the row names
// the weapons, and their cells' tooltips tell the values that were used.
void LogViewTest::nameCellsShowTheValuesUsed()
{
    QFETCH(QStringList, values);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, tooltip);
    constexpr int kAmazonensaebel = 0;
    constexpr int kBastardschwert = 6;
    // The weapons have to be chosen before the values are typed, because choosing one fills the
    // value boxes of its side and would overwrite them.
    driver_.Choose("C1", kAmazonensaebel);
    driver_.Choose("C2", kBastardschwert);
    // The four texts go to "Edit1" to "Edit4" in the order attack and parry of side 1, then of
    // side 2. A cell in column 4 therefore shows the third and fourth.
    for (int box = 0; box < 4; ++box)
        driver_.RetypeValue(QStringLiteral("Edit%1").arg(box + 1), values[box]);
    driver_.Click("Button1");
    driver_.Click("Button2");
    // The typed values do not change the name: the cell still holds the weapon's, with the blank
    // at its end.
    QCOMPARE(driver_.RowCells(1)[0], QStringLiteral("Amazonensäbel "));
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());

    QWidget *cells = Grid()->viewport();
    const QPoint at = CellRect(row, column).center();
    QHelpEvent event(QEvent::ToolTip, at, cells->mapToGlobal(at));
    QApplication::sendEvent(cells, &event);
    QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), tooltip);
    QToolTip::hideText();
}

void LogViewTest::longNamesShowInABoundedTooltip_data()
{
    QTest::addColumn<QString>("name");
    // Each name strains the limit in its own way: 4500 characters that can be wrapped, 5000
    // without a place to break, 200 short lines that add height, and tags that must appear as
    // typed.
    QTest::newRow("many words") << QStringLiteral("Alrik der Rote ").repeated(300);
    QTest::newRow("one long word") << QStringLiteral("W").repeated(5000);
    QTest::newRow("many lines") << QStringLiteral("Zeile\n").repeated(200);
    QTest::newRow("markup") << QStringLiteral("<b>Ork</b> ").repeated(400);
}

// The tooltip of a cut-off name leaves most of the window in sight: at most
// a sixth of its area, inside the screen. It starts as the name does and ends
// in "…" where the name goes on.
void LogViewTest::longNamesShowInABoundedTooltip()
{
    QFETCH(QString, name);
    Paste(driver_.Control<QComboBox>("ComboBox1")->lineEdit(), name);
    driver_.Click("Button1");
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());

    QWidget *cells = Grid()->viewport();
    const QPoint at = CellRect(1, 1).center();
    QHelpEvent event(QEvent::ToolTip, at, cells->mapToGlobal(at));
    QApplication::sendEvent(cells, &event);
    QVERIFY(QToolTip::isVisible());
    QWidget *tip = nullptr;
    // QToolTip gives out its text but not its window, so the window is searched for by the class
    // name Qt uses for it.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->inherits("QTipLabel") && window->isVisible())
            tip = window;
    QVERIFY(tip);
    const QSize window = driver_.Window()->size();
    // Multiplying the tooltip's area by six avoids the rounding of an integer division.
    QVERIFY2(tip->width() * tip->height() * 6 <= window.width() * window.height(),
             qPrintable(QStringLiteral("%1 x %2").arg(tip->width()).arg(tip->height())));
    QVERIFY(tip->screen()->availableGeometry().contains(tip->geometry()));

    // The document turns markup back into the text a reader sees, so the checks below hold whether
    // or not the tooltip was built as rich text.
    QTextDocument shown;
    // A tooltip that is no markup shows its text as it is, line breaks included.
    if (Qt::mightBeRichText(QToolTip::text()))
        shown.setHtml(QToolTip::text());
    else
        shown.setPlainText(QToolTip::text());
    // The name's lines, then the line of the values used.
    QStringList lines = shown.toPlainText().split(QRegularExpression(QStringLiteral("[\n\u2028]")));
    // No weapon was chosen, so both values are 0. takeLast() also removes this line, and what
    // remains is the name alone.
    QCOMPARE(lines.takeLast(), QStringLiteral("Attackewert 0, Paradewert 0"));
    const QString text = lines.join(QLatin1Char('\n'));
    // Blanks are simplified on both sides, since wrapping may put a line break where the name has
    // a space. For the markup case the first ten characters are "<b>Ork</b>", so the tags must be
    // readable as text.
    QVERIFY2(text.simplified().startsWith(name.left(10).simplified()), qPrintable(text.left(40)));
    QVERIFY2(text.endsWith(QStringLiteral("…")), qPrintable(text.right(40)));
    QToolTip::hideText();
}

// The colour at the log's edge, with and without the focus, against the
// black window around it and the strip just inside.
void LogViewTest::focusOnTheLogCanBeSeen()
{
    QWidget *window = driver_.Window();
    QWidget *grid = Grid();
    const auto edge = [&] {
        // All three points lie 40 pixels below the log's top: two pixels left of it, on its first
        // column of pixels, and four pixels inside. The log's position is relative to its parent,
        // so it fits the picture as long as the log sits directly in the window.
        const QImage shot = window->grab().toImage();
        const QPoint corner = grid->geometry().topLeft();
        return std::array<QColor, 3>{shot.pixelColor(corner + QPoint(-2, 40)),
                                     shot.pixelColor(corner + QPoint(0, 40)),
                                     shot.pixelColor(corner + QPoint(4, 40))};
    };
    // The focus is first put elsewhere, so that the first picture really shows the log without it.
    driver_.Control<QPushButton>("Button1")->setFocus();
    const std::array<QColor, 3> unfocused = edge();
    grid->setFocus();
    QTRY_VERIFY(grid->hasFocus());
    const std::array<QColor, 3> focused = edge();

    const auto [outside, ring, inside] = focused;
    QVERIFY2(Contrast(ring, outside) >= 3.0, qPrintable(ring.name() + QLatin1Char('/') + outside.name()));
    QVERIFY2(Contrast(ring, inside) >= 3.0, qPrintable(ring.name() + QLatin1Char('/') + inside.name()));
    // A ring that was always there would pass the two checks above; this one asks that the edge
    // itself changes with the focus.
    QVERIFY2(Contrast(ring, unfocused[1]) >= 3.0,
             qPrintable(ring.name() + QLatin1Char('/') + unfocused[1].name()));
}

// Past the last column the header strip takes the strip's colour, never the
// black of the window behind; the scroll bar runs along the log's edge.
void LogViewTest::noBlackPatchesInTheLog()
{
    auto *view = qobject_cast<QTableView *>(Grid());
    const QImage shot = view->grab().toImage();
    QHeaderView *headers = view->horizontalHeader();
    // Section 5 is the sixth and last data column. Its position is relative to the header, so the
    // header's own left edge is added to get the table's coordinates, in which the picture is
    // read.
    const int lastColumnEnd =
        headers->geometry().left() + headers->sectionViewportPosition(5) + headers->sectionSize(5);
    const int innerRight = view->width() - view->frameWidth();
    // Without some room past the last column the loop below would have little or nothing to look
    // at and would pass for that reason.
    QVERIFY(innerRight - lastColumnEnd >= 10);
    for (int x = lastColumnEnd + 1; x < innerRight; ++x) {
        for (int y = headers->geometry().top(); y <= headers->geometry().bottom(); ++y) {
            const QColor colour = shot.pixelColor(x, y);
            if (Contrast(colour, Qt::black) < 3.0)
                QFAIL(qPrintable(QStringLiteral("dark pixel %1 at %2,%3").arg(colour.name()).arg(x).arg(y)));
        }
    }
    QScrollBar *bar = view->verticalScrollBar();
    QVERIFY(bar->isVisible());
    // The bar's position is relative to its own parent and is mapped to the table before it is
    // compared.
    const QRect scrollBar(bar->mapTo(view, QPoint(0, 0)), bar->size());
    // right() is the last pixel inside the rectangle, not the one after it: a bar 17 pixels wide
    // starting at 550 ends at 566, and innerRight would then be 567.
    QCOMPARE(scrollBar.right(), innerRight - 1);
    QVERIFY(scrollBar.left() > lastColumnEnd);
}

KLINGENMASS_WINDOW_TEST_MAIN(LogViewTest)

#include "tst_log_view.moc"
