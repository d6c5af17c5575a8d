// SPDX-License-Identifier: GPL-3.0-or-later
#include "error_box_text.h"

#include "case_name.h"

#include <gtest/gtest.h>

#include <string>

namespace klingenmass {
namespace {

// Checks that a message gets a full stop only if its last character sorts after the full stop
// itself, with each case pairing a message and the text expected in the box.
struct ErrorBoxCase {
    const char *name;
    std::string message;
    std::string shown;
    friend void PrintTo(const ErrorBoxCase &c, std::ostream *out) { *out << c.name; }
};

class ErrorBoxTextTest : public ::testing::TestWithParam<ErrorBoxCase> {};

TEST_P(ErrorBoxTextTest, endsWithAFullStopOnlyAfterCharactersThatSortAfterIt)
{
    EXPECT_EQ(ErrorBoxText(GetParam().message), GetParam().shown);
}

// The full stop is 0x2E. Blank (0x20), comma (0x2C) and minus (0x2D) sort before it and stay bare,
// while slash (0x2F) and "0" (0x30) get one. "Maß" ends in the UTF-8 byte 0x9F, which is negative
// as a signed char, so a signed byte comparison would wrongly leave it bare. An empty message has
// no last character and stays empty.
INSTANTIATE_TEST_SUITE_P(Messages, ErrorBoxTextTest,
                         ::testing::Values(ErrorBoxCase{"conversionError",
                                                        "'x' ist kein gültiger Integerwert",
                                                        "'x' ist kein gültiger Integerwert."},
                                           ErrorBoxCase{"fullStopKept", "Fertig.", "Fertig."},
                                           ErrorBoxCase{"minusSortsBeforeIt", "Wert: -", "Wert: -"},
                                           ErrorBoxCase{"commaSortsBeforeIt", "a,", "a,"},
                                           ErrorBoxCase{"blankSortsBeforeIt", "a ", "a "},
                                           ErrorBoxCase{"digitSortsAfterIt", "Stück 0", "Stück 0."},
                                           ErrorBoxCase{"sharpSSortsAfterIt", "Maß", "Maß."},
                                           ErrorBoxCase{"slashSortsAfterIt", "Weg/", "Weg/."},
                                           ErrorBoxCase{"empty", "", ""}),
                         CaseName());

} // namespace
} // namespace klingenmass
