// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal_file.h"

#include <unistd.h>

#include <utility>

namespace klingenmass {

JournalFile::JournalFile(int descriptor, std::string path) : descriptor_(descriptor), path_(std::move(path))
{
}

JournalFile::JournalFile(JournalFile &&other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), path_(std::move(other.path_))
{
}

JournalFile &JournalFile::operator=(JournalFile &&other) noexcept
{
    if (this != &other) {
        Close();
        descriptor_ = std::exchange(other.descriptor_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

JournalFile::~JournalFile()
{
    Close();
}

// Removed while still locked, so no other program can take it over between
// the two steps.
void JournalFile::Remove()
{
    if (IsOpen())
        ::unlink(path_.c_str());
    Close();
}

JournalFile JournalFile::Renamed(std::string path) &&
{
    return JournalFile(std::exchange(descriptor_, -1), std::move(path));
}

void JournalFile::Close()
{
    if (IsOpen())
        ::close(std::exchange(descriptor_, -1));
}

} // namespace klingenmass
