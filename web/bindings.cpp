// SPDX-License-Identifier: GPL-3.0-or-later
// The page's window onto the comparison core. Every rule (which weapon a list
// has chosen, which entries its search offers, the value texts, the log's
// rows, names and modifiers, the error box's full stop, the export formats)
// and every text the window shows as well stays in C++; these functions only
// translate between C++ and the page.
//
// Plain C functions rather than generated bindings: the page then carries no
// binding runtime, which would cost start-up time and script heap for types it
// registers once. Texts travel as UTF-8 bytes in the module's memory: the page
// writes what it passes into one input buffer (the texts of one question
// joined, their lengths beside them), and a text answer waits in one answer
// buffer until the page reads it, before its next call.
//
// All questions go through two functions, one for texts and one for numbers,
// each told by a number which question it is: V8 names every exported
// function by its index through its number-to-string cache, which grows to
// its full size for good (64 KiB) once two numbers in it share a slot, and
// among a few dozen exports two always did.

#include "comparison_log.h"
#include "error_box_text.h"
#include "front_end_texts.h"
#include "list_search.h"
#include "log_export.h"
#include "modifier_rule.h"
#include "utf8.h"
#include "values_tip.h"
#include "weapon_choice.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace klingenmass {
namespace {

// The text the page passed last; the eight "Berechne" reads travel in it together.
std::string input;
// Their lengths, in UTF-16 code units as the page counts them.
constexpr std::size_t kJoinedTexts = 8;
std::array<std::int32_t, kJoinedTexts> joinedLengths{};
std::string answer;
std::int32_t answerSize = 0;
std::vector<int> positions;
ComputeResult lastResult;

ComparisonInput JoinedInput()
{
    std::array<std::string_view, kJoinedTexts> texts;
    std::string_view rest = input;
    for (std::size_t index = 0; index < kJoinedTexts; ++index) {
        const auto units = static_cast<std::size_t>(std::max(joinedLengths.at(index), 0));
        texts.at(index) = rest.substr(0, BytesOfUtf16Units(rest, units));
        rest.remove_prefix(texts.at(index).size());
    }
    return {texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6], texts[7]};
}

ListEntries EntriesOf(int withEmptyEntry)
{
    return withEmptyEntry != 0 ? ListEntries::WithEmptyEntry : ListEntries::WeaponsOnly;
}

// Named by the control's element id, which is the control's name in the window.
struct Control {
    NamedControl Control;
    const char *Id;
};
constexpr std::array<Control, 9> kControls{{{NamedControl::Edit1, "Edit1"},
                                            {NamedControl::Edit2, "Edit2"},
                                            {NamedControl::Edit3, "Edit3"},
                                            {NamedControl::Edit4, "Edit4"},
                                            {NamedControl::C1, "C1"},
                                            {NamedControl::C2, "C2"},
                                            {NamedControl::ComboBox1, "ComboBox1"},
                                            {NamedControl::ComboBox2, "ComboBox2"},
                                            {NamedControl::SG1, "SG1"}}};

struct Described {
    DescribedControl Control;
    const char *Id;
};
constexpr std::array<Described, 7> kDescribedControls{{{DescribedControl::C1, "C1"},
                                                       {DescribedControl::C2, "C2"},
                                                       {DescribedControl::ComboBox1, "ComboBox1"},
                                                       {DescribedControl::ComboBox2, "ComboBox2"},
                                                       {DescribedControl::Button1, "Button1"},
                                                       {DescribedControl::Button2, "Button2"},
                                                       {DescribedControl::SG1, "SG1"}}};

LogColumn Column(int column)
{
    return static_cast<LogColumn>(column);
}

// Row numbers travel as JavaScript numbers, exact far beyond any log's length.
std::int64_t Row(double row)
{
    return static_cast<std::int64_t>(row);
}

// A row drawn in the page is read in one call rather than one per cell.
std::string RowTexts(const ComparisonLog &log, std::int64_t row)
{
    std::string texts;
    positions.clear();
    for (int column = 0; column < kLogColumnCount; ++column) {
        const std::string cell = log.CellText(Column(column), row);
        positions.push_back(static_cast<int>(Utf16Length(cell)));
        texts += cell;
    }
    return texts;
}

} // namespace
} // namespace klingenmass

using namespace klingenmass;

namespace {

// The questions and the outcomes of Compute, in the order that gives them
// their numbers. The page learns the names in that order from km_questions(),
// so the order is written down here alone.
#define KLINGENMASS_TEXT_QUESTIONS(X)                                                                        \
    X(StartupNotice)                                                                                         \
    X(ChooseWeaponPrompt)                                                                                    \
    X(EmptyEntryName)                                                                                        \
    X(PlayerDefault)                                                                                         \
    X(OpponentDefault)                                                                                       \
    X(ListEntry)             /* a: with the empty entry, b: position */                                      \
    X(NamedControlId)        /* a: control */                                                                \
    X(AccessibleName)        /* a: control */                                                                \
    X(DescribedControlId)    /* a: described control */                                                      \
    X(AccessibleDescription) /* a: described control */                                                      \
    X(TooLongMessage)                                                                                        \
    X(ValueText)        /* a: parry, b: position */                                                          \
    X(ErrorBoxText)     /* the message as the input */                                                       \
    X(ResultMessage)    /* of the last compute */                                                            \
    X(HeaderText)       /* a: column */                                                                      \
    X(HeaderAccessible) /* a: column */                                                                      \
    X(CellText)         /* a: column, b: row */                                                              \
    X(ValuesTip)        /* a: name column, b: row */                                                         \
    X(RowTexts)         /* b: row; its cells one after another, their UTF-16 lengths among the positions */  \
    X(TabSeparated)                                                                                          \
    X(CsvBytes) /* bytes, not a string: a JavaScript string would lose the byte-order mark */

#define KLINGENMASS_NUMBER_QUESTIONS(X)                                                                      \
    X(Input)            /* b: bytes; where the page writes the bytes of the text it passes */                \
    X(AnswerSizeAt)     /* where the text answer's length in bytes waits, read without a call */             \
    X(JoinedLengthsAt)  /* where the page writes the UTF-16 lengths of the texts it joins in the input */    \
    X(ListEntryCount)   /* a: with the empty entry */                                                        \
    X(OfferedPositions) /* a: with the empty entry; the typed text as the input; the count */                \
    X(Positions)        /* where the offered positions or a row's cell lengths wait */                       \
    X(NamedControlCount)                                                                                     \
    X(DescribedControlCount)                                                                                 \
    X(LongestValueText) /* in UTF-16 code units, as a box counts its text */                                 \
    X(ColumnCount)                                                                                           \
    X(ColumnWidth)    /* a: column */                                                                        \
    X(ChosenPosition) /* a: with the empty entry, b: picked position; the list's text as the input */        \
    X(HasValueTexts)  /* b: position */                                                                      \
    X(NewLog)                                                                                                \
    X(DeleteLog)                                                                                             \
    X(Activate)                                                                                              \
    X(Compute) /* the eight texts "Berechne" reads, joined as the input in the order the core takes them */  \
    X(ResultRow)                                                                                             \
    X(InvalidBox)     /* of the last compute: 0 to 3 for the value box it found wrong first */               \
    X(LastWrittenRow) /* 0 while no row holds a comparison */                                                \
    X(NewComparison)                                                                                         \
    X(ComparisonRow)                                                                                         \
    X(ArmedRow) /* the row the next "Berechne" writes into, 0 while none is armed */                         \
    X(RowCount)

#define KLINGENMASS_OUTCOMES(X) X(Written) X(NotArmed) X(InvalidValue)

#define KLINGENMASS_ENUMERATOR(name) name,
#define KLINGENMASS_NAME(name) " " #name

enum class Text : int { KLINGENMASS_TEXT_QUESTIONS(KLINGENMASS_ENUMERATOR) };
enum class Number : int { KLINGENMASS_NUMBER_QUESTIONS(KLINGENMASS_ENUMERATOR) };
enum class Outcome : int { KLINGENMASS_OUTCOMES(KLINGENMASS_ENUMERATOR) };

// A line for the texts, one for the numbers and one for the outcomes, each
// name after a blank.
constexpr const char *kNames = KLINGENMASS_TEXT_QUESTIONS(KLINGENMASS_NAME) "\n" KLINGENMASS_NUMBER_QUESTIONS(
    KLINGENMASS_NAME) "\n" KLINGENMASS_OUTCOMES(KLINGENMASS_NAME);

#undef KLINGENMASS_NAME
#undef KLINGENMASS_ENUMERATOR

Outcome OutcomeOf(ComputeOutcome outcome)
{
    switch (outcome) {
    case ComputeOutcome::Written:
        return Outcome::Written;
    case ComputeOutcome::NotArmed:
        return Outcome::NotArmed;
    default:
        return Outcome::InvalidValue;
    }
}

std::string_view ControlId(int control)
{
    return kControls.at(static_cast<std::size_t>(control)).Id;
}

NamedControl ControlAt(int control)
{
    return kControls.at(static_cast<std::size_t>(control)).Control;
}

std::string TextAnswer(Text text, const ComparisonLog *log, int a, double b)
{
    switch (text) {
    case Text::StartupNotice:
        return BrowserStartupNotice();
    case Text::ChooseWeaponPrompt:
        return std::string(ChooseWeaponPrompt());
    case Text::EmptyEntryName:
        return std::string(EmptyEntryName());
    case Text::PlayerDefault:
        return ComparisonLog::PlayerDefault();
    case Text::OpponentDefault:
        return ComparisonLog::OpponentDefault();
    case Text::ListEntry:
        return std::string(ListEntryTexts(EntriesOf(a)).at(static_cast<std::size_t>(b)));
    case Text::NamedControlId:
        return std::string(ControlId(a));
    case Text::AccessibleName:
        return std::string(AccessibleName(ControlAt(a)));
    case Text::DescribedControlId:
        return kDescribedControls.at(static_cast<std::size_t>(a)).Id;
    case Text::AccessibleDescription:
        return std::string(AccessibleDescription(kDescribedControls.at(static_cast<std::size_t>(a)).Control));
    case Text::TooLongMessage:
        return std::string(TooLongMessage());
    case Text::ValueText: {
        const auto texts = ValueTextsAt(static_cast<int>(b));
        return a != 0 ? texts.value().Parry : texts.value().Attack;
    }
    case Text::ErrorBoxText:
        return ErrorBoxText(input);
    case Text::ResultMessage:
        return lastResult.Message;
    case Text::HeaderText:
        return std::string(log->HeaderText(Column(a)));
    case Text::HeaderAccessible:
        return HeaderAccessibleText(*log, Column(a));
    case Text::CellText:
        return log->CellText(Column(a), Row(b));
    case Text::ValuesTip:
        return ValuesTip(*log, Column(a), Row(b));
    case Text::RowTexts:
        return RowTexts(*log, Row(b));
    case Text::TabSeparated:
        return LogText(*log, FilledRange(*log), kTabSeparator);
    case Text::CsvBytes:
        return CsvFile(*log);
    }
    return {};
}

double NumberAnswer(Number number, ComparisonLog *log, int a, double b)
{
    switch (number) {
    case Number::Input:
        input.resize(static_cast<std::size_t>(b));
        return static_cast<double>(reinterpret_cast<std::uintptr_t>(input.data()));
    case Number::AnswerSizeAt:
        return static_cast<double>(reinterpret_cast<std::uintptr_t>(&answerSize));
    case Number::JoinedLengthsAt:
        return static_cast<double>(reinterpret_cast<std::uintptr_t>(joinedLengths.data()));
    case Number::ListEntryCount:
        return static_cast<double>(ListEntryTexts(EntriesOf(a)).size());
    case Number::OfferedPositions: {
        positions.clear();
        int position = 0;
        for (const std::string_view text : ListEntryTexts(EntriesOf(a))) {
            if (SearchOffers(text, input))
                positions.push_back(position);
            ++position;
        }
        return static_cast<double>(positions.size());
    }
    case Number::Positions:
        return static_cast<double>(reinterpret_cast<std::uintptr_t>(positions.data()));
    case Number::NamedControlCount:
        return static_cast<double>(kControls.size());
    case Number::DescribedControlCount:
        return static_cast<double>(kDescribedControls.size());
    case Number::LongestValueText:
        return kLongestValueText;
    case Number::ColumnCount:
        return kLogColumnCount;
    case Number::ColumnWidth:
        return kLogColumnWidths.at(static_cast<std::size_t>(a));
    case Number::ChosenPosition:
        return ChosenPosition(input, static_cast<int>(b), EntriesOf(a));
    case Number::HasValueTexts:
        return ValueTextsAt(static_cast<int>(b)).has_value() ? 1 : 0;
    case Number::NewLog:
        return static_cast<double>(reinterpret_cast<std::uintptr_t>(new ComparisonLog()));
    case Number::DeleteLog:
        delete log;
        return 0;
    case Number::Activate:
        log->Activate();
        return 0;
    case Number::Compute:
        lastResult = log->Compute(JoinedInput());
        return static_cast<int>(OutcomeOf(lastResult.Outcome));
    case Number::ResultRow:
        return static_cast<double>(lastResult.Row);
    case Number::InvalidBox:
        return static_cast<int>(lastResult.InvalidBox);
    case Number::LastWrittenRow:
        return static_cast<double>(log->LastWrittenRow());
    case Number::NewComparison:
        log->NewComparison();
        return 0;
    case Number::ComparisonRow:
        return static_cast<double>(log->ComparisonRow());
    case Number::ArmedRow:
        return log->NewComparisonArmed() ? static_cast<double>(log->ComparisonRow()) : 0;
    case Number::RowCount:
        return static_cast<double>(log->RowCount());
    }
    return 0;
}

} // namespace

extern "C" {

// The names of the questions and outcomes in their order, ending in a zero byte.
EMSCRIPTEN_KEEPALIVE const char *km_questions()
{
    return kNames;
}

// Where the text answer starts; its length in bytes waits where AnswerSizeAt tells.
EMSCRIPTEN_KEEPALIVE const char *km_text(int text, ComparisonLog *log, int a, double b)
{
    answer = TextAnswer(static_cast<Text>(text), log, a, b);
    answerSize = static_cast<std::int32_t>(answer.size());
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE double km_number(int number, ComparisonLog *log, int a, double b)
{
    return NumberAnswer(static_cast<Number>(number), log, a, b);
}

} // extern "C"
