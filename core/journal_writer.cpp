// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <utility>

namespace klingenmass {

namespace {

// Between two syncs: a quick run of clicks costs one sync, not one each.
constexpr std::chrono::milliseconds kSyncPause{200};

} // namespace

JournalWriter::JournalWriter(JournalFile file) : file_(std::move(file))
{
    const off_t end = ::lseek(file_.Descriptor(), 0, SEEK_END);
    size_ = end > 0 ? static_cast<std::uint64_t>(end) : 0;
    syncer_ = std::thread([this] { KeepSyncing(); });
}

JournalWriter::~JournalWriter()
{
    StopSyncing();
}

bool JournalWriter::Append(std::string_view record)
{
    if (failure_ != 0 || !file_.IsOpen())
        return false;
    std::string_view rest = record;
    while (!rest.empty()) {
        const ssize_t written = ::write(file_.Descriptor(), rest.data(), rest.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            failure_ = written < 0 ? errno : ENOSPC;
            // Cut, the file ends cleanly after the last whole record; where
            // it cannot be cut, the reading stops at the torn one all the same.
            [[maybe_unused]] const int cut = ::ftruncate(file_.Descriptor(), static_cast<off_t>(size_));
            return false;
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    size_ += record.size();
    const std::lock_guard lock(mutex_);
    // Records the disk failed to keep make the journal untrustworthy from
    // there on, as a failed write does.
    if (syncFailure_ != 0) {
        failure_ = syncFailure_;
        return false;
    }
    if (!unsynced_) {
        unsynced_ = true;
        wake_.notify_one();
    }
    return true;
}

void JournalWriter::Discard()
{
    {
        const std::lock_guard lock(mutex_);
        unsynced_ = false;
    }
    StopSyncing();
    file_.Remove();
}

void JournalWriter::KeepSyncing()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return unsynced_ || stopping_; });
        if (!unsynced_)
            return;
        unsynced_ = false;
        lock.unlock();
        const int synced = ::fdatasync(file_.Descriptor());
        const int syncError = errno;
        lock.lock();
        if (synced != 0 && syncFailure_ == 0)
            syncFailure_ = syncError;
        wake_.wait_for(lock, kSyncPause, [this] { return stopping_; });
    }
}

// The last records are synced before the thread ends.
void JournalWriter::StopSyncing()
{
    if (!syncer_.joinable())
        return;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    syncer_.join();
}

} // namespace klingenmass
