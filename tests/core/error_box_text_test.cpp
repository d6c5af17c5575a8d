// SPDX-License-Identifier: GPL-3.0-or-later
#include "error_box_text.h"

#include <gtest/gtest.h>

#include <string>

namespace klingenmass {
namespace {

struct ErrorBoxCase {
    std::string message;
    std::string shown;
};

class ErrorBoxTextTest : public ::testing::TestWithParam<ErrorBoxCase> {};

TEST_P(ErrorBoxTextTest, endsWithAFullStopOnlyAfterCharactersThatSortAfterIt)
{
    EXPECT_EQ(ErrorBoxText(GetParam().message), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, ErrorBoxTextTest,
    ::testing::Values(ErrorBoxCase{"'x' ist kein gültiger Integerwert", "'x' ist kein gültiger Integerwert."},
                      ErrorBoxCase{"Fertig.", "Fertig."}, ErrorBoxCase{"Wert: -", "Wert: -"},
                      ErrorBoxCase{"a,", "a,"}, ErrorBoxCase{"a ", "a "}, ErrorBoxCase{"Stück 0", "Stück 0."},
                      ErrorBoxCase{"Maß", "Maß."}, ErrorBoxCase{"Weg/", "Weg/."}, ErrorBoxCase{"", ""}));

} // namespace
} // namespace klingenmass
