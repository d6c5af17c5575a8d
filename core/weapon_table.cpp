// SPDX-License-Identifier: GPL-3.0-or-later
#include "weapon_table.h"

namespace klingenmass {

namespace {

// Holds the weapons as one constant array and answers questions about it by position. A list
// position goes through IdAt, which checks the range and makes the WeaponId that Entry then uses
// as an index. Names hands out the names in the same order, so an index found there can go back to
// IdAt. An entry's place is its identity: inserting, removing or sorting entries renumbers others,
// and a change in their number needs WeaponTable::Count to match.
constexpr std::array<WeaponEntry, WeaponTable::Count> kWeapons{{
    {"Amazonensäbel ", 7, 5},
    {"Andergaster", 7, 3},
    {"Arbach", 7, 7},
    {"Babarenstreitaxt", 10, 2},
    {"Barbarenschwert", 8, 6},
    {"Basiliskenzunge", 2, 1},
    {"Bastardschwert ", 8, 6},
    {"Beil ", 6, 2},
    {"Bock ", 2, 5},
    {"Boronsichel", 8, 3},
    {"Borndorn", 2, 0},
    {"Brabakbengel", 7, 5},
    {"Breitschwert", 7, 6},
    {"Byakka ", 9, 4},
    {"Degen", 6, 6},
    {"Dolch", 2, 1},
    {"Doppelkunchomer", 10, 3},
    {"Drachenzahn", 4, 3},
    {"Drachentöter (vierhändig)", 6, 0},
    {"Drachentöter (zweihändig)", 3, 0},
    {"Dreizack", 4, 4},
    {"Dreschflegel", 4, 2},
    {"Dschadra", 4, 3},
    {"Dschadra (vom Pferd)", 5, 2},
    {"Eberfänger", 4, 2},
    {"Echsische Axt ", 8, 6},
    {"Efferdbart", 5, 6},
    {"Entermesser", 7, 5},
    {"Fackel", 4, 3},
    {"Felsspalter", 9, 2},
    {"Fleischbeil", 2, 1},
    {"Florett", 7, 5},
    {"Glefe", 4, 2},
    {"Großer Sklaventod", 9, 4},
    {"Gruufhai", 10, 3},
    {"Hakendolch", 1, 3},
    {"Hakenspieß", 3, 1},
    {"Haumesser", 6, 3},
    {"Hellebarde", 5, 2},
    {"Holzfälleraxt", 9, 1},
    {"Holzspeer", 4, 3},
    {"Jagdspieß (einhändig) ", 5, 4},
    {"Jagdmesser", 2, 1},
    {"Jagdspieß (zweihändig)", 5, 4},
    {"Kampfstab", 6, 6},
    {"Kettenstab", 6, 3},
    {"Keule", 7, 3},
    {"Kharkusch-Arbach", 7, 7},
    {"Khunchomer  ", 7, 5},
    {"Knüppel           ", 5, 3},
    {"Kriegsbeil", 9, 4},
    {"Kurzschwert", 5, 5},
    {"Kriegsflegel", 5, 1},
    {"Kriegskeule", 9, 3},
    {"Kriegslanze", 1, 0},
    {"Kurzschwert (Messer+Dolche)", 5, 5},
    {"Kurzschwert (Schwerter)", 5, 5},
    {"Kusliker Säbel", 7, 6},
    {"Langaxt", 6, 1},
    {"Langaxt", 6, 1},
    {"Langdolch", 3, 4},
    {"Langschwert", 7, 7},
    {"Linkhand", 2, 5},
    {"Lindwurmschläger", 7, 5},
    {"Magierflorett", 5, 5},
    {"Magierstab", 6, 6},
    {"Mengbilar", 2, 0},
    {"Messer", 1, 0},
    {"Molokdeschnaja", 7, 5},
    {"Morgenstern", 7, 2},
    {"Nachtwind (Zweihänder)", 7, 7},
    {"Nachtwind (Schwerter)", 7, 7},
    {"Neunschwänzige", 7, 0},
    {"Ochsenherde", 9, 0},
    {"Ogerfänger", 3, 2},
    {"Ogerschelle", 8, 1},
    {"Orchidee", 1, 0},
    {"Orknase (einhändig)", 8, 3},
    {"Orknase (zweihändig)", 9, 4},
    {"Pailos", 5, 2},
    {"Panzerarm", 1, 3},
    {"Partisane (Infanterie)", 5, 3},
    {"Partisane (Speere+Stäbe)", 5, 3},
    {"Peitsche", 8, 0},
    {"Pike (zweihändig)", 4, 0},
    {"Pike (vierhändig)", 10, 0},
    {"Prunkhellebarde", 5, 2},
    {"Rabenschnabel (vom Pferd)", 9, 3},
    {"Rabenschnabel", 8, 3},
    {"Rapier", 7, 6},
    {"Robbentöter (scharfe Hiebwaffe)", 7, 6},
    {"Robbentöter (Schwerter)", 7, 6},
    {"Rondrakamm", 9, 6},
    {"Säbel (Scharfe Hiebwaffe)", 7, 7},
    {"Säbel (Schwerter)", 7, 7},
    {"Schlagring", 1, 0},
    {"Schmiedehammer", 7, 4},
    {"Schnitter (einhändig)", 7, 6},
    {"Schnitter (zweihändig)", 7, 7},
    {"Schneidzahn", 5, 1},
    {"Schwerer Dolch", 3, 3},
    {"Sense", 3, 1},
    {"Sichel", 3, 1},
    {"Sklaventod", 7, 6},
    {"Skraja", 7, 6},
    {"Sonnenzepter", 7, 5},
    {"Speer (einhändig)", 4, 3},
    {"Speer (zweihändig)", 5, 4},
    {"Spitzhacke", 8, 1},
    {"Stoßdegen", 6, 4},
    {"Stoßspeer", 5, 4},
    {"Streitkolben", 7, 5},
    {"Stuhlbein", 4, 3},
    {"Sturmsense", 4, 2},
    {"Turnierlanze", 1, 0},
    {"Turnierschwert", 7, 7},
    {"Tuzakmesser", 7, 7},
    {"Veteranenhand", 1, 1},
    {"Vorschlaghammer", 8, 1},
    {"Vulkanglasdolch", 2, 0},
    {"Waqqif", 4, 2},
    {"Wolfsmesser", 7, 6},
    {"Wurfbeil", 5, 3},
    {"Wurfdolch", 2, 0},
    {"Wurfkeule", 5, 3},
    {"Wurfmesser", 1, 0},
    {"Wurmspieß", 5, 2},
    {"Zweihänder", 9, 5},
    {"Zweililien", 7, 7},
    {"Zwergenschlägel", 9, 3},
    {"Zwergenskraja", 7, 6},
}};

} // namespace

// Position 1 gives the id of "Andergaster" (attack 7, parry 3), while -1 and 131 give nothing.
// ChosenWeapon relies on this, since a name search without a match arrives here as 131.
std::optional<WeaponId> WeaponTable::IdAt(int position)
{
    if (position < 0 || position >= Count)
        return std::nullopt;
    // The constructor is private, so the range test above is what keeps a WeaponId inside the
    // table.
    return WeaponId(position);
}

const WeaponEntry &WeaponTable::Entry(WeaponId weapon)
{
    // Needs no range check, because an id from IdAt lies between 0 and 130. The reference points
    // into static storage and stays valid after the call.
    return kWeapons[static_cast<std::size_t>(weapon.Position())];
}

// Fills a new array at each call. Its views point at the table's string literals, so a name taken
// from it outlives the returned array. "Langaxt" stands in it twice, and a search from the front
// finds the earlier one.
std::array<std::string_view, WeaponTable::Count> WeaponTable::Names()
{
    std::array<std::string_view, Count> names{};
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = kWeapons[i].Name;
    return names;
}

} // namespace klingenmass
