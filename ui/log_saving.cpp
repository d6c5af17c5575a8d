// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_saving.h"

#include "comparison_log.h"
#include "log_export.h"
#include "platform.h"

#include <QDir>
#include <QFileDialog>
#include <QSaveFile>
#include <QStandardPaths>

namespace klingenmass {

namespace {

QString SaveError(const QSaveFile &file)
{
    switch (file.error()) {
    case QFileDevice::OpenError:
    case QFileDevice::PermissionsError:
        return QStringLiteral("Die Datei lässt sich dort nicht anlegen");
    case QFileDevice::WriteError:
    case QFileDevice::ResourceError:
        return QStringLiteral("Beim Schreiben trat ein Fehler auf (Datenträger voll oder Datei zu groß?)");
    default:
        return QStringLiteral("Die alte Datei ließ sich nicht ersetzen");
    }
}

} // namespace

LogSaving::LogSaving(const ComparisonLog &log) : log_(log) {}

void LogSaving::SaveAs(QWidget *parent)
{
    if (lastPath_.isEmpty())
        lastPath_ = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                    QStringLiteral("/Vergleichsliste.csv");
    QFileDialog dialog(parent->window(), QStringLiteral("Vergleichsliste speichern"), lastPath_,
                       QStringLiteral("CSV-Dateien (*.csv);;Alle Dateien (*)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    lastPath_ = dialog.selectedFiles().first();
    Save(parent, lastPath_);
}

// Written beside the old file and put in its place only when complete, so a
// failed write leaves any old file as it was.
void LogSaving::Save(QWidget *parent, const QString &path) const
{
    QSaveFile file(path);
    const std::string contents = CsvFile(log_);
    const auto size = static_cast<qint64>(contents.size());
    // A write cut short (a full disk, a file-size limit) can go unreported
    // until the data reaches the disk; then the size tells.
    const bool whole = file.open(QIODevice::WriteOnly) && file.write(contents.data(), size) == size &&
                       file.flush() && file.size() == size;
    if (!whole)
        file.cancelWriting();
    if (file.commit())
        return;
    platform::ShowErrorBox(parent,
                           QStringLiteral("Die Vergleichsliste konnte nicht als „%1“ gespeichert werden: %2")
                               .arg(QDir::toNativeSeparators(path), SaveError(file)));
}

} // namespace klingenmass
