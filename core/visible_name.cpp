// SPDX-License-Identifier: GPL-3.0-or-later
#include "visible_name.h"

#include <algorithm>

namespace klingenmass {

namespace {

constexpr unsigned char kDelete = 0x7F;
// UTF-8 writes U+0080 to U+009F as this lead byte and a second byte in 0x80 to 0x9F.
constexpr unsigned char kC1Lead = 0xC2;
constexpr unsigned char kC1Last = 0x9F;
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool HiddenControl(unsigned char byte)
{
    return (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == kDelete;
}

bool StartsC1Control(std::string_view text, std::size_t at)
{
    return static_cast<unsigned char>(text[at]) == kC1Lead && at + 1 < text.size() &&
           static_cast<unsigned char>(text[at + 1]) >= 0x80 &&
           static_cast<unsigned char>(text[at + 1]) <= kC1Last;
}

bool MayHoldHiddenControls(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return HiddenControl(byte) || byte == kC1Lead;
    });
}

} // namespace

std::string VisibleName(std::string_view typed)
{
    if (!MayHoldHiddenControls(typed))
        return std::string(typed);
    std::string shown;
    shown.reserve(typed.size() + typed.size() / 2);
    for (std::size_t at = 0; at < typed.size(); ++at) {
        if (HiddenControl(static_cast<unsigned char>(typed[at]))) {
            shown += kReplacement;
        } else if (StartsC1Control(typed, at)) {
            shown += kReplacement;
            ++at;
        } else {
            shown += typed[at];
        }
    }
    return shown;
}

} // namespace klingenmass
