// SPDX-License-Identifier: GPL-3.0-or-later
#include "values_tip.h"

#include "case_name.h"

#include <gtest/gtest.h>

#include <string>

namespace klingenmass {
namespace {

// Checks the tip that shows which values a comparison was computed from. Each case runs one
// computation through a fresh, activated ComparisonLog and then asks for the tips of both name
// cells in row 1. The first four input strings are attack and parry of side 1, then of side 2.
// They must reappear exactly as typed, so "$1F" stays "$1F" and does not become 31, and " 9" keeps
// its blank.
struct TipCase {
    const char *name;
    ComparisonInput input;
    std::string side1;
    std::string side2;
    friend void PrintTo(const TipCase &c, std::ostream *out) { *out << c.name; }
};

class ValuesTipTest : public testing::TestWithParam<TipCase> {};

TEST_P(ValuesTipTest, namesEachSidesValuesAsTheBoxesHeldThem)
{
    ComparisonLog log;
    log.Activate();
    // The tips describe a written row, so the case stops here if the computation wrote none.
    ASSERT_EQ(log.Compute(GetParam().input).Outcome, ComputeOutcome::Written);
    EXPECT_EQ(ValuesTip(log, LogColumn::Name1, 1), GetParam().side1);
    EXPECT_EQ(ValuesTip(log, LogColumn::Name2, 1), GetParam().side2);
}

INSTANTIATE_TEST_SUITE_P(Tips, ValuesTipTest,
                         testing::Values(TipCase{"typedAgainstChosenWeapons",
                                                 {"12", "10", "9", "11", "Spieler", "Amazonensäbel", "NPC",
                                                  "Bastardschwert"},
                                                 "Attackewert 12, Paradewert 10",
                                                 "Attackewert 9, Paradewert 11"},
                                         TipCase{"blanksZerosSignsAndHexadecimalKept",
                                                 {" 9", "007", "$1F", "-3", "Alrik", "", "", "Dolch"},
                                                 "Attackewert  9, Paradewert 007",
                                                 "Attackewert $1F, Paradewert -3"}),
                         CaseName());

// The "x" makes the first computation invalid, so row 1 has no tip although it was used up;
// NewComparison then moves on, and the second computation lands in row 2. Row 3 shows that asking
// past the last row used gives an empty text.
TEST(ValuesTip, onlyTheNameCellsOfWrittenRowsHaveOne)
{
    ComparisonLog log;
    log.Activate();
    log.Compute({"7", "7", "x", "1", "Spieler", "Arbach", "NPC", "Dolch"});
    log.NewComparison();
    log.Compute({"7", "6", "2", "1", "Spieler", "Arbach", "NPC", "Dolch"});
    EXPECT_EQ(ValuesTip(log, LogColumn::Name1, 1), "") << "the row of the invalid value";
    EXPECT_EQ(ValuesTip(log, LogColumn::Name2, 3), "") << "a row never reached";
    EXPECT_EQ(ValuesTip(log, LogColumn::Name1, 2), "Attackewert 7, Paradewert 6");
    // Even in the written row, the label and modifier columns have no tip.
    for (const LogColumn column : {LogColumn::Label, LogColumn::AttackModifier1, LogColumn::ParryModifier2})
        EXPECT_EQ(ValuesTip(log, column, 2), "") << static_cast<int>(column);
}

} // namespace
} // namespace klingenmass
