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
// writes what it passes into numbered input slots, and a text answer waits in
// one answer buffer until the page reads it, before its next call.

#include "comparison_log.h"
#include "error_box_text.h"
#include "front_end_texts.h"
#include "log_export.h"
#include "modifier_rule.h"
#include "weapon_choice.h"

#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace klingenmass {
namespace {

// As many as the most texts one call takes: the eight "Berechne" reads.
std::array<std::string, 8> inputs;
std::string answer;
std::vector<int> positions;
ComputeResult lastResult;

std::string_view Input(int slot)
{
    return inputs.at(static_cast<std::size_t>(slot));
}

const char *Answer(std::string_view text)
{
    answer.assign(text);
    return answer.c_str();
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

LogColumn Column(int column)
{
    return static_cast<LogColumn>(column);
}

// Row numbers travel as JavaScript numbers, exact far beyond any log's length.
std::int64_t Row(double row)
{
    return static_cast<std::int64_t>(row);
}

} // namespace
} // namespace klingenmass

using namespace klingenmass;

extern "C" {

// The slot's bytes, resized to `bytes`, for the page to fill.
EMSCRIPTEN_KEEPALIVE char *km_input(int slot, int bytes)
{
    std::string &input = inputs.at(static_cast<std::size_t>(slot));
    input.resize(static_cast<std::size_t>(bytes));
    return input.data();
}

EMSCRIPTEN_KEEPALIVE int km_answer_size()
{
    return static_cast<int>(answer.size());
}

EMSCRIPTEN_KEEPALIVE const char *km_startup_notice()
{
    return Answer(BrowserStartupNotice());
}

EMSCRIPTEN_KEEPALIVE const char *km_choose_weapon_prompt()
{
    return Answer(ChooseWeaponPrompt());
}

EMSCRIPTEN_KEEPALIVE const char *km_empty_entry_name()
{
    return Answer(EmptyEntryName());
}

EMSCRIPTEN_KEEPALIVE const char *km_player_default()
{
    return Answer(ComparisonLog::PlayerDefault());
}

EMSCRIPTEN_KEEPALIVE const char *km_opponent_default()
{
    return Answer(ComparisonLog::OpponentDefault());
}

EMSCRIPTEN_KEEPALIVE int km_list_entry_count(int withEmptyEntry)
{
    return static_cast<int>(ListEntryTexts(EntriesOf(withEmptyEntry)).size());
}

EMSCRIPTEN_KEEPALIVE const char *km_list_entry(int withEmptyEntry, int position)
{
    return Answer(ListEntryTexts(EntriesOf(withEmptyEntry)).at(static_cast<std::size_t>(position)));
}

// The positions of the entries the search offers for the text in slot 0, in
// list order; their count is returned, the positions wait at km_positions().
EMSCRIPTEN_KEEPALIVE int km_offered_positions(int withEmptyEntry)
{
    positions.clear();
    int position = 0;
    for (const std::string_view text : ListEntryTexts(EntriesOf(withEmptyEntry))) {
        if (SearchOffers(text, Input(0)))
            positions.push_back(position);
        ++position;
    }
    return static_cast<int>(positions.size());
}

EMSCRIPTEN_KEEPALIVE const int *km_positions()
{
    return positions.data();
}

EMSCRIPTEN_KEEPALIVE int km_named_control_count()
{
    return static_cast<int>(kControls.size());
}

EMSCRIPTEN_KEEPALIVE const char *km_named_control_id(int control)
{
    return Answer(kControls.at(static_cast<std::size_t>(control)).Id);
}

EMSCRIPTEN_KEEPALIVE const char *km_accessible_name(int control)
{
    return Answer(AccessibleName(kControls.at(static_cast<std::size_t>(control)).Control));
}

EMSCRIPTEN_KEEPALIVE int km_column_count()
{
    return kLogColumnCount;
}

EMSCRIPTEN_KEEPALIVE int km_column_width(int column)
{
    return kLogColumnWidths.at(static_cast<std::size_t>(column));
}

// The list's text in slot 0.
EMSCRIPTEN_KEEPALIVE int km_chosen_position(int pickedPosition, int withEmptyEntry)
{
    return ChosenPosition(Input(0), pickedPosition, EntriesOf(withEmptyEntry));
}

EMSCRIPTEN_KEEPALIVE int km_has_value_texts(int position)
{
    return ValueTextsAt(position).has_value() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char *km_value_text(int position, int parry)
{
    const auto texts = ValueTextsAt(position);
    return Answer(parry != 0 ? texts.value().Parry : texts.value().Attack);
}

// The message in slot 0.
EMSCRIPTEN_KEEPALIVE const char *km_error_box_text()
{
    return Answer(ErrorBoxText(Input(0)));
}

// The value text in slot 0.
EMSCRIPTEN_KEEPALIVE const char *km_value_message()
{
    return Answer(ReadValueText(Input(0)).Message);
}

EMSCRIPTEN_KEEPALIVE ComparisonLog *km_log_new()
{
    return new ComparisonLog();
}

EMSCRIPTEN_KEEPALIVE void km_log_delete(ComparisonLog *log)
{
    delete log;
}

EMSCRIPTEN_KEEPALIVE void km_log_activate(ComparisonLog *log)
{
    log->Activate();
}

// The eight texts "Berechne" reads, in slots 0 to 7 in the order the core
// takes them. Returns the outcome: 0 written, 1 not armed, 2 invalid value;
// its row and message wait at km_log_result_row() and km_log_result_message().
EMSCRIPTEN_KEEPALIVE int km_log_compute(ComparisonLog *log)
{
    lastResult =
        log->Compute({Input(0), Input(1), Input(2), Input(3), Input(4), Input(5), Input(6), Input(7)});
    switch (lastResult.Outcome) {
    case ComputeOutcome::Written:
        return 0;
    case ComputeOutcome::NotArmed:
        return 1;
    default:
        return 2;
    }
}

EMSCRIPTEN_KEEPALIVE double km_log_result_row()
{
    return static_cast<double>(lastResult.Row);
}

EMSCRIPTEN_KEEPALIVE const char *km_log_result_message()
{
    return Answer(lastResult.Message);
}

EMSCRIPTEN_KEEPALIVE void km_log_new_comparison(ComparisonLog *log)
{
    log->NewComparison();
}

EMSCRIPTEN_KEEPALIVE double km_log_comparison_row(const ComparisonLog *log)
{
    return static_cast<double>(log->ComparisonRow());
}

EMSCRIPTEN_KEEPALIVE int km_log_armed(const ComparisonLog *log)
{
    return log->NewComparisonArmed() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE double km_log_row_count(const ComparisonLog *log)
{
    return static_cast<double>(log->RowCount());
}

EMSCRIPTEN_KEEPALIVE const char *km_log_header_text(const ComparisonLog *log, int column)
{
    return Answer(log->HeaderText(Column(column)));
}

EMSCRIPTEN_KEEPALIVE const char *km_log_header_accessible_name(const ComparisonLog *log, int column)
{
    return Answer(HeaderAccessibleText(*log, Column(column)));
}

EMSCRIPTEN_KEEPALIVE const char *km_log_cell_text(const ComparisonLog *log, int column, double row)
{
    return Answer(log->CellText(Column(column), Row(row)));
}

EMSCRIPTEN_KEEPALIVE const char *km_log_tab_separated(const ComparisonLog *log)
{
    return Answer(LogText(*log, FilledRange(*log), kTabSeparator));
}

// Bytes, not a string: a JavaScript string would lose the byte-order mark.
EMSCRIPTEN_KEEPALIVE const char *km_log_csv_bytes(const ComparisonLog *log)
{
    return Answer(CsvFile(*log));
}

} // extern "C"
