// SPDX-License-Identifier: GPL-3.0-or-later
#include "utf8.h"

#include "case_name.h"

#include <gtest/gtest.h>

#include <string>

namespace klingenmass {
namespace {

// A text's length as a UTF-16 front end counts it, and where its first units
// end in bytes.
struct LengthCase {
    // The input is text and unitsTaken; units is the expected length of the whole text,
    // bytesOfThoseUnits the expected end of its first unitsTaken units.
    const char *name;
    std::string text;
    std::size_t units;
    std::size_t unitsTaken;
    std::size_t bytesOfThoseUnits;
    friend void PrintTo(const LengthCase &c, std::ostream *out) { *out << c.name; }
};

class Utf16LengthTest : public testing::TestWithParam<LengthCase> {};

TEST_P(Utf16LengthTest, countsUnitsAsUtf16Does)
{
    EXPECT_EQ(Utf16Length(GetParam().text), GetParam().units);
    EXPECT_EQ(BytesOfUtf16Units(GetParam().text, GetParam().unitsTaken), GetParam().bytesOfThoseUnits);
}

// In "emojiTakesTwoUnits" the text has 1 + 2 + 1 = 4 units, and its first three cover "a" and the
// emoji, so 1 + 4 = 5 bytes. Asking for more units than there are gives the whole text's bytes.
// Bytes that form no complete sequence count one unit each. The stray byte's literal is split
// because "\xC3b" would be read as one longer hexadecimal escape.
INSTANTIATE_TEST_SUITE_P(Texts, Utf16LengthTest,
                         testing::Values(LengthCase{"empty", "", 0, 3, 0},
                                         LengthCase{"ascii", "Dolch", 5, 2, 2},
                                         LengthCase{"umlautTakesTwoBytes", "Säbel", 5, 2, 3},
                                         LengthCase{"isolateTakesThreeBytes", "\u2068x\u2069", 3, 1, 3},
                                         LengthCase{"emojiTakesTwoUnits", "a\U0001F5E1b", 4, 3, 5},
                                         LengthCase{"moreUnitsThanTheText", "ß", 1, 9, 2},
                                         LengthCase{"strayByteTakesOneUnit",
                                                    "a\xC3"
                                                    "b",
                                                    3, 2, 2},
                                         LengthCase{"cutSequenceIsStray", "a\xE2\x81", 3, 3, 3}),
                         CaseName());

TEST(DecodeUtf8Test, readsTheCharacterAndItsLength)
{
    // The characters take 1, 2, 3 and 4 bytes and so start at offsets 0, 1, 3 and 6; a change to
    // this text moves the offsets below.
    const std::string text = "Kß\u2069\U0001F5E1";
    EXPECT_EQ(DecodeUtf8(text, 0).Character, U'K');
    EXPECT_EQ(DecodeUtf8(text, 1).Character, U'ß');
    EXPECT_EQ(DecodeUtf8(text, 1).Bytes, 2U);
    EXPECT_EQ(DecodeUtf8(text, 3).Character, U'\u2069');
    EXPECT_EQ(DecodeUtf8(text, 3).Bytes, 3U);
    EXPECT_EQ(DecodeUtf8(text, 6).Character, U'\U0001F5E1');
    EXPECT_EQ(DecodeUtf8(text, 6).Bytes, 4U);
    // Offset 2 is the second byte of ß. The result must lie above U+10FFFF, the last code point,
    // so that it cannot be mistaken for a real character.
    EXPECT_GT(DecodeUtf8(text, 2).Character, U'\U0010FFFF') << "a continuation byte alone is no character";
}

} // namespace
} // namespace klingenmass
