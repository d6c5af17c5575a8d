// SPDX-License-Identifier: GPL-3.0-or-later
// A save that cannot be completed, as CSV or as workbook, leaves the old
// files whole, says why in the error box and keeps the program and its log.
// The session runs in a child process that starts with the signal handling
// every program gets by default, as the program does when a user starts it.

#include "gui_test_main.h"
#include "message_box_watcher.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

#include <csignal>

namespace {

// Runs one whole session of the program in a child process for each obstacle and judges it from
// outside: by how it ends, by the tab-separated lines it prints and by the files in the target
// folder. The folder is prepared first, with both old files in place, and only then made hostile
// by a small file-size limit, a filled disk or a read-only mount. The folder and the mounted_ flag
// are shared between the test and cleanup, which must undo the mount before the next obstacle
// builds the folder anew.
constexpr rlim_t kFileSizeLimit = 4096;
// Far more than the file-size limit as CSV, and as a workbook too.
const QString kLongName = QStringLiteral("Alrik ") + QString(32761, QLatin1Char('x'));
const QByteArray kOldCsv = "alte Liste, die bleiben muss\n";
const QByteArray kOldWorkbook = "alte Mappe, die bleiben muss\n";
const QString kWriteFailed =
    QStringLiteral("Beim Schreiben trat ein Fehler auf (Datenträger voll oder Datei zu groß?)");
const QString kNotCreated = QStringLiteral("Die Datei lässt sich dort nicht anlegen.");

QByteArray Contents(const QString &path)
{
    QFile file(path);
    // The marker differs from both old contents, so a file that has vanished fails the comparison
    // with a readable text.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

bool WriteFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

bool Run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A program that cannot be started also gives false, since waitForFinished then fails.
    return process.waitForFinished() && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Writes until the disk takes no more.
void FillDisk(const QString &folder)
{
    QFile filler(folder + QStringLiteral("/filler"));
    // Unbuffered, so that a full disk shows in the return value of write at once instead of at a
    // later flush.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    const QByteArray block(4096, 'f');
    // A short write or -1 ends the loop; the filler file stays behind and keeps the space taken.
    while (filler.write(block) == block.size()) {
    }
}

} // namespace

class FailedSaveTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void failedSavesKeepTheOldFilesAndTheLog_data();
    void failedSavesKeepTheOldFilesAndTheLog();

private:
    QTemporaryDir home_;
    QString folder_;
    bool mounted_ = false;
};

void FailedSaveTest::initTestCase()
{
    DropOffscreenPlatformNoise();
    folder_ = home_.filePath(QStringLiteral("Listen"));
    QFile names(home_.filePath(QStringLiteral("names")));
    QVERIFY(names.open(QIODevice::WriteOnly));
    // One name of 6 + 32761 = 32767 characters, ended by a NUL byte.
    names.write(kLongName.toUtf8() + '\0');
}

void FailedSaveTest::cleanup()
{
    // Unmounting comes first, as a mount point cannot be removed. If it fails, the check returns
    // here with mounted_ still set, and the folder is left alone.
    if (mounted_)
        QVERIFY(Run(QStringLiteral("umount"), {folder_}));
    mounted_ = false;
    QDir(folder_).removeRecursively();
}

void FailedSaveTest::failedSavesKeepTheOldFilesAndTheLog_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QString>("reason");
    QTest::newRow("file-size limit") << "limit" << kWriteFailed;
    QTest::newRow("full disk") << "full" << kWriteFailed;
    QTest::newRow("read-only folder") << "read-only" << kNotCreated;
}

void FailedSaveTest::failedSavesKeepTheOldFilesAndTheLog()
{
    QFETCH(QString, obstacle);
    QFETCH(QString, reason);
    QVERIFY(QDir().mkpath(folder_));
    if (obstacle != QLatin1String("limit")) {
        mounted_ =
            Run(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                          QStringLiteral("size=256k"), QStringLiteral("tmpfs"), folder_});
        // Without a mount nothing needs undoing: mounted_ is false and cleanup just removes the
        // folder. The "limit" row does not come this way and needs no special rights.
        if (!mounted_)
            QSKIP("a disk of its own for the folder needs the right to mount (root)");
    }
    const QString csv = folder_ + QStringLiteral("/log.csv");
    const QString workbook = folder_ + QStringLiteral("/log.xlsx");
    // The old files have to be written now, before the disk is filled or turned read-only.
    QVERIFY(WriteFile(csv, kOldCsv));
    QVERIFY(WriteFile(workbook, kOldWorkbook));
    if (obstacle == QLatin1String("full")) {
        FillDisk(folder_);
        QVERIFY(QStorageInfo(folder_).bytesAvailable() < 4096);
    } else if (obstacle == QLatin1String("read-only")) {
        QVERIFY(Run(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro"), folder_}));
    }
    // Listed after the filling, so that "filler" counts as expected and a partial file left by a
    // save stands out.
    const QStringList files = QDir(folder_).entryList(QDir::Files);

    QProcess session;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Settings go to the temporary home, not to those of the user who runs the test.
    environment.insert(QStringLiteral("HOME"), home_.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral("config")));
    session.setProcessEnvironment(environment);
    const bool limited = obstacle == QLatin1String("limit");
    // This runs in the child between fork and exec. An ignored signal would stay ignored across
    // exec, so SIGXFSZ is set back to its default, which ends a process that writes past the limit
    // and does not handle it.
    session.setChildProcessModifier([limited] {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit changes; the hard one is passed back as getrlimit gave it.
        if (limited)
            limit.rlim_cur = kFileSizeLimit;
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    session.start(QStringLiteral(KLINGENMASS_EXPORT_SESSION),
                  {home_.filePath(QStringLiteral("names")), folder_});
    // Five minutes at most; a program that did not start fails here too.
    QVERIFY(session.waitForFinished(300000));
    const QString output = QString::fromUtf8(session.readAllStandardOutput());
    QVERIFY2(session.exitStatus() == QProcess::NormalExit,
             qPrintable(QStringLiteral("the program was ended by signal %1").arg(session.exitCode())));
    QCOMPARE(session.exitCode(), 0);

    // Each save first asks whether to replace the old file, then fails.
    const QString errorBox = QStringLiteral("box\tKlingenmass\t%1\tDie Vergleichsliste konnte nicht als „%2“ "
                                            "gespeichert werden: %3");
    const QString critical = QString::number(QMessageBox::Critical);
    QStringList errors;
    // Fields count from 0, so in "box, Klingenmass, 3, text" field 2 is the icon. The questions
    // about replacing a file carry another icon and drop out.
    for (const QString &line : output.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("box\t")) && line.section(QLatin1Char('\t'), 2, 2) == critical)
            errors << line;
    // Exactly two errors, CSV before workbook, each with its own path and the reason for this
    // obstacle.
    QCOMPARE(errors,
             (QStringList{errorBox.arg(critical, csv, reason), errorBox.arg(critical, workbook, reason)}));
    QVERIFY2(output.contains(QStringLiteral("row 1\t") + kLongName + QStringLiteral("\t0\t0\t") + kLongName +
                             QStringLiteral("\t5\t6\n")),
             "the log is not kept");
    QCOMPARE(Contents(csv), kOldCsv);
    QCOMPARE(Contents(workbook), kOldWorkbook);
    QStringList left = QDir(folder_).entryList(QDir::Files);
    left.removeAll(QStringLiteral("clipboard.txt"));
    // Both lists come sorted by name, so they can be compared as they are.
    QCOMPARE(left, files);
}

int main(int argc, char *argv[])
{
    return RunWindowTests<FailedSaveTest>(argc, argv);
}

#include "tst_failed_saves.moc"
