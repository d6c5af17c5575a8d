// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How the desktop's journal writes down every change of the comparison log,
// so that a log whose program died can be brought back at the next start:
//
//   file   = kJournalMagic, then records one after the other
//   record = payload length (4 bytes) | CRC-32 of length and payload (4 bytes) | payload
//   payload = kind (1 byte), then the kind's fields
//
// Numbers are little-endian; a row number takes 8 bytes, signed; a text is
// its byte count (4 bytes) and its UTF-8 bytes. The record kinds and their
// fields:
//
//   Activated     -                    the log opened at row 1, armed
//   RowWritten    row, 10 texts        "Berechne" wrote the row: the six texts it
//                                      shows (columns 1 to 6), then the four
//                                      value texts it was computed from
//   RowSpent      row                  "Berechne" found an invalid value: the
//                                      row is spent and stays empty
//   NewComparison row                  "Neuer Vergleich" armed this row
//   Saved         row                  every written row up to this one is saved

#include "comparison_log.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace klingenmass {

inline constexpr std::string_view kJournalMagic = "Klingenmass-Journal 1\n";

enum class JournalRecordKind : std::uint8_t {
    Activated = 1,
    RowWritten = 2,
    RowSpent = 3,
    NewComparison = 4,
    Saved = 5,
};

// Bytes before a record's payload: its length and its checksum.
inline constexpr std::size_t kJournalRecordHead = 8;
// No record the program writes comes near this (ten texts of a box's 32,767
// characters take at most 1 MiB); a longer one can only be damage.
inline constexpr std::uint32_t kJournalLongestPayload = 16U << 20;

// Each appends one whole record to out.
void AppendActivated(std::string &out);
void AppendRowWritten(std::string &out, const ComparisonLog &log, std::int64_t row);
void AppendRowSpent(std::string &out, std::int64_t row);
void AppendNewComparison(std::string &out, std::int64_t row);
void AppendSaved(std::string &out, std::int64_t throughRow);

// The CRC-32 a record carries over its length field and its payload.
std::uint32_t JournalChecksum(std::string_view lengthField, std::string_view payload);

} // namespace klingenmass
