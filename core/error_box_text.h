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

// A user's text inside a message, set apart by Unicode isolates so that the
// message's own words keep their reading order around it, whatever direction
// controls the text holds. The text stays as it is; an isolate the text
// leaves open is closed after it, and for each isolate end that closes
// nothing of the text's own one more isolate opens before it, so that the
// text cannot end the message's isolate early. Ending that isolate ends every
// embedding and override the text began.
std::string IsolatedText(std::string_view userText);

} // namespace klingenmass
