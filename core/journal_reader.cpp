// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal_reader.h"

#include "journal_record.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <span>
#include <string>

namespace klingenmass {

namespace {

std::uint64_t LittleEndian(std::string_view bytes)
{
    std::uint64_t value = 0;
    for (std::size_t byte = bytes.size(); byte-- > 0;)
        value = (value << 8) | static_cast<unsigned char>(bytes[byte]);
    return value;
}

// Takes bytes from the journal as they come, so that a length field that
// promises more than the file holds never makes the reader reserve it.
class ByteStream {
public:
    explicit ByteStream(const JournalBytes &bytes) : bytes_(bytes) {}

    // Appends up to count bytes to out; fewer only at the end or on failure.
    void Take(std::string &out, std::size_t count)
    {
        constexpr std::size_t kChunk = 64 * 1024;
        while (count > 0 && !failed_) {
            const std::size_t start = out.size();
            const std::size_t want = std::min(count, kChunk);
            out.resize(start + want);
            const std::ptrdiff_t got = bytes_(out.data() + start, want);
            if (got < 0)
                failed_ = true;
            const std::size_t taken = got > 0 ? static_cast<std::size_t>(got) : 0;
            out.resize(start + taken);
            if (taken == 0)
                return;
            count -= taken;
        }
    }

    bool Failed() const { return failed_; }

private:
    const JournalBytes &bytes_;
    bool failed_ = false;
};

// The fields of one payload, read front to back; any field that runs past
// the payload's end makes the whole record invalid.
class PayloadFields {
public:
    explicit PayloadFields(std::string_view payload) : rest_(payload) {}

    std::optional<std::uint64_t> Number(std::size_t bytes)
    {
        if (rest_.size() < bytes)
            return std::nullopt;
        const std::uint64_t value = LittleEndian(rest_.substr(0, bytes));
        rest_.remove_prefix(bytes);
        return value;
    }

    std::optional<std::int64_t> Row()
    {
        const std::optional<std::uint64_t> bits = Number(8);
        if (!bits)
            return std::nullopt;
        // The row's two's complement bits, read back as the signed row.
        return static_cast<std::int64_t>(*bits);
    }

    std::optional<std::string_view> Text()
    {
        const std::optional<std::uint64_t> length = Number(4);
        if (!length || rest_.size() < *length)
            return std::nullopt;
        const std::string_view text = rest_.substr(0, *length);
        rest_.remove_prefix(*length);
        return text;
    }

    bool AtEnd() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

// A row as its record gives it: columns 1 to 6, then the four value texts.
struct RecordedRow {
    std::array<std::string_view, kLogColumnCount - 1> Cells;
    std::array<std::string_view, kLogValueCount> Values;

    std::string_view Cell(LogColumn column) const { return Cells[static_cast<std::size_t>(column) - 1]; }
};

bool ReadTexts(PayloadFields &fields, std::span<std::string_view> texts)
{
    for (std::string_view &text : texts) {
        const std::optional<std::string_view> field = fields.Text();
        if (!field)
            return false;
        text = *field;
    }
    return true;
}

std::optional<RecordedRow> ReadRow(PayloadFields &fields)
{
    RecordedRow row;
    if (!ReadTexts(fields, row.Cells) || !ReadTexts(fields, row.Values) || !fields.AtEnd())
        return std::nullopt;
    return row;
}

// Whether the four modifiers shown are the ones the four value texts give.
bool ModifiersFollowFromValues(const RecordedRow &row)
{
    std::int32_t values[kLogValueCount] = {};
    for (std::size_t box = 0; box < kLogValueCount; ++box) {
        const ValueReading reading = ParseValueText(row.Values[box]);
        if (!reading.Valid)
            return false;
        values[box] = reading.Value;
    }
    const ModifierSet modifiers = ComputeModifiers(values[0], values[1], values[2], values[3]);
    return row.Cell(LogColumn::AttackModifier1) == FormatValueText(modifiers.AttackModifier1) &&
           row.Cell(LogColumn::ParryModifier1) == FormatValueText(modifiers.ParryModifier1) &&
           row.Cell(LogColumn::AttackModifier2) == FormatValueText(modifiers.AttackModifier2) &&
           row.Cell(LogColumn::ParryModifier2) == FormatValueText(modifiers.ParryModifier2);
}

bool ReplayWritten(ComparisonLog &log, PayloadFields &fields)
{
    const std::optional<std::int64_t> row = fields.Row();
    if (!row || !log.NewComparisonArmed() || *row != log.ComparisonRow())
        return false;
    const std::optional<RecordedRow> recorded = ReadRow(fields);
    // Checked before the log takes the row, so that a record that does not
    // add up leaves no row behind.
    if (!recorded || !ModifiersFollowFromValues(*recorded))
        return false;
    const std::string_view name1 = recorded->Cell(LogColumn::Name1);
    const std::string_view name2 = recorded->Cell(LogColumn::Name2);
    const auto &values = recorded->Values;
    // A name box that holds the name writes it, whatever the weapon list says.
    return log.Compute({values[0], values[1], values[2], values[3], name1, name1, name2, name2}).Outcome ==
           ComputeOutcome::Written;
}

bool ReplaySpent(ComparisonLog &log, PayloadFields &fields)
{
    const std::optional<std::int64_t> row = fields.Row();
    if (!row || !fields.AtEnd() || !log.NewComparisonArmed() || *row != log.ComparisonRow())
        return false;
    // An empty box is never a valid value: the row is spent as it was then.
    return log.Compute({"", "", "", "", {}, {}, {}, {}}).Outcome == ComputeOutcome::InvalidValue;
}

bool ReplayNewComparison(ComparisonLog &log, PayloadFields &fields)
{
    const std::optional<std::int64_t> row = fields.Row();
    if (!row || !fields.AtEnd() || log.ComparisonRow() == std::numeric_limits<std::int64_t>::max() ||
        *row != log.ComparisonRow() + 1)
        return false;
    log.NewComparison();
    return true;
}

bool ReplaySaved(RestoredLog &restored, PayloadFields &fields)
{
    const std::optional<std::int64_t> row = fields.Row();
    if (!row || !fields.AtEnd() || *row < restored.SavedThroughRow || *row > restored.Log.LastWrittenRow())
        return false;
    restored.SavedThroughRow = *row;
    return true;
}

// Whether the payload is the step the log can take next; if so, it is taken.
bool Replay(RestoredLog &restored, std::string_view payload)
{
    PayloadFields fields(payload);
    const std::optional<std::uint64_t> kind = fields.Number(1);
    ComparisonLog &log = restored.Log;
    if (!kind)
        return false;
    if (*kind == static_cast<std::uint64_t>(JournalRecordKind::Activated)) {
        if (log.Active() || !fields.AtEnd())
            return false;
        log.Activate();
        return true;
    }
    if (!log.Active())
        return false;
    switch (static_cast<JournalRecordKind>(*kind)) {
    case JournalRecordKind::RowWritten:
        return ReplayWritten(log, fields);
    case JournalRecordKind::RowSpent:
        return ReplaySpent(log, fields);
    case JournalRecordKind::NewComparison:
        return ReplayNewComparison(log, fields);
    case JournalRecordKind::Saved:
        return ReplaySaved(restored, fields);
    default:
        return false;
    }
}

// Reads the head; returns whether records may follow.
bool ReadMagic(ByteStream &stream, RestoredLog &restored)
{
    std::string magic;
    stream.Take(magic, kJournalMagic.size());
    if (stream.Failed())
        restored.End = JournalEnd::Unreadable;
    else if (magic.empty())
        restored.End = JournalEnd::Empty;
    else if (magic.size() < kJournalMagic.size() && kJournalMagic.substr(0, magic.size()) == magic)
        restored.End = JournalEnd::Torn;
    else if (magic != kJournalMagic)
        restored.End = JournalEnd::Foreign;
    else {
        restored.ValidBytes = kJournalMagic.size();
        return true;
    }
    return false;
}

// Reads one record; returns how the journal ends, or nothing while it goes on.
std::optional<JournalEnd> ReadRecord(ByteStream &stream, RestoredLog &restored)
{
    std::string head;
    stream.Take(head, kJournalRecordHead);
    if (stream.Failed())
        return JournalEnd::Unreadable;
    if (head.empty())
        return JournalEnd::Complete;
    if (head.size() < kJournalRecordHead)
        return JournalEnd::Torn;
    const std::string_view lengthField = std::string_view(head).substr(0, 4);
    const std::uint64_t length = LittleEndian(lengthField);
    if (length > kJournalLongestPayload)
        return JournalEnd::Damaged;
    std::string payload;
    stream.Take(payload, static_cast<std::size_t>(length));
    if (stream.Failed())
        return JournalEnd::Unreadable;
    if (payload.size() < length)
        return JournalEnd::Torn;
    if (JournalChecksum(lengthField, payload) != LittleEndian(std::string_view(head).substr(4, 4)) ||
        !Replay(restored, payload))
        return JournalEnd::Damaged;
    restored.ValidBytes += kJournalRecordHead + length;
    return std::nullopt;
}

} // namespace

RestoredLog ReadJournal(const JournalBytes &bytes)
{
    RestoredLog restored;
    ByteStream stream(bytes);
    if (!ReadMagic(stream, restored))
        return restored;
    std::optional<JournalEnd> end;
    while (!end)
        end = ReadRecord(stream, restored);
    restored.End = *end;
    return restored;
}

RestoredLog ReadJournal(std::string_view bytes)
{
    return ReadJournal([&bytes](char *buffer, std::size_t size) {
        const std::size_t count = std::min(size, bytes.size());
        bytes.copy(buffer, count);
        bytes.remove_prefix(count);
        return static_cast<std::ptrdiff_t>(count);
    });
}

} // namespace klingenmass
