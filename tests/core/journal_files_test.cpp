// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal_folder.h"
#include "journal_notice.h"
#include "journal_record.h"
#include "journal_writer.h"

#include "case_name.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace klingenmass {
namespace {

namespace fs = std::filesystem;

// Follows a journal through its life on disk: where its folder lies, how a start creates, takes
// over or removes files, how records are appended, and what the user is then told. The fixture's
// helper writes a journal as a running program would, and destroying the writer it returns stands
// for that program's end; a further start on the same folder then shows what is made of the file
// left behind. Write failures are provoked with a device that is always full and with a file-size
// limit. The notice tests at the end build their starts by hand, without the fixture's folder.
struct FolderCase {
    const char *name;
    const char *stateHome;
    const char *home;
    std::string folder;
    friend void PrintTo(const FolderCase &c, std::ostream *out) { *out << c.name; }
};

class JournalFolderTest : public testing::TestWithParam<FolderCase> {};

TEST_P(JournalFolderTest, followsTheStateHome)
{
    EXPECT_EQ(JournalFolder(GetParam().stateHome, GetParam().home), GetParam().folder);
}

// A relative state home is passed over just like an unset one, and the folder then lies in
// .local/state below the home directory.
INSTANTIATE_TEST_SUITE_P(
    Environments, JournalFolderTest,
    testing::Values(
        FolderCase{"stateHomeSet", "/var/zustand", "/home/alrik", "/var/zustand/klingenmass"},
        FolderCase{"stateHomeUnset", nullptr, "/home/alrik", "/home/alrik/.local/state/klingenmass"},
        FolderCase{"stateHomeEmpty", "", "/home/alrik", "/home/alrik/.local/state/klingenmass"},
        FolderCase{"stateHomeRelative", "zustand", "/home/alrik", "/home/alrik/.local/state/klingenmass"},
        FolderCase{"nowhere", nullptr, nullptr, ""}),
    CaseName());

std::string Contents(const fs::path &path)
{
    // Binary, so that the bytes compare exactly as stored. A file that cannot be opened reads as
    // no bytes at all, not as an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lists whatever the folder holds, of any extension, so a stray file would show up too. The folder
// must exist, or the iterator throws.
std::vector<fs::path> JournalsIn(const fs::path &folder)
{
    std::vector<fs::path> journals;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder))
        journals.push_back(entry.path());
    // A directory is read in no particular order; sorting makes the result comparable.
    std::sort(journals.begin(), journals.end());
    return journals;
}

// A fresh folder for each test, below a missing one.
class JournalFiles : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the name it chose over the six X, so the string must be modifiable, and
        // it is only copied to root_ afterwards.
        std::string root = (fs::temp_directory_path() / "journal-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(root.data()), nullptr);
        root_ = root;
        // Neither "state" nor "klingenmass" exists yet, so a start has two levels of folders to
        // make.
        folder_ = (root_ / "state" / "klingenmass").string();
    }
    void TearDown() override { fs::remove_all(root_); }

    // A program that starts, activates its log and writes rows 1 to rows.
    std::unique_ptr<JournalWriter> Program(int rows)
    {
        JournalStart start = StartJournal(folder_);
        // The ASSERT macros return without a value, which a function returning a writer cannot do;
        // a failure is therefore noted and the helper goes on.
        EXPECT_TRUE(start.Own.IsOpen());
        auto writer = std::make_unique<JournalWriter>(std::move(start.Own));
        // A log kept alongside the records: each step is done on it first, since the append
        // functions take the row's number and contents from it.
        ComparisonLog log;
        log.Activate();
        std::string records;
        AppendActivated(records);
        for (int row = 1; row <= rows; ++row) {
            // Activating already opens row 1, so only the rows after it need a new comparison.
            if (row > 1) {
                log.NewComparison();
                AppendNewComparison(records, log.ComparisonRow());
            }
            const std::string value = std::to_string(row);
            // Row 3 gets the value "3" and the name "Seite 3", by which the tests recognise a
            // restored row.
            log.Compute({value, "0", "0", "0", "Seite " + value, "", "NPC", "Dolch"});
            AppendRowWritten(records, log, log.ComparisonRow());
        }
        // All the records go out in a single append.
        EXPECT_TRUE(writer->Append(records));
        return writer;
    }

    // The temporary folder removed after the test. The journals' folder lies two levels below it.
    fs::path root_;
    std::string folder_;
};

TEST_F(JournalFiles, aFirstStartMakesTheFolderAndAJournalHoldingItsHead)
{
    const JournalStart start = StartJournal(folder_);
    ASSERT_TRUE(start.Own.IsOpen());
    EXPECT_EQ(start.Error, 0);
    EXPECT_FALSE(start.TakenOver);
    EXPECT_EQ(JournalsIn(folder_), std::vector<fs::path>{start.Own.Path()});
    EXPECT_EQ(fs::path(start.Own.Path()).extension(), ".journal");
    // The head line alone: a start by itself writes no record.
    EXPECT_EQ(Contents(start.Own.Path()), "Klingenmass-Journal 1\n");
    // Compared against all permission bits, so the owner has full access and nobody else has any.
    EXPECT_EQ(fs::status(folder_).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(JournalFiles, aRecordIsInTheFileWhenAppendReturnsAndStaysAfterTheProgram)
{
    std::unique_ptr<JournalWriter> program = Program(2);
    const std::string path = program->Path();
    // Read while the writer is still open, so the rows must have reached the file without waiting
    // for it to be closed.
    const RestoredLog whileRunning = ReadJournal(Contents(path));
    EXPECT_EQ(whileRunning.End, JournalEnd::Complete);
    EXPECT_EQ(whileRunning.Log.CellText(LogColumn::Name1, 2), "Seite 2");
    // The program ends here without discarding its journal, and the rows must outlive it.
    program.reset();
    EXPECT_EQ(ReadJournal(Contents(path)).Log.LastWrittenRow(), 2);
}

TEST_F(JournalFiles, aDiscardedJournalIsGone)
{
    std::unique_ptr<JournalWriter> program = Program(1);
    program->Discard();
    EXPECT_TRUE(JournalsIn(folder_).empty());
    // With its file gone the writer must refuse further records.
    EXPECT_FALSE(program->Append("x"));
}

TEST_F(JournalFiles, aRunningProgramsJournalIsLeftAloneAndTakenOverOnceItIsGone)
{
    std::unique_ptr<JournalWriter> first = Program(3);
    const std::string firstPath = first->Path();
    const std::string firstBytes = Contents(firstPath);

    // Started while the first still runs, so it must make a journal of its own. It stays open up
    // to the Close further down, which is why the third start cannot have it either.
    JournalStart second = StartJournal(folder_);
    EXPECT_FALSE(second.TakenOver);
    ASSERT_TRUE(second.Own.IsOpen());
    EXPECT_NE(second.Own.Path(), firstPath);
    EXPECT_EQ(Contents(firstPath), firstBytes);

    // From here the first journal belongs to no running program, and the next start may take it
    // over.
    first.reset();
    JournalStart third = StartJournal(folder_);
    ASSERT_TRUE(third.TakenOver);
    EXPECT_EQ(third.TakenOver->Path, firstPath);
    EXPECT_EQ(third.TakenOver->Restored.Log.LastWrittenRow(), 3);
    EXPECT_EQ(third.TakenOver->Restored.Log.CellText(LogColumn::Name1, 3), "Seite 3");
    // The third program goes on in the file it took over and makes no new one, which leaves two in
    // the folder: this one and the second's.
    EXPECT_EQ(third.Own.Path(), firstPath);
    EXPECT_EQ(JournalsIn(folder_).size(), 2U);

    // The second program's journal holds no row: once it is gone, the next
    // start removes it and, the third still running, makes one of its own.
    const std::string secondPath = second.Own.Path();
    second.Own.Close();
    const JournalStart fourth = StartJournal(folder_);
    EXPECT_FALSE(fourth.TakenOver);
    EXPECT_FALSE(fs::exists(secondPath));
    EXPECT_TRUE(fs::exists(firstPath));
}

TEST_F(JournalFiles, theNewestJournalWithRowsIsTakenOverAndTheOlderOneKept)
{
    // Both programs must run at the same time. Had the older one ended first, the start of the
    // newer one would have taken over its journal.
    std::unique_ptr<JournalWriter> older = Program(1);
    std::unique_ptr<JournalWriter> newer = Program(2);
    const std::string olderPath = older->Path();
    const std::string newerPath = newer->Path();
    older.reset();
    newer.reset();
    // The newer one is the one changed last, whatever its name.
    const auto now = fs::file_time_type::clock::now();
    // Set by hand after both writers are gone, so that the order does not hang on how close
    // together the two files were written.
    fs::last_write_time(olderPath, now - std::chrono::hours(2));
    fs::last_write_time(newerPath, now - std::chrono::hours(1));
    const std::string olderBytes = Contents(olderPath);

    const JournalStart start = StartJournal(folder_);
    ASSERT_TRUE(start.TakenOver);
    EXPECT_EQ(start.TakenOver->Path, newerPath);
    EXPECT_EQ(start.TakenOver->Restored.Log.LastWrittenRow(), 2);
    // The journal passed over is neither removed nor changed.
    EXPECT_EQ(Contents(olderPath), olderBytes);
}

TEST_F(JournalFiles, aTakenOverJournalLosesItsTornEndAndGoesOnWhole)
{
    std::unique_ptr<JournalWriter> program = Program(2);
    const std::string path = program->Path();
    program.reset();
    const std::string whole = Contents(path);
    // The length is given because the bytes contain zeros: without it the string would end after
    // the first byte. The stream is a temporary, closed at the end of the statement, so the bytes
    // are in the file before the next start.
    std::ofstream(path, std::ios::binary | std::ios::app) << std::string("\x30\x00\x00\x00\x01\x02", 6);

    JournalStart start = StartJournal(folder_);
    ASSERT_TRUE(start.TakenOver);
    EXPECT_EQ(start.TakenOver->Restored.End, JournalEnd::Torn);
    EXPECT_EQ(start.TakenOver->DroppedBytes, 6U);
    // The start itself has already cut the six bytes off, before any writer exists. New records
    // therefore follow directly on the last whole one.
    EXPECT_EQ(Contents(path), whole);

    // Refers into start, which must outlive it. Only the file is moved out below; the restored log
    // stays where it is.
    ComparisonLog &log = start.TakenOver->Restored.Log;
    JournalWriter writer(std::move(start.Own));
    log.NewComparison();
    std::string record;
    AppendNewComparison(record, log.ComparisonRow());
    ASSERT_TRUE(writer.Append(record));
    const RestoredLog again = ReadJournal(Contents(path));
    EXPECT_EQ(again.End, JournalEnd::Complete);
    // Row 3 was opened but nothing was computed in it, so the restored log stands at 3 while its
    // last written row is still 2.
    EXPECT_EQ(again.Log.ComparisonRow(), 3);
    EXPECT_EQ(again.Log.LastWrittenRow(), 2);
}

TEST_F(JournalFiles, aForeignJournalWithoutRowsIsReportedAndRemoved)
{
    // No program has started yet, so the folder has to be made here for the file to be put in it.
    fs::create_directories(folder_);
    const std::string foreign = folder_ + "/fremd.journal";
    std::ofstream(foreign) << "kein Journal";
    const JournalStart start = StartJournal(folder_);
    // The file is gone after the start, so this entry is what remains to tell the user about it.
    ASSERT_EQ(start.Unread.size(), 1U);
    EXPECT_EQ(start.Unread[0].Path, foreign);
    EXPECT_EQ(start.Unread[0].End, JournalEnd::Foreign);
    EXPECT_TRUE(start.Unread[0].Removed);
    EXPECT_FALSE(fs::exists(foreign));
    EXPECT_TRUE(start.Own.IsOpen());
}

TEST_F(JournalFiles, aFolderThatCannotBeMadeLeavesTheProgramWithoutAJournal)
{
    // A plain file stands where the folder's parent should be. Making a folder below it fails with
    // ENOTDIR, whatever rights the test runs with.
    std::ofstream(root_ / "state") << "eine Datei, kein Ordner";
    const JournalStart start = StartJournal(folder_);
    EXPECT_FALSE(start.Own.IsOpen());
    EXPECT_EQ(start.Error, ENOTDIR);
}

// Programs started at one moment scan the folder while the others are making
// their journals: each must end up with a journal of its own.
TEST_F(JournalFiles, programsStartedAtOnceEachKeepAJournal)
{
    constexpr int kPrograms = 8;
    // A clash depends on how the threads happen to interleave, so one round would prove little.
    // The folder is not emptied in between, so later rounds also start among whatever the earlier
    // ones left.
    for (int round = 0; round < 150; ++round) {
        // Sized in advance and not grown afterwards: each thread writes to its own element through
        // a reference, which needs no lock but must not be moved.
        std::vector<JournalStart> starts(kPrograms);
        std::vector<std::thread> programs;
        for (JournalStart &start : starts)
            programs.emplace_back([this, &start] { start = StartJournal(folder_); });
        for (std::thread &program : programs)
            program.join();
        // A set keeps equal paths once, so two programs sharing a journal would leave fewer than
        // eight.
        std::set<std::string> paths;
        for (const JournalStart &start : starts) {
            ASSERT_TRUE(start.Own.IsOpen()) << "round " << round << ": error " << start.Error;
            paths.insert(start.Own.Path());
        }
        ASSERT_EQ(paths.size(), static_cast<std::size_t>(kPrograms)) << "round " << round;
    }
}

TEST(JournalWriter, aFullDiskFailsTheAppendAndEveryOneAfter)
{
    // A Linux device on which each write fails with ENOSPC, so no real disk has to be filled.
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    JournalWriter writer(JournalFile(full, "/dev/full"));
    std::string record;
    AppendActivated(record);
    EXPECT_FALSE(writer.Append(record));
    EXPECT_EQ(writer.Failure(), ENOSPC);
    EXPECT_FALSE(writer.Append(record));
}

TEST_F(JournalFiles, aWriteCutShortLeavesTheJournalEndingAfterItsLastWholeRecord)
{
    std::unique_ptr<JournalWriter> program = Program(1);
    const std::string path = program->Path();
    const std::string before = Contents(path);
    // A file-size limit just past what the journal holds cuts the next write short.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Ten bytes are left for a record that is longer. Only the soft limit is lowered; the hard one
    // stays, so the process may raise the soft limit again afterwards.
    const rlimit small{static_cast<rlim_t>(before.size() + 10), limit.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &small);
    // Rebuilt from the file, so the log stands after row 1 and the new comparison becomes row 2,
    // the one recorded below.
    ComparisonLog log = ReadJournal(before).Log;
    log.NewComparison();
    log.Compute({"5", "6", "7", "8", "ein Name, der über die Grenze reicht", "", "NPC", ""});
    std::string record;
    AppendRowWritten(record, log, 2);
    // Kept for later and checked only once the limit is lifted, because the limit holds for the
    // whole process and would also hit a report written to a file.
    const bool appended = program->Append(record);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(appended);
    // A write that crosses the limit is merely cut short; EFBIG comes when one begins at the
    // limit. With SIGXFSZ ignored this arrives as an error instead of ending the process.
    EXPECT_EQ(program->Failure(), EFBIG);
    // The part of the record that did fit has been taken back, so the file again ends after row 1.
    EXPECT_EQ(Contents(path), before);
    EXPECT_EQ(ReadJournal(Contents(path)).End, JournalEnd::Complete);
}

// Builds a start that took over a journal reaching to lastRow. With armed the log has moved on to
// the row after it; without, the last row is already spent. For 4 and true, row 4 is computed and
// row 5 is the next to be written.
JournalStart TakenOver(std::int64_t lastRow, bool armed, std::int64_t saved, JournalEnd end,
                       std::uint64_t dropped)
{
    JournalStart start;
    // Any descriptor that opens will do: it makes the program count as having a journal, so the
    // notice does not say that the list is not kept.
    start.Own = JournalFile(::open("/dev/null", O_RDONLY | O_CLOEXEC), "/dev/null");
    TakenOverJournal journal{"/z/log.journal", {}, dropped};
    ComparisonLog &log = journal.Restored.Log;
    log.Activate();
    // Only moves on to lastRow. The rows passed on the way stay without a result; for lastRow 1
    // the loop does not run.
    while (log.ComparisonRow() < lastRow)
        log.NewComparison();
    log.Compute({"1", "1", "1", "1", "a", "", "b", ""});
    if (armed)
        log.NewComparison();
    journal.Restored.SavedThroughRow = saved;
    journal.Restored.End = end;
    // Comes last because log refers into journal and must not be used once that is moved away.
    start.TakenOver = std::move(journal);
    return start;
}

struct NoticeCase {
    const char *name;
    // A function, so that a start and the file it opens are made when the test runs and not when
    // the table is built.
    std::function<JournalStart()> start;
    std::string notice;
    friend void PrintTo(const NoticeCase &c, std::ostream *out) { *out << c.name; }
};

class JournalNoticeTest : public testing::TestWithParam<NoticeCase> {};

TEST_P(JournalNoticeTest, saysWhatCameBackAndWhatDidNot)
{
    EXPECT_EQ(JournalStartNotice(GetParam().start(), "/z"), GetParam().notice);
}

// The quotation marks stand outside the isolate, so direction controls in a path cannot turn them
// or the words around them.
const std::string kIsolatedFolder = "„\u2068/z\u2069“";
const std::string kNotKept =
    "Die Vergleichsliste wird in dieser Sitzung nicht gesichert: endet das Programm anders "
    "als über sein Fenster, ist sie verloren.";

// The saved row is weighed against the last written one: 0 of 4 leaves the saving unmentioned, 2
// of 4 names row 2, and 1 of 1 says that all were saved. The 17 dropped bytes appear with the
// reason for the torn end.
INSTANTIATE_TEST_SUITE_P(
    Starts, JournalNoticeTest,
    testing::Values(
        NoticeCase{"nothingToSay",
                   [] {
                       JournalStart start;
                       start.Own = JournalFile(::open("/dev/null", O_RDONLY | O_CLOEXEC), "/dev/null");
                       return start;
                   },
                   ""},
        NoticeCase{
            "armedRowsBack", [] { return TakenOver(4, true, 0, JournalEnd::Complete, 0); },
            "Die Vergleichsliste der letzten Sitzung ist wieder da: bis Zeile 4. „Berechne“ schreibt in "
            "Zeile 5."},
        NoticeCase{
            "spentPartlySaved", [] { return TakenOver(4, false, 2, JournalEnd::Complete, 0); },
            "Die Vergleichsliste der letzten Sitzung ist wieder da: bis Zeile 4. In Zeile 4 wurde schon "
            "„Berechne“ gedrückt: weiter mit „Neuer Vergleich“. Gespeichert waren die Vergleiche bis Zeile "
            "2."},
        NoticeCase{
            "allSavedTornEnd", [] { return TakenOver(1, true, 1, JournalEnd::Torn, 17); },
            "Die Vergleichsliste der letzten Sitzung ist wieder da: bis Zeile 1. „Berechne“ schreibt in "
            "Zeile 2. Alle Vergleiche waren gespeichert. Das Ende des Journals (17 Bytes) ließ sich nicht "
            "lesen (es bricht mitten in einem Eintrag ab) und fehlt in der Liste."},
        NoticeCase{"readOnlyFolder",
                   [] {
                       // Own is left without a file, and Error supplies the reason put in
                       // brackets.
                       JournalStart start;
                       start.Error = EROFS;
                       return start;
                   },
                   "Im Ordner " + kIsolatedFolder +
                       " lässt sich kein Journal führen (das Dateisystem ist nur "
                       "lesbar). " +
                       kNotKept},
        NoticeCase{"unreadableJournalAndFullDisk",
                   [] {
                       JournalStart start;
                       start.Error = ENOSPC;
                       // The first journal could not be read and stays, so its error is named. The
                       // second was read, found damaged and removed, which the notice must add.
                       // Both come before the sentence on the folder.
                       start.Unread.push_back({"/z/a.journal", JournalEnd::Unreadable, EACCES, false});
                       start.Unread.push_back({"/z/b.journal", JournalEnd::Damaged, 0, true});
                       return start;
                   },
                   "Das Journal „\u2068/z/a.journal\u2069“ ließ sich nicht lesen (keine Berechtigung). Das "
                   "Journal „\u2068/z/b.journal\u2069“ ließ sich nicht lesen (es ist beschädigt) und wurde "
                   "entfernt, da es keinen Vergleich enthielt. Im Ordner " +
                       kIsolatedFolder + " lässt sich kein Journal führen (der Datenträger ist voll). " +
                       kNotKept}),
    CaseName());

} // namespace
} // namespace klingenmass
