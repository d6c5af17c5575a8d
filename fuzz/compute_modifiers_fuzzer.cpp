// SPDX-License-Identifier: GPL-3.0-or-later
#include "modifier_rule.h"
#include "oracle.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Computes the modifiers of two weapons and checks them against the oracle's
// 128-bit gaps, and that trading the weapons' places trades the results.
//
// Input: sixteen bytes per comparison, AT1, PA1, AT2 and PA2 as 32-bit
// numbers; a shorter rest is padded with zeros.

namespace {

constexpr char kTarget[] = "ComputeModifiers";
constexpr std::size_t kComparisonBytes = 16;

bool Same(std::int64_t observed, oracle::Wide expected)
{
    return oracle::Wide{observed} == expected;
}

void Check(std::int32_t AT1, std::int32_t PA1, std::int32_t AT2, std::int32_t PA2)
{
    const klingenmass::ModifierSet observed = klingenmass::ComputeModifiers(AT1, PA1, AT2, PA2);
    const oracle::Modifiers expected = oracle::ExpectedModifiers(AT1, PA1, AT2, PA2);
    if (!Same(observed.AttackModifier1, expected.AttackModifier1) ||
        !Same(observed.ParryModifier2, expected.ParryModifier2))
        oracle::Fail(kTarget, "weapon 1's attack against weapon 2's parry settled wrongly");
    if (!Same(observed.AttackModifier2, expected.AttackModifier2) ||
        !Same(observed.ParryModifier1, expected.ParryModifier1))
        oracle::Fail(kTarget, "weapon 2's attack against weapon 1's parry settled wrongly");
    const klingenmass::ModifierSet swapped = klingenmass::ComputeModifiers(AT2, PA2, AT1, PA1);
    if (swapped.AttackModifier1 != observed.AttackModifier2 ||
        swapped.ParryModifier1 != observed.ParryModifier2 ||
        swapped.AttackModifier2 != observed.AttackModifier1 ||
        swapped.ParryModifier2 != observed.ParryModifier1)
        oracle::Fail(kTarget, "trading the weapons' places does not trade their modifiers");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    for (std::size_t offset = 0; offset < size; offset += kComparisonBytes) {
        std::int32_t values[4] = {};
        std::memcpy(values, data + offset, std::min(kComparisonBytes, size - offset));
        Check(values[0], values[1], values[2], values[3]);
    }
    return 0;
}
