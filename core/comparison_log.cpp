// SPDX-License-Identifier: GPL-3.0-or-later
#include "comparison_log.h"

#include "visible_name.h"

#include <algorithm>
#include <array>
#include <utility>

namespace klingenmass {

namespace {

// Keeps a log of weapon comparisons as a vector of written rows, a counter for the current row and
// a flag saying whether that row may still be computed. Activate starts the counter at 1, Compute
// spends the flag and may append a row, and NewComparison moves on and sets the flag again. Names
// and value texts go through Intern, so a row stores small ids instead of strings. The text
// queries find a row by its number with Find and follow its ids back to the kept strings.
constexpr std::array<std::string_view, kLogColumnCount> kHeaders{"",        "Waffe 1", "AT-Mod.", "PA-Mod.",
                                                                 "Waffe 2", "AT-Mod.", "PA-Mod."};

// The weapon's name goes into the log while the name box still shows its
// default; any other text, even a near miss, is a name the user typed.
std::string_view SideName(std::string_view nameBox, std::string_view defaultName, std::string_view weaponText)
{
    return nameBox == defaultName ? weaponText : nameBox;
}

constexpr std::array<std::string_view, kLogValueCount> kValueHeaders{"Attackewert 1", "Paradewert 1",
                                                                     "Attackewert 2", "Paradewert 2"};

// Where each modifier column's value is kept in a written row.
std::size_t ModifierSlot(LogColumn column)
{
    // Label, Name1 and Name2 would end up in slot 3 as well, so CellText deals with them before it
    // asks for a slot.
    switch (column) {
    case LogColumn::AttackModifier1:
        return 0;
    case LogColumn::ParryModifier1:
        return 1;
    case LogColumn::AttackModifier2:
        return 2;
    default:
        return 3;
    }
}

} // namespace

const std::string &ComparisonLog::ReminderText()
{
    static const std::string text = "Drücken Sie die Taste \"Neuer Vergleich\"";
    return text;
}

const std::string &ComparisonLog::PlayerDefault()
{
    static const std::string text = "Spieler";
    return text;
}

const std::string &ComparisonLog::OpponentDefault()
{
    static const std::string text = "NPC";
    return text;
}

void ComparisonLog::Activate()
{
    // Going back to row 1 would break the rising order Find relies on, and could arm a row that is
    // already spent.
    if (Active())
        return;
    comparisonRow_ = 1;
    armed_ = true;
}

ComputeResult ComparisonLog::Compute(const ComparisonInput &input)
{
    // The flag starts out false, and both methods that set it also leave the counter at 1 or more,
    // so no comparison is written to row 0.
    if (!armed_)
        return {ComputeOutcome::NotArmed, comparisonRow_, ReminderText()};
    armed_ = false;
    std::int32_t values[kLogValueCount] = {};
    const std::string_view texts[kLogValueCount] = {input.Attack1, input.Parry1, input.Attack2, input.Parry2};
    // The index is at once the place in texts and values and the ValueBox number, so these orders
    // must agree. A bad Parry2 text stops the loop at box 3, reported as Edit4.
    for (int box = 0; box < kLogValueCount; ++box) {
        ValueReading reading = ParseValueText(texts[box]);
        if (!reading.Valid)
            return {ComputeOutcome::InvalidValue, comparisonRow_, std::move(reading.Message),
                    static_cast<ValueBox>(box)};
        values[box] = reading.Value;
    }
    const ModifierSet modifiers = ComputeModifiers(values[0], values[1], values[2], values[3]);
    // Built only after all four values were read, so a rejected press leaves no text behind in the
    // store either.
    WrittenRow row{comparisonRow_,
                   Intern(VisibleName(SideName(input.NameBox1, PlayerDefault(), input.WeaponText1))),
                   Intern(VisibleName(SideName(input.NameBox2, OpponentDefault(), input.WeaponText2))),
                   {static_cast<std::uint32_t>(modifiers.AttackModifier1),
                    static_cast<std::uint32_t>(modifiers.ParryModifier1),
                    static_cast<std::uint32_t>(modifiers.AttackModifier2),
                    static_cast<std::uint32_t>(modifiers.ParryModifier2)},
                   {}};
    for (int box = 0; box < kLogValueCount; ++box)
        row.Values[box] = Intern(texts[box]);
    // Appending keeps the rows sorted and free of duplicates, because the flag is set again only
    // together with a higher row number.
    written_.push_back(row);
    return {ComputeOutcome::Written, comparisonRow_, {}};
}

void ComparisonLog::NewComparison()
{
    armed_ = true;
    // A row left uncomputed is not returned to, so the written rows may have gaps, such as 1 and 3
    // without 2.
    ++comparisonRow_;
}

std::int64_t ComparisonLog::RowCount() const
{
    return std::max(InitialRows, comparisonRow_);
}

std::int64_t ComparisonLog::LastWrittenRow() const
{
    return written_.empty() ? 0 : written_.back().Row;
}

bool ComparisonLog::RowWritten(std::int64_t row) const
{
    return Find(row) != nullptr;
}

std::string_view ComparisonLog::HeaderText(LogColumn column) const
{
    const auto index = static_cast<std::size_t>(column);
    // A negative column becomes a huge index in the unsigned cast, so one comparison covers both
    // ends of the range.
    if (!Active() || index >= kHeaders.size())
        return {};
    return kHeaders[index];
}

std::string ComparisonLog::RowLabel(std::int64_t row) const
{
    if (!Active() || row < 1 || row > RowCount())
        return {};
    return FormatValueText(row) + ". Vergleich";
}

std::string ComparisonLog::CellText(LogColumn column, std::int64_t row) const
{
    if (column == LogColumn::Label)
        return RowLabel(row);
    const WrittenRow *written = Find(row);
    if (!written)
        return {};
    if (column == LogColumn::Name1)
        return *texts_[written->Name1];
    if (column == LogColumn::Name2)
        return *texts_[written->Name2];
    return FormatValueText(written->Modifiers[ModifierSlot(column)]);
}

std::string_view ComparisonLog::ValueText(LogValue value, std::int64_t row) const
{
    const auto index = static_cast<std::size_t>(value);
    const WrittenRow *written = Find(row);
    if (!written || index >= kValueHeaders.size())
        return {};
    return *texts_[written->Values[index]];
}

std::string_view ComparisonLog::ValueHeader(LogValue value)
{
    const auto index = static_cast<std::size_t>(value);
    return index < kValueHeaders.size() ? kValueHeaders[index] : std::string_view{};
}

// Equal texts share one id, which is the index of their string in texts_. A new text takes the
// size before the push, so the first gets 0 and the next 1.
ComparisonLog::TextId ComparisonLog::Intern(std::string_view text)
{
    if (const auto found = textIds_.find(text); found != textIds_.end())
        return found->second;
    const auto entry = textIds_.emplace(std::string(text), static_cast<TextId>(texts_.size())).first;
    // Map keys keep their address when the table grows, so this pointer stays good as more texts
    // are added.
    texts_.push_back(&entry->first);
    return entry->second;
}

// Binary search for the first row not below the one asked for. With rows 1 and 3 written, a search
// for 2 lands on 3, and the equality check turns that into null. The pointer holds only until the
// next row is appended.
const ComparisonLog::WrittenRow *ComparisonLog::Find(std::int64_t row) const
{
    const auto found =
        std::lower_bound(written_.begin(), written_.end(), row,
                         [](const WrittenRow &written, std::int64_t r) { return written.Row < r; });
    return found != written_.end() && found->Row == row ? &*found : nullptr;
}

} // namespace klingenmass
