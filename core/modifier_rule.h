// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace klingenmass {

// The four modifiers of one comparison. Each is 0 or the exact gap between two
// 32-bit values, so it needs 33 bits: a 64-bit field keeps every gap exact and
// never negative.
struct ModifierSet {
    std::int64_t AttackModifier1 = 0;
    std::int64_t ParryModifier1 = 0;
    std::int64_t AttackModifier2 = 0;
    std::int64_t ParryModifier2 = 0;

    friend bool operator==(const ModifierSet &, const ModifierSet &) = default;
};

// Each weapon's attack is set against the other weapon's parry; the lower of
// the two earns its owner the gap as modifier, the higher one gets 0.
ModifierSet ComputeModifiers(std::int32_t AT1, std::int32_t PA1, std::int32_t AT2, std::int32_t PA2);

// Reads a value box: leading blanks, then an optional sign and decimal digits
// up to 2147483647, or "$" and hexadecimal digits read as a 32-bit two's
// complement number; nothing may follow. The value, or, for any other text,
// the conversion message as a value for the front-end to show: the German
// text, complete even when the quoted text holds a NUL character.
struct ValueReading {
    bool Valid = false;
    std::int32_t Value = 0;
    std::string Message;
};
ValueReading ParseValueText(std::string_view text);

// Plain decimal: "-" for negatives, no "+", no leading zeros, no grouping.
std::string FormatValueText(std::int64_t value);

} // namespace klingenmass
