#include "modifier_rule.h"

#include <charconv>
#include <optional>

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

std::optional<int> DigitValue(char c, int base)
{
    int value = base;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    if (value >= base)
        return std::nullopt;
    return value;
}

// Reads one or more digits up to the end of the text, refusing any value above
// limit; leading zeros are fine since only the value counts.
std::optional<std::uint64_t> ReadDigits(std::string_view digits, int base, std::uint64_t limit)
{
    if (digits.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) {
        const std::optional<int> digit = DigitValue(c, base);
        if (!digit)
            return std::nullopt;
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(*digit);
        if (value > limit)
            return std::nullopt;
    }
    return value;
}

std::optional<std::int32_t> ReadNumber(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    if (text.front() == '$') {
        const auto value = ReadDigits(text.substr(1), 16, kMaxHex);
        if (!value)
            return std::nullopt;
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(*value));
    }
    const bool negative = text.front() == '-';
    if (negative || text.front() == '+')
        text.remove_prefix(1);
    const auto magnitude = ReadDigits(text, 10, kMaxDecimal);
    if (!magnitude)
        return std::nullopt;
    const auto value = static_cast<std::int32_t>(*magnitude);
    return negative ? -value : value;
}

} // namespace

ModifierSet ComputeModifiers(std::int32_t AT1, std::int32_t PA1, std::int32_t AT2, std::int32_t PA2)
{
    const PairingModifiers a = SettlePairing(AT1, PA2);
    const PairingModifiers b = SettlePairing(AT2, PA1);
    return {a.attack, b.parry, b.attack, a.parry};
}

ConversionError::ConversionError(std::string_view text)
    // Built by concatenation: the text is data and never a format string.
    : std::runtime_error("'" + std::string(text) + "' ist kein gültiger Integerwert")
{
}

std::int32_t ParseValueText(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(' ');
    const std::string_view rest = start == std::string_view::npos ? std::string_view{} : text.substr(start);
    const std::optional<std::int32_t> value = ReadNumber(rest);
    if (!value)
        throw ConversionError(text);
    return *value;
}

std::string FormatValueText(std::int64_t value)
{
    char buffer[24];
    const auto result = std::to_chars(std::begin(buffer), std::end(buffer), value);
    return std::string(buffer, result.ptr);
}

} // namespace klingenmass
