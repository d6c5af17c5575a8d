// SPDX-License-Identifier: GPL-3.0-or-later
#include "comparison_log.h"
#include "weapon_choice.h"

#include "case_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace klingenmass {
namespace {

// Columns 1 to 6 of a row, as the user reads them.
std::vector<std::string> RowTexts(const ComparisonLog &log, std::int64_t row)
{
    // Column 0 is left out, as a row's label is read through RowLabel. A blank row therefore
    // equals a vector of six empty strings.
    std::vector<std::string> texts;
    for (int column = 1; column < kLogColumnCount; ++column)
        texts.push_back(log.CellText(static_cast<LogColumn>(column), row));
    return texts;
}

// Leaves the name boxes at "Spieler" and "NPC" and both weapon lists at their prompt, so a test
// gives only the four values. A row written from this shows the prompt in both name columns.
ComparisonInput Typed(std::string_view at1, std::string_view pa1, std::string_view at2, std::string_view pa2)
{
    return {at1, pa1, at2, pa2, "Spieler", "Wählen sie eine Waffe", "NPC", "Wählen sie eine Waffe"};
}

// A log as it stands after its first activation: at row 1 and armed, so one Compute can follow at
// once.
ComparisonLog ActiveLog()
{
    ComparisonLog log;
    log.Activate();
    return log;
}

// Before activation the row is 0 and headers and labels are empty. Afterwards 99 rows are labelled
// although only row 1 has been reached, and label 100 stays empty until the log grows that far.
TEST(ComparisonLog, isBlankUntilActivatedThenLabelledAndArmedAtRow1)
{
    ComparisonLog log;
    EXPECT_EQ(log.ComparisonRow(), 0);
    EXPECT_FALSE(log.NewComparisonArmed());
    EXPECT_EQ(log.HeaderText(LogColumn::Name1), "");
    EXPECT_EQ(log.RowLabel(1), "");

    log.Activate();
    EXPECT_EQ(log.ComparisonRow(), 1);
    EXPECT_TRUE(log.NewComparisonArmed());
    const std::vector<std::string> headers{"",        "Waffe 1", "AT-Mod.", "PA-Mod.",
                                           "Waffe 2", "AT-Mod.", "PA-Mod."};
    for (int column = 0; column < kLogColumnCount; ++column)
        EXPECT_EQ(log.HeaderText(static_cast<LogColumn>(column)), headers[static_cast<std::size_t>(column)]);
    EXPECT_EQ(log.RowLabel(1), "1. Vergleich");
    EXPECT_EQ(log.RowLabel(7), "7. Vergleich");
    EXPECT_EQ(log.RowLabel(10), "10. Vergleich");
    EXPECT_EQ(log.RowLabel(99), "99. Vergleich");
    EXPECT_EQ(log.RowLabel(100), "");
    EXPECT_EQ(log.RowCount(), 99);
    EXPECT_EQ(RowTexts(log, 1), std::vector<std::string>(6));
}

// A repeated Activate must neither go back to row 1 nor clear it. The "1" that has to survive is
// AT2 3 over PA1 2.
TEST(ComparisonLog, secondActivationKeepsTheLog)
{
    ComparisonLog log = ActiveLog();
    log.Compute(Typed("1", "2", "3", "4"));
    log.NewComparison();
    log.Activate();
    EXPECT_EQ(log.ComparisonRow(), 2);
    EXPECT_EQ(log.CellText(LogColumn::ParryModifier1, 1), "1");
}

// GoogleTest finds PrintTo through the argument's type and prints the case's name instead of its
// raw bytes.
struct RowCase {
    const char *name;
    ComparisonInput input;
    std::vector<std::string> row;
    friend void PrintTo(const RowCase &c, std::ostream *out) { *out << c.name; }
};

class WrittenRowTest : public testing::TestWithParam<RowCase> {};

// A successful Compute fills the current row and disarms the log but does not move on; that is
// left to NewComparison.
TEST_P(WrittenRowTest, holdsNamesThenModifiers)
{
    ComparisonLog log = ActiveLog();
    const ComputeResult result = log.Compute(GetParam().input);
    EXPECT_EQ(result.Outcome, ComputeOutcome::Written);
    EXPECT_EQ(result.Row, 1);
    EXPECT_EQ(RowTexts(log, 1), GetParam().row);
    EXPECT_FALSE(log.NewComparisonArmed());
    EXPECT_EQ(log.LastWrittenRow(), 1);
}

// Each row reads name, AT-Mod., PA-Mod. for weapon 1, then for weapon 2. Arbach (7, 7) against
// Dolch (2, 1): attack 7 beats parry 1, giving Dolch's parry 6; attack 2 is below parry 7, giving
// Dolch's attack 5. The weapon list's text stands in as the name only while the name box holds
// exactly "Spieler" or "NPC"; "Spieler ", "npc" and an emptied box are shown as they are. The
// widest gap, 4294967294, needs more than 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Rows, WrittenRowTest,
    testing::Values(RowCase{"nothingChosen",
                            Typed("0", "0", "0", "0"),
                            {"Wählen sie eine Waffe", "0", "0", "Wählen sie eine Waffe", "0", "0"}},
                    RowCase{"arbachAgainstDolch",
                            {"7", "7", "2", "1", "Spieler", "Arbach", "NPC", "Dolch"},
                            {"Arbach", "0", "0", "Dolch", "5", "6"}},
                    RowCase{"typedValues",
                            Typed("12", "3", "5", " 9"),
                            {"Wählen sie eine Waffe", "0", "2", "Wählen sie eine Waffe", "0", "3"}},
                    RowCase{"trailingBlanksOfANameKept",
                            {"5", "3", "7", "5", "Spieler", "Knüppel           ", "NPC", "Khunchomer  "},
                            {"Knüppel           ", "0", "4", "Khunchomer  ", "0", "0"}},
                    RowCase{"typedNamesWin",
                            {"1", "1", "1", "1", "Alrik", "Arbach", "Orkin", "Dolch"},
                            {"Alrik", "0", "0", "Orkin", "0", "0"}},
                    RowCase{"nearMissesAreNames",
                            {"1", "1", "1", "1", "Spieler ", "Arbach", "npc", "Dolch"},
                            {"Spieler ", "0", "0", "npc", "0", "0"}},
                    RowCase{"emptiedNameBoxes",
                            {"1", "1", "1", "1", "", "Arbach", "", "Dolch"},
                            {"", "0", "0", "", "0", "0"}},
                    RowCase{"widestGapStaysExact",
                            Typed("2147483647", "0", "0", "-2147483647"),
                            {"Wählen sie eine Waffe", "0", "0", "Wählen sie eine Waffe", "0", "4294967294"}}),
    CaseName());

// The message is compared in full, and the box tells which of the four inputs is to blame.
struct InvalidCase {
    const char *name;
    ComparisonInput input;
    std::string message;
    ValueBox box;
    friend void PrintTo(const InvalidCase &c, std::ostream *out) { *out << c.name; }
};

class InvalidValueTest : public testing::TestWithParam<InvalidCase> {};

// An invalid value uses up the armed state as a written row does. The log stays at row 1 with no
// text in it, not even the names, and the valid values that follow are turned away because
// NewComparison was not called in between.
TEST_P(InvalidValueTest, reportsTheFirstInvalidBoxAndSpendsTheRowUnwritten)
{
    ComparisonLog log = ActiveLog();
    const ComputeResult result = log.Compute(GetParam().input);
    EXPECT_EQ(result.Outcome, ComputeOutcome::InvalidValue);
    EXPECT_EQ(result.Message, GetParam().message);
    EXPECT_EQ(result.InvalidBox, GetParam().box);
    EXPECT_FALSE(log.NewComparisonArmed());
    EXPECT_EQ(log.ComparisonRow(), 1);
    EXPECT_EQ(RowTexts(log, 1), std::vector<std::string>(6));
    EXPECT_EQ(log.Compute(Typed("1", "1", "1", "1")).Outcome, ComputeOutcome::NotArmed);
}

// In the first case two boxes are wrong, and the earlier one is reported. " x" keeps its blank in
// the quote although leading blanks are skipped in reading, and an empty box is an error, not a 0.
// The quoted text stands between U+2068 and U+2069.
INSTANTIATE_TEST_SUITE_P(
    Values, InvalidValueTest,
    testing::Values(InvalidCase{"firstBox", Typed("x", "y", "1", "1"),
                                "'\u2068x\u2069' ist kein gültiger Integerwert", ValueBox::Edit1},
                    InvalidCase{"lastBox", Typed("1", "1", "1", "1.5"),
                                "'\u20681.5\u2069' ist kein gültiger Integerwert", ValueBox::Edit4},
                    InvalidCase{"blankKeptInQuote", Typed("1", " x", "1", "1"),
                                "'\u2068 x\u2069' ist kein gültiger Integerwert", ValueBox::Edit2},
                    InvalidCase{"empty", Typed("1", "1", "", "1"),
                                "'\u2068\u2069' ist kein gültiger Integerwert", ValueBox::Edit3}),
    CaseName());

// The first press gives 9 - 2 = 7 for the second parry. Had the second press written its four
// equal values, the cell would read "0".
TEST(ComparisonLog, remindsOnASecondPressAndLeavesTheRow)
{
    ComparisonLog log = ActiveLog();
    log.Compute(Typed("9", "5", "5", "2"));
    const ComputeResult again = log.Compute(Typed("1", "1", "1", "1"));
    EXPECT_EQ(again.Outcome, ComputeOutcome::NotArmed);
    EXPECT_EQ(again.Message, "Drücken Sie die Taste \"Neuer Vergleich\"");
    EXPECT_EQ(log.CellText(LogColumn::ParryModifier2, 1), "7");
}

// NewComparison moves on even from an armed row that was never computed, so three presses lead
// from row 1 to row 4 and leave rows 2 and 3 blank.
TEST(ComparisonLog, newComparisonSkipsRowsAndGrowsPastRow99)
{
    ComparisonLog log = ActiveLog();
    log.Compute(Typed("1", "1", "1", "1"));
    for (int press = 0; press < 3; ++press)
        log.NewComparison();
    EXPECT_EQ(log.ComparisonRow(), 4);
    EXPECT_TRUE(log.NewComparisonArmed());
    EXPECT_EQ(RowTexts(log, 2), std::vector<std::string>(6));
    EXPECT_FALSE(log.RowWritten(3));

    while (log.ComparisonRow() < 150)
        log.NewComparison();
    // RowCount stays at 99 until the comparison row passes it, then follows that row.
    EXPECT_EQ(log.RowCount(), 150);
    EXPECT_EQ(log.RowLabel(150), "150. Vergleich");
    // Attack 3 is under parry 6 and earns 3; parry 4 is under attack 10 and earns 6. Both
    // modifiers belong to weapon 1.
    EXPECT_EQ(log.Compute(Typed("3", "4", "10", "6")).Row, 150);
    EXPECT_EQ(RowTexts(log, 150), (std::vector<std::string>{"Wählen sie eine Waffe", "3", "6",
                                                            "Wählen sie eine Waffe", "0", "0"}));
    EXPECT_EQ(log.LastWrittenRow(), 150);
    // Row 1 must still hold its text after the log has grown.
    EXPECT_EQ(log.CellText(LogColumn::Name1, 1), "Wählen sie eine Waffe");
}

// The four value texts of a row, in the order the boxes are read.
std::vector<std::string> ValueTexts(const ComparisonLog &log, std::int64_t row)
{
    std::vector<std::string> texts;
    for (int value = 0; value < kLogValueCount; ++value)
        texts.emplace_back(log.ValueText(static_cast<LogValue>(value), row));
    return texts;
}

// The expected values are texts, not numbers, since a row keeps what was typed and not what it was
// read as.
struct ValueCase {
    const char *name;
    ComparisonInput input;
    std::vector<std::string> values;
    friend void PrintTo(const ValueCase &c, std::ostream *out) { *out << c.name; }
};

class RowValuesTest : public testing::TestWithParam<ValueCase> {};

// Stops at a failed Compute, because a row that was not written has no value texts to compare.
TEST_P(RowValuesTest, keepTheBoxTextsTheRowWasComputedFrom)
{
    ComparisonLog log = ActiveLog();
    ASSERT_EQ(log.Compute(GetParam().input).Outcome, ComputeOutcome::Written);
    EXPECT_EQ(ValueTexts(log, 1), GetParam().values);
}

// 32761 characters, within the 32767 a line edit holds, yet a valid 1, because leading zeros do
// not count towards the range.
const std::string kLongValue = std::string(32760, '0') + "1";

// Blanks, zeros, signs and the "$" form must come back as typed: "$ffffffff" is kept, not turned
// into "-1". In valueTextEqualToAName a name and a weapon text repeat values from the boxes, and
// neither may be mixed up with them.
INSTANTIATE_TEST_SUITE_P(
    Values, RowValuesTest,
    testing::Values(
        ValueCase{"typed", Typed("12", "10", "9", "11"), {"12", "10", "9", "11"}},
        ValueCase{"blanksZerosAndSignsKept", Typed(" 9", "007", "-5", "+3"), {" 9", "007", "-5", "+3"}},
        ValueCase{"hexadecimalKept", Typed("$1F", "$ffffffff", "0", "0"), {"$1F", "$ffffffff", "0", "0"}},
        ValueCase{"sameTextInEveryBox", Typed("4", "4", "4", "4"), {"4", "4", "4", "4"}},
        ValueCase{
            "valueTextEqualToAName", {"7", "7", "2", "1", "7", "Arbach", "NPC", "1"}, {"7", "7", "2", "1"}},
        ValueCase{"longestBoxText", Typed(kLongValue, "0", "0", "0"), {kLongValue, "0", "0", "0"}}),
    CaseName());

// Row 2 is spent on the invalid "x" and row 4 is armed but not computed, so both have blank
// values, as has row 0, which lies before the first row. In row 3 attack 12 is 1 over parry 11 and
// attack 9 is 1 under parry 10, so weapon 2 gets both modifiers.
TEST(ComparisonLog, eachRowKeepsItsOwnValuesAndOnlyWrittenRowsHaveAny)
{
    ComparisonLog log = ActiveLog();
    log.Compute({"7", "7", "2", "1", "Spieler", "Arbach", "NPC", "Dolch"});
    log.NewComparison();
    log.Compute(Typed("12", "x", "9", "11"));
    log.NewComparison();
    log.Compute(Typed("12", "10", "9", "11"));
    log.NewComparison();

    EXPECT_EQ(ValueTexts(log, 1), (std::vector<std::string>{"7", "7", "2", "1"}));
    EXPECT_EQ(ValueTexts(log, 2), std::vector<std::string>(4));
    EXPECT_EQ(ValueTexts(log, 3), (std::vector<std::string>{"12", "10", "9", "11"}));
    EXPECT_EQ(ValueTexts(log, 4), std::vector<std::string>(4));
    EXPECT_EQ(ValueTexts(log, 0), std::vector<std::string>(4));
    EXPECT_EQ(RowTexts(log, 1), (std::vector<std::string>{"Arbach", "0", "0", "Dolch", "5", "6"}));
    EXPECT_EQ(RowTexts(log, 3), (std::vector<std::string>{"Wählen sie eine Waffe", "0", "0",
                                                          "Wählen sie eine Waffe", "1", "1"}));
}

// ValueHeader is called without a log, so these names do not depend on activation as HeaderText
// does. Their order must match LogValue.
TEST(ComparisonLog, namesTheValueColumnsAfterTheBoxes)
{
    const std::vector<std::string> headers{"Attackewert 1", "Paradewert 1", "Attackewert 2", "Paradewert 2"};
    for (int value = 0; value < kLogValueCount; ++value)
        EXPECT_EQ(ComparisonLog::ValueHeader(static_cast<LogValue>(value)),
                  headers[static_cast<std::size_t>(value)]);
}

// The field picked is the list position last picked, or -1 for none; chosen is the position
// expected back, with -1 for no weapon.
struct ChoiceCase {
    const char *name;
    std::string text;
    int picked;
    ListEntries entries;
    int chosen;
    friend void PrintTo(const ChoiceCase &c, std::ostream *out) { *out << c.name; }
};

class ChosenPositionTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(ChosenPositionTest, followsTheListsText)
{
    const ChoiceCase &c = GetParam();
    EXPECT_EQ(ChosenPosition(c.text, c.picked, c.entries), c.chosen);
}

// The text decides, and the pick counts only while its entry still reads the same: "Arbac" drops
// pick 2. Otherwise the first entry with exactly that text is taken, so case and trailing blanks
// matter. Langaxt stands at both 58 and 59, which is why a pick of 59 has to be kept and not
// searched for again. Position 131 is the empty entry of the second list.
INSTANTIATE_TEST_SUITE_P(
    Lists, ChosenPositionTest,
    testing::Values(ChoiceCase{"prompt", "Wählen sie eine Waffe", -1, ListEntries::WeaponsOnly, -1},
                    ChoiceCase{"pickedShows", "Arbach", 2, ListEntries::WeaponsOnly, 2},
                    ChoiceCase{"typedExactName", "Dolch", -1, ListEntries::WeaponsOnly, 15},
                    ChoiceCase{"typedOtherCase", "dolch", -1, ListEntries::WeaponsOnly, -1},
                    ChoiceCase{"trailingBlankBelongsToName", "Beil ", -1, ListEntries::WeaponsOnly, 7},
                    ChoiceCase{"withoutTheBlankNoWeapon", "Beil", -1, ListEntries::WeaponsOnly, -1},
                    ChoiceCase{"secondLangaxtStaysPicked", "Langaxt", 59, ListEntries::WeaponsOnly, 59},
                    ChoiceCase{"typedLangaxtFindsFirst", "Langaxt", -1, ListEntries::WeaponsOnly, 58},
                    ChoiceCase{"editedAwayFromPick", "Arbac", 2, ListEntries::WeaponsOnly, -1},
                    ChoiceCase{"emptyEntryOfSecondList", "", 131, ListEntries::WithEmptyEntry, 131},
                    ChoiceCase{"emptyTextInFirstList", "", -1, ListEntries::WeaponsOnly, -1}),
    CaseName());

// Positions 2 and 15 are Arbach and Dolch, whose values the arbachAgainstDolch row uses. The empty
// entry at 131 has no values, nor has -1, so callers must test the result before reading it.
TEST(ValueTextsAt, givesAWeaponsValuesAndNothingElsewhere)
{
    ASSERT_TRUE(ValueTextsAt(2));
    EXPECT_EQ(ValueTextsAt(2)->Attack, "7");
    EXPECT_EQ(ValueTextsAt(15)->Parry, "1");
    EXPECT_EQ(ValueTextsAt(3)->Attack, "10");
    EXPECT_FALSE(ValueTextsAt(-1));
    EXPECT_FALSE(ValueTextsAt(131));
}

} // namespace
} // namespace klingenmass
