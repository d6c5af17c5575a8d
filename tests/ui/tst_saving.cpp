// SPDX-License-Identifier: GPL-3.0-or-later
// Saving the log: the save dialog's filter or the name's suffix chooses CSV
// or workbook, and a save that cannot be completed or is killed halfway
// leaves the old files whole; one that fails says why in the error box, says
// nothing on the console, and keeps the program and its log. The failing and killed sessions run in a
// child process that starts with the signal handling every program gets by
// default, as the program does when a user starts it.

#include "gui_test_main.h"
#include "modal_answerer.h"
#include "window_driver.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

#include <csignal>

namespace {

// Tests saving in two ways. The format test drives a window inside this process and inspects the
// one file that appears, while the other two tests put old files into folder_, run a session
// program on that folder and judge what lies on disk afterwards. initTestCase has to come first,
// because it redirects the home folder and writes the names file that the sessions are given.
// folder_ and mounted_ tie each test row to cleanup, which runs after it and takes away the mount
// and the folder, so that the next row begins without them.
constexpr rlim_t kFileSizeLimit = 4096;
// Far more than the file-size limit as CSV, and as a workbook too.
const QString kLongName = QStringLiteral("Alrik ") + QString(32761, QLatin1Char('x'));
const QByteArray kOldCsv = "alte Liste, die bleiben muss\n";
const QByteArray kOldWorkbook = "alte Mappe, die bleiben muss\n";
const QString kWriteFailed =
    QStringLiteral("Beim Schreiben trat ein Fehler auf (Datenträger voll oder Datei zu groß?)");
const QString kNotCreated = QStringLiteral("Die Datei lässt sich dort nicht anlegen.");
const QString kCsvFilter = QStringLiteral("CSV-Dateien (*.csv)");
const QString kWorkbookFilter = QStringLiteral("Excel-Arbeitsmappe (*.xlsx)");
const QByteArray kByteOrderMark = "\xEF\xBB\xBF";
// Every .xlsx file is a zip archive, which starts so.
const QByteArray kZipStart = "PK\x03\x04";

// An unreadable or missing file yields a marker instead of empty bytes, so a comparison with the
// old contents fails with a telling value.
QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

bool WriteFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// False covers a program that cannot be started, one that crashes or outlasts the default wait,
// and one with a non-zero exit code. The tests rely on this to skip when mount or strace cannot be
// used.
bool Run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished() && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Writes until the disk takes no more.
void FillDisk(const QString &folder)
{
    // Unbuffered, so that each write reaches the file system and a full disk shows at once as a
    // short or failed write, which ends the loop. A disk of 256 KiB takes at most 64 such blocks.
    // If the filler cannot be opened the function just returns; the caller notices by checking the
    // free space.
    QFile filler(folder + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) {
    }
}

} // namespace

class SavingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void filterOrSuffixChoosesTheFormat_data();
    void filterOrSuffixChoosesTheFormat();
    void failedSavesKeepTheOldFilesAndTheLog_data();
    void failedSavesKeepTheOldFilesAndTheLog();
    void killedSaveLeavesTheOldFileWhole_data();
    void killedSaveLeavesTheOldFileWhole();
    void fileChangedElsewhereIsReplacedOnlyWhenAllowed_data();
    void fileChangedElsewhereIsReplacedOnlyWhenAllowed();

private:
    QProcessEnvironment SessionEnvironment() const;

    QTemporaryDir home_;
    QString folder_;
    // True only while a tmpfs lies over folder_. It is a member because cleanup needs it even when
    // a row fails or skips halfway.
    bool mounted_ = false;
};

void SavingTest::initTestCase()
{
    DropOffscreenPlatformNoise();
    // The save dialog opens in the documents folder and keeps its history in
    // the user's settings; both are the test's own.
    qputenv("HOME", home_.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home_.filePath(QStringLiteral("config")).toLocal8Bit());
    QVERIFY(QDir(home_.path()).mkpath(QStringLiteral("Documents")));
    folder_ = home_.filePath(QStringLiteral("Listen"));
    QFile comparisons(home_.filePath(QStringLiteral("comparisons")));
    QVERIFY(comparisons.open(QIODevice::WriteOnly));
    comparisons.write(QJsonDocument(QJsonArray{QJsonObject{{QStringLiteral("name"), kLongName}}}).toJson());
}

void SavingTest::cleanup()
{
    // Unmounting comes before deleting: a mount point in use cannot be removed, and the contents
    // of a read-only mount cannot be deleted. If umount fails, the check returns early, so
    // mounted_ stays true and the folder is left alone.
    if (mounted_)
        QVERIFY(Run(QStringLiteral("umount"), {folder_}));
    mounted_ = false;
    QDir(folder_).removeRecursively();
}

// Gives the child the same home and settings folders that initTestCase sets for this process.
QProcessEnvironment SavingTest::SessionEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home_.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral("config")));
    return environment;
}

// A recognised suffix wins over the filter: "liste.csv" under the workbook filter stays CSV. Its
// case does not matter and is kept, as "mappe.XLSX" shows. Only a bare name takes its suffix from
// the filter, so "vergleich" becomes "vergleich.xlsx" or "vergleich.csv".
void SavingTest::filterOrSuffixChoosesTheFormat_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("workbook");
    QTest::newRow("workbook filter, bare name") << kWorkbookFilter << "vergleich"
                                                << "vergleich.xlsx" << true;
    QTest::newRow("CSV filter, bare name") << kCsvFilter << "vergleich"
                                           << "vergleich.csv" << false;
    QTest::newRow("workbook filter, .csv name") << kWorkbookFilter << "liste.csv"
                                                << "liste.csv" << false;
    QTest::newRow("CSV filter, .XLSX name") << kCsvFilter << "mappe.XLSX"
                                            << "mappe.XLSX" << true;
}

void SavingTest::filterOrSuffixChoosesTheFormat()
{
    QFETCH(QString, filter);
    QFETCH(QString, typed);
    QFETCH(QString, file);
    QFETCH(bool, workbook);
    QDir documents(home_.filePath(QStringLiteral("Documents")));
    // cleanup does not touch the documents folder, so files of earlier rows are removed here; the
    // test later expects exactly one file in it.
    for (const QString &old : documents.entryList(QDir::Files))
        QVERIFY(documents.remove(old));
    ModalAnswerer answerer;
    WindowDriver driver;
    QVERIFY(driver.Start());
    driver.Choose(QStringLiteral("C1"), 2);
    driver.Click(QStringLiteral("Button1"));
    // Discards whatever was seen up to here, so that the count of one below concerns the save
    // alone.
    answerer.Take();

    // The answer is prepared before Ctrl+S is sent, since the dialog opens in response to that
    // key.
    answerer.SaveAs(typed, false, filter);
    QVERIFY(driver.Key(Qt::Key_S, Qt::ControlModifier));
    QTRY_VERIFY(!QApplication::activeModalWidget());
    const QList<SeenWindow> seen = answerer.Take();
    QCOMPARE(seen.size(), 1);
    QVERIFY(seen[0].fileDialog);
    QCOMPARE(seen[0].fileTypes,
             (QStringList{kCsvFilter, kWorkbookFilter, QStringLiteral("Alle Dateien (*)")}));
    // Comparing the whole listing checks the final name and also that no temporary file stays
    // behind.
    QCOMPARE(documents.entryList(QDir::Files), QStringList{file});
    const QByteArray saved = Contents(documents.filePath(file));
    // The first bytes tell what was really written, whatever the file is called. On failure the
    // first 16 are shown in hex.
    QVERIFY2(saved.startsWith(workbook ? kZipStart : kByteOrderMark), saved.left(16).toHex().constData());
}

void SavingTest::failedSavesKeepTheOldFilesAndTheLog_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QString>("reason");
    QTest::newRow("file-size limit") << "limit" << kWriteFailed;
    QTest::newRow("full disk") << "full" << kWriteFailed;
    QTest::newRow("read-only folder") << "read-only" << kNotCreated;
}

void SavingTest::failedSavesKeepTheOldFilesAndTheLog()
{
    QFETCH(QString, obstacle);
    QFETCH(QString, reason);
    QVERIFY(QDir().mkpath(folder_));
    if (obstacle != QLatin1String("limit")) {
        mounted_ =
            Run(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                          QStringLiteral("size=256k"), QStringLiteral("tmpfs"), folder_});
        if (!mounted_)
            QSKIP("a disk of its own for the folder needs the right to mount (root)");
    }
    const QString csv = folder_ + QStringLiteral("/log.csv");
    const QString workbook = folder_ + QStringLiteral("/log.xlsx");
    QVERIFY(WriteFile(csv, kOldCsv));
    QVERIFY(WriteFile(workbook, kOldWorkbook));
    if (obstacle == QLatin1String("full")) {
        FillDisk(folder_);
        QVERIFY(QStorageInfo(folder_).bytesAvailable() < 4096);
    } else if (obstacle == QLatin1String("read-only")) {
        QVERIFY(Run(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro"), folder_}));
    }
    const QStringList files = QDir(folder_).entryList(QDir::Files);

    QProcess session;
    session.setProcessEnvironment(SessionEnvironment());
    const bool limited = obstacle == QLatin1String("limit");
    session.setChildProcessModifier([limited] {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        if (limited)
            limit.rlim_cur = kFileSizeLimit;
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    session.start(QStringLiteral(KLINGENMASS_EXPORT_SESSION),
                  {home_.filePath(QStringLiteral("comparisons")), folder_});
    QVERIFY(session.waitForFinished(300000));
    const QString output = QString::fromUtf8(session.readAllStandardOutput());
    QVERIFY2(session.exitStatus() == QProcess::NormalExit,
             qPrintable(QStringLiteral("the program was ended by signal %1").arg(session.exitCode())));
    QCOMPARE(session.exitCode(), 0);
    // The error box is the only word about the failure: nothing on the console.
    QCOMPARE(QString::fromUtf8(session.readAllStandardError()), QString());

    // Each save first asks whether to replace the old file, then fails. The
    // path stands between the isolates U+2068 and U+2069.
    const QString errorBox = QStringLiteral("box\tKlingenmass\t%1\tDie Vergleichsliste konnte nicht als "
                                            "„\u2068%2\u2069“ gespeichert werden: %3");
    const QString critical = QString::number(QMessageBox::Critical);
    QStringList errors;
    for (const QString &line : output.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("box\t")) && line.section(QLatin1Char('\t'), 2, 2) == critical)
            errors << line;
    QCOMPARE(errors,
             (QStringList{errorBox.arg(critical, csv, reason), errorBox.arg(critical, workbook, reason)}));
    QVERIFY2(output.contains(QStringLiteral("row 1\t") + kLongName + QStringLiteral("\t0\t0\t") + kLongName +
                             QStringLiteral("\t5\t6\n")),
             "the log is not kept");
    QCOMPARE(Contents(csv), kOldCsv);
    QCOMPARE(Contents(workbook), kOldWorkbook);
    QStringList left = QDir(folder_).entryList(QDir::Files);
    left.removeAll(QStringLiteral("clipboard.txt"));
    QCOMPARE(left, files);
}

// The number says which rename is hit. With 2, the first rename has already put the new CSV file
// in place, so that row also expects log.csv to be a finished save; an empty last column means
// there is nothing more to check.
void SavingTest::killedSaveLeavesTheOldFileWhole_data()
{
    QTest::addColumn<int>("renames");
    QTest::addColumn<QString>("killed");
    QTest::addColumn<QString>("saved");
    // The session saves the CSV file first, then the workbook.
    QTest::newRow("CSV file") << 1 << "log.csv" << QString();
    QTest::newRow("workbook") << 2 << "log.xlsx"
                              << "log.csv";
}

// The save is killed at the last moment it could do harm: when the new
// contents are complete beside the old file, as it is put in its place.
void SavingTest::killedSaveLeavesTheOldFileWhole()
{
    QFETCH(int, renames);
    QFETCH(QString, killed);
    QFETCH(QString, saved);
    if (!Run(QStringLiteral("strace"),
             {QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("true")}))
        QSKIP("killing the session at a chosen system call needs strace and the right to trace");
    QVERIFY(QDir().mkpath(folder_));
    const QByteArray old = "alte Datei, die bleiben muss\n";
    QVERIFY(WriteFile(folder_ + QStringLiteral("/log.csv"), old));
    QVERIFY(WriteFile(folder_ + QStringLiteral("/log.xlsx"), old));

    QProcess session;
    session.setProcessEnvironment(SessionEnvironment());
    const QString injection = QStringLiteral("rename,renameat,renameat2:signal=KILL:when=%1").arg(renames);
    session.start(QStringLiteral("strace"),
                  {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"),
                   QStringLiteral("/dev/null"), QStringLiteral("-e"),
                   QStringLiteral("trace=rename,renameat,renameat2"), QStringLiteral("-e"),
                   QStringLiteral("inject=") + injection, QStringLiteral(KLINGENMASS_EXPORT_SESSION),
                   home_.filePath(QStringLiteral("comparisons")), folder_});
    QVERIFY(session.waitForFinished(300000));
    QVERIFY2(session.exitStatus() == QProcess::CrashExit || session.exitCode() == 128 + SIGKILL,
             qPrintable(QStringLiteral("the session was not killed (exit code %1)").arg(session.exitCode())));

    QCOMPARE(Contents(folder_ + QLatin1Char('/') + killed), old);
    if (!saved.isEmpty())
        QVERIFY(Contents(folder_ + QLatin1Char('/') + saved).startsWith(kByteOrderMark));
}

void SavingTest::fileChangedElsewhereIsReplacedOnlyWhenAllowed_data()
{
    QTest::addColumn<bool>("changedElsewhere");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("written by this program only") << false << QString() << true;
    QTest::newRow("written by another program, replaced") << true << "Ersetzen" << true;
    QTest::newRow("written by another program, kept") << true << "Abbrechen" << false;
    QTest::newRow("written by another program, question escaped") << true << ModalAnswerer::kEscape << false;
}

// The window saves its log; another Klingenmass may then save its own log
// under the same name. When the window saves there again, it asks first
// whether the other program's file is to go, and keeps its rows unsaved
// unless it is.
void SavingTest::fileChangedElsewhereIsReplacedOnlyWhenAllowed()
{
    QFETCH(bool, changedElsewhere);
    QFETCH(QString, answer);
    QFETCH(bool, replaced);
    QVERIFY(QDir().mkpath(folder_));
    const QString path = folder_ + QStringLiteral("/log.csv");
    WindowDriver driver;
    {
        ModalAnswerer notice;
        QVERIFY(driver.Start());
    }
    driver.Choose(QStringLiteral("C1"), 2);
    driver.Click(QStringLiteral("Button1"));
    {
        ModalAnswerer firstSave{{path}};
        QVERIFY(driver.Key(Qt::Key_S, Qt::ControlModifier));
        QTRY_VERIFY(firstSave.AllGiven());
    }
    QVERIFY(Contents(path).contains("1. Vergleich;Arbach"));

    if (changedElsewhere) {
        const QString comparisons = home_.filePath(QStringLiteral("other-comparisons"));
        QVERIFY(WriteFile(comparisons,
                          QJsonDocument(QJsonArray{QJsonObject{{QStringLiteral("name"), "Ork"}}}).toJson()));
        QProcess other;
        other.setProcessEnvironment(SessionEnvironment());
        other.start(QStringLiteral(KLINGENMASS_EXPORT_SESSION), {comparisons, folder_});
        QVERIFY(other.waitForFinished(300000));
        QCOMPARE(other.exitCode(), 0);
        QVERIFY(Contents(path).contains("1. Vergleich;Ork"));
    }
    const QByteArray before = Contents(path);

    driver.Click(QStringLiteral("Button2"));
    driver.Click(QStringLiteral("Button1"));
    // The save dialog asks whether to overwrite the file that is there; then
    // the window asks about a file changed since it wrote it.
    QStringList script{path, QStringLiteral("Ja")};
    if (changedElsewhere)
        script << answer;
    ModalAnswerer secondSave{script};
    QVERIFY(driver.Key(Qt::Key_S, Qt::ControlModifier));
    QTRY_VERIFY(secondSave.AllGiven());
    QList<SeenWindow> seen = secondSave.Take();
    QCOMPARE(seen.size(), script.size());
    if (changedElsewhere) {
        const SeenWindow &question = seen.last();
        QCOMPARE(question.caption, QStringLiteral("Klingenmass"));
        QCOMPARE(question.icon, QMessageBox::Warning);
        // In the order the desktop lays out a box's buttons.
        QStringList buttons = question.buttons;
        buttons.sort();
        QCOMPARE(buttons, (QStringList{QStringLiteral("Abbrechen"), QStringLiteral("Ersetzen")}));
        QCOMPARE(question.text,
                 QStringLiteral("„\u2068%1\u2069“ hat sich geändert, seit Klingenmass die Datei "
                                "gespeichert hat, vielleicht durch ein anderes Programm.\n\n"
                                "Durch die Vergleichsliste ersetzen? Was jetzt darin steht, "
                                "geht dann verloren.")
                     .arg(path));
    }
    if (replaced)
        QVERIFY(Contents(path).contains("2. Vergleich;Arbach"));
    else
        QCOMPARE(Contents(path), before);

    // Rows not in the file are still unsaved: closing asks about them.
    ModalAnswerer closing{{QStringLiteral("Abbrechen")}};
    driver.Click(QStringLiteral("BitBtn1"));
    QTRY_COMPARE(driver.Closed() || closing.AllGiven(), true);
    seen = closing.Take();
    QCOMPARE(seen.size(), replaced ? 0 : 1);
    QCOMPARE(driver.Closed(), replaced);
}

int main(int argc, char *argv[])
{
    return RunWindowTests<SavingTest>(argc, argv);
}

#include "tst_saving.moc"
