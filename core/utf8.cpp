// SPDX-License-Identifier: GPL-3.0-or-later
#include "utf8.h"

namespace klingenmass {

namespace {

// Beyond Unicode, so that a stray byte matches only the same byte.
constexpr char32_t kStrayByte = 0x110000;
constexpr char32_t kBeyondBasicPlane = 0x10000;

// Only the shortest form of each character is valid, so a lead byte already
// tells the length: C0, C1 and F5 to FF start no sequence at all.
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

std::size_t Utf16Units(char32_t character)
{
    return character >= kBeyondBasicPlane && character < kStrayByte ? 2 : 1;
}

} // namespace

Utf8Character DecodeUtf8(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = SequenceLength(lead);
    const Utf8Character stray{kStrayByte + lead, 1};
    if (length == 0 || length > text.size() - at)
        return stray;
    if (length == 1)
        return {lead, 1};
    char32_t character = lead & (0x7FU >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0U) != 0x80U)
            return stray;
        character = (character << 6) | (next & 0x3FU);
    }
    return {character, length};
}

std::size_t Utf16Length(std::string_view text)
{
    std::size_t units = 0;
    ForEachCharacter(text, [&units](char32_t character) { units += Utf16Units(character); });
    return units;
}

std::size_t BytesOfUtf16Units(std::string_view text, std::size_t units)
{
    std::size_t at = 0;
    std::size_t counted = 0;
    while (counted < units && at < text.size()) {
        const Utf8Character character = DecodeUtf8(text, at);
        counted += Utf16Units(character.Character);
        at += character.Bytes;
    }
    return at;
}

} // namespace klingenmass
