// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window's journal: every change of the log is written to it before the
// handler that made it returns, so the log comes back at the next start
// whenever the program ends other than through its window.

#include "journal_folder.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace klingenmass {

class ComparisonLog;
class JournalWriter;
struct ComputeResult;

class LogJournal {
public:
    // Takes over the journal of a program that is gone, or starts a new
    // one, in the user's state folder.
    LogJournal();
    ~LogJournal();
    LogJournal(const LogJournal &) = delete;
    LogJournal &operator=(const LogJournal &) = delete;

    // The log that came back, handed over once.
    std::optional<RestoredLog> TakeRestored();
    // What the user is to read after the start-up notice; empty when all is well.
    const QString &StartNotice() const { return notice_; }

    // Each records one change of the log. A journal that can take no more
    // says so once, with the text returned; otherwise it is empty.
    QString Activated();
    QString Computed(const ComparisonLog &log, const ComputeResult &result);
    QString NewComparison(const ComparisonLog &log);
    QString Saved(std::int64_t throughRow);

    // The user ended the program and nothing is lost: the journal goes.
    void End();

private:
    QString Write();

    std::string folder_;
    JournalStart start_;
    QString notice_;
    std::unique_ptr<JournalWriter> writer_;
    std::string record_;
    bool failureTold_ = false;
};

} // namespace klingenmass
