// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal_folder.h"

#include "journal_record.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

namespace klingenmass {

namespace {

constexpr std::string_view kSuffix = ".journal";
// A journal is made under this suffix and gets its name once it holds its
// head and its lock, so a scan never finds one half made.
constexpr std::string_view kUnfinishedSuffix = ".new";

bool EndsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool Absolute(const char *path)
{
    return path != nullptr && path[0] == '/';
}

// Creates every missing folder on the way, readable by the user alone.
int MakeFolders(const std::string &folder)
{
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string prefix = folder.substr(0, slash);
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
            return errno;
        if (slash == std::string::npos)
            break;
    }
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0)
        return errno;
    return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
}

RestoredLog ReadFile(int descriptor)
{
    return ReadJournal([descriptor](char *buffer, std::size_t size) -> std::ptrdiff_t {
        for (;;) {
            const ssize_t got = ::read(descriptor, buffer, size);
            if (got >= 0 || errno != EINTR)
                return got;
        }
    });
}

// A journal of a program that is gone, locked now by this one.
struct FoundJournal {
    JournalFile File;
    bool Writable = true;
    int WriteError = 0;
    timespec Modified{};
    std::uint64_t Size = 0;
    RestoredLog Restored;
};

bool Newer(const FoundJournal &a, const FoundJournal &b)
{
    if (a.Modified.tv_sec != b.Modified.tv_sec)
        return a.Modified.tv_sec > b.Modified.tv_sec;
    if (a.Modified.tv_nsec != b.Modified.tv_nsec)
        return a.Modified.tv_nsec > b.Modified.tv_nsec;
    return a.File.Path() > b.File.Path();
}

// Opens and locks a journal; nothing when its program still runs. A folder
// that can only be read still gives its journal back.
std::optional<FoundJournal> Lock(const std::string &path, std::vector<UnreadJournal> &unread)
{
    FoundJournal found;
    int descriptor = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0 && (errno == EROFS || errno == EACCES)) {
        found.Writable = false;
        found.WriteError = errno;
        descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK);
    }
    if (descriptor < 0) {
        unread.push_back({path, JournalEnd::Unreadable, errno, false});
        return std::nullopt;
    }
    found.File = JournalFile(descriptor, path);
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0)
        return std::nullopt;
    struct stat status {};
    const int statError = ::fstat(descriptor, &status) != 0 ? errno : 0;
    if (statError != 0 || !S_ISREG(status.st_mode)) {
        unread.push_back({path, JournalEnd::Unreadable, statError != 0 ? statError : EINVAL, false});
        return std::nullopt;
    }
    found.Modified = status.st_mtim;
    found.Size = static_cast<std::uint64_t>(status.st_size);
    return found;
}

std::vector<FoundJournal> FindJournals(const std::string &folder, std::vector<UnreadJournal> &unread)
{
    std::vector<FoundJournal> found;
    const std::unique_ptr<DIR, int (*)(DIR *)> directory(::opendir(folder.c_str()), ::closedir);
    if (!directory)
        return found;
    while (const dirent *entry = ::readdir(directory.get())) {
        const std::string_view name = entry->d_name;
        const std::string path = folder + "/" + std::string(name);
        if (EndsWith(name, kUnfinishedSuffix)) {
            if (std::optional<FoundJournal> unfinished = Lock(path, unread))
                unfinished->File.Remove();
        } else if (EndsWith(name, kSuffix)) {
            if (std::optional<FoundJournal> journal = Lock(path, unread))
                found.push_back(std::move(*journal));
        }
    }
    return found;
}

// Reads every journal found; keeps those that hold a written row, newest
// first, and removes the others.
std::vector<FoundJournal> KeepThoseWithRows(std::vector<FoundJournal> found,
                                            std::vector<UnreadJournal> &unread)
{
    std::vector<FoundJournal> kept;
    for (FoundJournal &journal : found) {
        journal.Restored = ReadFile(journal.File.Descriptor());
        const bool hasRows = journal.Restored.Log.LastWrittenRow() > 0;
        if (journal.Restored.End != JournalEnd::Complete)
            unread.push_back({journal.File.Path(), journal.Restored.End, 0, !hasRows && journal.Writable});
        if (hasRows)
            kept.push_back(std::move(journal));
        else if (journal.Writable)
            journal.File.Remove();
    }
    std::sort(kept.begin(), kept.end(), Newer);
    return kept;
}

// Goes on with a journal taken over: what came after its trusted beginning goes.
JournalStart ContinueWith(FoundJournal journal, JournalStart start)
{
    const std::uint64_t dropped = journal.Size - std::min(journal.Size, journal.Restored.ValidBytes);
    start.TakenOver = TakenOverJournal{journal.File.Path(), std::move(journal.Restored), dropped};
    if (!journal.Writable) {
        start.Error = journal.WriteError;
        return start;
    }
    if (dropped > 0 && ::ftruncate(journal.File.Descriptor(),
                                   static_cast<off_t>(start.TakenOver->Restored.ValidBytes)) != 0) {
        start.Error = errno;
        return start;
    }
    start.Own = std::move(journal.File);
    return start;
}

bool WriteAll(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A new journal holding just its head, locked, under its final name. It is
// made under a name of its own and then linked to the final one, so a scan
// never finds it half made; a link, not a rename, as the final name may be
// taken, and then another is tried.
JournalFile CreateJournal(const std::string &folder, int &error)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string unfinished = folder + "/log-XXXXXX" + std::string(kUnfinishedSuffix);
        const int descriptor =
            ::mkostemps(unfinished.data(), static_cast<int>(kUnfinishedSuffix.size()), O_CLOEXEC);
        if (descriptor < 0) {
            error = errno;
            return {};
        }
        JournalFile file(descriptor, unfinished);
        const std::string path =
            unfinished.substr(0, unfinished.size() - kUnfinishedSuffix.size()) + std::string(kSuffix);
        // Another program starting at this moment may take the new file for
        // one left half made, lock it and remove it; then another is made.
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            error = errno;
            if (error == EWOULDBLOCK)
                continue;
            file.Remove();
            return {};
        }
        if (!WriteAll(descriptor, kJournalMagic)) {
            error = errno;
            file.Remove();
            return {};
        }
        // The file stays open, and so locked, under its new name.
        if (::link(unfinished.c_str(), path.c_str()) == 0) {
            ::unlink(unfinished.c_str());
            return std::move(file).Renamed(path);
        }
        error = errno;
        file.Remove();
        if (error != EEXIST && error != ENOENT)
            return {};
    }
    return {};
}

} // namespace

std::string JournalFolder(const char *stateHome, const char *home)
{
    if (Absolute(stateHome))
        return std::string(stateHome) + "/klingenmass";
    if (Absolute(home))
        return std::string(home) + "/.local/state/klingenmass";
    return {};
}

std::string JournalFolder()
{
    const char *home = std::getenv("HOME");
    if (!Absolute(home))
        if (const passwd *user = ::getpwuid(::getuid()))
            home = user->pw_dir;
    return JournalFolder(std::getenv("XDG_STATE_HOME"), home);
}

JournalStart StartJournal(const std::string &folder)
{
    JournalStart start;
    if (folder.empty()) {
        start.Error = ENOENT;
        return start;
    }
    if (const int error = MakeFolders(folder)) {
        start.Error = error;
        return start;
    }
    std::vector<FoundJournal> withRows = KeepThoseWithRows(FindJournals(folder, start.Unread), start.Unread);
    if (!withRows.empty())
        return ContinueWith(std::move(withRows.front()), std::move(start));
    start.Own = CreateJournal(folder, start.Error);
    return start;
}

} // namespace klingenmass
