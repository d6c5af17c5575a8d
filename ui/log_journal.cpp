// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_journal.h"

#include "comparison_log.h"
#include "journal_notice.h"
#include "journal_record.h"
#include "journal_writer.h"

namespace klingenmass {

// Turns each change of the log into a record in record_, which Write appends to the journal and
// then clears for the next call. Start-up follows the order of the members: the folder, the
// journal started in it, then the notice worded from both. With no open journal, records are
// dropped silently.
LogJournal::LogJournal()
    : folder_(JournalFolder()), start_(StartJournal(folder_)),
      notice_(QString::fromStdString(JournalStartNotice(start_, folder_)))
{
    if (start_.Own.IsOpen())
        writer_ = std::make_unique<JournalWriter>(std::move(start_.Own));
}

// Defined here because the header only forward-declares JournalWriter, which unique_ptr must see
// whole to delete.
LogJournal::~LogJournal() = default;

std::optional<RestoredLog> LogJournal::TakeRestored()
{
    if (!start_.TakenOver)
        return std::nullopt;
    RestoredLog restored = std::move(start_.TakenOver->Restored);
    // A moved-from optional still holds a value, so without the reset a second call would hand
    // over an emptied log.
    start_.TakenOver.reset();
    return restored;
}

QString LogJournal::Activated()
{
    AppendActivated(record_);
    return Write();
}

QString LogJournal::Computed(const ComparisonLog &log, const ComputeResult &result)
{
    if (result.Outcome == ComputeOutcome::Written)
        AppendRowWritten(record_, log, result.Row);
    else if (result.Outcome == ComputeOutcome::InvalidValue)
        AppendRowSpent(record_, result.Row);
    else
        return {};
    return Write();
}

QString LogJournal::NewComparison(const ComparisonLog &log)
{
    AppendNewComparison(record_, log.ComparisonRow());
    return Write();
}

QString LogJournal::Saved(std::int64_t throughRow)
{
    AppendSaved(record_, throughRow);
    return Write();
}

void LogJournal::End()
{
    if (writer_)
        writer_->Discard();
}

QString LogJournal::Write()
{
    const bool written = !writer_ || writer_->Append(record_);
    // Cleared after a failed append too, so the next record starts empty.
    record_.clear();
    if (written || failureTold_)
        return {};
    failureTold_ = true;
    return QString::fromStdString(JournalWriteFailureNotice(writer_->Path(), writer_->Failure()));
}

} // namespace klingenmass
