// SPDX-License-Identifier: GPL-3.0-or-later
#include "list_search.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace klingenmass {
namespace {

// Checks which list entries are offered for a typed text. Each case pairs an entry with a text and
// the expected answer, and one parameterized test passes both to SearchOffers. The text may stand
// anywhere in the entry, in any case, and an empty text matches every entry tried.
struct SearchCase {
    const char *name;
    std::string entry;
    std::string typed;
    bool offered;
};

void PrintTo(const SearchCase &search, std::ostream *out)
{
    *out << search.name;
}

class SearchTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(SearchTest, offersEntriesThatContainTheTypedTextInAnyCase)
{
    EXPECT_EQ(SearchOffers(GetParam().entry, GetParam().typed), GetParam().offered);
}

// Case folding works on letters, not bytes: the Kelvin sign takes three bytes in UTF-8 but matches
// a one-byte k. Capital ẞ matches ß, yet ß is not spread to ss. The lone C3 is only the first half
// of ä and must not match inside it. GoogleTest takes the names unchanged, so they may hold only
// ASCII letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Entries, SearchTest,
    ::testing::Values(SearchCase{"small_umlaut_finds_capital", "Kusliker Säbel", "säbel", true},
                      SearchCase{"capital_umlaut_finds_small", "Amazonensäbel ", "SÄBEL", true},
                      SearchCase{"inside_a_word", "Eberfänger", "ÄNG", true},
                      SearchCase{"capital_sharp_s", "Großer Sklaventod", "GROẞ", true},
                      SearchCase{"double_s_is_no_sharp_s", "Großer Sklaventod", "gross", false},
                      SearchCase{"kelvin_sign_is_a_k", "Knüppel           ", "\u212Anüp", true},
                      SearchCase{"long_s_is_an_s", "Kusliker Säbel", "\u017Fäbel", true},
                      SearchCase{"blanks_count", "Pike (zweihändig)", "e (z", true},
                      SearchCase{"not_contained", "Pike (zweihändig)", "piken", false},
                      SearchCase{"empty_text_offers_all", "Pike (zweihändig)", "", true},
                      SearchCase{"empty_text_offers_the_empty_entry", "", "", true},
                      SearchCase{"typed_text_skips_the_empty_entry", "", "a", false},
                      SearchCase{"broken_byte_is_no_letter", "Säbel", "\xC3", false}),
    [](const ::testing::TestParamInfo<SearchCase> &info) { return std::string(info.param.name); });

} // namespace
} // namespace klingenmass
