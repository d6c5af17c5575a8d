// SPDX-License-Identifier: GPL-3.0-or-later
#include "modifier_rule.h"

#include "case_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace klingenmass {
namespace {

// These tests pin three functions the program's numbers pass through: ParseValueText turns typed
// text into a 32-bit value or a German message, ComputeModifiers turns four values into four
// modifiers, and FormatValueText writes a number as decimal text. Each table row is one
// parameterised case, handed to the test body by GetParam(). The tables lean on the ends of the
// 32-bit range, because a gap between two such values needs more room than the values themselves.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// GoogleTest finds PrintTo through the argument's type and calls it when it describes a case, so a
// failure shows the case's name instead of a dump of the struct's bytes.
struct RuleCase {
    const char *name;
    std::int32_t at1, pa1, at2, pa2;
    ModifierSet expected;
    friend void PrintTo(const RuleCase &c, std::ostream *out) { *out << c.name; }
};

class ComputeModifiersTest : public testing::TestWithParam<RuleCase> {};

// Attack 1 is set against parry 2 and attack 2 against parry 1; the lower value of a pair gets the
// difference and the higher one 0. In "typedByHand", 12 against 9 gives ParryModifier2 3, and 5
// against 3 gives ParryModifier1 2. In "widestGapToAttack1" the gap is 2147483647 + 2147483648 =
// 4294967295, which a signed 32-bit subtraction would overflow.
TEST_P(ComputeModifiersTest, givesEachLowerValueTheGap)
{
    const RuleCase &c = GetParam();
    EXPECT_EQ(ComputeModifiers(c.at1, c.pa1, c.at2, c.pa2), c.expected);
}

// Fields in ModifierSet order: AttackModifier1, ParryModifier1, AttackModifier2, ParryModifier2.
INSTANTIATE_TEST_SUITE_P(
    Rule, ComputeModifiersTest,
    testing::Values(RuleCase{"allEqual", 4, 4, 4, 4, {0, 0, 0, 0}},
                    RuleCase{"arbachAgainstDolch", 7, 7, 2, 1, {0, 0, 5, 6}},
                    RuleCase{"pairingBEven", 9, 5, 5, 2, {0, 0, 0, 7}},
                    RuleCase{"bothAttacksShort", 3, 4, 10, 6, {3, 6, 0, 0}},
                    RuleCase{"attack1BeatsParry2Only", 8, 9, 1, 3, {0, 0, 8, 5}},
                    RuleCase{"typedByHand", 12, 3, 5, 9, {0, 2, 0, 3}},
                    RuleCase{"negativeAttack", -3, 0, 0, 2, {5, 0, 0, 0}},
                    RuleCase{"negativeParry", 0, -4, 1, -7, {0, 5, 0, 7}},
                    RuleCase{"widestGapToParry2", kMax, 0, 0, -kMax, {0, 0, 0, 4294967294}},
                    RuleCase{"widestGapToAttack1", kMin, 0, 0, kMax, {4294967295, 0, 0, 0}},
                    RuleCase{"widestGapBothPairings", kMin, kMin, kMax, kMax, {4294967295, 4294967295, 0, 0}},
                    RuleCase{"extremesEqual", kMin, kMin, kMin, kMin, {0, 0, 0, 0}}),
    CaseName());

struct ParseCase {
    const char *name;
    std::string text;
    std::int32_t expected;
    friend void PrintTo(const ParseCase &c, std::ostream *out) { *out << c.name; }
};

class ParseValueTextAccepts : public testing::TestWithParam<ParseCase> {};

// Both checks are EXPECT, so a failing case reports the value it read as well as the validity
// flag.
TEST_P(ParseValueTextAccepts, readsTheValue)
{
    const ValueReading reading = ParseValueText(GetParam().text);
    EXPECT_TRUE(reading.Valid);
    EXPECT_EQ(reading.Value, GetParam().expected);
}

// Decimal and hexadecimal texts have different lower ends: decimal stops at -2147483647, while
// "$80000000" is read as two's complement and gives kMin. In the same way "$FFFFFFFF" is -1, not
// 4294967295. Leading zeros do not count towards a length limit in either form.
INSTANTIATE_TEST_SUITE_P(
    Parse, ParseValueTextAccepts,
    testing::Values(ParseCase{"plain", "7", 7}, ParseCase{"zero", "0", 0},
                    ParseCase{"leadingBlank", " 12", 12}, ParseCase{"manyLeadingBlanks", "     3", 3},
                    ParseCase{"plusSign", "+5", 5}, ParseCase{"minusSign", "-42", -42},
                    ParseCase{"leadingZeros", "007", 7},
                    ParseCase{"negativeLeadingZeros", "-000000000000000009", -9},
                    ParseCase{"largest", "2147483647", kMax},
                    ParseCase{"smallestAllowed", "-2147483647", -kMax}, ParseCase{"hexLower", "$a", 10},
                    ParseCase{"hexUpper", "$FF", 255}, ParseCase{"hexAllOnes", "$FFFFFFFF", -1},
                    ParseCase{"hexSmallest", "$80000000", kMin},
                    ParseCase{"hexLeadingZeros", "$000000000001", 1}, ParseCase{"blankThenHex", "  $10", 16}),
    CaseName());

struct RejectCase {
    const char *name;
    std::string text;
    friend void PrintTo(const RejectCase &c, std::ostream *out) { *out << c.name; }
};

class ParseValueTextRejects : public testing::TestWithParam<RejectCase> {};

// The message must quote the text unchanged, blanks included, between U+2068 and U+2069. These
// isolate marks keep the direction of the quoted text from reordering the German sentence around
// it.
TEST_P(ParseValueTextRejects, rejectsQuotingTheWholeText)
{
    const std::string &text = GetParam().text;
    const ValueReading reading = ParseValueText(text);
    EXPECT_FALSE(reading.Valid) << "accepted \"" << text << '"';
    EXPECT_EQ(reading.Message, "'\u2068" + text + "\u2069' ist kein gültiger Integerwert");
}

// Several rows are near twins of accepted texts: a blank may lead but not trail, a tab is no
// blank, and a sign may not stand before "$". "$100000000" needs 33 bits, one more than fits.
// "%s%n%x" has to come back literally, which fails if the text is ever used as a format string.
INSTANTIATE_TEST_SUITE_P(
    Parse, ParseValueTextRejects,
    testing::Values(RejectCase{"empty", ""}, RejectCase{"blanksOnly", "   "},
                    RejectCase{"trailingBlank", "12 "}, RejectCase{"decimalPoint", "1.5"},
                    RejectCase{"loneMinus", "-"}, RejectCase{"lonePlus", "+"}, RejectCase{"loneDollar", "$"},
                    RejectCase{"tooLarge", "2147483648"}, RejectCase{"int32Minimum", "-2147483648"},
                    RejectCase{"farTooLarge", "99999999999999999999"}, RejectCase{"hexTooWide", "$100000000"},
                    RejectCase{"signBeforeDollar", "-$1"}, RejectCase{"leadingTab", "\t1"},
                    RejectCase{"doubleSign", "--1"}, RejectCase{"hexInDecimal", "1a"},
                    RejectCase{"hexLetterBeyondF", "$G"}, RejectCase{"blankThenLetter", " x"},
                    RejectCase{"formatDirectives", "%s%n%x"}, RejectCase{"umlaut", "Zwölf"}),
    CaseName());

TEST(ParseValueTextMessage, keepsATextWithNulInFull)
{
    // The length is passed because the constructor without it stops at the NUL and would leave
    // "12", a valid value.
    const std::string text("12\0x", 4);
    const ValueReading reading = ParseValueText(text);
    EXPECT_FALSE(reading.Valid) << "accepted a text with a NUL character";
    EXPECT_EQ(reading.Message, "'\u2068" + text + "\u2069' ist kein gültiger Integerwert");
}

// The arguments go beyond 32 bits because a modifier can: 4294967295 is the widest gap in the rule
// cases above.
TEST(FormatValueText, writesPlainDecimal)
{
    EXPECT_EQ(FormatValueText(0), "0");
    EXPECT_EQ(FormatValueText(7), "7");
    EXPECT_EQ(FormatValueText(-2147483648LL), "-2147483648");
    EXPECT_EQ(FormatValueText(4294967295LL), "4294967295");
}

} // namespace
} // namespace klingenmass
