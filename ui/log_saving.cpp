// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_saving.h"

#include "comparison_log.h"
#include "log_export.h"
#include "log_workbook.h"
#include "platform.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace klingenmass {

namespace {

const QString kCsvFilter = QStringLiteral("CSV-Dateien (*.csv)");
const QString kWorkbookFilter = QStringLiteral("Excel-Arbeitsmappe (*.xlsx)");
const QString kAllFilter = QStringLiteral("Alle Dateien (*)");

QString NotCreated()
{
    return QStringLiteral("Die Datei lässt sich dort nicht anlegen");
}

QString NotWritten()
{
    return QStringLiteral("Beim Schreiben trat ein Fehler auf (Datenträger voll oder Datei zu groß?)");
}

bool IsWorkbook(const QString &path)
{
    return QFileInfo(path).suffix().compare(QStringLiteral("xlsx"), Qt::CaseInsensitive) == 0;
}

// Written beside the old file and put in its place only when complete, so a
// failed write leaves any old file as it was. Returns why it failed, or
// nothing.
QString Replace(const QString &path, const QByteArray &contents)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return NotCreated();
    // A write cut short (a full disk, a file-size limit) can go unreported
    // until the data reaches the disk; then the size tells. The unfinished
    // file beside the old one goes with the QSaveFile.
    if (file.write(contents) != contents.size() || !file.flush() || file.size() != contents.size())
        return NotWritten();
    return file.commit() ? QString() : QStringLiteral("Die alte Datei ließ sich nicht ersetzen");
}

// The bytes of a file to be written, or why they could not be made.
struct Made {
    QByteArray contents;
    QString failure;
};

Made CsvContents(const ComparisonLog &log)
{
    const std::string contents = CsvFile(log);
    return {QByteArray(contents.data(), static_cast<qsizetype>(contents.size())), {}};
}

// The library writes to a file of its own choosing; it gets a scratch file
// beside the target, whose contents then replace the target as a CSV does.
Made WorkbookContents(const ComparisonLog &log, const QString &path)
{
    QTemporaryFile scratch(path + QStringLiteral(".XXXXXX"));
    if (!scratch.open())
        return {{}, NotCreated()};
    switch (WriteWorkbook(log, QFile::encodeName(scratch.fileName()).toStdString(),
                          QFile::encodeName(QFileInfo(path).absolutePath()).toStdString())) {
    case WorkbookResult::NotCreated:
        return {{}, NotCreated()};
    case WorkbookResult::NotWritten:
        return {{}, NotWritten()};
    case WorkbookResult::WriterMissing:
        return {{}, QStringLiteral("Der Programmteil, der Arbeitsmappen schreibt, ist nicht installiert")};
    case WorkbookResult::Written:
        break;
    }
    QFile written(scratch.fileName());
    if (!written.open(QIODevice::ReadOnly))
        return {{}, NotWritten()};
    return {written.readAll(), {}};
}

QByteArray Fingerprint(const QByteArray &contents)
{
    return QCryptographicHash::hash(contents, QCryptographicHash::Sha256);
}

} // namespace

LogSaving::LogSaving(const ComparisonLog &log) : log_(log) {}

bool LogSaving::HasUnsavedRows() const
{
    return log_.LastWrittenRow() > savedThroughRow_;
}

// The filter chosen sets the suffix a bare name gets; the suffix the file
// ends up with chooses the format.
bool LogSaving::SaveAs(QWidget *parent)
{
    if (lastPath_.isEmpty())
        lastPath_ = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                    QStringLiteral("/Vergleichsliste.csv");
    QFileDialog dialog(parent->window(), QStringLiteral("Vergleichsliste speichern"), lastPath_,
                       QStringList{kCsvFilter, kWorkbookFilter, kAllFilter}.join(QStringLiteral(";;")));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const bool workbook = IsWorkbook(lastPath_);
    dialog.selectNameFilter(workbook ? kWorkbookFilter : kCsvFilter);
    dialog.setDefaultSuffix(workbook ? QStringLiteral("xlsx") : QStringLiteral("csv"));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString &filter) {
        dialog.setDefaultSuffix(filter == kWorkbookFilter ? QStringLiteral("xlsx") : QStringLiteral("csv"));
    });
    if (platform::ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    lastPath_ = dialog.selectedFiles().first();
    return Save(parent, lastPath_);
}

// A file this program wrote whose bytes are no longer those it wrote has
// been written by someone else since, another Klingenmass perhaps: the user
// decides whether it goes. A file that is gone has nothing to lose.
bool LogSaving::MayReplace(QWidget *parent, const QString &path) const
{
    const auto written = writtenFiles_.find(QFileInfo(path).absoluteFilePath());
    if (written == writtenFiles_.end() || !QFileInfo::exists(path))
        return true;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && Fingerprint(file.readAll()) == written->second)
        return true;
    return platform::AskToReplaceChangedFile(parent, platform::Isolated(QDir::toNativeSeparators(path)));
}

bool LogSaving::Save(QWidget *parent, const QString &path)
{
    const std::int64_t lastRow = log_.LastWrittenRow();
    const Made made = IsWorkbook(path) ? WorkbookContents(log_, path) : CsvContents(log_);
    if (made.failure.isEmpty() && !MayReplace(parent, path))
        return false;
    const QString failure = made.failure.isEmpty() ? Replace(path, made.contents) : made.failure;
    if (failure.isEmpty()) {
        writtenFiles_[QFileInfo(path).absoluteFilePath()] = Fingerprint(made.contents);
        savedThroughRow_ = lastRow;
        return true;
    }
    platform::ShowErrorBox(parent,
                           QStringLiteral("Die Vergleichsliste konnte nicht als „%1“ gespeichert werden: %2")
                               .arg(platform::Isolated(QDir::toNativeSeparators(path)), failure));
    return false;
}

} // namespace klingenmass
