// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The explicit embedding levels of a left-to-right paragraph, worked out by
// the rules X1 to X8 of the Unicode bidirectional algorithm: what each
// character's level and override are once every embedding, override and
// isolate control before it has been applied. Letters count as strong left
// (ASCII) or strong right (Hebrew) for a first-strong isolate; the texts the
// tests give hold no others.

#include <cstddef>
#include <string>
#include <vector>

namespace klingenmass::bidi {

enum class Override { Neutral, LeftToRight, RightToLeft };

struct Status {
    int Level = 0;
    Override Forced = Override::Neutral;
    friend bool operator==(const Status &, const Status &) = default;
};

std::vector<Status> ExplicitLevels(const std::u32string &paragraph);

} // namespace klingenmass::bidi
