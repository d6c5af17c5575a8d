// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace klingenmass {

// An open journal file, locked for this program for as long as it is open:
// another program that finds it locked leaves it alone.
class JournalFile {
public:
    JournalFile() = default;
    JournalFile(int descriptor, std::string path);
    JournalFile(JournalFile &&other) noexcept;
    JournalFile &operator=(JournalFile &&other) noexcept;
    JournalFile(const JournalFile &) = delete;
    JournalFile &operator=(const JournalFile &) = delete;
    // Closing lets go of the lock; the file stays for the next start.
    ~JournalFile();

    bool IsOpen() const { return descriptor_ >= 0; }
    int Descriptor() const { return descriptor_; }
    const std::string &Path() const { return path_; }

    // Removes the file, then closes it.
    void Remove();
    void Close();
    // The same open file, known under the name it was renamed to.
    JournalFile Renamed(std::string path) &&;

private:
    int descriptor_ = -1;
    std::string path_;
};

} // namespace klingenmass
