// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace klingenmass {

class ComparisonLog;

// "Speichern unter …": asks where to save the log and writes it there. The
// dialog opens where the last save went.
class LogSaving {
public:
    explicit LogSaving(const ComparisonLog &log);

    void SaveAs(QWidget *parent);

private:
    void Save(QWidget *parent, const QString &path) const;

    const ComparisonLog &log_;
    QString lastPath_;
};

} // namespace klingenmass
