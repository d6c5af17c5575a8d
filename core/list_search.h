// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace klingenmass {

// The search of a weapon list offers an entry when its text contains the
// typed text, capitals and small letters alike (umlauts and ß included). An
// empty text offers every entry; a non-empty one never offers the empty entry.
bool SearchOffers(std::string_view entryText, std::string_view typed);

} // namespace klingenmass
