// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace klingenmass {

// A name as the log keeps and shows it, and as every copy and file of the log
// carries it. A control character other than the tab and the line breaks
// (which the files quote) shows nothing on the screen, ends a text in a C
// string, is not allowed in a workbook's XML and is read differently by
// every spreadsheet. Each one, U+0000 to U+001F, delete (U+007F) and U+0080
// to U+009F, is therefore replaced by the replacement character U+FFFD,
// which every reader shows and takes for plain text: "vor" NUL "nach" reads
// "vor�nach", so the name stays recognisable and the place of the character
// stays visible, where dropping it would run the two parts together. (The
// pictures U+2400 and on would tell which control it was, but the fonts of
// a Debian desktop have none of them and draw empty boxes.) Every other
// byte, valid UTF-8 or not, stays as typed.
std::string VisibleName(std::string_view typed);

} // namespace klingenmass
