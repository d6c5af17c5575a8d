// SPDX-License-Identifier: GPL-3.0-or-later
#include "comparison_log.h"
#include "journal_reader.h"
#include "journal_record.h"
#include "oracle.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Reads journals that may be torn, flipped or foreign, and checks what comes
// back:
// - the reading ends, and its trusted beginning is a part of the input; a
//   journal read to its end trusts all of it;
// - the trusted beginning read alone is a whole journal and brings back the
//   same log;
// - every row that comes back shows the modifiers its four value texts give,
//   and no row past the next one is armed or written.
//
// The first byte chooses the input's form: the bytes as they are, the bytes
// behind a journal's head, or payloads (each led by its length byte) that
// get a head and valid records around them, so the fuzzer reaches the
// replay of records and not only their checksums.

namespace {

using klingenmass::ComparisonLog;
using klingenmass::LogColumn;
using klingenmass::LogValue;
using klingenmass::RestoredLog;

constexpr char kTarget[] = "JournalReader";

std::string Little(std::uint64_t value, int bytes)
{
    std::string out;
    for (int byte = 0; byte < bytes; ++byte)
        out.push_back(static_cast<char>((value >> (8 * byte)) & 0xFFU));
    return out;
}

std::string Framed(std::string_view payloads)
{
    std::string journal(klingenmass::kJournalMagic);
    while (!payloads.empty()) {
        const std::size_t length =
            std::min<std::size_t>(static_cast<unsigned char>(payloads[0]), payloads.size() - 1);
        const std::string payload(payloads.substr(1, length));
        payloads.remove_prefix(1 + length);
        const std::string covered = Little(payload.size(), 4) + payload;
        const uLong crc =
            crc32(0L, reinterpret_cast<const Bytef *>(covered.data()), static_cast<uInt>(covered.size()));
        journal += Little(payload.size(), 4) + Little(crc, 4) + payload;
    }
    return journal;
}

std::string JournalFrom(std::string_view input)
{
    if (input.empty())
        return {};
    const std::string_view rest = input.substr(1);
    switch (static_cast<unsigned char>(input[0]) % 3) {
    case 0:
        return std::string(rest);
    case 1:
        return std::string(klingenmass::kJournalMagic) + std::string(rest);
    default:
        return Framed(rest);
    }
}

void CheckRows(const ComparisonLog &log)
{
    for (std::int64_t row = 1; row <= log.ComparisonRow(); ++row) {
        if (!log.RowWritten(row))
            continue;
        std::int32_t values[4] = {};
        for (int box = 0; box < 4; ++box) {
            const std::optional<std::int32_t> value =
                oracle::ExpectedValue(log.ValueText(static_cast<LogValue>(box), row));
            if (!value)
                oracle::Fail(kTarget, "a row came back with a value text that is no number");
            values[box] = *value;
        }
        const oracle::Modifiers modifiers =
            oracle::ExpectedModifiers(values[0], values[1], values[2], values[3]);
        if (log.CellText(LogColumn::AttackModifier1, row) != oracle::DecimalText(modifiers.AttackModifier1) ||
            log.CellText(LogColumn::ParryModifier1, row) != oracle::DecimalText(modifiers.ParryModifier1) ||
            log.CellText(LogColumn::AttackModifier2, row) != oracle::DecimalText(modifiers.AttackModifier2) ||
            log.CellText(LogColumn::ParryModifier2, row) != oracle::DecimalText(modifiers.ParryModifier2))
            oracle::Fail(kTarget, "a row came back with modifiers its values do not give");
    }
    if (log.RowWritten(log.ComparisonRow() + 1) || log.LastWrittenRow() > log.ComparisonRow())
        oracle::Fail(kTarget, "a row past the next one came back");
}

bool SameLog(const RestoredLog &a, const RestoredLog &b)
{
    const ComparisonLog &x = a.Log;
    const ComparisonLog &y = b.Log;
    if (x.ComparisonRow() != y.ComparisonRow() || x.NewComparisonArmed() != y.NewComparisonArmed() ||
        x.LastWrittenRow() != y.LastWrittenRow() || a.SavedThroughRow != b.SavedThroughRow)
        return false;
    for (std::int64_t row = 1; row <= x.ComparisonRow(); ++row) {
        for (int column = 1; column < klingenmass::kLogColumnCount; ++column)
            if (x.CellText(static_cast<LogColumn>(column), row) !=
                y.CellText(static_cast<LogColumn>(column), row))
                return false;
        for (int box = 0; box < klingenmass::kLogValueCount; ++box)
            if (x.ValueText(static_cast<LogValue>(box), row) != y.ValueText(static_cast<LogValue>(box), row))
                return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string journal = JournalFrom(std::string_view(reinterpret_cast<const char *>(data), size));
    const RestoredLog restored = klingenmass::ReadJournal(journal);
    if (restored.ValidBytes > journal.size())
        oracle::Fail(kTarget, "trusted more bytes than the journal holds");
    if ((restored.End == klingenmass::JournalEnd::Complete) !=
        (restored.ValidBytes == journal.size() && !journal.empty()))
        oracle::Fail(kTarget, "read to the end without trusting all of it, or the other way round");
    if ((restored.End == klingenmass::JournalEnd::Empty) != journal.empty())
        oracle::Fail(kTarget, "an empty journal was not taken for one");
    CheckRows(restored.Log);
    if (restored.ValidBytes > 0) {
        const RestoredLog again =
            klingenmass::ReadJournal(std::string_view(journal).substr(0, restored.ValidBytes));
        if (again.End != klingenmass::JournalEnd::Complete || !SameLog(restored, again))
            oracle::Fail(kTarget, "the trusted beginning alone reads otherwise");
    }
    return 0;
}
