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

// A user's text inside a message, set apart by Unicode isolates: a
// right-to-left override or embedding left open in the text ends with it, so
// the message's own words keep their reading order around it.
std::string IsolatedText(std::string_view userText);

} // namespace klingenmass
