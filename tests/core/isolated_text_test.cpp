// SPDX-License-Identifier: GPL-3.0-or-later
// A text the user typed, quoted in a message, cannot turn the message's own
// words around, whatever direction controls it holds: every character of the
// message outside the quoted text keeps the paragraph's left-to-right level
// with no override, and the text itself stands in the message unchanged.
#include "explicit_levels.h"
#include "modifier_rule.h"

#include "case_name.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace klingenmass {
namespace {

// Decodes the well-formed UTF-8 the messages are made of.
std::u32string Characters(const std::string &utf8)
{
    std::u32string characters;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at++]);
        // The lead byte tells how many bytes follow: U+202E is stored as E2 80 AE, and E2 gives 2.
        const int following = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        // The mask keeps the lead byte's payload: with two bytes following it is 0x0F, so E2
        // leaves 2. Each following byte then shifts in six bits: 2 becomes 0x80, then 0x202E.
        char32_t c = following == 0 ? lead : lead & (0x3FU >> following);
        for (int i = 0; i < following && at < utf8.size(); ++i)
            c = c << 6 | (static_cast<unsigned char>(utf8[at++]) & 0x3FU);
        characters += c;
    }
    return characters;
}

std::string Repeated(const std::string &piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

bool OnlyIsolateControls(const std::u32string &text)
{
    // Nothing but LRI, RLI, FSI and PDI may stand here. A text of no characters passes too, as
    // there is nothing to find.
    return text.find_first_not_of(U"\u2066\u2067\u2068\u2069") == std::u32string::npos;
}

struct QuotedCase {
    const char *name;
    std::string text;
    friend void PrintTo(const QuotedCase &c, std::ostream *out) { *out << c.name; }
};

class QuotedTextTest : public testing::TestWithParam<QuotedCase> {};

TEST_P(QuotedTextTest, leavesTheMessagesOwnWordsLeftToRight)
{
    const std::u32string text = Characters(GetParam().text);
    const std::u32string message = Characters(ParseValueText(GetParam().text).Message);
    const std::u32string opening = U"'";
    const std::u32string closing = U"' ist kein gültiger Integerwert";

    // Must come before the cuts below: the sizes are unsigned, so in a shorter message the
    // subtractions would wrap round to huge positions.
    ASSERT_GE(message.size(), opening.size() + text.size() + closing.size());
    ASSERT_EQ(message.substr(0, opening.size()), opening);
    ASSERT_EQ(message.substr(message.size() - closing.size()), closing);
    // What stands between the fixed words: the typed text and whatever was put around it.
    const std::u32string quoted =
        message.substr(opening.size(), message.size() - opening.size() - closing.size());
    const std::size_t at = quoted.find(text);
    ASSERT_NE(at, std::u32string::npos) << "the text is not in the message as typed";
    // Around the typed text the message may add isolate controls but no visible character,
    // embedding or override.
    EXPECT_TRUE(OnlyIsolateControls(quoted.substr(0, at)));
    EXPECT_TRUE(OnlyIsolateControls(quoted.substr(at + text.size())));

    // There is one status for each character, controls included, so a position in the message is
    // also one in levels.
    const auto levels = bidi::ExplicitLevels(message);
    const bidi::Status paragraph{0, bidi::Override::Neutral};
    EXPECT_EQ(levels.front(), paragraph) << "the opening apostrophe";
    // Only the message's own words are held to the paragraph's status. Inside the quoted text
    // levels and overrides may be anything, as long as they end with it.
    for (std::size_t i = message.size() - closing.size(); i < message.size(); ++i)
        EXPECT_EQ(levels[i], paragraph)
            << "character " << i - (message.size() - closing.size()) << " after the quoted text";
}

// The cases try to leave the quotation early with surplus PDIs, or to leave something open behind
// it. The 130 embeddings go past the deepest level: counted from level 0, RLEs take 1, 3 and so on
// to 125, which is 63 of them, and the other 67 overflow. The 140 PDIs are ten more than the 130
// RLIs before them, so ten are left to act on whatever surrounds the text.
INSTANTIATE_TEST_SUITE_P(
    DirectionControls, QuotedTextTest,
    testing::Values(QuotedCase{"plainText", "12 "}, QuotedCase{"loneOverride", "\u202Eab"},
                    QuotedCase{"isolateEndThenOverride", "\u2069\u202Eab"},
                    QuotedCase{"overrideThenIsolateEnd", "\u202Eab\u2069"},
                    QuotedCase{"threeIsolateEndsThenOverrides", "\u2069\u2069\u2069\u202D\u202Eab"},
                    QuotedCase{"isolatesLeftOpen", "\u2067ab\u2066\u2068\u05D0"},
                    QuotedCase{"isolateOpenedThenClosedTwice", "\u2066\u2069\u2069\u202Bab"},
                    QuotedCase{"overrideInsideAnIsolateThenEnds", "\u202E\u2066ab\u202C\u2069\u2069"},
                    QuotedCase{"everyControlOnce", "\u202A\u202B\u202C\u202D\u202E\u2066\u2067\u2068\u2069"},
                    QuotedCase{"everyControlBackwards",
                               "\u2069\u2068\u2067\u2066\u202E\u202D\u202C\u202B\u202A"},
                    QuotedCase{"embeddingEndsWithoutEmbeddings", "\u202C\u202C\u2069\u202Eab"},
                    QuotedCase{"hebrewThenIsolateEnd", "\u05D0\u2069\u202Eab"},
                    QuotedCase{"embeddingsBeyondTheDeepestLevel", Repeated("\u202B", 130) + "\u2069\u202Eab"},
                    QuotedCase{"isolatesBeyondTheDeepestLevel",
                               Repeated("\u2067", 130) + Repeated("\u2069", 140) + "\u202Eab"},
                    QuotedCase{"endsAndOverridesInterleaved", Repeated("\u2069\u202E", 70) + "ab"}),
    CaseName());

} // namespace
} // namespace klingenmass
