// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Brings a comparison log back from its journal (see journal_record.h). Every
// record is replayed through the log's own commands and must be the step the
// log can take next, with the texts the log then shows; the first record that
// is torn, fails its checksum or does not fit ends the reading, and nothing
// after it is trusted.

#include "comparison_log.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace klingenmass {

enum class JournalEnd {
    Complete,   // every byte was read
    Empty,      // no byte at all
    Foreign,    // it does not begin as a journal does
    Torn,       // it ends inside a record: the program died while writing it
    Damaged,    // a record fails its checksum or is not a step the log can take
    Unreadable, // the system would not give the bytes
};

struct RestoredLog {
    ComparisonLog Log;
    // Every written row up to this one had been saved.
    std::int64_t SavedThroughRow = 0;
    JournalEnd End = JournalEnd::Empty;
    // The trusted beginning: the journal goes on from here.
    std::uint64_t ValidBytes = 0;
};

// Fills the buffer from the journal; returns how many bytes it holds now, 0
// at the end, -1 when reading failed.
using JournalBytes = std::function<std::ptrdiff_t(char *buffer, std::size_t size)>;

RestoredLog ReadJournal(const JournalBytes &bytes);
RestoredLog ReadJournal(std::string_view bytes);

} // namespace klingenmass
