// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal_record.h"

#include <zlib.h>

namespace klingenmass {

namespace {

// Encodes changes of the comparison log as journal records, appended to a string the caller
// supplies. BeginRecord reserves the head and writes the kind, the fields follow, and EndRecord
// measures the payload and fills the head in, so fields must be appended between those two calls.
// Numbers go out lowest byte first: 258 in 4 bytes becomes 02 01 00 00.
void AppendNumber(std::string &out, std::uint64_t value, int bytes)
{
    for (int byte = 0; byte < bytes; ++byte)
        out.push_back(static_cast<char>((value >> (8 * byte)) & 0xFFU));
}

void AppendRow(std::string &out, std::int64_t row)
{
    AppendNumber(out, static_cast<std::uint64_t>(row), 8);
}

void AppendText(std::string &out, std::string_view text)
{
    AppendNumber(out, text.size(), 4);
    out.append(text);
}

// Starts a record whose head is filled in by EndRecord once the payload is known.
std::size_t BeginRecord(std::string &out, JournalRecordKind kind)
{
    const std::size_t start = out.size();
    out.append(kJournalRecordHead, '\0');
    out.push_back(static_cast<char>(kind));
    return start;
}

void EndRecord(std::string &out, std::size_t start)
{
    const std::size_t payloadStart = start + kJournalRecordHead;
    std::string head;
    // The head holds just the 4 length bytes when the checksum is taken over it, and the checksum
    // is added after. Another order would give a value the reader can't match.
    AppendNumber(head, out.size() - payloadStart, 4);
    const std::string_view payload = std::string_view(out).substr(payloadStart);
    AppendNumber(head, JournalChecksum(head, payload), 4);
    out.replace(start, kJournalRecordHead, head);
}

void AppendRowRecord(std::string &out, JournalRecordKind kind, std::int64_t row)
{
    // Kind and row make a payload of 1 + 8 = 9 bytes, so the whole record takes 17.
    const std::size_t start = BeginRecord(out, kind);
    AppendRow(out, row);
    EndRecord(out, start);
}

} // namespace

std::uint32_t JournalChecksum(std::string_view lengthField, std::string_view payload)
{
    // crc32 with Z_NULL gives the starting value; feeding the two parts in turn equals one run
    // over both joined.
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef *>(lengthField.data()),
                static_cast<uInt>(lengthField.size()));
    // A payload is at most kJournalLongestPayload bytes, well within uInt.
    crc = crc32(crc, reinterpret_cast<const Bytef *>(payload.data()), static_cast<uInt>(payload.size()));
    return static_cast<std::uint32_t>(crc);
}

void AppendActivated(std::string &out)
{
    EndRecord(out, BeginRecord(out, JournalRecordKind::Activated));
}

void AppendRowWritten(std::string &out, const ComparisonLog &log, std::int64_t row)
{
    const std::size_t start = BeginRecord(out, JournalRecordKind::RowWritten);
    AppendRow(out, row);
    // Column 0 is left out; the reader expects exactly these texts, then the value texts, and
    // rejects a payload with bytes left over.
    for (int column = 1; column < kLogColumnCount; ++column)
        AppendText(out, log.CellText(static_cast<LogColumn>(column), row));
    for (int value = 0; value < kLogValueCount; ++value)
        AppendText(out, log.ValueText(static_cast<LogValue>(value), row));
    EndRecord(out, start);
}

void AppendRowSpent(std::string &out, std::int64_t row)
{
    AppendRowRecord(out, JournalRecordKind::RowSpent, row);
}

void AppendNewComparison(std::string &out, std::int64_t row)
{
    AppendRowRecord(out, JournalRecordKind::NewComparison, row);
}

void AppendSaved(std::string &out, std::int64_t throughRow)
{
    AppendRowRecord(out, JournalRecordKind::Saved, throughRow);
}

} // namespace klingenmass
