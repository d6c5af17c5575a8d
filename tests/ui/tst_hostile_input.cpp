// SPDX-License-Identifier: GPL-3.0-or-later
// What users paste and how long they keep a session open: huge clipboard
// contents, text from other scripts and programs, thousands of comparisons.

#include "gui_test_main.h"
#include "platform.h"
#include "window_test.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <unistd.h>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// QLineEdit's own limit: the most a box holds.
constexpr qsizetype kBoxLimit = 32767;
constexpr qsizetype kMegabyte = 1 << 20;
constexpr int kComparisons = 3000;
constexpr int kWarmUpComparisons = 200;
// A row holds seven short texts; a few kilobytes each is far more than that
// needs, and far less than a row that is copied or never freed again.
constexpr qint64 kBytesPerRow = 8 * 1024;

QString Repeated(const QString &piece, qsizetype size)
{
    QString text;
    text.reserve(size);
    while (text.size() < size)
        text += piece;
    text.truncate(size);
    return text;
}

QString ConversionMessage(const QString &text)
{
    return QStringLiteral("'\u2068") + text + QStringLiteral("\u2069' ist kein gültiger Integerwert.");
}

// The memory the program holds: what it keeps resident, and under
// AddressSanitizer the bytes allocated and not yet freed. That allocator maps
// memory of its own for the blocks it holds back, several kilobytes a
// comparison and more while other programs keep the machine busy, which
// would count as growth of the log.
qint64 HeldBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<qint64>(__sanitizer_get_current_allocated_bytes());
#else
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLongLong() * sysconf(_SC_PAGESIZE);
#endif
}

} // namespace

class HostileInputTest : public WindowTest {
    Q_OBJECT

private slots:
    void namesHoldWhatALineEditHolds_data();
    void namesHoldWhatALineEditHolds();
    void valueBoxesHoldWhatALineEditHolds_data();
    void valueBoxesHoldWhatALineEditHolds();
    void longestInvalidValueIsQuotedInFull();
    void unusualNamesAreLoggedVisibly_data() { AddUnusualTexts(); }
    void unusualNamesAreLoggedVisibly();
    void unusualValuesAreQuotedAsGiven_data() { AddUnusualTexts(); }
    void unusualValuesAreQuotedAsGiven();
    void thousandsOfComparisonsStayInTheLog();

private:
    static void AddUnusualTexts();
    QLineEdit *Box(const char *name) const;
    void Paste(const char *box, const QString &text);
    void Click(const char *button) const { driver_.Click(button); }
    void Compare(int first, int last);
    void ExpectOneMessage(const QString &text, QMessageBox::Icon icon);
    void ExpectTooLongMessage();
};

QLineEdit *HostileInputTest::Box(const char *name) const
{
    if (auto *list = driver_.Window()->findChild<QComboBox *>(QLatin1String(name)))
        return list->lineEdit();
    return driver_.Control<QLineEdit>(name);
}

// As a user replaces a box's text with what another program copied.
void HostileInputTest::Paste(const char *box, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    QLineEdit *edit = Box(box);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

void HostileInputTest::ExpectOneMessage(const QString &text, QMessageBox::Icon icon)
{
    const QList<SeenWindow> seen = answerer_.Take();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].caption, kTitle);
    QCOMPARE(seen[0].icon, icon);
    QCOMPARE(seen[0].buttons, QStringList{QStringLiteral("OK")});
    // A megabyte is compared by length first, so that a failure stays readable.
    if (text.size() < kBoxLimit) {
        QCOMPARE(seen[0].text, text);
        return;
    }
    QCOMPARE(seen[0].text.size(), text.size());
    QVERIFY(seen[0].text == text);
}

void HostileInputTest::namesHoldWhatALineEditHolds_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<bool>("refused");
    QTest::addRow("the longest name a box holds")
        << Repeated(QStringLiteral("Alrik der Große "), kBoxLimit) << false;
    QTest::addRow("one character beyond")
        << Repeated(QStringLiteral("Alrik der Große "), kBoxLimit + 1) << true;
    QTest::addRow("a hundred thousand characters")
        << Repeated(QStringLiteral("Alrik der Große aus Thorwal "), 100000) << true;
    QTest::addRow("a megabyte") << Repeated(QStringLiteral("Alrik der Große aus Thorwal "), kMegabyte)
                                << true;
}

// A name box holds as much as a value box, and refuses a longer paste as a
// value box does, with the same message, never cutting the name short.
void HostileInputTest::namesHoldWhatALineEditHolds()
{
    QFETCH(QString, pasted);
    QFETCH(bool, refused);
    Paste("ComboBox1", QStringLiteral("Alrik"));
    Paste("ComboBox1", pasted);
    const QString logged = refused ? QStringLiteral("Alrik") : pasted;
    if (refused)
        ExpectTooLongMessage();
    QCOMPARE(Box("ComboBox1")->text().size(), logged.size());
    QVERIFY(Box("ComboBox1")->text() == logged);

    Click("Button1");
    QCOMPARE(answerer_.Take().size(), 0);
    const QStringList row = driver_.RowCells(1);
    QCOMPARE(row[0].size(), logged.size());
    QVERIFY(row[0] == logged);
    QCOMPARE(row.mid(1), (QStringList{"0", "0", kChooseWeapon, "0", "0"}));
}

// The message the user reads when a paste does not fit a box, once.
void HostileInputTest::ExpectTooLongMessage()
{
    QList<SeenWindow> seen;
    QTRY_VERIFY((seen += answerer_.Take()).size() == 1);
    QCOMPARE(seen[0].caption, kTitle);
    QCOMPARE(seen[0].icon, QMessageBox::NoIcon);
    QCOMPARE(seen[0].buttons, QStringList{QStringLiteral("OK")});
    QCOMPARE(seen[0].text,
             QStringLiteral("Dieser Text ist zu lang für ein Wertfeld: Es fasst höchstens 32.767 "
                            "Zeichen. Der bisherige Wert bleibt stehen."));
}

void HostileInputTest::valueBoxesHoldWhatALineEditHolds_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("modifier");
    const QString zeros(kBoxLimit - 1, QLatin1Char('0'));
    QTest::newRow("seventy zeros, then 1")
        << QString(70, QLatin1Char('0')) + QStringLiteral("1") << false << "1";
    QTest::newRow("the longest text a box holds") << zeros + QStringLiteral("3") << false << "3";
    // Cut short to the limit, this would read as 0.
    QTest::newRow("one character beyond") << zeros + QStringLiteral("05") << true << "7";
    QTest::newRow("a megabyte") << Repeated(QStringLiteral("1234567890"), kMegabyte) << true << "7";
}

// A value may carry any number of leading zeros up to the line edit's own
// limit; a paste beyond it is refused whole, with a message, never cut short
// into a different number.
void HostileInputTest::valueBoxesHoldWhatALineEditHolds()
{
    QFETCH(QString, pasted);
    QFETCH(bool, refused);
    QFETCH(QString, modifier);
    Paste("Edit2", QStringLiteral("7"));
    Paste("Edit2", pasted);
    if (refused) {
        ExpectTooLongMessage();
        QCOMPARE(Box("Edit2")->text(), QStringLiteral("7"));
    } else {
        QCOMPARE(Box("Edit2")->text().size(), pasted.size());
        QVERIFY(Box("Edit2")->text() == pasted);
    }

    Click("Button1");
    QCOMPARE(answerer_.Take().size(), 0);
    QCOMPARE(driver_.RowCells(1), (QStringList{kChooseWeapon, "0", "0", kChooseWeapon, modifier, "0"}));
}

// The longest invalid text a box takes is quoted in full.
void HostileInputTest::longestInvalidValueIsQuotedInFull()
{
    const QString longest = QString(kBoxLimit - 1, QLatin1Char('0')) + QStringLiteral("x");
    Paste("Edit2", longest);
    QCOMPARE(Box("Edit2")->text(), longest);
    Click("Button1");
    ExpectOneMessage(ConversionMessage(longest), QMessageBox::Critical);
    QCOMPARE(driver_.RowCells(1).join(QString()), QString());
}

void HostileInputTest::AddUnusualTexts()
{
    QTest::addColumn<QString>("text");
    // How the log shows the text as a name: a control character other than
    // the tab and the line breaks as the replacement character U+FFFD.
    QTest::addColumn<QString>("shown");
    QTest::newRow("emoji") << QStringLiteral("Zwerg 🧔🏽‍♂️⚔️ 12")
                           << QStringLiteral("Zwerg 🧔🏽‍♂️⚔️ 12");
    QTest::newRow("right to left") << QStringLiteral("مقاتل ١٢ לוחם") << QStringLiteral("مقاتل ١٢ לוחם");
    QTest::newRow("direction override")
        << QStringLiteral("\u202E21\u202C") << QStringLiteral("\u202E21\u202C");
    QTest::newRow("zero width") << QStringLiteral("1\u200B2") << QStringLiteral("1\u200B2");
    QTest::newRow("full width digits") << QStringLiteral("１２") << QStringLiteral("１２");
    QTest::newRow("tab") << QStringLiteral("\t12") << QStringLiteral("\t12");
    QTest::newRow("line breaks") << QStringLiteral("12\r\n13\n") << QStringLiteral("12\r\n13\n");
    QTest::newRow("bell and escape") << QStringLiteral("1\a2\x1b[31m") << QStringLiteral("1�2�[31m");
    QTest::newRow("nul inside") << QString::fromUtf16(u"12\u0000x", 4) << QStringLiteral("12�x");
    QTest::newRow("delete and next line") << QStringLiteral("Ork\x7f\u0085") << QStringLiteral("Ork��");
}

void HostileInputTest::unusualNamesAreLoggedVisibly()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    Paste("ComboBox1", text);
    Paste("ComboBox2", text + QStringLiteral("!"));
    QCOMPARE(Box("ComboBox1")->text(), text);

    Click("Button1");
    QCOMPARE(answerer_.Take().size(), 0);
    QCOMPARE(driver_.RowCells(1), (QStringList{shown, "0", "0", shown + QStringLiteral("!"), "0", "0"}));
}

void HostileInputTest::unusualValuesAreQuotedAsGiven()
{
    QFETCH(QString, text);
    Paste("Edit3", text);
    QCOMPARE(Box("Edit3")->text(), text);

    Click("Button1");
    ExpectOneMessage(ConversionMessage(text), QMessageBox::Critical);
    QCOMPARE(driver_.RowCells(1).join(QString()), QString());
}

void HostileInputTest::Compare(int first, int last)
{
    for (int comparison = first; comparison <= last; ++comparison) {
        Paste("Edit1", QString::number(comparison));
        Click("Button1");
        Click("Button2");
    }
}

// Memory, not time: the log may only grow by what its rows hold. The first
// rows beyond the initial ones pay for caches and the grid's first growth.
void HostileInputTest::thousandsOfComparisonsStayInTheLog()
{
    Compare(1, kWarmUpComparisons);
    const qint64 before = HeldBytes();
    QVERIFY(before > 0);
    Compare(kWarmUpComparisons + 1, kComparisons);
    const qint64 after = HeldBytes();
    QCOMPARE(answerer_.Take().size(), 0);

    QCOMPARE(driver_.LogRowCount(), kComparisons + 2);
    for (int row = 1; row <= kComparisons; ++row) {
        QCOMPARE(driver_.RowLabel(row), QString::number(row) + QStringLiteral(". Vergleich"));
        QCOMPARE(driver_.RowCells(row),
                 (QStringList{kChooseWeapon, "0", "0", kChooseWeapon, "0", QString::number(row)}));
    }
    QCOMPARE(driver_.RowLabel(kComparisons + 1),
             QString::number(kComparisons + 1) + QStringLiteral(". Vergleich"));
    QCOMPARE(driver_.RowCells(kComparisons + 1).join(QString()), QString());

    const qint64 perRow = (after - before) / (kComparisons - kWarmUpComparisons);
    qInfo("memory held: %lld KiB before, %lld KiB after, %lld bytes per row", before / 1024, after / 1024,
          perRow);
    QVERIFY2(perRow <= kBytesPerRow, qPrintable(QStringLiteral("%1 bytes per row").arg(perRow)));
}

KLINGENMASS_WINDOW_TEST_MAIN(HostileInputTest)

#include "tst_hostile_input.moc"
