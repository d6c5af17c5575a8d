// SPDX-License-Identifier: GPL-3.0-or-later
#include "error_box_text.h"

#include "utf8.h"

#include <cstddef>

namespace klingenmass {

// Prepares texts for messages: one function adds a closing full stop, the other wraps a user's
// text in Unicode isolates. The wrapping first counts unmatched isolate ends and unclosed isolates
// in one pass, then adds as many openers in front and closers behind.
std::string ErrorBoxText(std::string_view message)
{
    std::string text(message);
    // Plain char may be signed, which would make non-ASCII bytes negative and cost them their full
    // stop.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.'))
        text += '.';
    return text;
}

namespace {

constexpr std::string_view kFirstStrongIsolate = "\u2068";
constexpr std::string_view kPopDirectionalIsolate = "\u2069";

// Left-to-right, right-to-left and first-strong isolate.
bool OpensIsolate(char32_t character)
{
    return character >= U'\u2066' && character <= U'\u2068';
}

bool ClosesIsolate(char32_t character)
{
    return character == U'\u2069';
}

// An isolate's end belongs to the latest isolate still open before it, or,
// with none open, to whatever encloses the text.
struct IsolateBalance {
    std::size_t StrayEnds = 0;
    std::size_t LeftOpen = 0;
};

IsolateBalance BalanceOf(std::string_view text)
{
    IsolateBalance balance;
    // Order matters, so the two counts cannot be netted: an end followed by an opener gives
    // StrayEnds 1 and LeftOpen 1, not a balance of zero.
    ForEachCharacter(text, [&balance](char32_t character) {
        if (OpensIsolate(character))
            ++balance.LeftOpen;
        else if (ClosesIsolate(character) && balance.LeftOpen > 0)
            --balance.LeftOpen;
        else if (ClosesIsolate(character))
            ++balance.StrayEnds;
    });
    return balance;
}

void Repeat(std::string &text, std::string_view piece, std::size_t times)
{
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
}

} // namespace

std::string IsolatedText(std::string_view userText)
{
    const IsolateBalance balance = BalanceOf(userText);
    std::string text(kFirstStrongIsolate);
    Repeat(text, kFirstStrongIsolate, balance.StrayEnds);
    text += userText;
    Repeat(text, kPopDirectionalIsolate, balance.LeftOpen);
    text += kPopDirectionalIsolate;
    return text;
}

} // namespace klingenmass
