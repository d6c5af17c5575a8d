// SPDX-License-Identifier: GPL-3.0-or-later
#include "front_end_texts.h"

#include "weapon_table.h"

#include <cstddef>

namespace klingenmass {

namespace {

// Supplies the German texts that a front end shows or hands to a screen reader, many of them as
// views of constants that last as long as the program. Names and descriptions of controls sit in
// arrays indexed by the enum's numeric value. The browser notice, the list entries and the spoken
// column headers are put together on each call, the last from the log's own headers.
constexpr std::string_view kStartupNotice = "Klingenmass\n\n"
                                            "Waffenvergleich für den Kampf am Spieltisch.\n"
                                            "Geschrieben von den Klingenmass-Entwicklern.";
// A private window drops its storage when it closes, and the page cannot tell
// that it is in one: the note says both.
constexpr std::string_view kBrowserNote =
    "Diese Ausgabe läuft ganz im Browser, auch ohne Netz. Die Vergleiche "
    "bleiben in diesem Browser gespeichert, bis Sie Klingenmass beenden; in "
    "einem privaten Fenster nur, bis Sie das Fenster schließen.";

// In the order of NamedControl.
constexpr std::array<std::string_view, 9> kAccessibleNames{"Attackewert Waffe 1",
                                                           "Paradewert Waffe 1",
                                                           "Attackewert Waffe 2",
                                                           "Paradewert Waffe 2",
                                                           "Waffe 1",
                                                           "Waffe 2",
                                                           "Name Seite 1",
                                                           "Name Seite 2",
                                                           "Vergleichsliste"};

// SG1 must stay the last control, since its number plus one is taken as the count. Only the length
// is checked here; the order has to be kept by hand.
static_assert(kAccessibleNames.size() == static_cast<std::size_t>(NamedControl::SG1) + 1);

constexpr std::string_view kWeaponListDescription =
    "Waffe aus der Liste wählen oder einen Teil des Namens eintippen";

// In the order of DescribedControl.
constexpr std::array<std::string_view, 7> kAccessibleDescriptions{
    kWeaponListDescription,
    kWeaponListDescription,
    "Steht hier „Spieler“, kommt der Name von Waffe 1 in die Liste",
    "Steht hier „NPC“, kommt der Name von Waffe 2 in die Liste",
    "Trägt die Modifikatoren beider Waffen in die aktuelle Zeile ein",
    "Geht zur nächsten Zeile der Liste",
    "Eine Zeile je Vergleich: Waffe, AT-Mod. und PA-Mod. beider Seiten"};

// The ComboBox texts above quote the defaults that ComparisonLog compares the name boxes with, so
// a change to either default must be made here too.
static_assert(kAccessibleDescriptions.size() == static_cast<std::size_t>(DescribedControl::SG1) + 1);

} // namespace

std::string_view StartupNotice()
{
    return kStartupNotice;
}

std::string BrowserStartupNotice()
{
    return std::string(kStartupNotice) + "\n\n" + std::string(kBrowserNote);
}

std::string_view ChooseWeaponPrompt()
{
    return "Wählen sie eine Waffe";
}

std::vector<std::string_view> ListEntryTexts(ListEntries entries)
{
    const auto names = WeaponTable::Names();
    std::vector<std::string_view> texts(names.begin(), names.end());
    // With the empty entry last, an index means the same weapon in both lists.
    if (entries == ListEntries::WithEmptyEntry)
        texts.emplace_back();
    return texts;
}

std::string_view EmptyEntryName()
{
    return "leerer Eintrag";
}

std::string_view AccessibleName(NamedControl control)
{
    return kAccessibleNames[static_cast<std::size_t>(control)];
}

std::string_view AccessibleDescription(DescribedControl control)
{
    return kAccessibleDescriptions[static_cast<std::size_t>(control)];
}

std::string_view TooLongMessage()
{
    // The limit is spelled out here and has to change along with kLongestValueText.
    return "Dieser Text ist zu lang für ein Wertfeld: Es fasst höchstens 32.767 Zeichen. "
           "Der bisherige Wert bleibt stehen.";
}

std::string HeaderAccessibleText(const ComparisonLog &log, LogColumn column)
{
    // The log's own header for this column is empty, which would leave a screen reader nothing to
    // say.
    if (column == LogColumn::Label)
        return "Vergleich";
    const std::string header(log.HeaderText(column));
    if (column == LogColumn::Name1 || column == LogColumn::Name2)
        return header;
    // Modifier columns 2 and 3 lie before Name2, which is 4, and belong to the first side; 5 and 6
    // belong to the second. On an active log AttackModifier2 therefore reads "AT-Mod. Waffe 2".
    const LogColumn side = column < LogColumn::Name2 ? LogColumn::Name1 : LogColumn::Name2;
    return header + " " + std::string(log.HeaderText(side));
}

} // namespace klingenmass
