// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace klingenmass {

// A name as the log keeps and shows it, and as every copy and file of the log
// carries it. A control character other than the tab and the line breaks
// (which the files quote) shows nothing on the screen, ends a text in a C
// string, is not allowed in a workbook's XML and is read differently by
// every spreadsheet. Each one is therefore replaced by a visible character
// that stands for it: U+0000 to U+001F by their pictures U+2400 to U+241F
// ("␀" for NUL, "␛" for escape), delete by its picture U+2421, and the
// controls U+0080 to U+009F, which have no pictures, by the replacement
// character U+FFFD. The name stays recognisable, "vor" NUL "nach" reads
// "vor␀nach", and no two names run together where a character was dropped.
// Every other byte, valid UTF-8 or not, stays as typed.
std::string VisibleName(std::string_view typed);

} // namespace klingenmass
