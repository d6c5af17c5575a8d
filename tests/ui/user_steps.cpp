// SPDX-License-Identifier: GPL-3.0-or-later
#include "user_steps.h"

#include "window_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <array>

namespace {

// splitmix64: tiny, and the same sequence on every platform and Qt version.
class Random {
public:
    // The seed is the whole state, so equal seeds give equal steps. Zero is as good as any other
    // seed, because Next adds its constant before it mixes.
    explicit Random(quint64 seed) : state_(seed) {}

    quint64 Next()
    {
        // Only this sum is kept as state; the mixing below works on a copy. Unsigned arithmetic
        // wraps around on overflow, which the algorithm relies on.
        quint64 z = (state_ += 0x9E3779B97F4A7C15);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
        return z ^ (z >> 31);
    }
    // Gives 0 to bound - 1. The bound must be positive, since zero would divide by zero.
    int Below(int bound) { return static_cast<int>(Next() % static_cast<quint64>(bound)); }
    bool OneIn(int chances) { return Below(chances) == 0; }
    template <typename List> const auto &Pick(const List &list)
    {
        // Returns a reference into the list, which must not be empty. When the list is a
        // temporary, the caller has to copy the element within the same statement, as the callers
        // here do.
        return list[static_cast<qsizetype>(Below(static_cast<int>(std::size(list))))];
    }

private:
    quint64 state_;
};

// Adds whole pieces until the size is reached, then cuts the surplus: "Säbel " at size 64 takes
// eleven pieces, 66 characters, and loses two. An empty piece would never end the loop.
QString Repeated(const QString &piece, qsizetype size)
{
    QString text;
    while (text.size() < size)
        text += piece;
    text.truncate(size);
    return text;
}

// Texts a user might type into a weapon list: exact names, near misses, parts
// of names and anything at all. Only what a keyboard types: no tabs or line breaks.
QString ListText(Random &random)
{
    const QString name = random.Pick(ExpectedWindow::WeaponNames());
    // Two of the seven outcomes are the exact name, which makes it twice as likely as each of the
    // others.
    switch (random.Below(7)) {
    case 0:
    case 1:
        return name;
    case 2:
        return name.toLower();
    case 3:
        // The near miss is one of blanks: a name with a blank at its end loses it, and a name
        // without one gains it.
        return name.trimmed() == name ? name + QLatin1Char(' ') : name.trimmed();
    case 4:
        // Takes at least one character and at most the whole name. An empty name would ask Below
        // for a number below zero's bound, so the names must not be empty.
        return name.left(1 + random.Below(static_cast<int>(name.size())));
    case 5:
        return QString();
    default: {
        static const QString alphabet = QStringLiteral("aAbDeKlnrsSüäöß (+)-1 ");
        QString text;
        // The length is drawn once, from 0 to 8, so the text can also come out empty.
        for (int length = random.Below(9); length > 0; --length)
            text += alphabet[random.Below(static_cast<int>(alphabet.size()))];
        return text;
    }
    }
}

// A piece of a weapon's name to search for, in any case.
QString Fragment(Random &random)
{
    const QString name = random.Pick(ExpectedWindow::WeaponNames()).trimmed();
    const int start = random.Below(static_cast<int>(name.size()));
    // mid stops at the end of the name, so a piece may be shorter than asked: five characters from
    // position 11 of "Zwergenskraja" give "ja". It holds at least one character, so a search
    // always has something to type.
    const QString part = name.mid(start, 1 + random.Below(5));
    return random.OneIn(2) ? part.toLower() : part;
}

QString ValueText(Random &random)
{
    // Many of these sit at the edges of a signed 32-bit number: 2147483647 is the largest and
    // 2147483648 one too many, -2147483648 the smallest. The others vary blanks, signs, leading
    // zeros and the dollar sign, or are no number at all.
    static const QStringList interesting{
        "0",         "7",          " 12",         "+5",          "-3",         "$a",          "$FFFFFFFF",
        "$80000000", "$100000000", "2147483647",  "-2147483647", "2147483648", "-2147483648", "12 ",
        "x",         "",           "1.5",         "$",           "-",          "+",           "  -0",
        "007",       "$0000000fF", "99999999999", " $7fffffff",  "+-1",        "%s%n"};
    switch (random.Below(3)) {
    case 0:
        return random.Pick(interesting);
    case 1:
        // Small numbers from -20 to 20, both ends included.
        return QString::number(random.Below(41) - 20);
    default:
        // The low 32 bits are read as a signed number, so values from the whole 32-bit range turn
        // up, negative ones too.
        return QString::number(static_cast<qint32>(static_cast<quint32>(random.Next())));
    }
}

QString NameText(Random &random)
{
    // Several names differ only in case or in a blank at the end, to show whether the window
    // treats them as the same.
    static const QStringList names{"Spieler", "spieler", "Spieler ", "NPC",   "NPC ", "npc",
                                   "",        "Alrik",   "Ork",      "Ärger", "S",    "N"};
    return random.Pick(names);
}

// What lands on the clipboard from elsewhere: long values with leading zeros,
// texts exactly as long as a box holds and one longer, tabs, line breaks and
// quotes inside names.
QString PasteText(Random &random, int target)
{
    // Targets are numbered as in PasteTarget, with the four value boxes first. Only they draw from
    // all eight cases; the other targets never reach the last two, which are measured by a value
    // box's capacity.
    const bool valueBox = target < 4;
    switch (random.Below(valueBox ? 8 : 6)) {
    case 0:
        return Repeated(QStringLiteral("0"), 70) + QStringLiteral("1");
    case 1:
        return QStringLiteral("Alrik\tder Rote");
    case 2:
        return QStringLiteral("Zeile 1\nZeile \"2\"");
    case 3:
        return QStringLiteral("\"Ork\";\"Goblin\"");
    case 4:
        return valueBox ? ValueText(random) : random.Pick(ExpectedWindow::WeaponNames());
    case 5:
        // Between 64 and 363 characters, usually ending in the middle of a word.
        return Repeated(QStringLiteral("Säbel "), 64 + random.Below(300));
    case 6:
        // Blanks up to one below the capacity and then the digit: exactly as much as the box
        // holds. The default case below is one character longer than that.
        return Repeated(QStringLiteral(" "), ExpectedWindow::kBoxCapacity - 1) + QStringLiteral("7");
    default:
        return Repeated(QStringLiteral("0"), ExpectedWindow::kBoxCapacity) + QStringLiteral("1");
    }
}

Answer RandomAnswer(Random &random)
{
    // Draws 0 to 3, the same four numbers by which AnswerName looks up its names. Another answer
    // would have to be added in both places.
    return static_cast<Answer>(random.Below(4));
}

// Weights out of 1000, roughly how often a user does each thing.
struct Weighted {
    StepKind kind;
    // A weight counts relative to the sum of all of them, which RandomKind adds up itself. Compute
    // with 140 out of 1020 comes up about once in seven steps.
    int weight;
};
// The size has to follow the number of rows: too many rows do not compile, and a missing one would
// leave an entry of weight 0, which is never drawn.
constexpr std::array<Weighted, 19> kWeights{{
    {StepKind::ChooseByMouse, 90},  {StepKind::ChooseByKeys, 50},
    {StepKind::ArrowKeys, 40},      {StepKind::Search, 70},
    {StepKind::TypeIntoList, 50},   {StepKind::Wheel, 50},
    {StepKind::TypeValue, 100},     {StepKind::Paste, 60},
    {StepKind::TypeName, 40},       {StepKind::Compute, 140},
    {StepKind::NewComparison, 90},  {StepKind::Series, 15},
    {StepKind::TabWalk, 40},        {StepKind::PressFocusedButton, 30},
    {StepKind::ReturnToWindow, 80}, {StepKind::Copy, 45},
    {StepKind::Save, 20},           {StepKind::Close, 5},
    {StepKind::Restart, 5},
}};

StepKind RandomKind(Random &random)
{
    int total = 0;
    for (const Weighted &entry : kWeights)
        total += entry.weight;
    // The roll walks down the table, taking off each weight it passes. A roll of 100 is not below
    // 90, becomes 10, and is below 50, so the step is ChooseByKeys.
    int roll = random.Below(total);
    for (const Weighted &entry : kWeights) {
        if (roll < entry.weight)
            return entry.kind;
        roll -= entry.weight;
    }
    // The roll is smaller than the sum of the weights, so the loop has returned by now; this line
    // only gives the function a value on every path.
    return StepKind::Compute;
}

Step RandomStep(Random &random)
{
    Step step;
    step.kind = RandomKind(random);
    // The answer and the two values below are drawn for every kind, used or not. Adding, removing
    // or reordering a draw changes all later steps of a seed, so a noted seed would no longer
    // replay the same session.
    step.answer = RandomAnswer(random);
    const int way = random.Below(4);
    const bool otherWay = random.OneIn(3);
    switch (step.kind) {
    case StepKind::ChooseByMouse:
    case StepKind::ChooseByKeys:
        step.list = random.Below(2);
        // The range comes from the chosen list, as the two lists need not be equally long; the
        // list must therefore be drawn first.
        step.entry = random.Below(static_cast<int>(ExpectedWindow::ListEntries(step.list).size()));
        step.entryShown = otherWay;
        step.altDown = way % 2;
        break;
    case StepKind::ArrowKeys:
    case StepKind::Wheel: {
        step.list = random.Below(2);
        // One to three moves in either direction, never zero. Both fields get the same number, but
        // its sign reads differently: positive means down for arrow keys and up for the wheel.
        const int moves = (1 + random.Below(3)) * (random.OneIn(2) ? 1 : -1);
        step.arrowPresses = moves;
        step.wheelNotches = moves;
        step.clickFirst = random.OneIn(2);
        break;
    }
    case StepKind::Search:
        step.list = random.Below(2);
        // How many offers there will be is not known yet. Search brings this number into range
        // once it has them.
        step.offer = random.Below(12);
        step.text = Fragment(random);
        step.clickOffer = otherWay;
        break;
    case StepKind::TypeIntoList:
        step.list = random.Below(2);
        step.text = ListText(random);
        break;
    case StepKind::TypeValue:
        step.valueBox = random.Below(4);
        step.text = ValueText(random);
        break;
    case StepKind::Paste:
        // The target is drawn before the text, because PasteText picks its cases by the kind of
        // box.
        step.pasteTarget = random.Below(8);
        step.text = PasteText(random, step.pasteTarget);
        break;
    case StepKind::TypeName:
        step.nameBox = random.Below(2);
        step.text = NameText(random);
        break;
    case StepKind::Compute:
    case StepKind::NewComparison:
        step.pressWay = way;
        break;
    case StepKind::TabWalk:
        // Up to as many presses as there are controls.
        step.tabPresses = 1 + random.Below(kControlCount);
        step.backwards = otherWay;
        break;
    case StepKind::Series:
        step.rounds = 1 + random.Below(40);
        break;
    case StepKind::PressFocusedButton:
        step.space = otherWay;
        break;
    case StepKind::Copy:
        step.copiedPart = random.Below(4);
        // Twenty random bits in one number, from which Copy derives both corners of its rectangle.
        step.cellBits = random.Below(1 << 20);
        step.dragOrCtrlA = otherWay;
        break;
    case StepKind::Save:
        // Only three file names exist, so that later saves often meet a file already written and
        // the question about replacing it.
        step.fileNumber = random.Below(3);
        step.replace = otherWay;
        break;
    case StepKind::Close:
        step.altS = otherWay;
        break;
    case StepKind::ReturnToWindow:
    case StepKind::Restart:
        break;
    }
    return step;
}

// A button is clicked (way 0) or reached by Tab and pressed with Return or Space.
QString DescribePress(const QString &button, int way)
{
    if (way == 0)
        return QStringLiteral("click %1").arg(button);
    // Odd ways, 1 and 3, mean Return and way 2 means Space. Press decides in the same way, and the
    // two must agree or the description misreports the step.
    return QStringLiteral("Tab to %1, press %2")
        .arg(button, way % 2 ? QStringLiteral("Return") : QStringLiteral("Space"));
}

QString Quoted(const QString &text)
{
    // Keeps descriptions readable: 40 characters are shown in full, while 71 zeros and ones appear
    // as the first 20 with "(71 characters)" behind them.
    if (text.size() > 40)
        return QStringLiteral("\"%1…\" (%2 characters)").arg(text.left(20)).arg(text.size());
    QString shown = text;
    shown.replace(QLatin1Char('\t'), QStringLiteral("\\t")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

QString AnswerName(Answer answer)
{
    // The names are looked up by the number of the answer, so their order has to match the order
    // of the Answer values.
    static const std::array<QString, 4> names{QStringLiteral("mouse"), QStringLiteral("Return"),
                                              QStringLiteral("Space"), QStringLiteral("Escape")};
    return names[static_cast<std::size_t>(answer)];
}

Control PasteTarget(int target)
{
    // Targets 0 to 3 are the value boxes, 4 and 5 the name boxes, 6 and 7 the lists. The step
    // functions take off the same 4 or 6 to get the index within the group.
    if (target < 4)
        return ValueControl(target);
    if (target < 6)
        return NameControl(target - 4);
    return ListControl(target - 6);
}

} // namespace

// Each step depends only on the draws before it, so a shorter run with the same seed is the
// beginning of a longer one. A count of zero gives an empty list.
QList<Step> RandomSteps(quint64 seed, int count)
{
    Random random(seed);
    QList<Step> steps;
    for (int i = 0; i < count; ++i)
        steps << RandomStep(random);
    return steps;
}

// Words a step from its own fields, without playing it. What depends on the window at that moment
// stays open, hence "or the one it shows" for a choice.
QString Describe(const Step &step)
{
    const QString list = ControlName(ListControl(step.list));
    QString what;
    switch (step.kind) {
    case StepKind::ChooseByMouse:
        what = QStringLiteral("open %1 with the mouse, click entry %2%3")
                   .arg(list)
                   .arg(step.entry)
                   .arg(step.entryShown ? QStringLiteral(" (or the one it shows)") : QString());
        break;
    case StepKind::ChooseByKeys:
        what = QStringLiteral("Tab to %1, open with %2, go to entry %3%4, Return")
                   .arg(list, step.altDown ? QStringLiteral("Alt+Down") : QStringLiteral("F4"))
                   .arg(step.entry)
                   .arg(step.entryShown ? QStringLiteral(" (or the one it shows)") : QString());
        break;
    case StepKind::ArrowKeys:
        what = QStringLiteral("Tab to %1, %2 arrow key(s) %3")
                   .arg(list)
                   .arg(std::abs(step.arrowPresses))
                   .arg(step.arrowPresses > 0 ? QStringLiteral("down") : QStringLiteral("up"));
        break;
    case StepKind::Search:
        what = QStringLiteral("click into %1, type %2, take offer %3 by %4")
                   .arg(list, Quoted(step.text))
                   .arg(step.offer)
                   .arg(step.clickOffer ? QStringLiteral("click") : QStringLiteral("arrow keys and Return"));
        break;
    case StepKind::TypeIntoList:
        what = QStringLiteral("click into %1, type %2").arg(list, Quoted(step.text));
        break;
    case StepKind::Wheel:
        what = QStringLiteral("%1wheel %2 notch(es) %3 over %4")
                   .arg(step.clickFirst ? QStringLiteral("click into the list, ") : QString())
                   .arg(std::abs(step.wheelNotches))
                   .arg(step.wheelNotches > 0 ? QStringLiteral("up") : QStringLiteral("down"), list);
        break;
    case StepKind::TypeValue:
        what = QStringLiteral("click into %1, type %2")
                   .arg(ControlName(ValueControl(step.valueBox)), Quoted(step.text));
        break;
    case StepKind::Paste:
        what = QStringLiteral("click into %1, paste %2")
                   .arg(ControlName(PasteTarget(step.pasteTarget)), Quoted(step.text));
        break;
    case StepKind::TypeName:
        what = QStringLiteral("click into %1, type %2")
                   .arg(ControlName(NameControl(step.nameBox)), Quoted(step.text));
        break;
    case StepKind::Compute:
        what = DescribePress(QStringLiteral("Berechne"), step.pressWay);
        break;
    case StepKind::NewComparison:
        what = DescribePress(QStringLiteral("Neuer Vergleich"), step.pressWay);
        break;
    case StepKind::Series:
        what = QStringLiteral("click Neuer Vergleich and Berechne, %1 time(s)").arg(step.rounds);
        break;
    case StepKind::TabWalk:
        what = QStringLiteral("press %1 %2 time(s)")
                   .arg(step.backwards ? QStringLiteral("Shift+Tab") : QStringLiteral("Tab"))
                   .arg(step.tabPresses);
        break;
    case StepKind::PressFocusedButton:
        what = QStringLiteral("press %1 on the focused button")
                   .arg(step.space ? QStringLiteral("Space") : QStringLiteral("Return"));
        break;
    case StepKind::ReturnToWindow:
        what = QStringLiteral("click the window's frame");
        break;
    case StepKind::Copy: {
        static const std::array<QString, 4> ways{QStringLiteral("data cells"), QStringLiteral("row labels"),
                                                 QStringLiteral("column headers"),
                                                 QStringLiteral("the corner or Ctrl+A")};
        what = QStringLiteral("select %1 (%2), Ctrl+C")
                   .arg(ways[static_cast<std::size_t>(step.copiedPart)])
                   .arg(step.cellBits);
        break;
    }
    case StepKind::Save:
        what =
            QStringLiteral("Ctrl+S, save as log%1.csv%2")
                .arg(step.fileNumber)
                .arg(step.replace ? QStringLiteral(", replace it") : QStringLiteral(", do not replace it"));
        break;
    case StepKind::Close:
        what = step.altS ? QStringLiteral("press Alt+S") : QStringLiteral("click Schließen");
        break;
    case StepKind::Restart:
        what = QStringLiteral("end the program other than through its window and start it again");
        break;
    }
    return what + QStringLiteral(" [boxes: %1]").arg(AnswerName(step.answer));
}

// Plays one step on the real window and on the expected one side by side. The step functions send
// input through driver_ and report the same action to expected_; outcome_ gathers the boxes that
// should appear and the first mismatch that stops a step, for the caller to compare.
StepOutcome StepPlayer::Play(const Step &step)
{
    outcome_ = StepOutcome();
    expected_.StartStep();
    // The answer has to be set before any input, because a message box may open while a key or
    // click is still being handled.
    answerer_.AnswerWith(step.answer);
    switch (step.kind) {
    case StepKind::ChooseByMouse:
        ChooseByMouse(step);
        break;
    case StepKind::ChooseByKeys:
        ChooseByKeys(step);
        break;
    case StepKind::ArrowKeys:
        ArrowKeys(step);
        break;
    case StepKind::Search:
        Search(step);
        break;
    case StepKind::TypeIntoList:
        TypeIntoList(step);
        break;
    case StepKind::Wheel:
        Wheel(step);
        break;
    case StepKind::TypeValue:
        TypeValue(step);
        break;
    case StepKind::Paste:
        Paste(step);
        break;
    case StepKind::TypeName:
        TypeName(step);
        break;
    case StepKind::Compute:
        Press(Control::Button1, step);
        break;
    case StepKind::NewComparison:
        Press(Control::Button2, step);
        break;
    case StepKind::Series:
        Series(step);
        break;
    case StepKind::TabWalk:
        // Keys reach the window only while it has the focus. Without it the step does nothing, on
        // both sides.
        if (expected_.Active())
            for (int press = 0; press < step.tabPresses; ++press) {
                // Qt reports Shift+Tab as a key of its own, Backtab, with Shift held.
                driver_.Key(step.backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                            step.backwards ? Qt::ShiftModifier : Qt::NoModifier);
                expected_.Tab(step.backwards);
            }
        break;
    case StepKind::PressFocusedButton:
        PressFocusedButton(step);
        break;
    case StepKind::ReturnToWindow:
        // Clicking the frame matters only when the focus is elsewhere; a window that already has
        // it is left alone.
        if (!expected_.Active()) {
            driver_.ReturnToWindow();
            expected_.SetActive(true);
        }
        break;
    case StepKind::Copy:
        Copy(step);
        break;
    case StepKind::Save:
        Save(step);
        break;
    case StepKind::Close:
        Close(step);
        break;
    case StepKind::Restart:
        Restart();
        break;
    }
    // Lets waiting events run first, so that the focus question below and the caller's comparison
    // see the window at rest.
    driver_.SettleEvents();
    // After a message box the focus is wherever the window system put it.
    if (!outcome_.boxes.isEmpty() || outcome_.fileDialogs > 0)
        expected_.SetActive(driver_.FocusHandedBack());
    return outcome_;
}

void StepPlayer::Expect(const std::optional<ExpectedBox> &box)
{
    // An empty value means that the action should bring up no message.
    if (box)
        outcome_.boxes << *box;
}

// The Tab key, pressed the shorter way round, until the control has the focus.
void StepPlayer::TabTo(Control control)
{
    // The sign gives the direction: positive presses go forward with Tab, negative ones back, and
    // zero means the control already has the focus. Each press is also reported to expected_, so
    // both focuses move together.
    const int presses = expected_.TabsTo(control);
    for (int press = 0; press < std::abs(presses); ++press) {
        driver_.Key(presses > 0 ? Qt::Key_Tab : Qt::Key_Backtab,
                    presses > 0 ? Qt::NoModifier : Qt::ShiftModifier);
        expected_.Tab(presses < 0);
    }
}

// The entry the list already shows, when the step re-chooses it, else the step's own.
int StepPlayer::ChosenOrGiven(int list, const Step &step) const
{
    const QStringList entries = ExpectedWindow::ListEntries(list);
    // Typed text that matches no entry gives -1, and the step's own entry is used instead. Where
    // two entries share a name, the first one is found.
    const int shown = static_cast<int>(entries.indexOf(expected_.ListText(list)));
    return step.entryShown && shown >= 0 ? shown : step.entry;
}

// An opened list highlights the entry it marks as current; one that marks
// none may start anywhere.
void StepPlayer::CheckPopup(int list)
{
    QAbstractItemView *popup = driver_.OpenPopupList();
    if (!popup) {
        // Without a popup there is nothing to click or steer, so the callers look at the
        // difference and stop before they use it.
        outcome_.difference = QStringLiteral("%1 did not open").arg(ControlName(ListControl(list)));
        return;
    }
    // Here -1 stands for no highlighted row. It is compared only when the expected window has a
    // mark for this list.
    const int highlighted = popup->currentIndex().isValid() ? popup->currentIndex().row() : -1;
    if (expected_.Mark(list) >= 0 && highlighted != expected_.Mark(list))
        outcome_.difference = QStringLiteral("%1 opens with entry %2 highlighted, expected %3")
                                  .arg(ControlName(ListControl(list)))
                                  .arg(highlighted)
                                  .arg(expected_.Mark(list));
}

void StepPlayer::CloseOffers()
{
    // Escape is sent only to an open popup. With none open it would go to whichever control has
    // the focus.
    if (QApplication::activePopupWidget())
        driver_.Key(Qt::Key_Escape);
    driver_.SettleEvents();
}

void StepPlayer::ChooseByMouse(const Step &step)
{
    const int list = step.list;
    // Worked out before any input, from the text the list shows at the start of the step.
    const int position = ChosenOrGiven(list, step);
    driver_.OpenListByMouse(ControlName(ListControl(list)));
    // The click is reported before the popup is checked, because CheckPopup reads the expected
    // mark as it stands after it.
    expected_.Click(ListControl(list));
    CheckPopup(list);
    if (!outcome_.difference.isEmpty())
        return;
    if (!driver_.ClickOffer(driver_.OpenPopupList(), position))
        outcome_.difference = QStringLiteral("the list stayed open after a click on an entry");
    expected_.Choose(list, position);
}

void StepPlayer::ChooseByKeys(const Step &step)
{
    // Tab and the keys after it need the window's focus. The mouse version has no such condition.
    if (!expected_.Active())
        return;
    const int list = step.list;
    const int position = ChosenOrGiven(list, step);
    TabTo(ListControl(list));
    if (step.altDown)
        driver_.Key(Qt::Key_Down, Qt::AltModifier);
    else
        driver_.Key(Qt::Key_F4);
    driver_.WaitForPopupShown();
    CheckPopup(list);
    if (!outcome_.difference.isEmpty())
        return;
    const int last = static_cast<int>(ExpectedWindow::ListEntries(list).size()) - 1;
    // Starts from the nearer end. With 132 entries the last is 131 and the middle 65: position 60
    // is Home and 60 times Down, position 100 is End and 31 times Up. Going to an end first makes
    // the count independent of the row highlighted at opening.
    const bool fromTop = position <= last / 2;
    driver_.Key(fromTop ? Qt::Key_Home : Qt::Key_End);
    for (int press = 0; press < (fromTop ? position : last - position); ++press)
        driver_.Key(fromTop ? Qt::Key_Down : Qt::Key_Up);
    driver_.Key(Qt::Key_Return);
    if (!driver_.PopupsClosed())
        outcome_.difference = QStringLiteral("the list stayed open after Return");
    expected_.Choose(list, position);
}

void StepPlayer::ArrowKeys(const Step &step)
{
    // Where an arrow key leads depends on the entry it starts from. When the expected window
    // cannot tell that entry, the result cannot be predicted and the step is left out.
    if (!expected_.Active() || !expected_.MarkKnown(step.list))
        return;
    TabTo(ListControl(step.list));
    for (int press = 0; press < std::abs(step.arrowPresses); ++press) {
        driver_.Key(step.arrowPresses > 0 ? Qt::Key_Down : Qt::Key_Up);
        // One expected move per key, plus one towards the end of the list and minus one towards
        // its top.
        expected_.Step(step.list, step.arrowPresses > 0 ? 1 : -1);
    }
}

// Select all, then type over it; every key that changes the text is an edit.
bool StepPlayer::Retype(Control control, const QString &text)
{
    driver_.Click(ControlName(control));
    expected_.Click(control);
    // The click has been made and reported, but no key is sent. False tells the callers to leave
    // the expected text as it was.
    if (!expected_.Active())
        return false;
    driver_.Key(Qt::Key_A, Qt::ControlModifier);
    // Typing an empty text would send no key at all and leave the old text selected; Backspace is
    // what clears it.
    if (text.isEmpty())
        driver_.Key(Qt::Key_Backspace);
    else
        driver_.Type(text);
    return true;
}

void StepPlayer::Search(const Step &step)
{
    const int list = step.list;
    if (!Retype(ListControl(list), step.text))
        return;
    // Every key is an edit of its own, so the expected list sees each stage: "Dol" is reported as
    // "D", "Do" and "Dol".
    for (qsizetype length = 1; length <= step.text.size(); ++length)
        expected_.EditListText(list, step.text.left(length));
    const QList<int> offers = expected_.Offers(list, step.text);
    driver_.WaitForPopupShown();
    // No popup leaves the shown texts empty, which is right exactly when no offers are expected. A
    // missing popup therefore needs no check of its own.
    QAbstractItemView *popup = driver_.OpenPopupList();
    QStringList shown;
    if (popup)
        for (int row = 0; row < popup->model()->rowCount(); ++row)
            shown << popup->model()->index(row, 0).data().toString();
    QStringList wanted;
    const QStringList entries = ExpectedWindow::ListEntries(list);
    // Offers are positions in the full list; they are turned into texts to compare with what the
    // popup shows.
    for (const int position : offers)
        wanted << entries[position];
    // Both the texts and their order must agree.
    if (shown != wanted) {
        outcome_.difference =
            QStringLiteral("the search for %1 offers %2, expected %3")
                .arg(step.text, shown.join(QLatin1Char('|')), wanted.join(QLatin1Char('|')));
        return;
    }
    if (offers.isEmpty())
        return;
    // Brings the drawn number into the range of the offers: 11 with four offers becomes 3. The
    // return above keeps the divisor from being zero.
    const int offer = step.offer % static_cast<int>(offers.size());
    if (!step.clickOffer) {
        // One press more than the offer's number, because the first Down goes from the typed text
        // to the first offer.
        for (int press = 0; press <= offer; ++press)
            driver_.Key(Qt::Key_Down);
        driver_.Key(Qt::Key_Return);
    }
    // ClickOffer both clicks and waits for the popup to go. After Return only the waiting is left
    // to do.
    if (!(step.clickOffer ? driver_.ClickOffer(popup, offer) : driver_.PopupsClosed()))
        outcome_.difference = QStringLiteral("the offers stayed open after one was taken");
    // The row in the popup is not the position in the list, so the row is translated back before
    // the choice is reported.
    expected_.Choose(list, offers[offer]);
}

void StepPlayer::TypeIntoList(const Step &step)
{
    if (!Retype(ListControl(step.list), step.text))
        return;
    // Retype clears the box with a single key, which is one edit to an empty text. The loop below
    // does not run for an empty text.
    if (step.text.isEmpty())
        expected_.EditListText(step.list, QString());
    for (qsizetype length = 1; length <= step.text.size(); ++length)
        expected_.EditListText(step.list, step.text.left(length));
    // Offers left open would take the clicks and keys of the next step.
    CloseOffers();
}

// The wheel turns a list only while the list has the keyboard focus: one
// entry per notch, up towards the top.
void StepPlayer::Wheel(const Step &step)
{
    const Control list = ListControl(step.list);
    if (step.clickFirst) {
        driver_.Click(ControlName(list));
        expected_.Click(list);
    }
    // With the focus, the result depends on an entry the expected window must know. Without the
    // focus the wheel is still turned, since the list should then stay as it is.
    if (expected_.HasFocus(list) && !expected_.MarkKnown(step.list))
        return;
    driver_.Wheel(ControlName(list), step.wheelNotches);
    if (expected_.HasFocus(list))
        for (int notch = 0; notch < std::abs(step.wheelNotches); ++notch)
            expected_.Step(step.list, step.wheelNotches > 0 ? -1 : 1);
}

void StepPlayer::TypeValue(const Step &step)
{
    // The expected value box gets the whole text at once, unlike a list, which is told of every
    // key. If Retype sent no keys, nothing is reported.
    if (Retype(ValueControl(step.valueBox), step.text))
        expected_.TypeValue(step.valueBox, step.text);
}

void StepPlayer::TypeName(const Step &step)
{
    if (Retype(NameControl(step.nameBox), step.text))
        expected_.TypeName(step.nameBox, step.text);
}

// The text comes from another program's copy; Ctrl+A and Ctrl+V put it in place.
void StepPlayer::Paste(const Step &step)
{
    // Both clipboards are set before the focus is checked, so they agree even when the step ends
    // without pasting.
    QGuiApplication::clipboard()->setText(step.text);
    expected_.SetClipboard(step.text);
    const Control target = PasteTarget(step.pasteTarget);
    driver_.Click(ControlName(target));
    expected_.Click(target);
    if (!expected_.Active())
        return;
    driver_.Key(Qt::Key_A, Qt::ControlModifier);
    driver_.Key(Qt::Key_V, Qt::ControlModifier);
    // A value or name box may answer a paste with a message, which Expect notes. For a list none
    // is expected, and the whole paste counts as one edit.
    if (step.pasteTarget < 4)
        Expect(expected_.PasteValue(step.pasteTarget, step.text));
    else if (step.pasteTarget < 6)
        Expect(expected_.PasteName(step.pasteTarget - 4, step.text));
    else
        expected_.EditListText(step.pasteTarget - 6, step.text);
    CloseOffers();
}

void StepPlayer::Press(Control button, const Step &step)
{
    // A click needs no focus beforehand, while the keyboard way is given up when the window lacks
    // it.
    if (step.pressWay == 0) {
        driver_.Click(ControlName(button));
        expected_.Click(button);
    } else {
        if (!expected_.Active())
            return;
        TabTo(button);
        driver_.Key(step.pressWay % 2 ? Qt::Key_Return : Qt::Key_Space);
    }
    // Only the computation can bring up a message here; a new comparison is expected to do without
    // one.
    if (button == Control::Button1)
        Expect(expected_.Compute());
    else
        expected_.NewComparison();
}

// A fight at the table: one comparison after another with the same weapons.
void StepPlayer::Series(const Step &step)
{
    for (int round = 0; round < step.rounds; ++round) {
        driver_.Click(ControlName(Control::Button2));
        expected_.NewComparison();
        driver_.Click(ControlName(Control::Button1));
        // Messages add up over the rounds, so the outcome may hold several boxes for this one
        // step.
        Expect(expected_.Compute());
    }
    // The clicks in the loop are not reported one by one. The last of them was on this button, so
    // reporting it once leaves the expected focus right.
    expected_.Click(Control::Button1);
}

void StepPlayer::PressFocusedButton(const Step &step)
{
    if (!expected_.Active())
        return;
    const Control focus = expected_.Focus();
    // Return or Space acts as a press only on one of these three buttons. Anywhere else it could
    // type a blank or do something the step does not describe.
    if (focus != Control::Button1 && focus != Control::Button2 && focus != Control::BitBtn1)
        return;
    driver_.Key(step.space ? Qt::Key_Space : Qt::Key_Return);
    if (focus == Control::Button1)
        Expect(expected_.Compute());
    else if (focus == Control::Button2)
        expected_.NewComparison();
    else
        ExpectClosing();
}

namespace {

// Both rows are counted from 1 and both belong to the range.
struct VisibleRows {
    int first;
    int last;
};

// Log rows (counted from 1) that the grid shows right now.
VisibleRows ShownRows(const QTableView *view)
{
    // rowAt gives -1 where there is no row, which becomes the first row. The row found may be
    // partly scrolled away; it counts only if its middle shows. At position -15 with height 20 the
    // middle is at -5, so the next row is taken.
    int top = std::max(0, view->rowAt(0));
    if (view->rowViewportPosition(top) + view->rowHeight(top) / 2 < 0)
        ++top;
    int bottom = view->rowAt(view->viewport()->height() - 1);
    // The rows end above the bottom of the view, so the last row of the log is the lowest one
    // shown.
    if (bottom < 0)
        bottom = view->model()->rowCount() - 1;
    // The last row may be cut off; it still counts when its middle shows.
    if (view->rowViewportPosition(bottom) + view->rowHeight(bottom) / 2 > view->viewport()->height())
        --bottom;
    // Changes to counting from 1. The larger of the two keeps last from falling below first, so
    // Copy always has a span of at least one row to divide by.
    return {top + 1, std::max(top, bottom) + 1};
}

QPoint CellCentre(const QTableView *view, int row, int column)
{
    // Rows and columns come in counted from 1, the model counts from 0. The result is in viewport
    // coordinates, so clicks there must go to the viewport.
    return view->visualRect(view->model()->index(row - 1, column - 1)).center();
}

QPoint SectionCentre(const QHeaderView *header, int section)
{
    // Sections run along the header: the middle is an x for column headers and a y for row labels,
    // and the other coordinate is half the header's thickness.
    const int middle = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
    return header->orientation() == Qt::Horizontal ? QPoint(middle, header->height() / 2)
                                                   : QPoint(header->width() / 2, middle);
}

} // namespace

// A rectangle of the log chosen on screen, then Ctrl+C.
void StepPlayer::Copy(const Step &step)
{
    auto *view = qobject_cast<QTableView *>(driver_.LogView());
    if (!view) {
        outcome_.difference = QStringLiteral("the log is not a table view");
        return;
    }
    const VisibleRows shown = ShownRows(view);
    const int span = shown.last - shown.first + 1;
    const int bits = step.cellBits;
    LogSelection selection;
    // One number gives all four edges by different divisors. With rows 1 to 10 shown, 1000 gives
    // rows 1 and 3 and columns 2 and 1. The corners may thus come in either order, and every row
    // lies within the visible range, so it can be clicked.
    selection.firstRow = shown.first + bits % span;
    selection.lastRow = shown.first + (bits / 7) % span;
    selection.firstColumn = 1 + (bits / 131) % 6;
    selection.lastColumn = 1 + (bits / 1031) % 6;
    switch (step.copiedPart) {
    case 0:
        selection.start = LogSelection::Start::DataCell;
        if (step.dragOrCtrlA) {
            driver_.CatchUpWithWindowSystem();
            QTest::mousePress(view->viewport(), Qt::LeftButton, {},
                              CellCentre(view, selection.firstRow, selection.firstColumn));
            // Worked out after the press, and again for the release, so that the pointer still
            // meets the cell if the view has scrolled in between.
            const QPoint end = CellCentre(view, selection.lastRow, selection.lastColumn);
            // QTest drops a move to where the pointer already is; two moves always arrive.
            QTest::mouseMove(view->viewport(), end + QPoint(1, 0));
            QTest::mouseMove(view->viewport(), end);
            QTest::mouseRelease(view->viewport(), Qt::LeftButton, {},
                                CellCentre(view, selection.lastRow, selection.lastColumn));
        } else {
            // The first click sets one corner; the second, with Shift held, extends the selection
            // to the opposite one.
            driver_.ClickAt(view->viewport(), CellCentre(view, selection.firstRow, selection.firstColumn));
            driver_.ClickAt(view->viewport(), CellCentre(view, selection.lastRow, selection.lastColumn),
                            Qt::ShiftModifier);
        }
        break;
    case 1:
        selection.start = LogSelection::Start::RowLabel;
        // Header sections count from 0, the selection from 1.
        driver_.ClickAt(view->verticalHeader()->viewport(),
                        SectionCentre(view->verticalHeader(), selection.firstRow - 1));
        driver_.ClickAt(view->verticalHeader()->viewport(),
                        SectionCentre(view->verticalHeader(), selection.lastRow - 1), Qt::ShiftModifier);
        break;
    case 2:
        selection.start = LogSelection::Start::ColumnHeader;
        driver_.ClickAt(view->horizontalHeader()->viewport(),
                        SectionCentre(view->horizontalHeader(), selection.firstColumn - 1));
        driver_.ClickAt(view->horizontalHeader()->viewport(),
                        SectionCentre(view->horizontalHeader(), selection.lastColumn - 1), Qt::ShiftModifier);
        break;
    default:
        selection.start = LogSelection::Start::Everything;
        if (step.dragOrCtrlA) {
            driver_.ClickAt(view->viewport(), CellCentre(view, shown.first, 1));
            expected_.Click(Control::SG1);
            if (!expected_.Active())
                return;
            driver_.Key(Qt::Key_A, Qt::ControlModifier);
        } else {
            // The corner takes no focus: the user clicks into the log first.
            driver_.ClickAt(view->viewport(), CellCentre(view, shown.first, 1));
            // The table's corner is a button among the view's children. It is clicked just inside
            // its own top left.
            driver_.ClickAt(view->findChild<QAbstractButton *>(), QPoint(2, 2));
        }
        break;
    }
    expected_.Click(Control::SG1);
    if (!expected_.Active())
        return;
    // Rows and columns picked in either order select the same rectangle.
    if (selection.firstRow > selection.lastRow)
        std::swap(selection.firstRow, selection.lastRow);
    if (selection.firstColumn > selection.lastColumn)
        std::swap(selection.firstColumn, selection.lastColumn);
    // The clicks above used the corners in the order drawn; only the rectangle handed to the
    // expected window has been put in ascending order.
    driver_.Key(Qt::Key_C, Qt::ControlModifier);
    expected_.Copy(selection);
}

void StepPlayer::Save(const Step &step)
{
    const QString path = folder_ + QStringLiteral("/log%1.csv").arg(step.fileNumber);
    driver_.Click(ControlName(Control::SG1));
    expected_.Click(Control::SG1);
    if (!expected_.Active())
        return;
    // Has to be arranged before Ctrl+S, as the file dialog waits for its answer once it is open.
    answerer_.SaveAs(path, step.replace);
    // files_ knows the files this player has saved. It is asked before the new content goes in, or
    // every save would look like a replacement.
    const bool exists = files_.contains(path);
    driver_.Key(Qt::Key_S, Qt::ControlModifier);
    outcome_.fileDialogs = 1;
    // The question about replacing comes whichever way it is answered.
    if (exists)
        outcome_.boxes << ExpectedBox{QString(), QMessageBox::Warning, false, true};
    if (!exists || step.replace) {
        // When replacing is refused, the old content stays on record and the comparisons still
        // count as unsaved, so closing will ask about them.
        files_[path] = expected_.SavedFile();
        expected_.Saved();
    }
}

void StepPlayer::Close(const Step &step)
{
    if (step.altS) {
        if (!expected_.Active())
            return;
        // The shortcut clicks the button a moment after the key: the step
        // ends once it has.
        QSignalSpy clicked(driver_.Control<QAbstractButton>(ControlName(Control::BitBtn1)),
                           &QAbstractButton::clicked);
        driver_.Key(Qt::Key_S, Qt::AltModifier);
        // Not QSignalSpy::wait(): it returns at once once anything in the
        // test has failed, and the shortening replays run after a failure.
        if (!QTest::qWaitFor([&clicked] { return !clicked.isEmpty(); }))
            outcome_.difference = QStringLiteral("Alt+S clicked no button");
    } else {
        // The button is clicked with or without the keyboard focus; only the shortcut depends on
        // it.
        driver_.Click(ControlName(Control::BitBtn1));
        expected_.Click(Control::BitBtn1);
    }
    ExpectClosing();
}

// With comparisons written since the last save, closing asks first; the
// answerer closes without saving ("Ohne Speichern schließen").
void StepPlayer::ExpectClosing()
{
    if (expected_.Unsaved())
        outcome_.boxes << ExpectedBox{QString(), QMessageBox::Warning, false, false};
    // Set with or without the question, since the answer given to it closes the window too.
    outcome_.closed = true;
}

// The window goes without closing, as when the program is killed, and the
// program starts again on the same state folder: first the start-up notice,
// then the message that the log is back.
void StepPlayer::Restart()
{
    outcome_.boxes << ExpectedBox{QString(), QMessageBox::NoIcon, false, false};
    // Comes after the start-up notice, so that the expected boxes stand in the order in which they
    // appear. Nothing is added when the expected window has no message to give.
    Expect(expected_.Restart());
    if (!driver_.StartAgain())
        outcome_.difference = QStringLiteral("the window did not come up again");
}
