// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>

class QWidget;

namespace klingenmass {

class ComparisonLog;

// "Speichern unter …": asks where to save the log and writes it there. The
// dialog opens where the last save went. A file this program wrote and
// someone else has written since is replaced only when the user says so.
class LogSaving {
public:
    explicit LogSaving(const ComparisonLog &log);

    // True once the file is written.
    bool SaveAs(QWidget *parent);
    // Some comparison was written after the last save, or none was saved.
    bool HasUnsavedRows() const;
    std::int64_t SavedThroughRow() const { return savedThroughRow_; }
    // A log brought back had been saved up to this row.
    void TakeOverSavedThrough(std::int64_t row) { savedThroughRow_ = row; }

private:
    bool Save(QWidget *parent, const QString &path);
    bool MayReplace(QWidget *parent, const QString &path) const;

    const ComparisonLog &log_;
    QString lastPath_;
    // Rows are written in rising order: everything up to this row is in a file.
    std::int64_t savedThroughRow_ = 0;
    // A fingerprint of the bytes last written, for each file this program wrote.
    std::map<QString, QByteArray> writtenFiles_;
};

} // namespace klingenmass
