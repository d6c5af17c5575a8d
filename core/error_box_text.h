// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace klingenmass {

// The error box ends its message with a full stop unless the message already
// ends in a character that sorts at or before "." (a full stop, a blank, a
// comma ...). Compared byte-wise on UTF-8, where a non-ASCII character's last
// byte sorts after "." just as the character itself does.
std::string ErrorBoxText(std::string_view message);

} // namespace klingenmass
