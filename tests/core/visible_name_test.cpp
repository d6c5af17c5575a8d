// SPDX-License-Identifier: GPL-3.0-or-later
#include "visible_name.h"

#include "case_name.h"

#include <gtest/gtest.h>

#include <string>

namespace klingenmass {
namespace {

// Checks how a typed name is made fit to show: each control character becomes one U+FFFD, while
// tab, line feed, carriage return and all other text pass through unchanged. Each case compares
// one typed text with the whole expected result, so lost or doubled characters fail too.
struct NameCase {
    const char *name;
    std::string typed;
    std::string shown;
    friend void PrintTo(const NameCase &c, std::ostream *out) { *out << c.name; }
};

class VisibleNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(VisibleNameTest, showsEveryHiddenControlAsTheReplacementCharacter)
{
    EXPECT_EQ(VisibleName(GetParam().typed), GetParam().shown);
}

// Texts with a NUL inside give their length, since the literal would otherwise end there. The
// second controls, U+0080 to U+009F, take two bytes in UTF-8 but yield a single replacement
// character. The no-break space, \xc2\xa0, lies just past that range and shares its first byte, so
// a check of that byte alone would wrongly replace it. Bytes that are not valid UTF-8 are left as
// they are.
INSTANTIATE_TEST_SUITE_P(
    Names, VisibleNameTest,
    testing::Values(NameCase{"nul inside", std::string("vor\0nach", 8), "vor�nach"},
                    NameCase{"nul alone", std::string(1, '\0'), "�"},
                    NameCase{"bell and escape", "1\a2\x1b[31m", "1�2�[31m"},
                    NameCase{"start of heading", "\x01Ork", "�Ork"},
                    NameCase{"backspace", "Al\brik", "Al�rik"},
                    NameCase{"vertical tab and form feed", "a\vb\fc", "a�b�c"},
                    NameCase{"unit separator", "\x1f", "�"}, NameCase{"delete", "Ork\x7f", "Ork�"},
                    NameCase{"next line", "Zeile\xc2\x85zwei", "Zeile�zwei"},
                    NameCase{"first and last of the second controls", "\xc2\x80-\xc2\x9f", "�-�"},
                    NameCase{"tab stays", "Al\trik", "Al\trik"},
                    NameCase{"line breaks stay", "a\r\nb\nc\rd", "a\r\nb\nc\rd"},
                    NameCase{"umlauts and the no-break space stay", "Knüppel\xc2\xa0Großvater",
                             "Knüppel\xc2\xa0Großvater"},
                    NameCase{"a typed picture of a control stays", "␀", "␀"},
                    NameCase{"formula start behind a control", std::string("\0=1+1", 5), "�=1+1"},
                    NameCase{"invalid bytes stay", "\xff\xc2", "\xff\xc2"}, NameCase{"empty", "", ""}),
    CaseName());

} // namespace
} // namespace klingenmass
