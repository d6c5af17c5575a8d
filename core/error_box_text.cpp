// SPDX-License-Identifier: GPL-3.0-or-later
#include "error_box_text.h"

namespace klingenmass {

// Builds message text by adding bytes around the caller's UTF-8, which itself stays unchanged.
std::string ErrorBoxText(std::string_view message)
{
    std::string text(message);
    // back() needs a non-empty text. "Fertig?" becomes "Fertig?.", while "Fertig!" stays as it is,
    // since "!" sorts before ".".
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.'))
        text += '.';
    return text;
}

std::string IsolatedText(std::string_view userText)
{
    static constexpr std::string_view firstStrongIsolate = "\u2068";
    static constexpr std::string_view popDirectionalIsolate = "\u2069";
    return std::string(firstStrongIsolate).append(userText).append(popDirectionalIsolate);
}

} // namespace klingenmass
