// SPDX-License-Identifier: GPL-3.0-or-later
// The page's window onto the comparison core. Every rule (which weapon a list
// has chosen, which entries its search offers, the value texts, the log's
// rows, names and modifiers, the error box's full stop, the export formats)
// and every text the window shows as well stays in C++; these functions only
// translate between C++ and JavaScript values.

#include "comparison_log.h"
#include "error_box_text.h"
#include "front_end_texts.h"
#include "log_export.h"
#include "modifier_rule.h"
#include "weapon_choice.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <utility>

namespace klingenmass {
namespace {

using emscripten::val;

ListEntries EntriesOf(bool withEmptyEntry)
{
    return withEmptyEntry ? ListEntries::WithEmptyEntry : ListEntries::WeaponsOnly;
}

val ListEntryArray(bool withEmptyEntry)
{
    val texts = val::array();
    for (const std::string_view text : ListEntryTexts(EntriesOf(withEmptyEntry)))
        texts.call<void>("push", std::string(text));
    return texts;
}

// The positions of the entries the search offers for the typed text, in list order.
val OfferedPositions(const std::string &typed, bool withEmptyEntry)
{
    val positions = val::array();
    int position = 0;
    for (const std::string_view text : ListEntryTexts(EntriesOf(withEmptyEntry))) {
        if (SearchOffers(text, typed))
            positions.call<void>("push", position);
        ++position;
    }
    return positions;
}

// Keyed by the control's element id, which is the control's name in the window.
val AccessibleNames()
{
    constexpr std::pair<NamedControl, const char *> kControls[] = {{NamedControl::Edit1, "Edit1"},
                                                                   {NamedControl::Edit2, "Edit2"},
                                                                   {NamedControl::Edit3, "Edit3"},
                                                                   {NamedControl::Edit4, "Edit4"},
                                                                   {NamedControl::C1, "C1"},
                                                                   {NamedControl::C2, "C2"},
                                                                   {NamedControl::ComboBox1, "ComboBox1"},
                                                                   {NamedControl::ComboBox2, "ComboBox2"},
                                                                   {NamedControl::SG1, "SG1"}};
    val names = val::object();
    for (const auto &[control, id] : kControls)
        names.set(id, std::string(AccessibleName(control)));
    return names;
}

val ColumnWidths()
{
    val widths = val::array();
    for (const int width : kLogColumnWidths)
        widths.call<void>("push", width);
    return widths;
}

int ListChosenPosition(const std::string &text, int pickedPosition, bool withEmptyEntry)
{
    return ChosenPosition(text, pickedPosition, EntriesOf(withEmptyEntry));
}

val WeaponValueTextsAt(int position)
{
    const auto texts = ValueTextsAt(position);
    if (!texts)
        return val::null();
    val result = val::object();
    result.set("attack", texts->Attack);
    result.set("parry", texts->Parry);
    return result;
}

const char *OutcomeName(ComputeOutcome outcome)
{
    switch (outcome) {
    case ComputeOutcome::Written:
        return "written";
    case ComputeOutcome::NotArmed:
        return "notArmed";
    default:
        return "invalidValue";
    }
}

// Row numbers travel as JavaScript numbers, exact far beyond any log's length.
class PageLog {
public:
    void Activate() { log_.Activate(); }

    // The page passes what the user sees in the boxes and lists, each text an
    // argument of its own: one crossing into C++ instead of one per text.
    val Compute(const std::string &attack1, const std::string &parry1, const std::string &attack2,
                const std::string &parry2, const std::string &name1, const std::string &weapon1,
                const std::string &name2, const std::string &weapon2)
    {
        const ComputeResult result =
            log_.Compute({attack1, parry1, attack2, parry2, name1, weapon1, name2, weapon2});
        val answer = val::object();
        answer.set("outcome", std::string(OutcomeName(result.Outcome)));
        answer.set("row", static_cast<double>(result.Row));
        answer.set("message", result.Message);
        return answer;
    }

    void NewComparison() { log_.NewComparison(); }
    double ComparisonRow() const { return static_cast<double>(log_.ComparisonRow()); }
    bool Armed() const { return log_.NewComparisonArmed(); }
    double RowCount() const { return static_cast<double>(log_.RowCount()); }
    std::string HeaderText(int column) const
    {
        return std::string(log_.HeaderText(static_cast<LogColumn>(column)));
    }
    std::string HeaderAccessibleName(int column) const
    {
        return HeaderAccessibleText(log_, static_cast<LogColumn>(column));
    }
    std::string CellText(int column, double row) const
    {
        return log_.CellText(static_cast<LogColumn>(column), static_cast<std::int64_t>(row));
    }
    std::string TabSeparated() const { return LogText(log_, FilledRange(log_), kTabSeparator); }
    // Bytes, not a string: a JavaScript string would lose the byte-order mark.
    val CsvBytes() const
    {
        const std::string text = CsvFile(log_);
        const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
        return val(emscripten::typed_memory_view(text.size(), bytes)).call<val>("slice");
    }

private:
    ComparisonLog log_;
};

} // namespace
} // namespace klingenmass

EMSCRIPTEN_BINDINGS(klingenmass)
{
    using namespace klingenmass;
    emscripten::function("listEntries", &ListEntryArray);
    emscripten::function("offeredPositions", &OfferedPositions);
    emscripten::function("accessibleNames", &AccessibleNames);
    emscripten::function("columnWidths", &ColumnWidths);
    emscripten::function(
        "startupNotice", +[] { return BrowserStartupNotice(); });
    emscripten::function(
        "chooseWeaponPrompt", +[] { return std::string(ChooseWeaponPrompt()); });
    emscripten::function(
        "emptyEntryName", +[] { return std::string(EmptyEntryName()); });
    emscripten::function("chosenPosition", &ListChosenPosition);
    emscripten::function("valueTextsAt", &WeaponValueTextsAt);
    emscripten::function(
        "errorBoxText", +[](const std::string &message) { return ErrorBoxText(message); });
    emscripten::function(
        "valueMessage", +[](const std::string &text) { return ReadValueText(text).Message; });
    emscripten::function(
        "playerDefault", +[] { return ComparisonLog::PlayerDefault(); });
    emscripten::function(
        "opponentDefault", +[] { return ComparisonLog::OpponentDefault(); });
    emscripten::constant("columnCount", kLogColumnCount);
    emscripten::class_<PageLog>("Log")
        .constructor<>()
        .function("activate", &PageLog::Activate)
        .function("compute", &PageLog::Compute)
        .function("newComparison", &PageLog::NewComparison)
        .function("comparisonRow", &PageLog::ComparisonRow)
        .function("armed", &PageLog::Armed)
        .function("rowCount", &PageLog::RowCount)
        .function("headerText", &PageLog::HeaderText)
        .function("headerAccessibleName", &PageLog::HeaderAccessibleName)
        .function("cellText", &PageLog::CellText)
        .function("tabSeparated", &PageLog::TabSeparated)
        .function("csvBytes", &PageLog::CsvBytes);
}
