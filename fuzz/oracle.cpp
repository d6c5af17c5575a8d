// SPDX-License-Identifier: GPL-3.0-or-later
#include "oracle.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace oracle {

namespace {

// A plain range test needs no locale and takes a byte above 0x7F, which may be a negative char,
// without a cast.
bool IsDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c)
{
    return IsDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Looks the digit up by position: 'b' is found at 11 in kLower, 'B' only at 11 in kUpper. The
// caller must have checked the character with IsHexDigit or IsDecimalDigit, for anything else has
// no position in either string.
int DigitValue(char c)
{
    constexpr std::string_view kLower = "0123456789abcdef";
    constexpr std::string_view kUpper = "0123456789ABCDEF";
    const std::size_t lower = kLower.find(c);
    return static_cast<int>(lower != std::string_view::npos ? lower : kUpper.find(c));
}

// "007" becomes "7", and a run of zeros alone becomes empty, which Accumulate then turns into 0.
std::string_view WithoutLeadingZeros(std::string_view digits)
{
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view{} : digits.substr(first);
}

// Only called on digit runs already known to be short enough to fit.
Wide Accumulate(std::string_view digits, int base)
{
    // "1F" in base 16 goes from 1 to 1 * 16 + 15 = 31.
    Wide value = 0;
    for (const char c : digits)
        value = value * base + DigitValue(c);
    return value;
}

std::optional<std::int32_t> ExpectedHex(std::string_view digits)
{
    // all_of is true for an empty range, so a lone "$" has to be refused separately.
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), IsHexDigit))
        return std::nullopt;
    // Eight hexadecimal digits fill 32 bits. Zeros in front do not count, so "$00000000FF" is
    // still 255.
    const std::string_view significant = WithoutLeadingZeros(digits);
    if (significant.size() > 8)
        return std::nullopt;
    Wide bits = Accumulate(significant, 16);
    // Upper half of the 32-bit range, read as negative: FFFFFFFF is 4294967295 - 4294967296 = -1,
    // and 80000000 gives -2147483648, which the decimal form refuses.
    if (bits >= Wide{1} << 31)
        bits -= Wide{1} << 32;
    return static_cast<std::int32_t>(bits);
}

std::optional<std::int32_t> ExpectedDecimal(std::string_view number)
{
    bool negative = false;
    // One sign at most is taken off; in "+-5" the minus stays behind and fails the digit check.
    if (!number.empty() && (number.front() == '+' || number.front() == '-')) {
        negative = number.front() == '-';
        number.remove_prefix(1);
    }
    if (number.empty() || !std::all_of(number.begin(), number.end(), IsDecimalDigit))
        return std::nullopt;
    // Digit texts of equal length sort as their numbers do, so "2147483648" is refused before
    // anything is computed. The limit holds for the magnitude, with either sign.
    constexpr std::string_view kLargest = "2147483647";
    const std::string_view significant = WithoutLeadingZeros(number);
    if (significant.size() > kLargest.size() ||
        (significant.size() == kLargest.size() && significant > kLargest))
        return std::nullopt;
    const Wide magnitude = Accumulate(significant, 10);
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The replacement character, like every character from U+0800 to U+FFFF.
std::string ThreeByteUtf8(char32_t character)
{
    // For U+FFFD the three bytes come out as EF BF BD.
    return {static_cast<char>(0xE0 | (character >> 12)), static_cast<char>(0x80 | ((character >> 6) & 0x3F)),
            static_cast<char>(0x80 | (character & 0x3F))};
}

} // namespace

// Ends the process by abort(), which the fuzzer records as a crash of the current input, so
// callers need no path for returning.
void Fail(const char *target, const char *what)
{
    std::fprintf(stderr, "%s: %s\n", target, what);
    std::abort();
}

std::optional<std::int32_t> ExpectedValue(std::string_view text)
{
    // For an empty or blank text the search returns npos, on which substr would throw; the minimum
    // makes it an empty rest, and ExpectedDecimal refuses that.
    const std::size_t blanks = std::min(text.find_first_not_of(' '), text.size());
    const std::string_view number = text.substr(blanks);
    if (!number.empty() && number.front() == '$')
        return ExpectedHex(number.substr(1));
    return ExpectedDecimal(number);
}

std::string ExpectedConversionMessage(std::string_view text)
{
    // U+2066 to U+2068 open an isolate, U+2069 ends the latest open one. In
    // UTF-8 they are E2 81 A6 to E2 81 A9, and no other character's bytes
    // hold an E2.
    std::size_t open = 0;
    // Kept apart from open, since the two do not cancel out: one U+2069 followed by one U+2068
    // leaves both counts at 1 and needs an isolate added on each side.
    std::size_t endsOfNothing = 0;
    for (std::size_t at = text.find("\xE2\x81"); at != std::string_view::npos && at + 2 < text.size();
         at = text.find("\xE2\x81", at + 1)) {
        const char last = text[at + 2];
        if (last >= '\xA6' && last <= '\xA8')
            ++open;
        else if (last == '\xA9' && open > 0)
            --open;
        else if (last == '\xA9')
            ++endsOfNothing;
    }
    // The box's text stands as it is between the isolates U+2068 and U+2069,
    // its stray ends matched by isolates opened before it and its open
    // isolates ended after it.
    std::string message = "'\xE2\x81\xA8";
    for (std::size_t i = 0; i < endsOfNothing; ++i)
        message += "\xE2\x81\xA8";
    message += text;
    for (std::size_t i = 0; i < open; ++i)
        message += "\xE2\x81\xA9";
    message += "\xE2\x81\xA9' ist kein gültiger Integerwert";
    return message;
}

std::u16string AfterUtf8RoundTrip(std::u16string_view text)
{
    std::u16string shown(text);
    // A pair is stepped over whole, or its low half would be met alone next. In D83D D83D DE00
    // only the first unit becomes "?".
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (IsHighSurrogate(shown[i]) && i + 1 < shown.size() && IsLowSurrogate(shown[i + 1]))
            ++i;
        else if (IsHighSurrogate(shown[i]) || IsLowSurrogate(shown[i]))
            shown[i] = u'?';
    }
    return shown;
}

// Digits are taken off the low end one at a time, then turned around.
std::string DecimalText(Wide value)
{
    const bool negative = value < 0;
    // In 128 bits even the lowest 64-bit number can be negated without overflow.
    Wide magnitude = negative ? -value : value;
    std::string reversed;
    // The body runs at least once, so 0 gives "0" and not an empty text.
    do {
        reversed.push_back(static_cast<char>('0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative)
        reversed.push_back('-');
    return std::string(reversed.rbegin(), reversed.rend());
}

std::string ExpectedShownName(std::string_view typed)
{
    std::string shown;
    std::size_t at = 0;
    while (at < typed.size()) {
        const unsigned code = static_cast<unsigned char>(typed[at]);
        // U+0080 to U+009F are C2 80 to C2 9F in UTF-8, and the mask accepts just those second
        // bytes: C2 A0 stays, as does a C2 at the very end.
        const bool c1 = code == 0xC2 && at + 1 < typed.size() &&
                        (static_cast<unsigned char>(typed[at + 1]) & 0xE0) == 0x80;
        const bool c0 = (code < 0x20 && code != '\t' && code != '\n' && code != '\r') || code == 0x7F;
        if (c1 || c0)
            shown += ThreeByteUtf8(0xFFFD);
        else
            shown += typed[at];
        // Both bytes of a two-byte control are used up by a single U+FFFD.
        at += c1 ? 2 : 1;
    }
    return shown;
}

Modifiers ExpectedModifiers(std::int32_t AT1, std::int32_t PA1, std::int32_t AT2, std::int32_t PA2)
{
    // The members start at 0, so only the lower side of each pairing is set. With AT1 12 and PA2
    // 9, ParryModifier2 becomes 3 and AttackModifier1 stays 0.
    Modifiers expected;
    if (Wide{AT1} < Wide{PA2})
        expected.AttackModifier1 = Wide{PA2} - Wide{AT1};
    else if (Wide{PA2} < Wide{AT1})
        expected.ParryModifier2 = Wide{AT1} - Wide{PA2};
    if (Wide{AT2} < Wide{PA1})
        expected.AttackModifier2 = Wide{PA1} - Wide{AT2};
    else if (Wide{PA1} < Wide{AT2})
        expected.ParryModifier1 = Wide{AT2} - Wide{PA1};
    return expected;
}

} // namespace oracle
