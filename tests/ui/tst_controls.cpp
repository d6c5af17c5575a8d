// SPDX-License-Identifier: GPL-3.0-or-later
// The controls at the table: choosing a weapon again, the mouse wheel on the
// way to the log, names too long for their field, tooltips, the focus ring,
// labels in a typeface wider than designed, and a window that fits the screen.

#include "contrast.h"
#include "gui_test_main.h"
#include "label_typesetting.h"
#include "window_test.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpontaneKeyEvent>
#include <QStyle>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

#include <cmath>

namespace {

constexpr int kRobbentoeterPosition = 90;
const QString kRobbentoeter = QStringLiteral("Robbentöter (scharfe Hiebwaffe)");
// One notch of a common mouse wheel, turned towards the user.
constexpr int kNotchDown = -120;
// Where the window is stored, frame included, and the client area inside it.
const QRect kStoredBounds(306, 33, 650, 721);
const QStringList kControls{"Edit1",   "Edit2", "Edit3", "Edit4", "Button1",   "BitBtn1",
                            "Button2", "SG1",   "C1",    "C2",    "ComboBox1", "ComboBox2"};

// A wheel turned over a widget: it goes to the widget under the mouse and,
// where that one ignores it, on to its parents, as the window system's does.
void TurnWheel(QWidget *target, int notches)
{
    const QPointF centre = QRectF(target->rect()).center();
    for (int notch = 0; notch < notches; ++notch) {
        QWheelEvent wheel(centre, target->mapToGlobal(centre), QPoint(), QPoint(0, kNotchDown), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        qApp->notify(target, &wheel);
    }
}

// Rests the mouse on a spot as a user does and returns the tooltip that
// appears, or nothing.
QString TooltipAt(QWidget *target, QPoint spot)
{
    QToolTip::hideText();
    QHelpEvent rest(QEvent::ToolTip, spot, target->mapToGlobal(spot));
    QApplication::sendEvent(target, &rest);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// What the widget draws itself, without the background behind it.
QImage TextPixels(QWidget *widget)
{
    QImage pixels(widget->size(), QImage::Format_ARGB32_Premultiplied);
    pixels.fill(Qt::transparent);
    widget->render(&pixels, QPoint(), QRegion(), QWidget::DrawChildren);
    return pixels;
}

} // namespace

class ControlsTest : public WindowTest {
    Q_OBJECT

private slots:
    void choosingAgainRefillsTheValues_data();
    void choosingAgainRefillsTheValues();
    void pasteOverTheSameTextKeepsTypedValues_data();
    void pasteOverTheSameTextKeepsTypedValues();
    void wheelChangesOnlyTheFocusedList_data();
    void wheelChangesOnlyTheFocusedList();
    void listsShowTheStartOfTheirText_data();
    void listsShowTheStartOfTheirText();
    void cutOffNamesShowWholeInATooltip_data();
    void cutOffNamesShowWholeInATooltip();
    void searchOffersWholeNames_data();
    void searchOffersWholeNames();
    void searchingAgainStartsAtTheFirstOffer();
    void controlsExplainThemselves_data();
    void controlsExplainThemselves();
    void focusedControlIsRinged_data();
    void focusedControlIsRinged();
    void labelTakesTheLargestSizeThatFits_data();
    void labelTakesTheLargestSizeThatFits();
    void labelsLookAsQtDrawsTheirText_data();
    void labelsLookAsQtDrawsTheirText();
    void windowOpensInsideTheScreen();

private:
    template <typename T> T *Control(const char *name) const { return driver_.Control<T>(name); }
    QLineEdit *Field(const char *list) const { return Control<QComboBox>(list)->lineEdit(); }
    QStringList Values() const;
    void TypeValues(const QStringList &values) const;
    QAbstractItemView *OpenList(const char *list) const;
    QWidget *FocusedControl() const;
};

QStringList ControlsTest::Values() const
{
    QStringList values;
    for (const char *box : {"Edit1", "Edit2", "Edit3", "Edit4"})
        values << Control<QLineEdit>(box)->text();
    return values;
}

void ControlsTest::TypeValues(const QStringList &values) const
{
    const char *boxes[] = {"Edit1", "Edit2", "Edit3", "Edit4"};
    for (qsizetype i = 0; i < values.size(); ++i)
        driver_.RetypeValue(boxes[i], values[i]);
}

// Opens the list from the keyboard, as Alt+Down does.
QAbstractItemView *ControlsTest::OpenList(const char *list) const
{
    QLineEdit *field = Field(list);
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView *entries = Control<QComboBox>(list)->view();
    if (!QTest::qWaitFor([entries] { return entries->isVisible(); }))
        return nullptr;
    return entries;
}

QWidget *ControlsTest::FocusedControl() const
{
    QWidget *focus = QApplication::focusWidget();
    while (focus && !kControls.contains(focus->objectName()))
        focus = focus->parentWidget();
    return focus;
}

void ControlsTest::choosingAgainRefillsTheValues_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("click in the opened list") << "click";
    QTest::newRow("Return in the opened list") << "return";
    QTest::newRow("offer of the search") << "offer";
}

// Dolch is chosen, its values typed over, Dolch chosen again: its own values
// come back, and the log computes with them.
void ControlsTest::choosingAgainRefillsTheValues()
{
    QFETCH(QString, how);
    driver_.Choose("C1", kDolch);
    TypeValues({"9", "8"});

    if (how == QLatin1String("click")) {
        driver_.Choose("C1", kDolch);
    } else if (how == QLatin1String("return")) {
        QAbstractItemView *entries = OpenList("C1");
        QVERIFY(entries);
        QCOMPARE(entries->currentIndex().data().toString(), QStringLiteral("Dolch"));
        QTest::keyClick(entries, Qt::Key_Return);
        QTRY_VERIFY(!entries->isVisible());
    } else {
        driver_.Retype(Field("C1"), QStringLiteral("olch"));
        QAbstractItemView *offers = driver_.SearchPopup("C1");
        QTRY_VERIFY(offers->isVisible());
        const QModelIndex dolch = offers->model()->index(0, 0);
        QCOMPARE(dolch.data().toString(), QStringLiteral("Dolch"));
        QTest::mouseClick(offers->viewport(), Qt::LeftButton, {}, offers->visualRect(dolch).center());
        QTRY_VERIFY(!offers->isVisible());
    }

    QCOMPARE(Control<QComboBox>("C1")->currentText(), QStringLiteral("Dolch"));
    QCOMPARE(Values(), (QStringList{"2", "1", "0", "0"}));
    driver_.Click("Button1");
    QCOMPARE(driver_.RowCells(1), (QStringList{"Dolch", "0", "0", kChooseWeapon, "1", "2"}));
}

void ControlsTest::pasteOverTheSameTextKeepsTypedValues_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QStringList>("values");
    QTest::newRow("the chosen name over itself") << "C1"
                                                 << "Dolch" << QStringList{"9", "8", "0", "0"};
    QTest::newRow("the other list's own text") << "C2" << kChooseWeapon << QStringList{"9", "8", "0", "0"};
    QTest::newRow("a new text in the other list") << "C2"
                                                  << "Zeile 1\nZeile 2" << QStringList{"2", "1", "0", "0"};
}

// Dolch is chosen and its values typed over; then a text is pasted over the
// whole text of a list. Only a paste that changes the text is a change.
void ControlsTest::pasteOverTheSameTextKeepsTypedValues()
{
    QFETCH(QString, list);
    QFETCH(QString, pasted);
    QFETCH(QStringList, values);
    driver_.Choose("C1", kDolch);
    TypeValues({"9", "8"});

    QLineEdit *field = Field(qPrintable(list));
    QGuiApplication::clipboard()->setText(pasted);
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    WindowDriver::CloseOpenPopup();

    QCOMPARE(field->text(), pasted);
    QCOMPARE(Values(), values);
}

void ControlsTest::wheelChangesOnlyTheFocusedList_data()
{
    QTest::addColumn<bool>("focused");
    QTest::addColumn<QString>("listText");
    QTest::addColumn<QStringList>("values");
    QTest::newRow("passing over a list") << false << kChooseWeapon << QStringList{"9", "8", "0", "0"};
    QTest::newRow("list with the focus") << true << "Arbach" << QStringList{"7", "7", "0", "0"};
}

void ControlsTest::wheelChangesOnlyTheFocusedList()
{
    QFETCH(bool, focused);
    QFETCH(QString, listText);
    QFETCH(QStringList, values);
    TypeValues({"9", "8"});
    if (focused)
        QTest::mouseClick(Field("C1"), Qt::LeftButton);

    TurnWheel(Field("C1"), 3);
    QCOMPARE(Control<QComboBox>("C1")->currentText(), listText);
    QCOMPARE(Values(), values);

    // The log still scrolls under the wheel.
    auto *log = Control<QAbstractItemView>("SG1");
    const int firstRow = log->indexAt(QPoint(1, 1)).row();
    TurnWheel(log->viewport(), 3);
    QVERIFY(log->indexAt(QPoint(1, 1)).row() > firstRow);
}

void ControlsTest::listsShowTheStartOfTheirText_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("text");
    QTest::newRow("C1 at start") << "C1"
                                 << "start" << kChooseWeapon;
    QTest::newRow("C2 at start") << "C2"
                                 << "start" << kChooseWeapon;
    QTest::newRow("long name chosen") << "C2"
                                      << "choose" << kRobbentoeter;
    QTest::newRow("long name offered") << "C1"
                                       << "offer" << kRobbentoeter;
    QTest::newRow("long name typed, then Tab") << "C1"
                                               << "type" << kRobbentoeter;
}

// A wide stand-in typeface would show the end of the text where the cursor
// stands; the field shows the start, where a name is read.
void ControlsTest::listsShowTheStartOfTheirText()
{
    QFETCH(QString, list);
    QFETCH(QString, how);
    QFETCH(QString, text);
    const QByteArray name = list.toLatin1();
    auto *combo = Control<QComboBox>(name.constData());
    QFont wide = combo->font();
    wide.setPixelSize(18);
    combo->setFont(wide);

    if (how == QLatin1String("choose")) {
        driver_.Choose(name.constData(), kRobbentoeterPosition);
    } else if (how == QLatin1String("offer")) {
        driver_.Retype(Field(name.constData()), QStringLiteral("scharfe h"));
        QAbstractItemView *offers = driver_.SearchPopup(name.constData());
        QTRY_VERIFY(offers->isVisible());
        QTest::keyClick(offers, Qt::Key_Down);
        QTest::keyClick(offers, Qt::Key_Return);
        QTRY_VERIFY(!offers->isVisible());
    } else if (how == QLatin1String("type")) {
        driver_.TypeIntoList(name.constData(), text);
        QTest::keyClick(Field(name.constData()), Qt::Key_Tab);
    }

    QLineEdit *field = Field(name.constData());
    QCOMPARE(field->text(), text);
    QVERIFY(field->fontMetrics().horizontalAdvance(text) > field->width());
    field->grab();
    QCOMPARE(field->cursorPositionAt(QPoint(4, field->height() / 2)), 0);
}

void ControlsTest::cutOffNamesShowWholeInATooltip_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("whole");
    QTest::newRow("long name in the field") << "field" << kRobbentoeterPosition << true;
    QTest::newRow("short name in the field") << "field" << kDolch << false;
    QTest::newRow("long entry in the opened list") << "list" << kRobbentoeterPosition << true;
    QTest::newRow("short entry in the opened list") << "list" << kDolch << false;
}

void ControlsTest::cutOffNamesShowWholeInATooltip()
{
    QFETCH(QString, where);
    QFETCH(int, position);
    QFETCH(bool, whole);
    auto *list = Control<QComboBox>("C2");
    const QString name = list->itemText(position);
    QString tip;
    if (where == QLatin1String("field")) {
        driver_.Choose("C2", position);
        tip = TooltipAt(list->lineEdit(), list->lineEdit()->rect().center());
    } else {
        QAbstractItemView *entries = OpenList("C2");
        QVERIFY(entries);
        const QModelIndex entry = entries->model()->index(position, 0);
        entries->scrollTo(entry);
        tip = TooltipAt(entries->viewport(), entries->visualRect(entry).center());
    }
    if (whole)
        QCOMPARE(tip, name);
    else
        QVERIFY2(!tip.contains(name), qPrintable(tip));
}

// The user takes an offer by the arrow keys, then searches for the same text
// again: the first Down highlights the first offer, not the one after the
// offer taken before.
void ControlsTest::searchingAgainStartsAtTheFirstOffer()
{
    QAbstractItemView *offers = driver_.SearchPopup("C2");
    for (const int downs : {9, 1}) {
        driver_.Retype(Field("C2"), QStringLiteral("r"));
        QTRY_VERIFY(offers->isVisible());
        driver_.WaitForPopupShown();
        for (int press = 0; press < downs; ++press)
            QVERIFY(driver_.Key(Qt::Key_Down));
        QVERIFY(driver_.Key(Qt::Key_Return));
        QTRY_VERIFY(!offers->isVisible());
    }
    // Of the names that hold an "r", Andergaster comes first in the table.
    QCOMPARE(Control<QComboBox>("C2")->currentText(), QStringLiteral("Andergaster"));
    QCOMPARE(Values().mid(2), (QStringList{"7", "3"}));
}

void ControlsTest::searchOffersWholeNames_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("typed");
    QTest::newRow("search for two dragon slayers") << "C1"
                                                   << "drachen";
    QTest::newRow("search with a scroll bar") << "C2"
                                              << "(";
    QTest::newRow("search for one name") << "C2"
                                         << "robbentöter (sch";
}

// Every weapon the search offers fits the popup's width, and the popup stays
// on the screen.
void ControlsTest::searchOffersWholeNames()
{
    QFETCH(QString, list);
    QFETCH(QString, typed);
    driver_.Retype(Field(qPrintable(list)), typed);
    QAbstractItemView *entries = driver_.SearchPopup(qPrintable(list));
    QTRY_VERIFY(entries->isVisible());
    QVERIFY(entries->model()->rowCount() > 0);
    const QFontMetrics metrics(entries->font());
    // Qt draws an entry's text this far in from either side.
    const int margin = entries->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, entries) + 1;
    const int room = entries->viewport()->width() - 2 * margin;
    for (int row = 0; row < entries->model()->rowCount(); ++row) {
        const QString name = entries->model()->index(row, 0).data().toString();
        QVERIFY2(metrics.horizontalAdvance(name) <= room,
                 qPrintable(QStringLiteral("\"%1\" needs %2 pixels, the list has %3")
                                .arg(name)
                                .arg(metrics.horizontalAdvance(name))
                                .arg(room)));
    }
    QVERIFY(entries->screen()->availableGeometry().contains(entries->window()->frameGeometry()));
}

void ControlsTest::controlsExplainThemselves_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("Edit1") << "Edit1" << QStringList{"Attackewert", "Waffe 1"};
    QTest::newRow("Edit2") << "Edit2" << QStringList{"Paradewert", "Waffe 1"};
    QTest::newRow("Edit3") << "Edit3" << QStringList{"Attackewert", "Waffe 2"};
    QTest::newRow("Edit4") << "Edit4" << QStringList{"Paradewert", "Waffe 2"};
    QTest::newRow("C1") << "C1" << QStringList{"Waffe 1", "wählen"};
    QTest::newRow("C2") << "C2" << QStringList{"Waffe 2", "wählen"};
    QTest::newRow("ComboBox1") << "ComboBox1" << QStringList{"Name", "Spieler"};
    QTest::newRow("ComboBox2") << "ComboBox2" << QStringList{"Name", "NPC"};
    QTest::newRow("Button1") << "Button1" << QStringList{"Modifikatoren", "Zeile"};
    QTest::newRow("Button2") << "Button2" << QStringList{"nächste Zeile"};
    QTest::newRow("BitBtn1") << "BitBtn1" << QStringList{"Beendet", "Programm"};
}

void ControlsTest::controlsExplainThemselves()
{
    QFETCH(QString, control);
    QFETCH(QStringList, words);
    QWidget *target = Control<QWidget>(control.toLatin1().constData());
    if (auto *list = qobject_cast<QComboBox *>(target))
        target = list->lineEdit();
    const QString tip = TooltipAt(target, target->rect().center());
    for (const QString &word : words)
        QVERIFY2(tip.contains(word), qPrintable(tip));
}

void ControlsTest::focusedControlIsRinged_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("Berechne") << "Button1";
    QTest::newRow("Schließen") << "BitBtn1";
    QTest::newRow("Neuer Vergleich") << "Button2";
    QTest::newRow("weapon list") << "C1";
    QTest::newRow("name box") << "ComboBox2";
}

// Tab walks to the control; the window's black just above it turns into a
// ring that stands out, and turns black again when the focus moves on.
void ControlsTest::focusedControlIsRinged()
{
    QFETCH(QString, control);
    QWidget *target = Control<QWidget>(control.toLatin1().constData());
    QWidget *window = driver_.Window();
    const QPoint above = target->mapTo(window, QPoint(target->width() / 2, -1));
    const QColor black(Qt::black);
    QCOMPARE(window->grab().toImage().pixelColor(above), black);

    for (int step = 0; step < kControls.size() && FocusedControl() != target; ++step)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(FocusedControl(), target);
    const QColor ring = window->grab().toImage().pixelColor(above);
    QVERIFY2(Contrast(ring, black) >= 3.0, qPrintable(ring.name()));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(window->grab().toImage().pixelColor(above), black);
}

void ControlsTest::labelTakesTheLargestSizeThatFits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("designedSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("likelySize");
    QTest::newRow("likely size right") << "Waffe 1:" << 62 << 21 << false << 14;
    QTest::newRow("likely size too large") << "Waffe 1:" << 62 << 21 << false << 20;
    QTest::newRow("likely size too small") << "Attackewert:" << 100 << 21 << true << 9;
    QTest::newRow("likely size above the designed one") << "Paradewert:" << 93 << 21 << true << 40;
    QTest::newRow("title") << "Klingenmass" << 277 << 48 << true << 12;
    QTest::newRow("fits at the designed size") << "Waffe" << 200 << 21 << true << 12;
    QTest::newRow("fits at no size") << "Attackewert:" << 20 << 21 << true << 13;
    QTest::newRow("character the typeface lacks") << "\u265e\u265e Attacke" << 90 << 21 << true << 12;
}

// A label's text is drawn at the largest size up to the designed one at
// which it fits the label's designed width, however far off the size the
// label expects: where other typefaces are installed, it is another one.
void ControlsTest::labelTakesTheLargestSizeThatFits()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(int, designedSize);
    QFETCH(bool, bold);
    QFETCH(int, likelySize);
    QFont designed(QStringLiteral("Berenika"));
    designed.setPixelSize(designedSize);
    designed.setBold(bold);
    constexpr int kSmallestReadable = 9;
    int expected = kSmallestReadable;
    for (int size = designedSize; size > kSmallestReadable; --size) {
        QFont font = designed;
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(text) <= width) {
            expected = size;
            break;
        }
    }

    QWidget parent;
    QLabel *label = klingenmass::controls::MakeLabel(&parent, "Label", text, QRect(0, 0, width, 22),
                                                     {designed, likelySize}, Qt::green);
    QCOMPARE(label->font().pixelSize(), expected);
    QCOMPARE(label->font().family(), designed.family());
    QCOMPARE(label->font().bold(), bold);
}

void ControlsTest::labelsLookAsQtDrawsTheirText_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name :
         {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7", "Label14", "Label15"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Each label shows its text exactly as a plain Qt label with the same text,
// font and colours shows it: the same size, the same pixels.
void ControlsTest::labelsLookAsQtDrawsTheirText()
{
    QFETCH(QString, name);
    auto *label = Control<QLabel>(qPrintable(name));
    QWidget holder;
    QLabel plain(label->text(), &holder);
    plain.setFont(label->font());
    plain.setPalette(label->palette());
    plain.adjustSize();
    QCOMPARE(label->size(), plain.size());
    QCOMPARE(TextPixels(label), TextPixels(&plain));
}

// The window opens at its stored place when that lies wholly on the screen,
// else wholly inside the screen's free area; shrunk as far as it goes, it
// still shows every control the focus reaches.
void ControlsTest::windowOpensInsideTheScreen()
{
    QWidget *window = driver_.Window();
    const QRect screen = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    QVERIFY2(screen.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                    .arg(frame.x())
                                                    .arg(frame.y())
                                                    .arg(frame.width())
                                                    .arg(frame.height())));
    if (screen.contains(kStoredBounds))
        QCOMPARE(frame.topLeft(), kStoredBounds.topLeft());

    window->resize(1, 1);
    for (int step = 0; step < kControls.size(); ++step) {
        QWidget *control = FocusedControl();
        QVERIFY(control);
        // On a screen smaller than the window, Qt scrolls the focused
        // control into view as far as it fits, a text box up to its cursor,
        // the log up to its current cell.
        const QRect shown(control->mapTo(window, QPoint(0, 0)), control->size());
        const QSize visible = window->rect().intersected(shown).size();
        QVERIFY2(visible.width() >= std::min(shown.width(), window->width()) / 2 &&
                     visible.height() >= std::min(shown.height(), window->height()) / 2,
                 qPrintable(control->objectName()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
}

KLINGENMASS_WINDOW_TEST_MAIN(ControlsTest)

#include "tst_controls.moc"
