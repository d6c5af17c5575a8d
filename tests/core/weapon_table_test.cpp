// SPDX-License-Identifier: GPL-3.0-or-later
#include "weapon_table.h"

#include "case_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace klingenmass {
namespace {

// Pins the built-in weapon table: its size, its lookup by position, and the exact spelling, values
// and order of its entries. IdAt turns a position into an optional id, empty outside 0 to 130, and
// Entry takes that id to reach the name and values. Names lists the same names in the same order,
// so a position is valid for both. Blanks at the end of a name are part of the data, and trimming
// them fails several tests here.
TEST(WeaponTable, hasEntriesExactlyForPositions0To130)
{
    EXPECT_FALSE(WeaponTable::IdAt(-1));
    EXPECT_FALSE(WeaponTable::IdAt(131));
    // The smallest int is written as a subtraction because 2147483648 itself does not fit an int
    // literal.
    EXPECT_FALSE(WeaponTable::IdAt(-2147483647 - 1));
    ASSERT_TRUE(WeaponTable::IdAt(0));
    ASSERT_TRUE(WeaponTable::IdAt(130));
    EXPECT_EQ(WeaponTable::Entry(*WeaponTable::IdAt(0)).Name, "Amazonensäbel ");
    EXPECT_EQ(WeaponTable::Entry(*WeaponTable::IdAt(130)).Name, "Zwergenskraja");
    EXPECT_EQ(WeaponTable::Names().size(), 131u);
}

struct EntryCase {
    const char *name;
    int position;
    std::string weapon;
    int attack;
    int parry;
    friend void PrintTo(const EntryCase &c, std::ostream *out) { *out << c.name; }
};

class WeaponEntryTest : public testing::TestWithParam<EntryCase> {};

TEST_P(WeaponEntryTest, holdsNameAndValues)
{
    const EntryCase &c = GetParam();
    const auto weapon = WeaponTable::IdAt(c.position);
    // Stops before the dereference below, which is undefined for an empty optional.
    ASSERT_TRUE(weapon);
    const WeaponEntry &entry = WeaponTable::Entry(*weapon);
    EXPECT_EQ(std::string(entry.Name), c.weapon);
    EXPECT_EQ(entry.Attack, c.attack);
    EXPECT_EQ(entry.Parry, c.parry);
}

// The names a player meets first, the entries whose spelling is easy to
// "tidy up" by mistake, and the places where the order is not alphabetical.
INSTANTIATE_TEST_SUITE_P(
    Entries, WeaponEntryTest,
    testing::Values(EntryCase{"arbach", 2, "Arbach", 7, 7}, EntryCase{"dolch", 15, "Dolch", 2, 1},
                    EntryCase{"babarenstreitaxt", 3, "Babarenstreitaxt", 10, 2},
                    EntryCase{"drachentoeter", 18, "Drachentöter (vierhändig)", 6, 0},
                    EntryCase{"grosserSklaventod", 33, "Großer Sklaventod", 9, 4},
                    EntryCase{"jagdspiessWithBlank", 41, "Jagdspieß (einhändig) ", 5, 4},
                    EntryCase{"jagdmesserAfterJagdspiess", 42, "Jagdmesser", 2, 1},
                    EntryCase{"khunchomerWithTwoBlanks", 48, "Khunchomer  ", 7, 5},
                    EntryCase{"knueppelWithElevenBlanks", 49, "Knüppel           ", 5, 3},
                    EntryCase{"kurzschwert", 51, "Kurzschwert", 5, 5},
                    EntryCase{"kriegsflegelAfterKurzschwert", 52, "Kriegsflegel", 5, 1},
                    EntryCase{"firstLangaxt", 58, "Langaxt", 6, 1},
                    EntryCase{"secondLangaxt", 59, "Langaxt", 6, 1},
                    EntryCase{"stossdegen", 109, "Stoßdegen", 6, 4},
                    EntryCase{"zweihaender", 127, "Zweihänder", 9, 5}),
    CaseName());

// Collects "position:blanks" for each name that ends in blanks and compares the whole list, so
// both a trimmed name and a newly added blank show up with their position.
TEST(WeaponTable, exactlyTheKnownNamesEndInBlanks)
{
    const auto names = WeaponTable::Names();
    std::string blankEnded;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto name = names[i];
        // For "Khunchomer  " this is 12 - 9 - 1 = 2. A name of blanks alone also works:
        // find_last_not_of returns npos, and the unsigned arithmetic wraps round to the name's
        // full size.
        const auto blanks = name.size() - name.find_last_not_of(' ') - 1;
        if (blanks > 0)
            blankEnded += std::to_string(i) + ":" + std::to_string(blanks) + " ";
    }
    EXPECT_EQ(blankEnded, "0:1 6:1 7:1 8:1 13:1 25:1 41:1 48:2 49:11 ");
}

// Walks every position, so an entry added or moved in only one of the two views is caught. The
// bounds are reached by real entries: "Babarenstreitaxt" attacks with 10, "Drachentöter
// (vierhändig)" parries with 0 and "Arbach" with 7.
TEST(WeaponTable, namesFollowTheEntriesAndValuesStayInRange)
{
    const auto names = WeaponTable::Names();
    for (int i = 0; i < WeaponTable::Count; ++i) {
        const auto weapon = WeaponTable::IdAt(i);
        ASSERT_TRUE(weapon);
        const WeaponEntry &entry = WeaponTable::Entry(*weapon);
        EXPECT_EQ(names[static_cast<std::size_t>(i)], entry.Name);
        EXPECT_GE(entry.Attack, 1);
        EXPECT_LE(entry.Attack, 10);
        EXPECT_GE(entry.Parry, 0);
        EXPECT_LE(entry.Parry, 7);
    }
}

TEST(WeaponTable, umlautsAndSharpSAreUtf8)
{
    const auto names = WeaponTable::Names();
    // Counts names, not occurrences: a name that holds the letter twice adds one.
    const auto count = [&](std::string_view needle) {
        return std::count_if(names.begin(), names.end(), [&](std::string_view name) {
            return name.find(needle) != std::string_view::npos;
        });
    };
    // The letters are spelled as bytes so that the check does not depend on how this source is
    // encoded. A table stored in Latin-1 would hold \xE4 for ä and find none.
    EXPECT_EQ(count("\xC3\xA4"), 25); // ä
    EXPECT_EQ(count("\xC3\xB6"), 4);  // ö
    EXPECT_EQ(count("\xC3\xBC"), 1);  // ü
    EXPECT_EQ(count("\xC3\x9F"), 7);  // ß
}

} // namespace
} // namespace klingenmass
