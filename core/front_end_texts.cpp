// SPDX-License-Identifier: GPL-3.0-or-later
#include "front_end_texts.h"

#include "weapon_table.h"

#include <cstddef>

namespace klingenmass {

namespace {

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

static_assert(kAccessibleNames.size() == static_cast<std::size_t>(NamedControl::SG1) + 1);

// Beyond Unicode, so that a byte that starts no valid UTF-8 sequence matches
// only the same byte.
constexpr char32_t kStrayByte = 0x110000;

struct Decoded {
    char32_t Character;
    std::size_t Length;
};

std::size_t SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

Decoded DecodeAt(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = SequenceLength(lead);
    if (length == 0 || at + length > text.size())
        return {kStrayByte + lead, 1};
    if (length == 1)
        return {lead, 1};
    char32_t character = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return {kStrayByte + lead, 1};
        character = (character << 6) | (next & 0x3F);
    }
    return {character, length};
}

// Small letters for every letter that case folding turns into one a weapon's
// name can hold: the Latin capitals with their Western European accents, the
// capital sharp s, the Kelvin and Ångström signs, and the long s.
char32_t SmallLetter(char32_t character)
{
    if ((character >= U'A' && character <= U'Z') ||
        (character >= U'\u00C0' && character <= U'\u00DE' && character != U'\u00D7'))
        return character + 0x20;
    switch (character) {
    case U'\u1E9E':
        return U'ß';
    case U'\u212A':
        return U'k';
    case U'\u212B':
        return U'å';
    case U'\u017F':
        return U's';
    default:
        return character;
    }
}

std::u32string Folded(std::string_view text)
{
    std::u32string folded;
    folded.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const Decoded decoded = DecodeAt(text, at);
        folded += SmallLetter(decoded.Character);
        at += decoded.Length;
    }
    return folded;
}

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
    if (entries == ListEntries::WithEmptyEntry)
        texts.emplace_back();
    return texts;
}

std::string_view EmptyEntryName()
{
    return "leerer Eintrag";
}

bool SearchOffers(std::string_view entryText, std::string_view typed)
{
    return typed.empty() || Folded(entryText).find(Folded(typed)) != std::u32string::npos;
}

std::string_view AccessibleName(NamedControl control)
{
    return kAccessibleNames[static_cast<std::size_t>(control)];
}

std::string HeaderAccessibleText(const ComparisonLog &log, LogColumn column)
{
    if (column == LogColumn::Label)
        return "Vergleich";
    const std::string header(log.HeaderText(column));
    if (column == LogColumn::Name1 || column == LogColumn::Name2)
        return header;
    const LogColumn side = column < LogColumn::Name2 ? LogColumn::Name1 : LogColumn::Name2;
    return header + " " + std::string(log.HeaderText(side));
}

} // namespace klingenmass
