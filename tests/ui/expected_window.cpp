// SPDX-License-Identifier: GPL-3.0-or-later
#include "expected_window.h"

#include "known_window.h"

#include "weapon_table.h"

#include <QRegularExpression>

namespace {

const QString kReminder = QStringLiteral("Drücken Sie die Taste \"Neuer Vergleich\"");
const QString kPlayer = QStringLiteral("Spieler");
const QString kOpponent = QStringLiteral("NPC");
const std::array<QString, ExpectedWindow::kLogColumns> kHeader{QString(),
                                                               QStringLiteral("Waffe 1"),
                                                               QStringLiteral("AT-Mod."),
                                                               QStringLiteral("PA-Mod."),
                                                               QStringLiteral("Waffe 2"),
                                                               QStringLiteral("AT-Mod."),
                                                               QStringLiteral("PA-Mod.")};
const QStringList kValueHeader{QStringLiteral("Attackewert 1"), QStringLiteral("Paradewert 1"),
                               QStringLiteral("Attackewert 2"), QStringLiteral("Paradewert 2")};

// A box's text as a value: blanks, then a signed decimal up to 2147483647 or
// "$" and at most 32 bits of hexadecimal (two's complement), then nothing.
std::optional<qint64> ValueOf(const QString &text)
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

// Each attack meets the other side's parry: whichever is lower earns its owner
// the gap, the other gets 0. The gap is exact, so a modifier is never
// negative, even between the ends of the 32-bit range.
std::pair<QString, QString> Gaps(qint64 attack, qint64 parry)
{
    if (attack < parry)
        return {QString::number(parry - attack), QStringLiteral("0")};
    return {QStringLiteral("0"), QString::number(attack - parry)};
}

// While a name box shows its default word, the weapon list's text is logged.
QString SideName(const QString &name, const QString &defaultWord, const QString &listText)
{
    return name == defaultWord ? listText : name;
}

// A spreadsheet starts a formula at "=", "+", "-" or "@", and some skip a
// leading tab or carriage return to find one: such a field gets an apostrophe
// in front, unless it is a whole number, which cannot be a formula.
QString FormulaSafe(const QString &text)
{
    static const QRegularExpression wholeNumber(QStringLiteral("^-?[0-9]+$"));
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (text.isEmpty() || !formulaStarts.contains(text.front()) || wholeNumber.match(text).hasMatch())
        return text;
    return QLatin1Char('\'') + text;
}

// Spreadsheets read a field whole when it is quoted and its quotes doubled.
// A field that holds the separator, a tab, a line break or a quote is quoted,
// so that it stays one field even where tabs and semicolons both separate.
QString Field(const QString &text, QChar separator)
{
    const QString safe = FormulaSafe(text);
    const bool plain = !safe.contains(separator) && !safe.contains(QLatin1Char('\t')) &&
                       !safe.contains(QLatin1Char('\n')) && !safe.contains(QLatin1Char('\r')) &&
                       !safe.contains(QLatin1Char('"'));
    if (plain)
        return safe;
    QString quoted = safe;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QString ControlName(Control control)
{
    static const std::array<QString, kControlCount> names{
        QStringLiteral("Edit1"),   QStringLiteral("Edit2"),     QStringLiteral("Edit3"),
        QStringLiteral("Edit4"),   QStringLiteral("Button1"),   QStringLiteral("BitBtn1"),
        QStringLiteral("Button2"), QStringLiteral("SG1"),       QStringLiteral("C1"),
        QStringLiteral("C2"),      QStringLiteral("ComboBox1"), QStringLiteral("ComboBox2")};
    return names[static_cast<std::size_t>(control)];
}

Control ListControl(int list)
{
    return list == 0 ? Control::C1 : Control::C2;
}

Control ValueControl(int box)
{
    return static_cast<Control>(static_cast<int>(Control::Edit1) + box);
}

Control NameControl(int box)
{
    return box == 0 ? Control::ComboBox1 : Control::ComboBox2;
}

ExpectedWindow::ExpectedWindow() : names_{kPlayer, kOpponent}
{
    for (int list = 0; list < 2; ++list) {
        lists_[Index(list)].entries = ListEntries(list);
        lists_[Index(list)].text = kChooseWeapon;
    }
    rows_.resize(kInitialLogRows);
}

const QStringList &ExpectedWindow::WeaponNames()
{
    static const QStringList names = [] {
        QStringList all;
        for (const std::string_view name : klingenmass::WeaponTable::Names())
            all << QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
        return all;
    }();
    return names;
}

// C2 ends in one more, empty entry that stands for no weapon.
QStringList ExpectedWindow::ListEntries(int list)
{
    QStringList entries = WeaponNames();
    if (list == 1)
        entries << QString();
    return entries;
}

void ExpectedWindow::Tab(bool backwards)
{
    const int step = backwards ? kControlCount - 1 : 1;
    focus_ = static_cast<Control>((static_cast<int>(focus_) + step) % kControlCount);
}

int ExpectedWindow::TabsTo(Control control) const
{
    const int forward =
        (static_cast<int>(control) - static_cast<int>(focus_) + kControlCount) % kControlCount;
    return forward <= kControlCount / 2 ? forward : forward - kControlCount;
}

// Every choice from a list raises its change, even of the entry already chosen.
void ExpectedWindow::Choose(int list, int position)
{
    WeaponList &chosen = lists_[Index(list)];
    chosen.mark = position;
    chosen.text = chosen.entries[position];
    Refill();
}

// An edit raises the change only when it changes the text. Which entry the
// list marks afterwards is Qt's bookkeeping, not a rule of the program, so it
// counts as unknown until the next choice; a text that still names the
// marked entry keeps it.
void ExpectedWindow::EditListText(int list, const QString &text)
{
    WeaponList &edited = lists_[Index(list)];
    const QString kept = text.left(kBoxCapacity);
    if (edited.text == kept)
        return;
    edited.text = kept;
    const bool markStays = edited.mark >= 0 && edited.entries[edited.mark] == kept;
    if (!markStays)
        edited.mark = kUnknownMark;
    Refill();
}

void ExpectedWindow::Step(int list, int delta)
{
    const int next = lists_[Index(list)].mark + delta;
    if (next >= 0 && next < lists_[Index(list)].entries.size())
        Choose(list, next);
}

QList<int> ExpectedWindow::Offers(int list, const QString &fragment) const
{
    QList<int> offers;
    if (fragment.isEmpty())
        return offers;
    const QStringList &entries = lists_[Index(list)].entries;
    for (int position = 0; position < entries.size(); ++position)
        if (entries[position].contains(fragment, Qt::CaseInsensitive))
            offers << position;
    return offers;
}

// A change fills both pairs of value boxes, each from the weapon its list
// shows; a list that names no weapon leaves its pair as it is.
void ExpectedWindow::Refill()
{
    FillFrom(lists_[0], 0);
    FillFrom(lists_[1], 2);
}

void ExpectedWindow::FillFrom(const WeaponList &list, int firstBox)
{
    const int position = static_cast<int>(WeaponNames().indexOf(list.text));
    const std::optional<klingenmass::WeaponId> weapon = klingenmass::WeaponTable::IdAt(position);
    if (!weapon)
        return;
    const klingenmass::WeaponEntry &entry = klingenmass::WeaponTable::Entry(*weapon);
    values_[Index(firstBox)] = QString::number(entry.Attack);
    values_[Index(firstBox + 1)] = QString::number(entry.Parry);
}

// A paste a value box cannot hold whole is refused, visibly.
std::optional<ExpectedBox> ExpectedWindow::PasteValue(int box, const QString &text)
{
    if (text.size() > kBoxCapacity)
        return ExpectedBox{QString(), QMessageBox::NoIcon, false};
    values_[Index(box)] = text;
    return std::nullopt;
}

// So is a paste a name box cannot hold whole.
std::optional<ExpectedBox> ExpectedWindow::PasteName(int box, const QString &text)
{
    if (text.size() > kBoxCapacity)
        return ExpectedBox{QString(), QMessageBox::NoIcon, false};
    names_[Index(box)] = text;
    return std::nullopt;
}

std::optional<ExpectedBox> ExpectedWindow::Compute()
{
    writtenRow_.reset();
    if (!armed_)
        return ExpectedBox{kReminder, QMessageBox::NoIcon};
    armed_ = false;
    std::array<qint64, 4> numbers{};
    for (std::size_t box = 0; box < numbers.size(); ++box) {
        const std::optional<qint64> number = ValueOf(values_[box]);
        if (!number)
            return ExpectedBox{QStringLiteral("'\u2068") + values_[box] +
                                   QStringLiteral("\u2069' ist kein gültiger Integerwert."),
                               QMessageBox::Critical};
        numbers[box] = *number;
    }
    const auto [attack1, parry2] = Gaps(numbers[0], numbers[3]);
    const auto [attack2, parry1] = Gaps(numbers[2], numbers[1]);
    rows_[row_] = {QString(), SideName(names_[0], kPlayer, lists_[0].text),   attack1,
                   parry1,    SideName(names_[1], kOpponent, lists_[1].text), attack2,
                   parry2};
    computedFrom_[row_] = values_;
    writtenRow_ = row_;
    return std::nullopt;
}

void ExpectedWindow::NewComparison()
{
    armed_ = true;
    ++row_;
    if (rows_.size() <= row_)
        rows_.resize(row_ + 1);
}

QString ExpectedWindow::LogText(int column, int row) const
{
    if (row == 0)
        return kHeader[Index(column)];
    if (column == 0)
        return QString::number(row) + QStringLiteral(". Vergleich");
    return rows_.value(row)[Index(column)];
}

int ExpectedWindow::LastRowWithData() const
{
    for (int row = static_cast<int>(rows_.size()) - 1; row > 0; --row)
        for (int column = 1; column < kLogColumns; ++column)
            if (!rows_[row][Index(column)].isEmpty())
                return row;
    return 0;
}

// Tab-separated lines. A selection of data cells never brings the labels or
// the header along; one started on the labels, the header or the corner does.
// Whole columns (the header or the corner) end with the last row that holds
// data: the empty rows after it are no part of the game.
void ExpectedWindow::Copy(const LogSelection &selection)
{
    int firstRow = selection.firstRow;
    int lastRow = selection.lastRow;
    int firstColumn = selection.firstColumn;
    int lastColumn = selection.lastColumn;
    switch (selection.start) {
    case LogSelection::Start::DataCell:
        break;
    case LogSelection::Start::RowLabel:
        firstColumn = 0;
        lastColumn = kLogColumns - 1;
        break;
    case LogSelection::Start::ColumnHeader:
        firstRow = 0;
        lastRow = LastRowWithData();
        break;
    case LogSelection::Start::Everything:
        firstRow = 0;
        lastRow = LastRowWithData();
        firstColumn = 0;
        lastColumn = kLogColumns - 1;
        break;
    }
    QString text;
    for (int row = firstRow; row <= lastRow; ++row) {
        QStringList fields;
        for (int column = firstColumn; column <= lastColumn; ++column)
            fields << Field(LogText(column, row), QLatin1Char('\t'));
        if (selection.start == LogSelection::Start::Everything)
            fields << ValueFields(row, QLatin1Char('\t'));
        text += fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    clipboard_ = text;
}

// Semicolons for German spreadsheets; the header, the labels and the rows up
// to the last one that holds data.
QByteArray ExpectedWindow::SavedFile() const
{
    QString text;
    for (int row = 0; row <= LastRowWithData(); ++row) {
        QStringList fields;
        for (int column = 0; column < kLogColumns; ++column)
            fields << Field(LogText(column, row), QLatin1Char(';'));
        fields << ValueFields(row, QLatin1Char(';'));
        text += fields.join(QLatin1Char(';')) + QLatin1Char('\n');
    }
    // Spreadsheet programs read UTF-8 only behind a byte order mark.
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

// A copy of everything and a saved file end each row with what it was computed from.
QStringList ExpectedWindow::ValueFields(int row, QChar separator) const
{
    QStringList fields;
    for (int value = 0; value < 4; ++value) {
        const QString text = row == 0 ? kValueHeader[value] : computedFrom_.value(row)[Index(value)];
        fields << Field(text, separator);
    }
    return fields;
}

std::optional<ExpectedBox> ExpectedWindow::Restart()
{
    ExpectedWindow started;
    started.clipboard_ = clipboard_;
    const int lastRow = LastRowWithData();
    if (lastRow == 0) {
        *this = started;
        return std::nullopt;
    }
    QString text =
        QStringLiteral("Die Vergleichsliste der letzten Sitzung ist wieder da: bis Zeile %1. ").arg(lastRow);
    text += armed_
                ? QStringLiteral("„Berechne“ schreibt in Zeile %1.").arg(row_)
                : QStringLiteral("In Zeile %1 wurde schon „Berechne“ gedrückt: weiter mit „Neuer Vergleich“.")
                      .arg(row_);
    if (savedThrough_ == lastRow)
        text += QStringLiteral(" Alle Vergleiche waren gespeichert.");
    else if (savedThrough_ > 0)
        text += QStringLiteral(" Gespeichert waren die Vergleiche bis Zeile %1.").arg(savedThrough_);
    started.row_ = row_;
    started.armed_ = armed_;
    started.rows_ = rows_;
    started.computedFrom_ = computedFrom_;
    started.savedThrough_ = savedThrough_;
    *this = started;
    return ExpectedBox{text};
}
