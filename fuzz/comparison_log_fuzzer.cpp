// SPDX-License-Identifier: GPL-3.0-or-later
#include "comparison_log.h"
#include "oracle.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

// Drives the comparison log through a sequence of activations, "Berechne" and
// "Neuer Vergleich" presses, and checks after each step what the log shows
// against a small model of the log's rules:
// - the first activation opens row 1, armed; later ones change nothing;
// - "Berechne" on an armed row disarms it, then reads the four boxes in order
//   and stops at the first invalid one; only when all four are valid is the
//   row written, with the weapon's name wherever the name box still shows its
//   default and every hidden control character in a name shown as U+FFFD,
//   and it keeps the four value texts exactly as typed; on a row that is
//   not armed it only reminds;
// - "Neuer Vergleich" arms the next row;
// - rows 1 to 99, and every row reached beyond them, carry "n. Vergleich".

namespace {

using klingenmass::ComparisonLog;
using klingenmass::ComputeOutcome;
using klingenmass::LogColumn;

// Runs a ComparisonLog and a simple model of it side by side on steps drawn from the fuzzer's
// bytes. Perform applies each step to both, and CheckState then compares their state and the
// current row. A press of "Berechne" goes through CheckCompute, which also compares the outcome,
// row and message with what PressCompute expects. The expected numbers, names and messages come
// from the oracle functions, and the model never reads the log, so a wrong result cannot slip into
// both. CheckAllRows compares the wider set of rows before the first step and after the last.
constexpr char kTarget[] = "ComparisonLog";
constexpr std::int64_t kLabelledRows = 99;
const std::string kReminder = "Drücken Sie die Taste \"Neuer Vergleich\"";
const std::array<std::string, klingenmass::kLogColumnCount> kHeader{
    "", "Waffe 1", "AT-Mod.", "PA-Mod.", "Waffe 2", "AT-Mod.", "PA-Mod."};

using Cells = std::array<std::string, klingenmass::kLogColumnCount>;
using Values = std::array<std::string, klingenmass::kLogValueCount>;

// Row 0 means not yet activated, so the row number doubles as the active flag. PressCompute fills
// both maps together, so a row is in both or in neither; a row missing from them was never
// written.
struct Model {
    std::int64_t row = 0;
    bool armed = false;
    std::map<std::int64_t, Cells> written;
    std::map<std::int64_t, Values> values;

    bool Active() const { return row > 0; }
    // The log has 99 rows from the start and grows only when the comparison passes them: at row 5
    // this gives 99, at row 120 it gives 120.
    std::int64_t Rows() const { return std::max(kLabelledRows, row); }

    std::string Label(std::int64_t r) const
    {
        if (!Active() || r < 1 || r > Rows())
            return {};
        return oracle::DecimalText(r) + ". Vergleich";
    }

    std::string Cell(int column, std::int64_t r) const
    {
        if (column == 0)
            return Label(r);
        // Looks the row up with find, since operator[] would add an empty entry and CheckRow would
        // then count the row as written.
        const auto found = written.find(r);
        return found == written.end() ? std::string{} : found->second[static_cast<std::size_t>(column)];
    }

    std::string Value(int box, std::int64_t r) const
    {
        const auto found = values.find(r);
        return found == values.end() ? std::string{} : found->second[static_cast<std::size_t>(box)];
    }
};

// What the user has typed and chosen when pressing "Berechne".
struct Entry {
    // In the order the boxes are read: attack and parry of the first side, then attack and parry
    // of the second.
    std::array<std::string, 4> values;
    std::string nameBox1;
    std::string weapon1;
    std::string nameBox2;
    std::string weapon2;
};

std::string ValueText(FuzzedDataProvider &input)
{
    // Cases at the edges of the number rules: blanks before and after, a sign, "$" without digits,
    // the full 32-bit hexadecimal range and magnitudes one above the limit. The last entry passes
    // its length of 3, since the text would otherwise end at the NUL; its literal is split because
    // "\02" would be read as a single octal escape.
    static const std::array<std::string, 12> kTricky{"",
                                                     " ",
                                                     "7",
                                                     "  12",
                                                     "12 ",
                                                     "+5",
                                                     "-0",
                                                     "$",
                                                     "$fFfFfFfF",
                                                     "2147483648",
                                                     "-2147483648",
                                                     std::string("1\0"
                                                                 "2",
                                                                 3)};
    switch (input.ConsumeIntegralInRange(0, 4)) {
    case 0:
        return oracle::DecimalText(input.ConsumeIntegral<std::int32_t>());
    case 1:
        return oracle::DecimalText(input.ConsumeIntegralInRange(-20, 20));
    case 2:
        // The decimal digits are read as hexadecimal ones. Eight of them fit 32 bits, and large
        // ones turn negative: "$99999999" is -1717986919.
        return "$" + oracle::DecimalText(input.ConsumeIntegralInRange(0, 99999999));
    case 3:
        return input.PickValueInArray(kTricky);
    default:
        return input.ConsumeRandomLengthString(12);
    }
}

std::string NameText(FuzzedDataProvider &input)
{
    // Mixes the two default names with near misses, a trailing blank or a small first letter,
    // which must not count as the default. Either default can also land in the other side's box,
    // where it is an ordinary name.
    static const std::array<std::string, 9> kNames{"Spieler",
                                                   "NPC",
                                                   "Spieler ",
                                                   "spieler",
                                                   "",
                                                   "NPC ",
                                                   "Arbach",
                                                   "Wählen sie eine Waffe",
                                                   std::string("a\0b", 3)};
    if (input.ConsumeBool())
        return input.PickValueInArray(kNames);
    return input.ConsumeRandomLengthString(12);
}

Entry MakeEntry(FuzzedDataProvider &input)
{
    Entry entry;
    for (std::string &value : entry.values)
        value = ValueText(input);
    entry.nameBox1 = NameText(input);
    entry.weapon1 = NameText(input);
    entry.nameBox2 = NameText(input);
    entry.weapon2 = NameText(input);
    return entry;
}

struct Expected {
    ComputeOutcome outcome;
    std::string message;
};

Expected PressCompute(Model &model, const Entry &entry)
{
    if (!model.armed)
        return {ComputeOutcome::NotArmed, kReminder};
    // Disarmed before the boxes are read, so an invalid value uses up the press too: the row stays
    // unwritten, and the next "Berechne" only reminds until "Neuer Vergleich" moves on. As arming
    // always comes with a new row, no row is written twice.
    model.armed = false;
    std::array<std::int32_t, 4> values{};
    for (std::size_t box = 0; box < values.size(); ++box) {
        const std::optional<std::int32_t> value = oracle::ExpectedValue(entry.values[box]);
        if (!value)
            return {ComputeOutcome::InvalidValue, oracle::ExpectedConversionMessage(entry.values[box])};
        values[box] = *value;
    }
    // By the rule of ComputeModifiers, the values 12, 10, 9 and 14 give 2 and 0 for the first side
    // (12 against 14) and 1 and 0 for the second (9 against 10).
    const oracle::Modifiers modifiers = oracle::ExpectedModifiers(values[0], values[1], values[2], values[3]);
    Cells &cells = model.written[model.row];
    // Column 0 stays empty in the stored cells, because Cell answers it from the label. The
    // default is compared before hidden controls are replaced, on the name exactly as typed.
    cells[1] = oracle::ExpectedShownName(entry.nameBox1 == "Spieler" ? entry.weapon1 : entry.nameBox1);
    cells[2] = oracle::DecimalText(modifiers.AttackModifier1);
    cells[3] = oracle::DecimalText(modifiers.ParryModifier1);
    cells[4] = oracle::ExpectedShownName(entry.nameBox2 == "NPC" ? entry.weapon2 : entry.nameBox2);
    cells[5] = oracle::DecimalText(modifiers.AttackModifier2);
    cells[6] = oracle::DecimalText(modifiers.ParryModifier2);
    model.values[model.row] = entry.values;
    return {ComputeOutcome::Written, {}};
}

void CheckCompute(ComparisonLog &log, Model &model, const Entry &entry)
{
    const std::int64_t row = model.row;
    const Expected expected = PressCompute(model, entry);
    const klingenmass::ComputeResult result =
        log.Compute({entry.values[0], entry.values[1], entry.values[2], entry.values[3], entry.nameBox1,
                     entry.weapon1, entry.nameBox2, entry.weapon2});
    if (result.Outcome != expected.outcome)
        oracle::Fail(kTarget, "\"Berechne\" ended another way");
    if (result.Row != row)
        oracle::Fail(kTarget, "\"Berechne\" reports another row");
    if (result.Message != expected.message)
        oracle::Fail(kTarget, "\"Berechne\" gives the wrong message");
}

// Also meant for rows that do not exist, such as -1 or one past the end, where the model expects
// empty texts and no written row.
void CheckRow(const ComparisonLog &log, const Model &model, std::int64_t row)
{
    if (log.RowLabel(row) != model.Label(row))
        oracle::Fail(kTarget, "wrong row label");
    if (log.RowWritten(row) != (model.written.count(row) != 0))
        oracle::Fail(kTarget, "a row is written that should not be, or the other way round");
    for (int column = 0; column < klingenmass::kLogColumnCount; ++column)
        if (log.CellText(static_cast<LogColumn>(column), row) != model.Cell(column, row))
            oracle::Fail(kTarget, "wrong cell text");
    for (int box = 0; box < klingenmass::kLogValueCount; ++box)
        if (log.ValueText(static_cast<klingenmass::LogValue>(box), row) != model.Value(box, row))
            oracle::Fail(kTarget, "wrong value text");
}

void CheckState(const ComparisonLog &log, const Model &model)
{
    if (log.Active() != model.Active() || log.ComparisonRow() != model.row ||
        log.NewComparisonArmed() != model.armed)
        oracle::Fail(kTarget, "wrong row or armed state");
    if (log.RowCount() != model.Rows())
        oracle::Fail(kTarget, "wrong number of rows");
    // The map is sorted by row, so its last key is the highest written row; 0 stands for none.
    const std::int64_t lastWritten = model.written.empty() ? 0 : model.written.rbegin()->first;
    if (log.LastWrittenRow() != lastWritten)
        oracle::Fail(kTarget, "wrong last written row");
    for (int column = 0; column < klingenmass::kLogColumnCount; ++column)
        if (log.HeaderText(static_cast<LogColumn>(column)) !=
            (model.Active() ? kHeader[static_cast<std::size_t>(column)] : std::string{}))
            oracle::Fail(kTarget, "wrong header");
    CheckRow(log, model, model.row);
}

// Every row the run can have touched, and the edges of the labelled ones.
void CheckAllRows(const ComparisonLog &log, const Model &model)
{
    // The set merges rows that coincide, such as 99 and Rows() while the comparison is still at or
    // below row 99.
    std::set<std::int64_t> rows{-1, 0, 1, kLabelledRows, kLabelledRows + 1, model.Rows(), model.Rows() + 1};
    for (const auto &[row, cells] : model.written)
        rows.insert(row);
    for (const std::int64_t row : rows)
        CheckRow(log, model, row);
}

// FuzzedDataProvider's ConsumeEnum draws from 0 to kMaxValue, so kMaxValue must stay equal to the
// last step or new steps are never drawn.
enum class Step { Activate, Compute, NewComparison, ManyNewComparisons, LookAtRow, kMaxValue = LookAtRow };

void Perform(Step step, FuzzedDataProvider &input, ComparisonLog &log, Model &model)
{
    switch (step) {
    case Step::Activate:
        log.Activate();
        if (!model.Active()) {
            model.row = 1;
            model.armed = true;
        }
        break;
    case Step::Compute:
        CheckCompute(log, model, MakeEntry(input));
        break;
    case Step::NewComparison:
    case Step::ManyNewComparisons: {
        // Up to 40 presses in one step let a short input pass the labelled rows: three such steps
        // lead from row 1 to row 121. The state is compared after the whole batch, not after each
        // press.
        const int presses = step == Step::NewComparison ? 1 : input.ConsumeIntegralInRange(2, 40);
        for (int press = 0; press < presses; ++press) {
            log.NewComparison();
            model.armed = true;
            ++model.row;
        }
        break;
    }
    case Step::LookAtRow:
        CheckRow(log, model, input.ConsumeIntegralInRange<std::int64_t>(-1, model.Rows() + 1));
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    ComparisonLog log;
    Model model;
    CheckState(log, model);
    CheckAllRows(log, model);
    // The window is shown, and so activated, before any command can arrive.
    Perform(Step::Activate, input, log, model);
    CheckState(log, model);
    // Ends for every input, since drawing a step uses up at least one byte. If the bytes run out
    // within a step, the provider returns lowest values and empty strings, so the step still
    // completes.
    while (input.remaining_bytes() > 0) {
        Perform(input.ConsumeEnum<Step>(), input, log, model);
        CheckState(log, model);
    }
    CheckAllRows(log, model);
    return 0;
}
