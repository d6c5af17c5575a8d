// SPDX-License-Identifier: GPL-3.0-or-later
// What a written row's name cell tells besides the name: the two values its
// side was computed from, as the boxes held them. The desktop's log and the
// page's show it in the cell's tooltip.
#pragma once

#include "comparison_log.h"

#include <cstdint>
#include <string>

namespace klingenmass {

// "Attackewert 12, Paradewert 10" for the side of `nameColumn` (Name1 or
// Name2) in a written row; empty for any other column and a row not written.
std::string ValuesTip(const ComparisonLog &log, LogColumn nameColumn, std::int64_t row);

} // namespace klingenmass
