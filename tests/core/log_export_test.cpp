// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_export.h"

#include <gtest/gtest.h>

#include <string>

namespace klingenmass {
namespace {

struct CellCase {
    std::string cell;
    std::string tabSeparated;
    std::string csv;
};

class ExportCellTest : public ::testing::TestWithParam<CellCase> {};

TEST_P(ExportCellTest, quotesWhatASpreadsheetWouldSplitAndDisarmsFormulas)
{
    EXPECT_EQ(ExportCell(GetParam().cell, ExportFormat::TabSeparated), GetParam().tabSeparated);
    EXPECT_EQ(ExportCell(GetParam().cell, ExportFormat::Csv), GetParam().csv);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, ExportCellTest,
    ::testing::Values(CellCase{"Arbach", "Arbach", "Arbach"}, CellCase{"", "", ""},
                      CellCase{"Knüppel           ", "Knüppel           ", "Knüppel           "},
                      CellCase{"a;b", "a;b", "\"a;b\""}, CellCase{"a\tb", "\"a\tb\"", "a\tb"},
                      CellCase{"Ork \"Grimm\"", "\"Ork \"\"Grimm\"\"\"", "\"Ork \"\"Grimm\"\"\""},
                      CellCase{"zwei\nZeilen", "\"zwei\nZeilen\"", "\"zwei\nZeilen\""},
                      CellCase{"a\rb", "\"a\rb\"", "\"a\rb\""}, CellCase{"=1+1", "'=1+1", "'=1+1"},
                      CellCase{"+5", "'+5", "'+5"}, CellCase{"-Ork", "'-Ork", "'-Ork"},
                      CellCase{"@SUMME(A1)", "'@SUMME(A1)", "'@SUMME(A1)"},
                      CellCase{"\tTab", "\"'\tTab\"", "'\tTab"}, CellCase{"=a;b", "'=a;b", "\"'=a;b\""},
                      CellCase{"Ritter=Held", "Ritter=Held", "Ritter=Held"}));

ComparisonInput Input(std::string_view at1, std::string_view pa1, std::string_view at2, std::string_view pa2,
                      std::string_view name1, std::string_view name2)
{
    return {at1, pa1, at2, pa2, name1, "Wählen sie eine Waffe", name2, "Wählen sie eine Waffe"};
}

TEST(LogExport, headerAndRowsUpToTheLastWrittenOneSkippedRowsEmpty)
{
    ComparisonLog log;
    log.Activate();
    log.Compute(Input("7", "7", "2", "1", "Alrik", "Ork; \"der Große\""));
    log.NewComparison();
    log.NewComparison();
    log.Compute(Input("12", "3", "5", "9", "", "=Boss"));
    log.NewComparison();

    EXPECT_EQ(ExportText(LogTable(log), ExportFormat::TabSeparated),
              "\tWaffe 1\tAT-Mod.\tPA-Mod.\tWaffe 2\tAT-Mod.\tPA-Mod.\n"
              "1. Vergleich\tAlrik\t0\t0\t\"Ork; \"\"der Große\"\"\"\t5\t6\n"
              "2. Vergleich\t\t\t\t\t\t\n"
              "3. Vergleich\t\t0\t2\t'=Boss\t0\t3\n");
    EXPECT_EQ(ExportText(LogTable(log), ExportFormat::Csv),
              "\xEF\xBB\xBF;Waffe 1;AT-Mod.;PA-Mod.;Waffe 2;AT-Mod.;PA-Mod.\r\n"
              "1. Vergleich;Alrik;0;0;\"Ork; \"\"der Große\"\"\";5;6\r\n"
              "2. Vergleich;;;;;;\r\n"
              "3. Vergleich;;0;2;'=Boss;0;3\r\n");
}

TEST(LogExport, freshLogGivesTheHeaderAlone)
{
    ComparisonLog log;
    log.Activate();
    EXPECT_EQ(ExportText(LogTable(log), ExportFormat::TabSeparated),
              "\tWaffe 1\tAT-Mod.\tPA-Mod.\tWaffe 2\tAT-Mod.\tPA-Mod.\n");
}

} // namespace
} // namespace klingenmass
