// SPDX-License-Identifier: GPL-3.0-or-later
#include "modifier_rule.h"
#include "oracle.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Writes numbers with FormatValueText and checks each text against digits
// built by the oracle, and that the value boxes read it back: every number
// a box can hold comes back unchanged, every other one is refused.
//
// Input: a sequence of numbers, each a width byte (its two low bits choose 1,
// 2, 4 or 8 bytes) and that many bytes, little-endian and sign-extended, so
// small numbers and the edges of every width are as easy to reach as the
// 64-bit extremes.

namespace {

constexpr char kTarget[] = "FormatValueText";

std::int64_t TakeNumber(const std::uint8_t *&data, const std::uint8_t *end)
{
    const std::size_t width = std::size_t{1} << (*data++ & 3);
    std::uint64_t bits = 0;
    std::size_t taken = 0;
    for (; taken < width && data != end; ++taken)
        bits |= std::uint64_t{*data++} << (8 * taken);
    const std::uint64_t signBit = taken == 0 ? 0 : std::uint64_t{1} << (8 * taken - 1);
    oracle::Wide value = static_cast<oracle::Wide>(bits);
    if ((bits & signBit) != 0)
        value -= oracle::Wide{signBit} * 2;
    return static_cast<std::int64_t>(value);
}

void Check(std::int64_t value)
{
    const std::string text = klingenmass::FormatValueText(value);
    if (text != oracle::DecimalText(value))
        oracle::Fail(kTarget, "wrong text");
    const klingenmass::ValueReading read = klingenmass::ParseValueText(text);
    const bool fitsABox = value >= -2147483647 && value <= 2147483647;
    if (read.Valid != fitsABox)
        oracle::Fail(kTarget, fitsABox ? "a box refuses the text" : "a box takes a number out of its range");
    if (fitsABox && read.Value != value)
        oracle::Fail(kTarget, "a box reads the text back as another number");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::uint8_t *const end = data + size;
    while (data != end)
        Check(TakeNumber(data, end));
    return 0;
}
