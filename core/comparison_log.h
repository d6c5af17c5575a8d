// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The comparison log: which row the next comparison goes to, whether it may be
// computed now, and what every row holds. A front-end (the window, the page)
// forwards the user's commands and shows what the log holds:
//
//   value-box texts + names -> Compute() -> one row written, then spent
//   NewComparison()         -> next row, armed again
//
// Rows are numbered as the user sees them: row 0 is the header, rows 1 and on
// hold the comparisons, column 0 the row labels.

#include "modifier_rule.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace klingenmass {

enum class LogColumn : int {
    Label = 0,
    Name1 = 1,
    AttackModifier1 = 2,
    ParryModifier1 = 3,
    Name2 = 4,
    AttackModifier2 = 5,
    ParryModifier2 = 6,
};
inline constexpr int kLogColumnCount = 7;

// The four value texts a written row was computed from, in the order the
// boxes are read.
enum class LogValue : int {
    Attack1 = 0,
    Parry1 = 1,
    Attack2 = 2,
    Parry2 = 3,
};
inline constexpr int kLogValueCount = 4;

// What the user has entered when pressing "Berechne": the four value boxes
// in the order they are read, and for each side the name box's text and the
// weapon list's text.
struct ComparisonInput {
    std::string_view Attack1;
    std::string_view Parry1;
    std::string_view Attack2;
    std::string_view Parry2;
    std::string_view NameBox1;
    std::string_view WeaponText1;
    std::string_view NameBox2;
    std::string_view WeaponText2;
};

// The value boxes in the order "Berechne" reads them.
enum class ValueBox : int { Edit1, Edit2, Edit3, Edit4 };

enum class ComputeOutcome {
    Written,      // the row holds the comparison; the log is spent
    NotArmed,     // nothing changed; the user is to be reminded
    InvalidValue, // nothing written, yet the row is spent
};

struct ComputeResult {
    ComputeOutcome Outcome = ComputeOutcome::NotArmed;
    // The row the press concerned.
    std::int64_t Row = 0;
    // NotArmed: the reminder; InvalidValue: the conversion message of the
    // first invalid box (the error box appends its full stop); else empty.
    std::string Message;
    // InvalidValue: that box, for the front end to mark and focus.
    ValueBox InvalidBox = ValueBox::Edit1;
};

class ComparisonLog {
public:
    // Rows 1 to 99 are labelled from the start; the log grows past them as
    // "Neuer Vergleich" moves on.
    static constexpr std::int64_t InitialRows = 99;

    static const std::string &ReminderText();
    // While a name box holds its default, the weapon's name goes into the log.
    static const std::string &PlayerDefault();
    static const std::string &OpponentDefault();

    // The first activation puts the log at row 1, armed, with header and
    // labels; later activations (after a message box, say) change nothing.
    void Activate();
    bool Active() const { return comparisonRow_ > 0; }

    std::int64_t ComparisonRow() const { return comparisonRow_; }
    bool NewComparisonArmed() const { return armed_; }

    // "Berechne": one computation per row. The row is spent before any value
    // is read, so a failed reading spends it too. Names are kept as
    // VisibleName shows them.
    ComputeResult Compute(const ComparisonInput &input);
    // "Neuer Vergleich": arms the next row, whether or not this one was computed.
    void NewComparison();

    // Rows 1 to RowCount() exist (they carry labels once active).
    std::int64_t RowCount() const;
    // The last row that holds a comparison, 0 while none does.
    std::int64_t LastWrittenRow() const;
    bool RowWritten(std::int64_t row) const;

    // Texts as the user sees them; empty before activation and outside the log.
    std::string_view HeaderText(LogColumn column) const;
    std::string RowLabel(std::int64_t row) const;
    std::string CellText(LogColumn column, std::int64_t row) const;

    // What a written row was computed from, exactly as the box held it
    // (blanks, leading zeros and "$" kept); empty for a row not written.
    std::string_view ValueText(LogValue value, std::int64_t row) const;
    // "Attackewert 1", "Paradewert 1", "Attackewert 2", "Paradewert 2".
    static std::string_view ValueHeader(LogValue value);

private:
    using TextId = std::uint32_t;

    // Rows are written once each and in rising order, so the written ones
    // stay sorted; names and value texts repeat, so each is kept once. A
    // modifier is at most the gap between two 32-bit values, which 32
    // unsigned bits hold.
    struct WrittenRow {
        std::int64_t Row;
        TextId Name1;
        TextId Name2;
        std::uint32_t Modifiers[4];
        TextId Values[kLogValueCount];
    };

    // Looks a text up without copying it first: most texts are already kept.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    TextId Intern(std::string_view text);
    const WrittenRow *Find(std::int64_t row) const;

    std::int64_t comparisonRow_ = 0;
    bool armed_ = false;
    std::vector<WrittenRow> written_;
    std::unordered_map<std::string, TextId, TextHash, std::equal_to<>> textIds_;
    std::vector<const std::string *> texts_;
};

} // namespace klingenmass
