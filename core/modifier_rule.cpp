// SPDX-License-Identifier: GPL-3.0-or-later
#include "modifier_rule.h"

#include "error_box_text.h"

#include <array>
#include <charconv>
#include <optional>
#include <utility>

namespace klingenmass {

namespace {

struct PairingModifiers {
    std::int64_t attack = 0;
    std::int64_t parry = 0;
};

// The side whose value is lower gets the gap; computed in 64 bits so that two
// extreme 32-bit values still give their exact, positive gap.
PairingModifiers SettlePairing(std::int32_t attack, std::int32_t parry)
{
    const std::int64_t gap = std::int64_t{attack} - std::int64_t{parry};
    if (gap > 0)
        return {0, gap};
    return {-gap, 0};
}

constexpr std::uint64_t kMaxDecimal = 2147483647;
constexpr std::uint64_t kMaxHex = 0xFFFFFFFF;

constexpr std::uint8_t kNotAHexDigit = 0xFF;

// One load per character instead of a chain of range tests.
constexpr std::array<std::uint8_t, 256> MakeHexDigitTable()
{
    std::array<std::uint8_t, 256> table{};
    table.fill(kNotAHexDigit);
    for (std::uint8_t digit = 0; digit < 10; ++digit)
        table['0' + digit] = digit;
    for (std::uint8_t digit = 0; digit < 6; ++digit) {
        table['a' + digit] = static_cast<std::uint8_t>(10 + digit);
        table['A' + digit] = static_cast<std::uint8_t>(10 + digit);
    }
    return table;
}

constexpr std::array<std::uint8_t, 256> kHexDigitValues = MakeHexDigitTable();

// Each reader takes one or more digits up to the end of the text and refuses
// any value above its limit; leading zeros are fine since only the value
// counts. Checking the limit after every digit keeps the 64-bit sum far from
// wrapping however long the text is.
std::optional<std::uint64_t> ReadDecimalDigits(std::string_view digits)
{
    if (digits.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) {
        // Unsigned, so bytes below '0' wrap around and one comparison rejects
        // both sides of the digit range.
        const unsigned digit = static_cast<unsigned char>(c) - unsigned{'0'};
        if (digit > 9)
            return std::nullopt;
        value = value * 10 + digit;
        if (value > kMaxDecimal)
            return std::nullopt;
    }
    return value;
}

std::optional<std::uint64_t> ReadHexDigits(std::string_view digits)
{
    if (digits.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) {
        const std::uint8_t digit = kHexDigitValues[static_cast<unsigned char>(c)];
        if (digit == kNotAHexDigit)
            return std::nullopt;
        value = value << 4 | digit;
        if (value > kMaxHex)
            return std::nullopt;
    }
    return value;
}

std::optional<std::int32_t> ReadNumber(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    if (text.front() == '$') {
        const auto value = ReadHexDigits(text.substr(1));
        if (!value)
            return std::nullopt;
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(*value));
    }
    const bool negative = text.front() == '-';
    if (negative || text.front() == '+')
        text.remove_prefix(1);
    const auto magnitude = ReadDecimalDigits(text);
    if (!magnitude)
        return std::nullopt;
    const auto value = static_cast<std::int32_t>(*magnitude);
    return negative ? -value : value;
}

std::string_view WithoutLeadingBlanks(std::string_view text)
{
    std::size_t blanks = 0;
    while (blanks < text.size() && text[blanks] == ' ')
        ++blanks;
    return text.substr(blanks);
}

} // namespace

ModifierSet ComputeModifiers(std::int32_t AT1, std::int32_t PA1, std::int32_t AT2, std::int32_t PA2)
{
    const PairingModifiers a = SettlePairing(AT1, PA2);
    const PairingModifiers b = SettlePairing(AT2, PA1);
    return {a.attack, b.parry, b.attack, a.parry};
}

namespace {

// Built by concatenation: the text is data and never a format string. Kept
// out of line so that building the message costs the accepted path nothing,
// not even a larger stack frame.
[[gnu::noinline, gnu::cold]] std::string ConversionMessage(std::string_view text)
{
    return std::string("'").append(IsolatedText(text)).append("' ist kein gültiger Integerwert");
}

} // namespace

ValueReading ParseValueText(std::string_view text)
{
    const std::optional<std::int32_t> value = ReadNumber(WithoutLeadingBlanks(text));
    if (!value)
        return {false, 0, ConversionMessage(text)};
    return {true, *value, {}};
}

std::string FormatValueText(std::int64_t value)
{
    char buffer[24];
    const auto result = std::to_chars(std::begin(buffer), std::end(buffer), value);
    return std::string(buffer, result.ptr);
}

} // namespace klingenmass
