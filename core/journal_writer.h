// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Appends records to this program's journal. Each record is handed to the
// system before Append returns, so a program that is killed right after
// loses nothing; a worker thread makes the records durable on the disk
// (fdatasync) within a fraction of a second, so no click waits for the disk.

#include "journal_file.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <thread>

namespace klingenmass {

class JournalWriter {
public:
    // The file is open and locked; records go on at its end.
    explicit JournalWriter(JournalFile file);
    JournalWriter(const JournalWriter &) = delete;
    JournalWriter &operator=(const JournalWriter &) = delete;
    // The journal stays, durable, for the next start.
    ~JournalWriter();

    // False when the record could not be written, now or before, or the disk
    // failed to keep what was written: the journal then takes no more.
    bool Append(std::string_view record);
    // The errno of the write or sync that failed, 0 while none did.
    int Failure() const { return failure_; }

    const std::string &Path() const { return file_.Path(); }

    // Ends the journal for good: the file goes.
    void Discard();

private:
    void KeepSyncing();
    void StopSyncing();

    JournalFile file_;
    std::uint64_t size_ = 0;
    int failure_ = 0;

    std::mutex mutex_;
    std::condition_variable wake_;
    bool unsynced_ = false;
    int syncFailure_ = 0; // the errno of a failed sync, 0 while none did
    bool stopping_ = false;
    std::thread syncer_;
};

} // namespace klingenmass
