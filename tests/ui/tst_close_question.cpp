// SPDX-License-Identifier: GPL-3.0-or-later
// The question before closing with unsaved comparisons, answered from the
// keyboard: Return saves, Escape keeps everything, and the comparisons are
// thrown away only by a deliberate answer, never by a letter typed alone.

#include "gui_test_main.h"
#include "modal_answerer.h"
#include "window_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QKeySequence>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

constexpr int kArbach = 2;
constexpr int kDolch = 15;
const QString kQuestionButtons[] = {QStringLiteral("Speichern …"), QStringLiteral("Ohne Speichern schließen"),
                                    QStringLiteral("Abbrechen")};

// What became of the request to close, as the user sees it.
enum class Outcome { Closed, SaveDialog, Stays };

QString Label(const QAbstractButton *button)
{
    return button ? button->text().remove(QLatin1Char('&')) : QString();
}

QMessageBox *OpenQuestion()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    return box && box->isVisible() && box->buttons().size() == 3 ? box : nullptr;
}

// "Tab to X" and "Backtab to X" walk the buttons until X has the focus, as a
// user watching the focus would; anything else is a key sequence.
void Press(QMessageBox *box, const QString &step)
{
    for (const QString &walk : {QStringLiteral("Tab to "), QStringLiteral("Backtab to ")}) {
        if (!step.startsWith(walk))
            continue;
        const QString target = step.mid(walk.size());
        const Qt::Key key = walk.startsWith(QLatin1String("Tab")) ? Qt::Key_Tab : Qt::Key_Backtab;
        for (int presses = 0;
             presses < 6 && Label(qobject_cast<QAbstractButton *>(box->focusWidget())) != target; ++presses)
            QTest::keyClick(box->focusWidget(), key);
        return;
    }
    const QKeyCombination key = QKeySequence(step)[0];
    QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, key.key(), key.keyboardModifiers());
}

// A letter typed alone or with Shift, as into a text.
bool TypedLetter(const QString &step)
{
    const QKeyCombination key = QKeySequence(step)[0];
    return !step.contains(QLatin1String(" to ")) && key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z &&
           !(key.keyboardModifiers() & ~Qt::ShiftModifier);
}

} // namespace

class CloseQuestionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void keysAnswerTheQuestion_data();
    void keysAnswerTheQuestion();

private:
    WindowDriver driver_;
    QTemporaryDir home_;
};

void CloseQuestionTest::initTestCase()
{
    DropOffscreenPlatformNoise();
    // The save dialog keeps its history in the user's settings: the test's own.
    qputenv("HOME", home_.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home_.filePath(QStringLiteral("config")).toLocal8Bit());
}

void CloseQuestionTest::init()
{
    const ModalAnswerer notice;
    QVERIFY(driver_.Start());
    driver_.Choose("C1", kArbach);
    driver_.Choose("C2", kDolch);
    driver_.Click("Button1");
}

void CloseQuestionTest::cleanup()
{
    driver_.Stop();
}

void CloseQuestionTest::keysAnswerTheQuestion_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<Outcome>("outcome");
    // A key that does not answer leaves the question up: the answers after
    // it then show that it is still there and still listens.
    QTest::newRow("Return") << QStringList{"Return"} << Outcome::SaveDialog;
    QTest::newRow("Enter on the keypad") << QStringList{"Enter"} << Outcome::SaveDialog;
    QTest::newRow("Escape") << QStringList{"Escape"} << Outcome::Stays;
    QTest::newRow("o alone") << QStringList{"O", "Escape"} << Outcome::Stays;
    QTest::newRow("Shift+O") << QStringList{"Shift+O", "Escape"} << Outcome::Stays;
    QTest::newRow("s alone") << QStringList{"S", "Escape"} << Outcome::Stays;
    QTest::newRow("a alone, then Return") << QStringList{"A", "Return"} << Outcome::SaveDialog;
    QTest::newRow("Alt+O") << QStringList{"Alt+O"} << Outcome::Closed;
    QTest::newRow("Alt+A") << QStringList{"Alt+A"} << Outcome::Stays;
    QTest::newRow("Alt+S") << QStringList{"Alt+S"} << Outcome::SaveDialog;
    QTest::newRow("Tab to it, Return")
        << QStringList{"Tab to Ohne Speichern schließen", "Return"} << Outcome::Closed;
    QTest::newRow("Backtab to it, Space")
        << QStringList{"Backtab to Ohne Speichern schließen", "Space"} << Outcome::Closed;
    QTest::newRow("Tab to it, o alone, Tab to Abbrechen, Return")
        << QStringList{"Tab to Ohne Speichern schließen", "O", "Tab to Abbrechen", "Return"}
        << Outcome::Stays;
}

// The keys go to the question once it is on the screen, each to the control
// that has the focus; a save dialog that opens is cancelled.
void CloseQuestionTest::keysAnswerTheQuestion()
{
    QFETCH(QStringList, keys);
    QFETCH(Outcome, outcome);
    QWidget *window = driver_.Window();
    const QStringList rowBefore = driver_.RowCells(1);
    bool questionSeen = false;
    bool saveDialogSeen = false;
    QStringList pressedByLetter;
    QStringList labels;
    QTimer answering;
    connect(&answering, &QTimer::timeout, this, [&] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            saveDialogSeen = true;
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        QMessageBox *box = OpenQuestion();
        if (!box || keys.isEmpty())
            return;
        if (!questionSeen)
            for (const QAbstractButton *button : box->buttons())
                labels << Label(button);
        questionSeen = true;
        const QString step = keys.takeFirst();
        // A key that opens the save dialog runs its loop: pressed from
        // outside this timer, so that the timer goes on answering.
        QTimer::singleShot(0, box, [box, step, &pressedByLetter] {
            Press(box, step);
            // A message box clicks a button by its letter after showing it
            // pressed for a moment: the pressed look is the first sign.
            if (!TypedLetter(step))
                return;
            for (const QAbstractButton *button : box->buttons())
                if (button->isDown())
                    pressedByLetter << step + QStringLiteral(" → ") + Label(button);
        });
    });
    answering.start(5);
    QTest::keyClick(driver_.Control<QLineEdit>("Edit1"), Qt::Key_S, Qt::AltModifier);
    QVERIFY(QTest::qWaitFor([&] { return keys.isEmpty() && !QApplication::activeModalWidget(); }));
    answering.stop();

    QVERIFY(questionSeen);
    QCOMPARE(pressedByLetter, QStringList());
    labels.sort();
    QStringList expectedLabels(std::begin(kQuestionButtons), std::end(kQuestionButtons));
    expectedLabels.sort();
    QCOMPARE(labels, expectedLabels);
    QCOMPARE(saveDialogSeen, outcome == Outcome::SaveDialog);
    QCOMPARE(window->isVisible(), outcome != Outcome::Closed);
    if (outcome != Outcome::Closed)
        QCOMPARE(driver_.RowCells(1), rowBefore);
}

KLINGENMASS_WINDOW_TEST_MAIN(CloseQuestionTest)

#include "tst_close_question.moc"
