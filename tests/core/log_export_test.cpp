// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_export.h"

#include "case_name.h"

#include <gtest/gtest.h>

#include <string>

namespace klingenmass {
namespace {

// Checks how a log becomes text for the clipboard and for a CSV file. The first two parameterized
// tests take the field rules alone: quoting, and the apostrophe that keeps a spreadsheet from
// reading a formula. The later tests fill a ComparisonLog and compare whole outputs of LogText and
// CsvFile, where both rules meet. A log has to be activated before its first comparison, and a new
// comparison has to be started before the next one.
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

// A tab is quoted under either separator, but a semicolon only where it separates. Inner quotes
// are doubled and the field is wrapped, so a lone quote becomes four.
INSTANTIATE_TEST_SUITE_P(
    Fields, QuotedFieldTest,
    testing::Values(QuotingCase{"plain", "Arbach", '\t', "Arbach"},
                    QuotingCase{"umlauts and blanks stay bare", "Knüppel  ", ';', "Knüppel  "},
                    QuotingCase{"empty", "", '\t', ""},
                    QuotingCase{"tab in tab-separated", "Al\trik", '\t', "\"Al\trik\""},
                    QuotingCase{"tab in semicolon-separated", "Al\trik", ';', "\"Al\trik\""},
                    QuotingCase{"semicolon in semicolon-separated", "Ork;Goblin", ';', "\"Ork;Goblin\""},
                    QuotingCase{"semicolon in tab-separated", "Ork;Goblin", '\t', "Ork;Goblin"},
                    QuotingCase{"line break", "Zeile\nzwei", '\t', "\"Zeile\nzwei\""},
                    QuotingCase{"carriage return", "a\r\nb", ';', "\"a\r\nb\""},
                    QuotingCase{"inner quotes doubled", "der \"Große\"", '\t', "\"der \"\"Große\"\"\""},
                    QuotingCase{"lone quote", "\"", ';', "\"\"\"\""}),
    CaseName());

struct FormulaCase {
    const char *name;
    std::string text;
    std::string field;
    friend void PrintTo(const FormulaCase &c, std::ostream *out) { *out << c.name; }
};

class FormulaSafeFieldTest : public testing::TestWithParam<FormulaCase> {};

TEST_P(FormulaSafeFieldTest, noFieldStartsAFormula)
{
    EXPECT_EQ(FormulaSafeField(GetParam().text), GetParam().field);
}

// Only the first character counts, so an equals sign further in or behind a blank changes nothing.
// A minus is left alone when the whole text is a negative number: -3 stays, while -1+1 gets the
// apostrophe.
INSTANTIATE_TEST_SUITE_P(
    Fields, FormulaSafeFieldTest,
    testing::Values(FormulaCase{"equals", "=1+1", "'=1+1"}, FormulaCase{"plus", "+1", "'+1"},
                    FormulaCase{"minus before a word", "-Ork", "'-Ork"}, FormulaCase{"lone minus", "-", "'-"},
                    FormulaCase{"minus before a sum", "-1+1", "'-1+1"},
                    FormulaCase{"at", "@SUMME(A1)", "'@SUMME(A1)"},
                    FormulaCase{"leading tab", "\t=1+1", "'\t=1+1"},
                    FormulaCase{"leading carriage return", "\r=1+1", "'\r=1+1"},
                    FormulaCase{"negative whole number", "-3", "-3"},
                    FormulaCase{"leading zero", "007", "007"},
                    FormulaCase{"inner equals", "Al=rik", "Al=rik"},
                    FormulaCase{"leading blank", " =1+1", " =1+1"}, FormulaCase{"empty", "", ""}),
    CaseName());

// The two presses in a row leave row 2 empty and put the second comparison in row 3. The last
// press moves on to row 4, which holds nothing and must not appear in an export.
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
    // The range names first row, last row, first column and last column, all included. The empty
    // row 2 still yields its two tabs, so the rectangle keeps its shape. The 2 in row 3 is the
    // second attack 5 less the first parry 3.
    EXPECT_EQ(LogText(log, {1, 3, LogColumn::Name1, LogColumn::ParryModifier1}, '\t'),
              "Arbach\t0\t0\n\t\t\nWählen sie eine Waffe\t0\t2\n");
}

TEST(LogText, headerAndLabelsWhenTheRangeTakesThem)
{
    const ComparisonLog log = LogWithTwoComparisons("Spieler");
    // Row 0 is the header and the label column has no heading, so the text starts with a tab.
    EXPECT_EQ(LogText(log, {0, 1, LogColumn::Label, LogColumn::ParryModifier2}, '\t'),
              "\tWaffe 1\tAT-Mod.\tPA-Mod.\tWaffe 2\tAT-Mod.\tPA-Mod.\n"
              "1. Vergleich\tArbach\t0\t0\tDolch\t5\t6\n");
}

TEST(LogText, nameWithTabLineBreakAndQuoteStaysInItsField)
{
    const ComparisonLog log = LogWithTwoComparisons("Al\trik \"der\"\nGroße");
    // The line break inside the quotes belongs to the name; only the last one ends the row.
    EXPECT_EQ(LogText(log, {1, 1, LogColumn::Label, LogColumn::Name2}, '\t'),
              "1. Vergleich\t\"Al\trik \"\"der\"\"\nGroße\"\t0\t0\tDolch\n");
}

TEST(CsvFile, headerAndRowsUpToTheLastComparisonAfterAByteOrderMark)
{
    const ComparisonLog log = LogWithTwoComparisons("Alrik; \"der Große\"");
    // The unused row 2 is written with its label and ten empty fields, so the third comparison
    // keeps its place. Row 4 is current but empty and is left out.
    EXPECT_EQ(CsvFile(log), "\xEF\xBB\xBF"
                            ";Waffe 1;AT-Mod.;PA-Mod.;Waffe 2;AT-Mod.;PA-Mod.;"
                            "Attackewert 1;Paradewert 1;Attackewert 2;Paradewert 2\n"
                            "1. Vergleich;\"Alrik; \"\"der Große\"\"\";0;0;Dolch;5;6;7;7;2;1\n"
                            "2. Vergleich;;;;;;;;;;\n"
                            "3. Vergleich;Wählen sie eine Waffe;0;2;Ork;0;3;12;3;5;9\n");
}

// A name that would start a formula is protected, then quoted for its
// quotes and semicolon; a whole number cannot start one and stays bare.
TEST(CsvFile, namesNeverStartFormulas)
{
    ComparisonLog log;
    log.Activate();
    // The apostrophe goes in before the quoting and so ends up inside the quotes. The second name,
    // -3, reads as a whole number and stays as it is.
    log.Compute({"12", "3", "5", "9", "=HYPERLINK(\"http://x\";\"y\")", "Arbach", "-3", "Dolch"});
    EXPECT_EQ(CsvFile(log), "\xEF\xBB\xBF"
                            ";Waffe 1;AT-Mod.;PA-Mod.;Waffe 2;AT-Mod.;PA-Mod.;"
                            "Attackewert 1;Paradewert 1;Attackewert 2;Paradewert 2\n"
                            "1. Vergleich;\"'=HYPERLINK(\"\"http://x\"\";\"\"y\"\")\";0;2;-3;0;3;12;3;5;9\n");
}

struct ValueFieldCase {
    const char *name;
    std::string typed;
    std::string field;
    friend void PrintTo(const ValueFieldCase &c, std::ostream *out) { *out << c.name; }
};

class ValueFieldTest : public testing::TestWithParam<ValueFieldCase> {};

// The whole log's copy ends each row with the four value texts as the boxes
// held them, made formula-safe like every other field.
TEST_P(ValueFieldTest, wholeLogEndsEachRowWithTheValuesAsTyped)
{
    ComparisonLog log;
    log.Activate();
    const std::string &typed = GetParam().typed;
    // The typed text is the first parry value, so it is expected between the 10 and the 9.
    log.Compute({"10", typed, "9", "11", "Alrik", "Arbach", "Ork", "Dolch"});
    const std::string text = LogText(log, FilledRange(log), '\t');
    EXPECT_EQ(text.substr(0, text.find('\n') + 1),
              "\tWaffe 1\tAT-Mod.\tPA-Mod.\tWaffe 2\tAT-Mod.\tPA-Mod.\t"
              "Attackewert 1\tParadewert 1\tAttackewert 2\tParadewert 2\n");
    // The row's fields after the second name and its two modifiers.
    const std::string row = text.substr(text.find('\n') + 1);
    // The search starts at the tab before the second name. Three steps pass the name and its two
    // modifiers and stop at the tab before the first value. The modifiers are skipped, not
    // compared, because they change with the typed value: 12 against an attack of 9 gives 3, 007
    // gives 0.
    std::size_t values = row.find("\tOrk\t");
    for (int skipped = 0; skipped < 3; ++skipped)
        values = row.find('\t', values + 1);
    EXPECT_EQ(row.substr(values), "\t10\t" + GetParam().field + "\t9\t11\n");
}

// The text counts, not the number it stands for: $C is not turned into 12, and +5 gets the
// apostrophe although it is a valid value.
INSTANTIATE_TEST_SUITE_P(Values, ValueFieldTest,
                         testing::Values(ValueFieldCase{"plain", "12", "12"},
                                         ValueFieldCase{"leading blanks", "  12", "  12"},
                                         ValueFieldCase{"leading zeros", "007", "007"},
                                         ValueFieldCase{"hexadecimal", "$C", "$C"},
                                         ValueFieldCase{"plus sign starts a formula", "+5", "'+5"},
                                         ValueFieldCase{"negative whole number", "-3", "-3"}),
                         CaseName());

// Both front ends copy and save what the log shows: a hidden control in a
// name arrives as the replacement character, in the copy and the file.
TEST(LogText, hiddenControlsInNamesArriveAsTheyAreShown)
{
    ComparisonLog log;
    log.Activate();
    // The explicit length carries the NUL into the log. The second name begins with a control
    // before its equals sign, so once that is replaced the field no longer starts a formula and
    // gets no apostrophe.
    log.Compute({"7", "7", "2", "1", std::string_view("vor\0nach", 8), "Arbach", "\x1b=1\x7f", "Dolch"});
    EXPECT_EQ(log.CellText(LogColumn::Name1, 1), "vor�nach");
    EXPECT_EQ(LogText(log, {1, 1, LogColumn::Name1, LogColumn::Name2}, '\t'), "vor�nach\t0\t0\t�=1�\n");
    EXPECT_EQ(CsvFile(log), "\xEF\xBB\xBF"
                            ";Waffe 1;AT-Mod.;PA-Mod.;Waffe 2;AT-Mod.;PA-Mod.;"
                            "Attackewert 1;Paradewert 1;Attackewert 2;Paradewert 2\n"
                            "1. Vergleich;vor�nach;0;0;�=1�;5;6;7;7;2;1\n");
}

TEST(CsvFile, headerAloneWhileNothingIsLogged)
{
    // Activation makes row 1 current but writes nothing, so no row label may follow the header.
    ComparisonLog log;
    log.Activate();
    EXPECT_EQ(CsvFile(log), "\xEF\xBB\xBF;Waffe 1;AT-Mod.;PA-Mod.;Waffe 2;AT-Mod.;PA-Mod.;"
                            "Attackewert 1;Paradewert 1;Attackewert 2;Paradewert 2\n");
}

} // namespace
} // namespace klingenmass
