// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the user is told about the journal, in German.

#include "journal_folder.h"

#include <string>

namespace klingenmass {

// One message after the start-up notice: the log that came back, what of
// which journal could not be read, and when there is no journal at all,
// that the log is not kept this time. Empty when there is nothing to say.
std::string JournalStartNotice(const JournalStart &start, const std::string &folder);

// Said once, when the journal can take no more records.
std::string JournalWriteFailureNotice(const std::string &path, int error);

} // namespace klingenmass
