// SPDX-License-Identifier: GPL-3.0-or-later
// Long random sessions against the real window, checked after every step
// against a small model of what the user should see. A mismatch is reported
// with its seed and a shortened list of steps that still shows it.

#include "gui_test_main.h"
#include "message_box_watcher.h"
#include "platform.h"
#include "weapon_table.h"
#include "window_driver.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

#include <array>
#include <optional>

using klingenmass::LogGrid;

namespace {

const QString kTitle = QStringLiteral("Klingenmass");
const QString kChooseWeapon = QStringLiteral("Wählen sie eine Waffe");
const QString kReminder = QStringLiteral("Drücken Sie die Taste \"Neuer Vergleich\"");
const QString kPlayer = QStringLiteral("Spieler");
const QString kOpponent = QStringLiteral("NPC");
constexpr quint64 kDefaultSeed = 0x4B6C696E67656E;
constexpr int kDefaultActionsPerRun = 1000;
constexpr int kShrinkReplays = 120;
constexpr std::array<const char *, 2> kLists{"C1", "C2"};
constexpr std::array<const char *, 4> kValueBoxes{"Edit1", "Edit2", "Edit3", "Edit4"};
constexpr std::array<const char *, 2> kNameBoxes{"ComboBox1", "ComboBox2"};

// splitmix64: tiny, and the same sequence on every platform and Qt version.
class Random {
public:
    explicit Random(quint64 seed) : state_(seed) {}

    quint64 Next()
    {
        quint64 z = (state_ += 0x9E3779B97F4A7C15);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
        return z ^ (z >> 31);
    }
    int Below(int bound) { return static_cast<int>(Next() % static_cast<quint64>(bound)); }
    bool OneIn(int chances) { return Below(chances) == 0; }
    template <typename List> const auto &Pick(const List &list)
    {
        return list[static_cast<qsizetype>(Below(static_cast<int>(std::size(list))))];
    }

private:
    quint64 state_;
};

QStringList WeaponNames()
{
    QStringList names;
    for (const std::string_view name : klingenmass::WeaponTable::Names())
        names << QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    return names;
}

const QStringList &Weapons()
{
    static const QStringList names = WeaponNames();
    return names;
}

enum class Kind { Choose, TypeIntoList, TypeValue, TypeName, Compute, NewComparison };

// One user step. target is the list, value box or name box by number.
struct Action {
    Kind kind;
    int target = 0;
    int position = 0;
    QString text;
};

QString Quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString Describe(const Action &action)
{
    const auto target = static_cast<std::size_t>(action.target);
    switch (action.kind) {
    case Kind::Choose:
        return QStringLiteral("choose %1 entry %2").arg(kLists[target]).arg(action.position);
    case Kind::TypeIntoList:
        return QStringLiteral("type into %1 %2").arg(kLists[target], Quoted(action.text));
    case Kind::TypeValue:
        return QStringLiteral("type into %1 %2").arg(kValueBoxes[target], Quoted(action.text));
    case Kind::TypeName:
        return QStringLiteral("type into %1 %2").arg(kNameBoxes[target], Quoted(action.text));
    case Kind::Compute:
        return QStringLiteral("click Berechne");
    case Kind::NewComparison:
        return QStringLiteral("click Neuer Vergleich");
    }
    return QString();
}

QString DescribeAll(const QList<Action> &actions)
{
    QStringList lines;
    for (const Action &action : actions)
        lines << QStringLiteral("  ") + Describe(action);
    return lines.join(QLatin1Char('\n'));
}

// Texts a user might type into a weapon list: exact names, names that are
// almost right, and anything at all.
QString WeaponListText(Random &random)
{
    const QString name = random.Pick(Weapons());
    switch (random.Below(7)) {
    case 0:
    case 1:
        return name;
    case 2:
        return name.toLower();
    case 3:
        return name.trimmed() == name ? name + QLatin1Char(' ') : name.trimmed();
    case 4:
        return name.left(1 + random.Below(static_cast<int>(name.size())));
    case 5:
        return QString();
    default: {
        static const QString alphabet = QStringLiteral("aAbDeKlnrsSüäöß (+)-1 ");
        QString text;
        for (int length = random.Below(9); length > 0; --length)
            text += alphabet[random.Below(static_cast<int>(alphabet.size()))];
        return text;
    }
    }
}

QString ValueText(Random &random)
{
    static const QStringList interesting{
        "0",         "7",          " 12",         "+5",          "-3",         "$a",          "$FFFFFFFF",
        "$80000000", "$100000000", "2147483647",  "-2147483647", "2147483648", "-2147483648", "12 ",
        "x",         "",           "1.5",         "$",           "-",          "+",           "  -0",
        "007",       "$0000000fF", "99999999999", " $7fffffff",  "+-1",        "%s%n"};
    switch (random.Below(3)) {
    case 0:
        return random.Pick(interesting);
    case 1:
        return QString::number(random.Below(41) - 20);
    default:
        return QString::number(static_cast<qint32>(static_cast<quint32>(random.Next())));
    }
}

QString NameText(Random &random)
{
    static const QStringList names{"Spieler", "spieler", "Spieler ", "NPC",   "NPC ", "npc",
                                   "",        "Alrik",   "Ork",      "Ärger", "S",    "N"};
    return random.Pick(names);
}

Action RandomAction(Random &random)
{
    const int roll = random.Below(100);
    if (roll < 18) {
        const int list = random.Below(2);
        const bool emptyEntry = list == 1 && random.OneIn(8);
        return {Kind::Choose,
                list,
                emptyEntry ? klingenmass::WeaponTable::Count : random.Below(klingenmass::WeaponTable::Count),
                {}};
    }
    if (roll < 33)
        return {Kind::TypeIntoList, random.Below(2), 0, WeaponListText(random)};
    if (roll < 53)
        return {Kind::TypeValue, random.Below(4), 0, ValueText(random)};
    if (roll < 63)
        return {Kind::TypeName, random.Below(2), 0, NameText(random)};
    if (roll < 85)
        return {Kind::Compute, 0, 0, {}};
    return {Kind::NewComparison, 0, 0, {}};
}

QList<Action> RandomActions(quint64 seed, int count)
{
    Random random(seed);
    QList<Action> actions;
    for (int i = 0; i < count; ++i)
        actions << RandomAction(random);
    return actions;
}

struct Message {
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// A weapon list as the user sees it: its text, the entry last picked from
// the list, and the choice the window last reacted to.
struct WeaponListModel {
    QStringList entries;
    QString text = kChooseWeapon;
    int picked = -1;
    int reported = -1;

    int Chosen() const
    {
        if (picked >= 0 && entries[picked] == text)
            return picked;
        return static_cast<int>(entries.indexOf(text));
    }
};

// What the window should show: the log rows, the value boxes, the lists and
// name boxes, and the message the last step brought up.
class WindowModel {
public:
    WindowModel()
    {
        lists_[0].entries = Weapons();
        lists_[1].entries = Weapons();
        lists_[1].entries << QString();
    }

    std::optional<Message> Apply(const Action &action)
    {
        switch (action.kind) {
        case Kind::Choose:
            Pick(action.target, action.position);
            break;
        case Kind::TypeIntoList:
            TypeIntoList(action.target, action.text);
            break;
        case Kind::TypeValue:
            values_[static_cast<std::size_t>(action.target)] = action.text;
            break;
        case Kind::TypeName:
            names_[static_cast<std::size_t>(action.target)] = action.text;
            break;
        case Kind::Compute:
            return Compute();
        case Kind::NewComparison:
            NewComparison();
            break;
        }
        return std::nullopt;
    }

    int RowCount() const { return rowCount_; }
    QStringList Cells(int row) const
    {
        return cells_.value(row, QStringList(LogGrid::Columns - 1, QString()));
    }
    QString Value(int box) const { return values_[static_cast<std::size_t>(box)]; }
    QString ListText(int list) const { return lists_[static_cast<std::size_t>(list)].text; }
    QString Name(int box) const { return names_[static_cast<std::size_t>(box)]; }

private:
    void Pick(int list, int position)
    {
        WeaponListModel &model = lists_[static_cast<std::size_t>(list)];
        model.picked = position;
        ShowText(list, model.entries[position]);
    }

    // Typing replaces the selected text one key at a time, and the window
    // reacts to every key.
    void TypeIntoList(int list, const QString &text)
    {
        if (text.isEmpty())
            ShowText(list, text);
        for (qsizetype length = 1; length <= text.size(); ++length)
            ShowText(list, text.left(length));
    }

    void ShowText(int list, const QString &text)
    {
        WeaponListModel &model = lists_[static_cast<std::size_t>(list)];
        const QString before = model.text;
        model.text = text;
        const int chosen = model.Chosen();
        if (chosen == model.reported && text == before)
            return;
        model.reported = chosen;
        FillFromWeapon(lists_[0].Chosen(), 0);
        FillFromWeapon(lists_[1].Chosen(), 2);
    }

    void FillFromWeapon(int position, std::size_t firstBox)
    {
        const std::optional<klingenmass::WeaponEntry> weapon = klingenmass::WeaponTable::EntryAt(position);
        if (!weapon)
            return;
        values_[firstBox] = QString::number(weapon->Attack);
        values_[firstBox + 1] = QString::number(weapon->Parry);
    }

    std::optional<Message> Compute()
    {
        if (!armed_)
            return Message{kReminder, QMessageBox::NoIcon};
        armed_ = false;
        std::array<qint64, 4> numbers{};
        for (std::size_t box = 0; box < numbers.size(); ++box) {
            const std::optional<qint64> number = ValueOf(values_[box]);
            if (!number)
                return Message{QLatin1Char('\'') + values_[box] +
                                   QStringLiteral("' ist kein gültiger Integerwert."),
                               QMessageBox::Critical};
            numbers[box] = *number;
        }
        // Each attack against the other side's parry; the lower value's owner gets the gap.
        const auto [attack1, parry2] = Gaps(numbers[0], numbers[3]);
        const auto [attack2, parry1] = Gaps(numbers[2], numbers[1]);
        cells_[row_] = QStringList{SideName(names_[0], kPlayer, lists_[0].text),
                                   QString::number(attack1),
                                   QString::number(parry1),
                                   SideName(names_[1], kOpponent, lists_[1].text),
                                   QString::number(attack2),
                                   QString::number(parry2)};
        return std::nullopt;
    }

    // The value box rules, told plainly: blanks, then a signed decimal up to
    // 2147483647 or "$" and at most 32 bits of hexadecimal, then nothing.
    static std::optional<qint64> ValueOf(const QString &text)
    {
        static const QRegularExpression form(QStringLiteral("\\A *(?:([+-]?)([0-9]+)|\\$([0-9A-Fa-f]+))\\z"));
        const QRegularExpressionMatch match = form.match(text);
        if (!match.hasMatch())
            return std::nullopt;
        const bool hex = match.capturedLength(3) > 0;
        QString digits = match.captured(hex ? 3 : 2);
        while (digits.size() > 1 && digits.front() == QLatin1Char('0'))
            digits.remove(0, 1);
        if (digits.size() > (hex ? 8 : 10))
            return std::nullopt;
        const qint64 value = digits.toLongLong(nullptr, hex ? 16 : 10);
        if (hex)
            return value > 0x7FFFFFFF ? value - 0x100000000 : value;
        if (value > 2147483647)
            return std::nullopt;
        return match.captured(1) == QLatin1String("-") ? -value : value;
    }

    static std::pair<qint64, qint64> Gaps(qint64 attack, qint64 parry)
    {
        return attack < parry ? std::pair{parry - attack, qint64{0}} : std::pair{qint64{0}, attack - parry};
    }

    static QString SideName(const QString &name, const QString &standIn, const QString &weapon)
    {
        return name == standIn ? weapon : name;
    }

    void NewComparison()
    {
        armed_ = true;
        ++row_;
        rowCount_ = std::max(rowCount_, row_ + 1);
    }

    int row_ = 1;
    bool armed_ = true;
    int rowCount_ = LogGrid::InitialRows;
    QHash<int, QStringList> cells_;
    std::array<QString, 4> values_{"0", "0", "0", "0"};
    std::array<WeaponListModel, 2> lists_;
    std::array<QString, 2> names_{kPlayer, kOpponent};
};

struct Mismatch {
    qsizetype step;
    QString what;
};

QString Differs(const QString &what, const QString &shown, const QString &expected)
{
    if (shown == expected)
        return QString();
    return QStringLiteral("%1 shows %2, expected %3").arg(what, Quoted(shown), Quoted(expected));
}

QString CompareMessages(const QList<SeenMessage> &seen, const std::optional<Message> &expected)
{
    if (seen.size() != (expected ? 1 : 0))
        return QStringLiteral("%1 message boxes appeared, expected %2")
            .arg(seen.size())
            .arg(expected ? 1 : 0);
    if (!expected)
        return QString();
    const SeenMessage &box = seen.first();
    if (box.icon != expected->icon)
        return QStringLiteral("message %1 has icon %2, expected %3")
            .arg(Quoted(box.text))
            .arg(box.icon)
            .arg(expected->icon);
    if (box.buttons != QStringList{QStringLiteral("OK")})
        return QStringLiteral("message has buttons %1").arg(box.buttons.join(QLatin1Char(',')));
    QString difference = Differs(QStringLiteral("message caption"), box.caption, kTitle);
    if (difference.isEmpty())
        difference = Differs(QStringLiteral("message"), box.text, expected->text);
    return difference;
}

QString CompareControls(const WindowDriver &driver, const WindowModel &model)
{
    QString difference;
    for (int i = 0; i < 4 && difference.isEmpty(); ++i)
        difference = Differs(QLatin1String(kValueBoxes[static_cast<std::size_t>(i)]),
                             driver.Control<QLineEdit>(kValueBoxes[static_cast<std::size_t>(i)])->text(),
                             model.Value(i));
    for (int i = 0; i < 2 && difference.isEmpty(); ++i)
        difference = Differs(QLatin1String(kLists[static_cast<std::size_t>(i)]),
                             driver.Control<QComboBox>(kLists[static_cast<std::size_t>(i)])->currentText(),
                             model.ListText(i));
    for (int i = 0; i < 2 && difference.isEmpty(); ++i)
        difference = Differs(
            QLatin1String(kNameBoxes[static_cast<std::size_t>(i)]),
            driver.Control<QComboBox>(kNameBoxes[static_cast<std::size_t>(i)])->currentText(), model.Name(i));
    return difference;
}

QString CompareLog(const WindowDriver &driver, const WindowModel &model)
{
    const LogGrid *grid = driver.Grid();
    if (grid->RowCount() != model.RowCount())
        return QStringLiteral("log has %1 rows, expected %2").arg(grid->RowCount()).arg(model.RowCount());
    for (int row = 1; row < model.RowCount(); ++row) {
        const QString label = QString::number(row) + QStringLiteral(". Vergleich");
        QString difference = Differs(QStringLiteral("label of row %1").arg(row), grid->RowLabel(row), label);
        if (difference.isEmpty())
            difference =
                Differs(QStringLiteral("row %1").arg(row), driver.RowCells(row).join(QLatin1Char('|')),
                        model.Cells(row).join(QLatin1Char('|')));
        if (!difference.isEmpty())
            return difference;
    }
    return QString();
}

void Perform(const WindowDriver &driver, const Action &action)
{
    const auto target = static_cast<std::size_t>(action.target);
    switch (action.kind) {
    case Kind::Choose:
        driver.Choose(kLists[target], action.position);
        break;
    case Kind::TypeIntoList:
        driver.TypeIntoList(kLists[target], action.text);
        break;
    case Kind::TypeValue:
        driver.RetypeValue(kValueBoxes[target], action.text);
        break;
    case Kind::TypeName:
        driver.TypeIntoList(kNameBoxes[target], action.text);
        break;
    case Kind::Compute:
        driver.Click("Button1");
        break;
    case Kind::NewComparison:
        driver.Click("Button2");
        break;
    }
}

// Plays the steps on a freshly started window and returns the first step
// after which the window and the model disagree.
std::optional<Mismatch> Replay(MessageBoxWatcher &watcher, const QList<Action> &actions)
{
    WindowDriver driver;
    if (!driver.Start())
        return Mismatch{-1, QStringLiteral("the window did not come up")};
    watcher.Take();
    WindowModel model;
    for (qsizetype step = 0; step < actions.size(); ++step) {
        Perform(driver, actions[step]);
        const std::optional<Message> expected = model.Apply(actions[step]);
        QString difference = CompareMessages(watcher.Take(), expected);
        if (difference.isEmpty())
            difference = CompareControls(driver, model);
        if (difference.isEmpty())
            difference = CompareLog(driver, model);
        if (!difference.isEmpty())
            return Mismatch{step, difference};
    }
    return std::nullopt;
}

// Delta debugging with a bounded number of replays: drop ever smaller slices
// of the steps as long as some mismatch remains.
QList<Action> Shrink(MessageBoxWatcher &watcher, QList<Action> actions)
{
    int replays = kShrinkReplays;
    qsizetype slices = 2;
    while (actions.size() > 1 && replays > 0) {
        const qsizetype sliceSize = (actions.size() + slices - 1) / slices;
        bool dropped = false;
        for (qsizetype start = 0; start < actions.size() && replays > 0; start += sliceSize) {
            QList<Action> candidate = actions;
            candidate.remove(start, std::min(sliceSize, actions.size() - start));
            --replays;
            if (const std::optional<Mismatch> mismatch = Replay(watcher, candidate)) {
                actions = candidate.first(mismatch->step + 1);
                slices = std::max<qsizetype>(slices - 1, 2);
                dropped = true;
                break;
            }
        }
        if (!dropped) {
            if (slices >= actions.size())
                break;
            slices = std::min(slices * 2, actions.size());
        }
    }
    return actions;
}

quint64 SeedFromEnvironment()
{
    bool ok = false;
    const quint64 seed = qEnvironmentVariable("KLINGENMASS_MODEL_SEED").toULongLong(&ok, 0);
    return ok ? seed : kDefaultSeed;
}

int ActionsFromEnvironment()
{
    bool ok = false;
    const int count = qEnvironmentVariableIntValue("KLINGENMASS_MODEL_ACTIONS", &ok);
    return ok && count > 0 ? count : kDefaultActionsPerRun;
}

} // namespace

class ModelBasedTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { DropOffscreenPlatformNoise(); }
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    void cleanup() { QCOMPARE(watcher_.Take().size(), 0); }

    void windowAgreesWithTheModel_data();
    void windowAgreesWithTheModel();

private:
    MessageBoxWatcher watcher_;
};

void ModelBasedTest::windowAgreesWithTheModel_data()
{
    QTest::addColumn<quint64>("seed");
    const quint64 seed = SeedFromEnvironment();
    // Separate runs start from a fresh window, so start-up states recur.
    for (quint64 run = 0; run < 3; ++run)
        QTest::addRow("seed %llu", static_cast<unsigned long long>(seed + run)) << seed + run;
}

void ModelBasedTest::windowAgreesWithTheModel()
{
    QFETCH(quint64, seed);
    const QList<Action> actions = RandomActions(seed, ActionsFromEnvironment());
    const std::optional<Mismatch> mismatch = Replay(watcher_, actions);
    if (!mismatch)
        return;
    const QList<Action> shortest = Shrink(watcher_, actions.first(mismatch->step + 1));
    const std::optional<Mismatch> shown = Replay(watcher_, shortest);
    const QString report =
        QStringLiteral("KLINGENMASS_MODEL_SEED=%1 KLINGENMASS_MODEL_ACTIONS=%2: after step %3 %4\n"
                       "shortest steps found (%5):\n%6")
            .arg(seed)
            .arg(actions.size())
            .arg(mismatch->step + 1)
            .arg(mismatch->what)
            .arg(shown ? shown->what : QStringLiteral("not reproduced"))
            .arg(DescribeAll(shortest));
    QFAIL(qPrintable(report));
}

KLINGENMASS_WINDOW_TEST_MAIN(ModelBasedTest)

#include "tst_model_based.moc"
