// SPDX-License-Identifier: GPL-3.0-or-later
#include "front_end_texts.h"

#include "comparison_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace klingenmass {
namespace {

// Checks the texts offered for the entries of two lists and for the headers of the log's columns.
// The two lists are compared by size, ends and blank entries, while the headers run through a
// table with one case for each column tested, each on a newly activated log.
TEST(ListEntryTextsTest, onlyTheSecondListEndsWithAnEmptyEntry)
{
    const auto first = ListEntryTexts(ListEntries::WeaponsOnly);
    const auto second = ListEntryTexts(ListEntries::WithEmptyEntry);
    ASSERT_EQ(first.size(), 131U);
    ASSERT_EQ(second.size(), 132U);
    EXPECT_EQ(second.back(), "");
    EXPECT_EQ(std::count(first.begin(), first.end(), ""), 0);
    EXPECT_EQ(first.front(), second.front());
}

struct HeaderCase {
    const char *name;
    LogColumn column;
    std::string spoken;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name when a test fails.
void PrintTo(const HeaderCase &header, std::ostream *out)
{
    *out << header.name;
}

class HeaderAccessibleTextTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderAccessibleTextTest, modifierHeadersNameTheirSide)
{
    ComparisonLog log;
    log.Activate();
    EXPECT_EQ(HeaderAccessibleText(log, GetParam().column), GetParam().spoken);
}

// The modifier columns must name their weapon, since "AT-Mod." alone would sound the same for both
// sides. The lambda turns each name into a test name, so names must be unique and free of spaces
// and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Columns, HeaderAccessibleTextTest,
    ::testing::Values(HeaderCase{"label", LogColumn::Label, "Vergleich"},
                      HeaderCase{"name1", LogColumn::Name1, "Waffe 1"},
                      HeaderCase{"attack1", LogColumn::AttackModifier1, "AT-Mod. Waffe 1"},
                      HeaderCase{"parry1", LogColumn::ParryModifier1, "PA-Mod. Waffe 1"},
                      HeaderCase{"name2", LogColumn::Name2, "Waffe 2"},
                      HeaderCase{"attack2", LogColumn::AttackModifier2, "AT-Mod. Waffe 2"},
                      HeaderCase{"parry2", LogColumn::ParryModifier2, "PA-Mod. Waffe 2"}),
    [](const ::testing::TestParamInfo<HeaderCase> &info) { return std::string(info.param.name); });

} // namespace
} // namespace klingenmass
