// SPDX-License-Identifier: GPL-3.0-or-later
// Prints every text the page shows as the core gives it, one a line, for
// no_shared_text_in_page.sh to look for in the page's own files: a text of
// several lines or sentences as its lines and sentences, so that a copy of
// a part of it is found as well.
#include "comparison_log.h"
#include "front_end_texts.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

using namespace klingenmass;

// Just after the first full stop that a blank and a capital follow; a full
// stop inside a sentence ("AT-Mod. und") ends none.
std::size_t SentenceEnd(std::string_view text)
{
    for (std::size_t at = text.find(". "); at != std::string_view::npos; at = text.find(". ", at + 1)) {
        if (at + 2 < text.size() && text[at + 2] >= 'A' && text[at + 2] <= 'Z')
            return at + 1;
    }
    return std::string_view::npos;
}

void PrintPieces(std::string_view text)
{
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        if (const std::size_t sentence = SentenceEnd(text); sentence < end)
            end = sentence;
        const std::string_view piece = text.substr(0, end);
        if (!piece.empty())
            std::printf("%.*s\n", static_cast<int>(piece.size()), piece.data());
        text.remove_prefix(end == std::string_view::npos ? text.size() : end);
        while (!text.empty() && (text.front() == '\n' || text.front() == ' '))
            text.remove_prefix(1);
    }
}

void Print(std::string_view text)
{
    std::printf("%.*s\n", static_cast<int>(text.size()), text.data());
}

} // namespace

int main()
{
    PrintPieces(BrowserStartupNotice());
    PrintPieces(TooLongMessage());
    Print(std::to_string(kLongestValueText));
    Print(ChooseWeaponPrompt());
    Print(EmptyEntryName());
    Print(ComparisonLog::ReminderText());
    Print(ComparisonLog::PlayerDefault());
    Print(ComparisonLog::OpponentDefault());
    for (int control = 0; control <= static_cast<int>(NamedControl::SG1); ++control)
        Print(AccessibleName(static_cast<NamedControl>(control)));
    for (int control = 0; control <= static_cast<int>(DescribedControl::SG1); ++control)
        Print(AccessibleDescription(static_cast<DescribedControl>(control)));
    ComparisonLog log;
    log.Activate();
    for (int column = 0; column < kLogColumnCount; ++column)
        Print(HeaderAccessibleText(log, static_cast<LogColumn>(column)));
    for (const std::string_view name : ListEntryTexts(ListEntries::WeaponsOnly))
        Print(name);
    return 0;
}
