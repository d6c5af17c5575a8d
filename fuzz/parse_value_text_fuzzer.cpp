// SPDX-License-Identifier: GPL-3.0-or-later
#include "modifier_rule.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

// Checks ParseValueText against a second reading of the value box rules that is
// deliberately built another way: the range is decided by comparing the
// significant digits as text, and only numbers already known to fit are ever
// converted, so the two can only agree by both being right.

namespace {

// Takes the whole fuzz input as one text, runs ParseValueText on it and compares the outcome with
// a reading worked out here. Observe turns the call into a value or an error message,
// ExpectedValue gives the value or nothing, and CheckAgainstOracle sets the two side by side. A
// mismatch goes to Fail, which aborts so that the fuzzer keeps the input. No state is carried from
// one input to the next.
constexpr std::string_view kLargestDecimal = "2147483647";
// Eight digits of four bits fill the 32 bits of the result exactly.
constexpr std::size_t kMaxHexDigits = 8;

bool IsDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c)
{
    return IsDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Zeros in front must not count towards the length limits. A text of zeros alone becomes empty,
// and the conversion loops then leave 0.
std::string_view WithoutLeadingZeros(std::string_view digits)
{
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view{} : digits.substr(first);
}

// Expects a character that passed IsHexDigit; for others both searches fail and the result means
// nothing.
std::uint32_t NibbleOf(char c)
{
    constexpr std::string_view kLower = "0123456789abcdef";
    constexpr std::string_view kUpper = "0123456789ABCDEF";
    const std::size_t lower = kLower.find(c);
    return static_cast<std::uint32_t>(lower != std::string_view::npos ? lower : kUpper.find(c));
}

std::optional<std::int32_t> ExpectedHex(std::string_view digits)
{
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), IsHexDigit))
        return std::nullopt;
    const std::string_view significant = WithoutLeadingZeros(digits);
    if (significant.size() > kMaxHexDigits)
        return std::nullopt;
    std::uint32_t bits = 0;
    // Each digit moves the earlier ones up by four bits: "1F" gives 1, then 16 | 15 = 31. With
    // eight digits at most, nothing is shifted out.
    for (const char c : significant)
        bits = bits << 4 | NibbleOf(c);
    // The bit pattern is kept, so FFFFFFFF becomes -1 and 80000000 becomes -2147483648.
    return static_cast<std::int32_t>(bits);
}

// Comparing as text is right only for equal lengths, since "9" sorts after "2147483647"; the
// length therefore decides first.
bool ExceedsLargestDecimal(std::string_view significant)
{
    if (significant.size() != kLargestDecimal.size())
        return significant.size() > kLargestDecimal.size();
    return significant > kLargestDecimal;
}

std::optional<std::int32_t> ExpectedDecimal(std::string_view number)
{
    bool negative = false;
    if (!number.empty() && (number.front() == '+' || number.front() == '-')) {
        negative = number.front() == '-';
        number.remove_prefix(1);
    }
    // Refuses an empty text and a bare sign, which all_of alone would let through.
    if (number.empty() || !std::all_of(number.begin(), number.end(), IsDecimalDigit))
        return std::nullopt;
    const std::string_view significant = WithoutLeadingZeros(number);
    // The limit applies to the digits without their sign, so -2147483647 is the lowest number
    // accepted.
    if (ExceedsLargestDecimal(significant))
        return std::nullopt;
    std::int64_t magnitude = 0;
    for (const char c : significant)
        magnitude = magnitude * 10 + (c - '0');
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::optional<std::int32_t> ExpectedValue(std::string_view text)
{
    std::size_t blanks = 0;
    // Only the space character is skipped; a tab stays in front of the number and makes it
    // invalid, as does a space after it.
    while (blanks < text.size() && text[blanks] == ' ')
        ++blanks;
    const std::string_view number = text.substr(blanks);
    if (!number.empty() && number.front() == '$')
        return ExpectedHex(number.substr(1));
    return ExpectedDecimal(number);
}

// what() is a C string, so a text with a NUL byte can only be compared up to
// that byte.
std::string ExpectedMessage(std::string_view text)
{
    const std::string message = "'" + std::string(text) + "' ist kein gültiger Integerwert";
    return message.substr(0, message.find('\0'));
}

// A value with an empty message stands for an accepted text, no value with a message for a refused
// one.
struct Outcome {
    std::optional<std::int32_t> value;
    std::string message;
};

// Only ConversionError counts as a refusal; another exception is not caught here and ends the run
// as a failure.
Outcome Observe(std::string_view text)
{
    try {
        return {klingenmass::ParseValueText(text), {}};
    } catch (const klingenmass::ConversionError &error) {
        return {std::nullopt, error.what()};
    }
}

[[noreturn]] void Fail(const char *what)
{
    std::fprintf(stderr, "ParseValueText: %s\n", what);
    std::abort();
}

void CheckAgainstOracle(std::string_view text)
{
    const Outcome observed = Observe(text);
    const std::optional<std::int32_t> expected = ExpectedValue(text);
    // Has to come first: once both sides agree on having a value, the next check can dereference
    // both.
    if (observed.value.has_value() != expected.has_value())
        Fail(expected ? "rejected a valid text" : "accepted an invalid text");
    if (expected && *observed.value != *expected)
        Fail("read the wrong value");
    if (!expected && observed.message != ExpectedMessage(text))
        Fail("wrong error message");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The view carries the size, so NUL bytes inside the input stay part of the text and no
    // terminator is needed.
    CheckAgainstOracle(std::string_view(reinterpret_cast<const char *>(data), size));
    return 0;
}
