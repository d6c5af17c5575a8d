// SPDX-License-Identifier: GPL-3.0-or-later
#include "error_box_text.h"

namespace klingenmass {

std::string ErrorBoxText(std::string_view message)
{
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.'))
        text += '.';
    return text;
}

} // namespace klingenmass
