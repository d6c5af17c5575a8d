// SPDX-License-Identifier: GPL-3.0-or-later
// A value box on its own: it starts at 0, holds as much as a line edit
// holds, and refuses an edit beyond that whole, with one message however
// many keys were pressed before it showed.

#include "gui_test_main.h"
#include "known_window.h"
#include "value_box.h"
#include "window_test.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

namespace {

const QString kTooLong = QStringLiteral("Dieser Text ist zu lang für ein Wertfeld: Es fasst höchstens 32.767 "
                                        "Zeichen. Der bisherige Wert bleibt stehen.");
constexpr qsizetype kMostCharacters = 32767;

} // namespace

class ValueBoxTest : public WidgetTest {
    Q_OBJECT

private slots:
    void init();

    void startsAtZero();
    void refusesAnEditBeyondWhatItHolds_data();
    void refusesAnEditBeyondWhatItHolds();

private:
    void Paste(const QString &text);

    QLineEdit *box_ = nullptr;
};

void ValueBoxTest::init()
{
    WidgetTest::init();
    box_ = klingenmass::controls::MakeValueBox(window_.get(), "Edit1", {112, 128});
    QVERIFY(Show());
}

// As a user replaces the box's text with what another program copied.
void ValueBoxTest::Paste(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::mouseClick(box_, Qt::LeftButton);
    QTest::keyClick(box_, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box_, Qt::Key_V, Qt::ControlModifier);
}

void ValueBoxTest::startsAtZero()
{
    QCOMPARE(box_->text(), QStringLiteral("0"));
    QTest::mouseClick(box_, Qt::LeftButton);
    QTest::keyClick(box_, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box_, QStringLiteral("-12"));
    QCOMPARE(box_->text(), QStringLiteral("-12"));
}

// The box first holds its fill, then the keys are typed at its end.
void ValueBoxTest::refusesAnEditBeyondWhatItHolds_data()
{
    QTest::addColumn<QString>("fill");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("messages");
    const QString zeros(kMostCharacters - 1, QLatin1Char('0'));
    QTest::newRow("the last character it holds") << zeros << "7" << zeros + "7" << 0;
    QTest::newRow("one character too many") << zeros + "7"
                                            << "1" << zeros + "7" << 1;
    QTest::newRow("three keys too many, before the message shows") << zeros + "7"
                                                                   << "123" << zeros + "7" << 1;
    QTest::newRow("a key with room for it after one too many") << zeros << "12" << zeros + "1" << 1;
}

void ValueBoxTest::refusesAnEditBeyondWhatItHolds()
{
    QFETCH(QString, fill);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, messages);
    Paste(fill);
    QCOMPARE(box_->text().size(), fill.size());
    QTest::keyClick(box_, Qt::Key_End);
    QTest::keyClicks(box_, typed);
    QList<SeenWindow> seen;
    if (messages > 0)
        QTRY_VERIFY((seen += answerer_.Take()).size() >= messages);
    // A second message would have been asked for by now, and comes up here.
    QCoreApplication::sendPostedEvents();
    seen += answerer_.Take();
    QCOMPARE(seen.size(), messages);
    for (const SeenWindow &message : seen) {
        QCOMPARE(message.caption, kTitle);
        QCOMPARE(message.text, kTooLong);
        QCOMPARE(message.icon, QMessageBox::NoIcon);
        QCOMPARE(message.buttons, QStringList{QStringLiteral("OK")});
    }
    QCOMPARE(box_->text().size(), shown.size());
    QVERIFY(box_->text() == shown);
}

KLINGENMASS_WINDOW_TEST_MAIN(ValueBoxTest)

#include "tst_value_box.moc"
