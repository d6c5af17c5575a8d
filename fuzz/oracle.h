// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A second reading of the value-text and modifier rules for the fuzz targets,
// built another way than the program's: ranges are decided by comparing the
// significant digits as text, sums and gaps are taken in 128 bits, and numbers
// are written digit by digit without the standard library's conversions. The
// program and the oracle can only agree by both being right.
//
// The oracle is compiled without coverage instrumentation: its branches are
// not the code under test and would only steer the fuzzer off it, and on long
// texts their tracing costs more than everything else together.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace oracle {

__extension__ typedef __int128 Wide;

[[noreturn]] void Fail(const char *target, const char *what);

// What a value box's text reads as: leading spaces (nothing else) are passed
// over, then the whole rest must be one number: an optional sign and decimal
// digits of at most 2147483647, or "$" and hexadecimal digits that fit in 32
// bits, read as two's complement.
std::optional<std::int32_t> ExpectedValue(std::string_view text);

// The message for a text that is no number: the whole text between the
// apostrophes, whatever it holds, inside an isolate of its own that the
// text's isolate controls can neither end early nor leave open.
std::string ExpectedConversionMessage(std::string_view text);

// The UTF-16 text a user reads after it went to UTF-8 and back: a surrogate
// without its partner has no UTF-8 form and comes back as "?".
std::u16string AfterUtf8RoundTrip(std::u16string_view text);

// A name as the log shows it: every control character but the tab, the line
// feed and the carriage return becomes U+FFFD: U+0000 to U+001F, U+007F and
// U+0080 to U+009F. Any other byte stays, whether or not it is valid UTF-8.
std::string ExpectedShownName(std::string_view typed);

// Decimal, "-" before negatives, nothing else.
std::string DecimalText(Wide value);

struct Modifiers {
    Wide AttackModifier1 = 0;
    Wide ParryModifier1 = 0;
    Wide AttackModifier2 = 0;
    Wide ParryModifier2 = 0;
};

// Each attack is set against the other weapon's parry: whichever of the two is
// lower earns its owner the whole gap, the other gets 0, equal values give
// both 0. The gap is exact, however far apart the two 32-bit values are.
Modifiers ExpectedModifiers(std::int32_t AT1, std::int32_t PA1, std::int32_t AT2, std::int32_t PA2);

} // namespace oracle
