// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where the journals live and which one a starting program writes. Every
// program that runs holds its own journal, locked; a start takes over the
// newest journal that holds a written row and whose program is gone (its
// lock went with it), removes gone programs' journals that hold none, and
// never reads or touches a journal that is locked.

#include "journal_file.h"
#include "journal_reader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace klingenmass {

// $XDG_STATE_HOME/klingenmass, or ~/.local/state/klingenmass when that is
// unset, empty or not an absolute path. Empty when neither gives a place.
std::string JournalFolder(const char *stateHome, const char *home);
// The same from the environment (and the user database for a missing HOME).
std::string JournalFolder();

// A journal whose program is gone, brought back.
struct TakenOverJournal {
    std::string Path;
    RestoredLog Restored;
    // Bytes after the trusted beginning, which the journal no longer holds.
    std::uint64_t DroppedBytes = 0;
};

// A journal that could not be read to its end, or not at all.
struct UnreadJournal {
    std::string Path;
    JournalEnd End = JournalEnd::Unreadable;
    // Unreadable: why the system would not open or read it.
    int Error = 0;
    // Whether it held no written row and was removed.
    bool Removed = false;
};

struct JournalStart {
    // This program's journal, locked, positioned at its end; not open when
    // none can be kept (then Error says why).
    JournalFile Own;
    int Error = 0;
    // The log to show: taken over from a program that is gone. Own then
    // goes on with that journal.
    std::optional<TakenOverJournal> TakenOver;
    std::vector<UnreadJournal> Unread;
};

JournalStart StartJournal(const std::string &folder);

} // namespace klingenmass
