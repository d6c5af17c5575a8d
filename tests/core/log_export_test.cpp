// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_export.h"

#include "case_name.h"

#include <gtest/gtest.h>

#include <string>

namespace klingenmass {
namespace {

struct QuotingCase {
    const char *name;
    std::string text;
    char separator;
    std::string field;
    friend void PrintTo(const QuotingCase &c, std::ostream *out) { *out << c.name; }
};

class QuotedFieldTest : public testing::TestWithParam<QuotingCase> {};

TEST_P(QuotedFieldTest, keepsOneFieldOneField)
{
    EXPECT_EQ(QuotedField(GetParam().text, GetParam().separator), GetParam().field);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, QuotedFieldTest,
    testing::Values(QuotingCase{"plain", "Arbach", '\t', "Arbach"},
                    QuotingCase{"umlauts and blanks stay bare", "Knüppel  ", ';', "Knüppel  "},
                    QuotingCase{"empty", "", '\t', ""},
                    QuotingCase{"tab in tab-separated", "Al\trik", '\t', "\"Al\trik\""},
                    QuotingCase{"tab in semicolon-separated", "Al\trik", ';', "Al\trik"},
                    QuotingCase{"semicolon in semicolon-separated", "Ork;Goblin", ';', "\"Ork;Goblin\""},
                    QuotingCase{"semicolon in tab-separated", "Ork;Goblin", '\t', "Ork;Goblin"},
                    QuotingCase{"line break", "Zeile\nzwei", '\t', "\"Zeile\nzwei\""},
                    QuotingCase{"carriage return", "a\r\nb", ';', "\"a\r\nb\""},
                    QuotingCase{"inner quotes doubled", "der \"Große\"", '\t', "\"der \"\"Große\"\"\""},
                    QuotingCase{"lone quote", "\"", ';', "\"\"\"\""}),
    CaseName());

ComparisonLog LogWithTwoComparisons(std::string_view name1)
{
    ComparisonLog log;
    log.Activate();
    log.Compute({"7", "7", "2", "1", name1, "Arbach", "NPC", "Dolch"});
    log.NewComparison();
    log.NewComparison();
    log.Compute({"12", "3", "5", "9", "Spieler", "Wählen sie eine Waffe", "Ork", "Keule"});
    log.NewComparison();
    return log;
}

TEST(LogText, rectangleOfCellsWithoutLabels)
{
    const ComparisonLog log = LogWithTwoComparisons("Spieler");
    EXPECT_EQ(LogText(log, {1, 3, LogColumn::Name1, LogColumn::ParryModifier1}, '\t'),
              "Arbach\t0\t0\n\t\t\nWählen sie eine Waffe\t0\t2\n");
}

TEST(LogText, headerAndLabelsWhenTheRangeTakesThem)
{
    const ComparisonLog log = LogWithTwoComparisons("Spieler");
    EXPECT_EQ(LogText(log, {0, 1, LogColumn::Label, LogColumn::ParryModifier2}, '\t'),
              "\tWaffe 1\tAT-Mod.\tPA-Mod.\tWaffe 2\tAT-Mod.\tPA-Mod.\n"
              "1. Vergleich\tArbach\t0\t0\tDolch\t5\t6\n");
}

TEST(LogText, nameWithTabLineBreakAndQuoteStaysInItsField)
{
    const ComparisonLog log = LogWithTwoComparisons("Al\trik \"der\"\nGroße");
    EXPECT_EQ(LogText(log, {1, 1, LogColumn::Label, LogColumn::Name2}, '\t'),
              "1. Vergleich\t\"Al\trik \"\"der\"\"\nGroße\"\t0\t0\tDolch\n");
}

TEST(CsvFile, headerAndRowsUpToTheLastComparisonAfterAByteOrderMark)
{
    const ComparisonLog log = LogWithTwoComparisons("Alrik; \"der Große\"");
    EXPECT_EQ(CsvFile(log), "\xEF\xBB\xBF"
                            ";Waffe 1;AT-Mod.;PA-Mod.;Waffe 2;AT-Mod.;PA-Mod.\n"
                            "1. Vergleich;\"Alrik; \"\"der Große\"\"\";0;0;Dolch;5;6\n"
                            "2. Vergleich;;;;;;\n"
                            "3. Vergleich;Wählen sie eine Waffe;0;2;Ork;0;3\n");
}

TEST(CsvFile, headerAloneWhileNothingIsLogged)
{
    ComparisonLog log;
    log.Activate();
    EXPECT_EQ(CsvFile(log), "\xEF\xBB\xBF;Waffe 1;AT-Mod.;PA-Mod.;Waffe 2;AT-Mod.;PA-Mod.\n");
}

} // namespace
} // namespace klingenmass
