// SPDX-License-Identifier: GPL-3.0-or-later
#include "values_tip.h"

#include <string_view>

namespace klingenmass {

std::string ValuesTip(const ComparisonLog &log, LogColumn nameColumn, std::int64_t row)
{
    LogValue attack = LogValue::Attack1;
    LogValue parry = LogValue::Parry1;
    if (nameColumn == LogColumn::Name2) {
        attack = LogValue::Attack2;
        parry = LogValue::Parry2;
    } else if (nameColumn != LogColumn::Name1) {
        return {};
    }
    // A written row holds a value text in every box: none of them reads as empty.
    const std::string_view attackText = log.ValueText(attack, row);
    if (attackText.empty())
        return {};
    std::string tip = "Attackewert ";
    tip += attackText;
    tip += ", Paradewert ";
    tip += log.ValueText(parry, row);
    return tip;
}

} // namespace klingenmass
