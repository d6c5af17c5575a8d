// SPDX-License-Identifier: GPL-3.0-or-later
#include "comparison_log.h"
#include "journal_reader.h"
#include "journal_record.h"

#include "case_name.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace klingenmass {
namespace {

// What a user can read of a log: every cell and value text of every row it
// reached, which row comes next, whether it is armed, and how far it is saved.
struct LogView {
    // The cell and value texts of one row follow each other, starting with row 0. Their positions
    // carry no labels, so two views can be compared only because ViewOf fills both in the same
    // order.
    std::vector<std::string> Texts;
    std::int64_t Row = 0;
    bool Armed = false;
    std::int64_t Saved = 0;

    // The defaulted comparison covers the four fields. As the vector's length counts too, a log
    // that came back with a row too many or too few is unequal even if the shared rows match.
    friend bool operator==(const LogView &, const LogView &) = default;
    // GoogleTest finds this friend by argument-dependent lookup and prints both views with it when
    // a comparison fails.
    friend void PrintTo(const LogView &view, std::ostream *out)
    {
        *out << "row " << view.Row << (view.Armed ? " armed" : " spent") << ", saved " << view.Saved << ":";
        // Texts are cut to 40 bytes because a name in these tests can be 32767 bytes long and
        // would bury the rest of the message.
        for (const std::string &text : view.Texts)
            *out << " [" << text.substr(0, 40) << "]";
    }
};

// The saved row is a parameter because the log does not supply it here: a Session keeps it in
// saved_, a reading returns it as SavedThroughRow.
LogView ViewOf(const ComparisonLog &log, std::int64_t saved)
{
    LogView view{{}, log.ComparisonRow(), log.NewComparisonArmed(), saved};
    // The loop runs from the header in row 0 to one row past RowCount(), so text showing up just
    // after the last row makes the views differ as well.
    for (std::int64_t row = 0; row <= log.RowCount() + 1; ++row) {
        for (int column = 0; column < kLogColumnCount; ++column)
            view.Texts.push_back(row == 0 ? std::string(log.HeaderText(static_cast<LogColumn>(column)))
                                          : log.CellText(static_cast<LogColumn>(column), row));
        for (int value = 0; value < kLogValueCount; ++value)
            view.Texts.emplace_back(log.ValueText(static_cast<LogValue>(value), row));
    }
    return view;
}

LogView ViewOf(const RestoredLog &restored)
{
    return ViewOf(restored.Log, restored.SavedThroughRow);
}

// A user's session, step by step, kept as the journal the desktop writes;
// after each step the journal's length and what the log then shows.
class Session {
public:
    // Step 0 is the magic alone with a log that is not yet activated. StepWithin falls back to it,
    // so Mark() has to run here before any other step.
    Session() : journal_(kJournalMagic) { Mark(); }

    // This must be the first step of a session, since the reader takes a row record before the
    // activation for damage.
    Session &Activate()
    {
        log_.Activate();
        AppendActivated(journal_);
        return Mark();
    }

    Session &Compute(ComparisonInput input)
    {
        // The outcome decides the record. A written row is stored with its texts, an invalid value
        // leaves only a note that the row is spent, and any other outcome adds nothing to the
        // journal. Mark() then adds a step with the same end as the one before.
        const ComputeResult result = log_.Compute(input);
        if (result.Outcome == ComputeOutcome::Written)
            AppendRowWritten(journal_, log_, result.Row);
        else if (result.Outcome == ComputeOutcome::InvalidValue)
            AppendRowSpent(journal_, result.Row);
        return Mark();
    }

    Session &NewComparison(int presses = 1)
    {
        // Each press is a step and a record of its own, so a cut between two presses has its own
        // expected view. The row is read after the press because the record names the row moved
        // to, not the one left.
        for (int press = 0; press < presses; ++press) {
            log_.NewComparison();
            AppendNewComparison(journal_, log_.ComparisonRow());
            Mark();
        }
        return *this;
    }

    Session &Save()
    {
        // What counts as saved is the last written row, not the current one. If row 1 is written
        // and a new comparison has moved on to row 2, the record says 1.
        saved_ = log_.LastWrittenRow();
        AppendSaved(journal_, saved_);
        return Mark();
    }

    const std::string &Journal() const { return journal_; }
    // The steps' ends in the journal, with the log's view after each.
    const std::vector<std::size_t> &Ends() const { return ends_; }
    // Views()[i] belongs to Ends()[i], as both grow together in Mark().
    const std::vector<LogView> &Views() const { return views_; }

    // The last step whose record the journal's first bytes hold whole: a
    // reading of them must bring back the log as it was after it.
    std::size_t StepWithin(std::size_t bytes) const
    {
        // The ends never decrease because the journal only grows, so the scan can stop at the
        // first end beyond the given bytes. With ends 22 and 31, 30 bytes give step 0 and 31 bytes
        // give step 1. Fewer bytes than the first end also give step 0, the log before activation.
        std::size_t step = 0;
        while (step + 1 < ends_.size() && ends_[step + 1] <= bytes)
            ++step;
        return step;
    }
    const LogView &ViewAfterBytes(std::size_t bytes) const { return views_[StepWithin(bytes)]; }

private:
    // Call this only after both the log and the journal have taken the step. Otherwise the stored
    // length is paired with a view from before or after it, and the cut and flip tests expect the
    // wrong log.
    Session &Mark()
    {
        ends_.push_back(journal_.size());
        views_.push_back(ViewOf(log_, saved_));
        return *this;
    }

    ComparisonLog log_;
    // Zero means that nothing has been saved yet, the same value a fresh LogView holds.
    std::int64_t saved_ = 0;
    std::string journal_;
    std::vector<std::size_t> ends_;
    std::vector<LogView> views_;
};

// Only the four values vary here. The names stay at \"Spieler\" and \"NPC\", for which the log
// shows the weapon's text in the name cell instead.
ComparisonInput Typed(std::string_view at1, std::string_view pa1, std::string_view at2, std::string_view pa2)
{
    return {at1, pa1, at2, pa2, "Spieler", "Wählen sie eine Waffe", "NPC", "Wählen sie eine Waffe"};
}

const std::string kLongName(32767, 'x');
// The length is given because a constructor that takes only the pointer would stop at the NUL
// after \"vor\". Three letters, the NUL and four letters make 8 bytes.
const std::string kNameWithNul("vor\0nach", 8);

// The steps get a session that is already activated and must not activate it again, as a second
// activation record counts as damage.
struct SessionCase {
    const char *name;
    std::function<void(Session &)> steps;
    friend void PrintTo(const SessionCase &c, std::ostream *out) { *out << c.name; }
};

class JournalRoundTripTest : public testing::TestWithParam<SessionCase> {};

// ValidBytes must equal the whole length besides the end being Complete, so a reader that stops
// early without reporting it fails too. The last view is the one after the final step.
TEST_P(JournalRoundTripTest, bringsTheLogBackAsItWas)
{
    Session session;
    GetParam().steps(session.Activate());
    const RestoredLog restored = ReadJournal(session.Journal());
    EXPECT_EQ(restored.End, JournalEnd::Complete);
    EXPECT_EQ(restored.ValidBytes, session.Journal().size());
    EXPECT_EQ(ViewOf(restored), session.Views().back());
}

// The sessions run from an empty list of steps to 120 skipped rows. In that one the comparison
// lands on row 121, and its values are the two ends of the signed 32-bit range.
INSTANTIATE_TEST_SUITE_P(
    Sessions, JournalRoundTripTest,
    testing::Values(
        SessionCase{"activatedOnly", [](Session &) {}},
        SessionCase{"oneRowSpent",
                    [](Session &s) {
                        s.Compute({"7", "7", "2", "1", "Spieler", "Arbach", "NPC", "Dolch"});
                    }},
        SessionCase{"rowsArmedAfterNewComparison",
                    [](Session &s) {
                        // The second comparison uses a leading blank, leading zeros, a hexadecimal
                        // value and a negative one. The view holds value texts as well as cells,
                        // so the spelling must survive and not just the number.
                        s.Compute(Typed("12", "10", "9", "11"))
                            .NewComparison()
                            .Compute(Typed(" 9", "007", "$1F", "-5"));
                        // The journal now ends with a new comparison: row 3 is current and armed
                        // but has no texts, which the restored log has to show too.
                        s.NewComparison();
                    }},
        SessionCase{
            "invalidValueSpendsItsRowEmpty",
            [](Session &s) {
                // The x is no number, so row 1 is spent without texts, and the next comparison
                // must land on row 2 instead of filling row 1.
                s.Compute(Typed("1", "x", "1", "1")).NewComparison().Compute(Typed("3", "4", "5", "6"));
            }},
        SessionCase{
            "skippedRowsAndPastRow99",
            [](Session &s) { s.NewComparison(120).Compute(Typed("2147483647", "0", "0", "-2147483648")); }},
        SessionCase{
            "hostileNames",
            [](Session &s) {
                // Texts are stored behind their length, so a NUL, line break, tab or quote inside
                // a name cannot end it early.
                s.Compute({"1", "2", "3", "4", kNameWithNul, "", "Zeile\nzwei\t\"Ä ß\"", ""});
                s.NewComparison().Compute({"1", "2", "3", "4", kLongName, "", "", ""});
                s.NewComparison().Compute({"1", "2", "3", "4", "Spieler", "Knüppel           ", "=1+1", ""});
            }},
        SessionCase{"savedPartly",
                    [](Session &s) {
                        // Row 2 is written after the save, so the saved row must come back as 1
                        // although the last written row is 2.
                        s.Compute(Typed("1", "2", "3", "4"))
                            .Save()
                            .NewComparison()
                            .Compute(Typed("5", "6", "7", "8"));
                    }},
        SessionCase{"savedThenNothingNew",
                    [](Session &s) { s.Compute(Typed("1", "2", "3", "4")).NewComparison().Save(); }}),
    CaseName());

// A journal of a few comparisons of every kind, the last records a save and
// a spent row.
Session MixedSession()
{
    Session session;
    session.Activate().Compute({"7", "7", "2", "1", "Spieler", "Arbach", "NPC", "Dolch"}).NewComparison();
    // The two presses after the save move from row 2 to row 4, leaving row 3 unused, so the
    // journal holds a gap as well as a spent row.
    session.Compute({"12", "10", "9", "11", "Alrik", "", "Orkin", ""}).Save().NewComparison(2);
    session.Compute(Typed("1", "", "1", "1")).NewComparison().Compute(Typed("4", "5", "6", "7"));
    return session;
}

TEST(JournalReading, cutAtEveryByteBringsBackTheWholeRecordsBeforeTheCut)
{
    const Session session = MixedSession();
    const std::string &journal = session.Journal();
    // Both limits are part of the test: length 0 is an empty journal, and the full length is the
    // one that loses nothing.
    for (std::size_t length = 0; length <= journal.size(); ++length) {
        SCOPED_TRACE("cut after " + std::to_string(length) + " of " + std::to_string(journal.size()) +
                     " bytes");
        const RestoredLog restored = ReadJournal(std::string_view(journal).substr(0, length));
        // A cut exactly on a step's end leaves only whole records and looks like a journal that
        // simply stopped there. Nothing in the bytes tells the two apart, so Complete is expected.
        const bool atStepEnd =
            std::find(session.Ends().begin(), session.Ends().end(), length) != session.Ends().end();
        // Zero has to be asked first because it is no step's end and would otherwise be expected
        // as Torn. A cut inside the magic is Torn too.
        const JournalEnd expected = length == 0 ? JournalEnd::Empty
                                    : atStepEnd ? JournalEnd::Complete
                                                : JournalEnd::Torn;
        EXPECT_EQ(restored.End, expected);
        EXPECT_EQ(ViewOf(restored), session.ViewAfterBytes(length));
        // For shorter cuts StepWithin gives step 0, whose end is the length of the whole magic and
        // so more bytes than were read. The comparison would make no sense there.
        if (length >= kJournalMagic.size()) {
            EXPECT_EQ(restored.ValidBytes, session.Ends()[session.StepWithin(length)]);
        }
    }
}

TEST(JournalReading, aFlippedBitEndsTheReadingAtTheRecordBeforeIt)
{
    const Session session = MixedSession();
    const std::string &journal = session.Journal();
    for (std::size_t byte = 0; byte < journal.size(); ++byte)
        for (int bit = 0; bit < 8; ++bit) {
            SCOPED_TRACE("bit " + std::to_string(bit) + " of byte " + std::to_string(byte));
            std::string flipped = journal;
            // The byte at index n has n untouched bytes before it, so ViewAfterBytes(byte) is the
            // log after the last step that ends before the flip.
            flipped[byte] = static_cast<char>(flipped[byte] ^ (1 << bit));
            const RestoredLog restored = ReadJournal(flipped);
            // Only Complete is ruled out, because the kind of end depends on where the bit lies,
            // for instance in the magic, in a length or in a payload.
            EXPECT_NE(restored.End, JournalEnd::Complete);
            // The record that holds the flipped byte is the first not trusted.
            EXPECT_EQ(ViewOf(restored), session.ViewAfterBytes(byte));
        }
}

// A record written by hand from the format: length, CRC-32 over length and
// payload, payload.
std::string Little(std::uint64_t value, int bytes)
{
    // The lowest byte comes first, whatever the machine's own byte order: 200 in four bytes is C8
    // 00 00 00. At most 8 bytes may be asked for, as a larger shift is undefined for a 64-bit
    // value.
    std::string out;
    for (int byte = 0; byte < bytes; ++byte)
        out.push_back(static_cast<char>((value >> (8 * byte)) & 0xFF));
    return out;
}

// The length counts bytes, not letters, and stands before the text: \"Dolch\" becomes 05 00 00 00
// and its five bytes.
std::string Text(std::string_view text)
{
    return Little(text.size(), 4) + std::string(text);
}

std::string Record(const std::string &payload)
{
    const std::string length = Little(payload.size(), 4);
    // The length field counts the payload alone, but the checksum covers the length too, so a
    // changed length is noticed as well. An activation with its one-byte payload takes 4 + 4 + 1 =
    // 9 bytes.
    const std::string covered = length + payload;
    const uLong crc =
        crc32(0L, reinterpret_cast<const Bytef *>(covered.data()), static_cast<uInt>(covered.size()));
    return length + Little(crc, 4) + payload;
}

// Records that carry only a row share this shape: 3 for a spent row, 4 for a new comparison and 5
// for a save. An unknown kind can be built with it as well.
std::string RowRecord(int kind, std::int64_t row)
{
    return Record(Little(static_cast<std::uint64_t>(kind), 1) + Little(static_cast<std::uint64_t>(row), 8));
}

// The texts must come in the log's column order: name, attack and parry modifier of each side,
// then the four values. Their number is not stored, so a wrong count shows only when the payload
// is read.
std::string WrittenRecord(std::int64_t row, const std::vector<std::string> &texts)
{
    std::string payload = Little(2, 1) + Little(static_cast<std::uint64_t>(row), 8);
    for (const std::string &text : texts)
        payload += Text(text);
    return Record(payload);
}

const std::string kActivated = Record(Little(1, 1));

// The bytes are spelled out here instead of coming from the Append functions. If writer and reader
// changed the format together, the round trips would still pass, but this test would fail.
TEST(JournalReading, readsAJournalWrittenByTheFormatsWords)
{
    // Row 1 is written, row 2 is spent, and row 3 is written and saved. The modifiers have to fit
    // the values: in row 1 they are 7 - 2 = 5 and 7 - 1 = 6, in row 3 10 - 9 = 1 and 12 - 11 = 1.
    const std::string journal =
        std::string("Klingenmass-Journal 1\n") + kActivated +
        WrittenRecord(1, {"Arbach", "0", "0", "Dolch", "5", "6", "7", "7", "2", "1"}) + RowRecord(4, 2) +
        RowRecord(3, 2) + RowRecord(4, 3) +
        WrittenRecord(3, {"Alrik", "0", "0", "Orkin", "1", "1", "12", "10", "9", "11"}) + RowRecord(5, 3);
    const RestoredLog restored = ReadJournal(journal);
    EXPECT_EQ(restored.End, JournalEnd::Complete);
    const ComparisonLog &log = restored.Log;
    EXPECT_EQ(log.ComparisonRow(), 3);
    EXPECT_FALSE(log.NewComparisonArmed());
    EXPECT_EQ(log.CellText(LogColumn::Name2, 1), "Dolch");
    EXPECT_EQ(log.CellText(LogColumn::ParryModifier2, 1), "6");
    EXPECT_FALSE(log.RowWritten(2));
    EXPECT_EQ(log.CellText(LogColumn::Name1, 3), "Alrik");
    EXPECT_EQ(log.ValueText(LogValue::Parry2, 3), "11");
    EXPECT_EQ(restored.SavedThroughRow, 3);
}

struct BadCase {
    const char *name;
    std::string journal;
    JournalEnd end;
    // The row and rows written that come back.
    std::int64_t row;
    std::int64_t lastWritten;
    friend void PrintTo(const BadCase &c, std::ostream *out) { *out << c.name; }
};

const std::string kHead = "Klingenmass-Journal 1\n";
// With four equal values every difference is 0, so the zero modifiers are right and the row is
// valid wherever row 1 is due.
const std::string kRow1 = WrittenRecord(1, {"a", "0", "0", "b", "0", "0", "1", "1", "1", "1"});

class BadJournalTest : public testing::TestWithParam<BadCase> {};

TEST_P(BadJournalTest, keepsTheValidBeginningAndInventsNoRow)
{
    const RestoredLog restored = ReadJournal(GetParam().journal);
    EXPECT_EQ(restored.End, GetParam().end);
    EXPECT_EQ(restored.Log.ComparisonRow(), GetParam().row);
    EXPECT_EQ(restored.Log.LastWrittenRow(), GetParam().lastWritten);
}

// Apart from the huge length, the damaged cases have correct checksums, so it is their content
// that must be refused. A parry modifier of 9 does not follow from values that are all 1, and a
// text of 200 bytes does not fit where four are left. The huge length must count as damage, not as
// a torn record still waiting for its bytes. In the last case the jump to row 5 ends the reading,
// so the valid step to row 2 after it is ignored and the row stays 1.
INSTANTIATE_TEST_SUITE_P(
    Journals, BadJournalTest,
    testing::Values(
        BadCase{"empty", "", JournalEnd::Empty, 0, 0},
        BadCase{"foreignText", "Hallo Welt, dies ist keine Vergleichsliste\n", JournalEnd::Foreign, 0, 0},
        BadCase{"otherVersion", "Klingenmass-Journal 2\n" + kActivated, JournalEnd::Foreign, 0, 0},
        BadCase{"headCut", "Klingenmass-Jour", JournalEnd::Torn, 0, 0},
        BadCase{"hugeLengthIsNotAwaited", kHead + kActivated + Little(0xFFFFFFFF, 4) + Little(0, 4),
                JournalEnd::Damaged, 1, 0},
        BadCase{"rowBeforeActivation", kHead + kRow1, JournalEnd::Damaged, 0, 0},
        BadCase{"secondActivation", kHead + kActivated + kActivated, JournalEnd::Damaged, 1, 0},
        BadCase{"rowNotTheCurrentOne",
                kHead + kActivated + WrittenRecord(2, {"a", "0", "0", "b", "0", "0", "1", "1", "1", "1"}),
                JournalEnd::Damaged, 1, 0},
        BadCase{"secondRowWithoutNewComparison", kHead + kActivated + kRow1 + kRow1, JournalEnd::Damaged, 1,
                1},
        BadCase{"modifierThatTheValuesDoNotGive",
                kHead + kActivated + WrittenRecord(1, {"a", "0", "0", "b", "0", "9", "1", "1", "1", "1"}),
                JournalEnd::Damaged, 1, 0},
        BadCase{"invalidValueText",
                kHead + kActivated + WrittenRecord(1, {"a", "0", "0", "b", "0", "0", "x", "1", "1", "1"}),
                JournalEnd::Damaged, 1, 0},
        BadCase{"textRunsPastTheRecord",
                kHead + kActivated + Record(Little(2, 1) + Little(1, 8) + Little(200, 4) + "kurz"),
                JournalEnd::Damaged, 1, 0},
        BadCase{"bytesLeftInTheRecord", kHead + kActivated + Record(Little(4, 1) + Little(2, 8) + "x"),
                JournalEnd::Damaged, 1, 0},
        BadCase{"newComparisonSkipsARow", kHead + kActivated + RowRecord(4, 3), JournalEnd::Damaged, 1, 0},
        BadCase{"savedPastTheLastRow", kHead + kActivated + kRow1 + RowRecord(5, 2), JournalEnd::Damaged, 1,
                1},
        BadCase{"unknownKind", kHead + kActivated + RowRecord(9, 1), JournalEnd::Damaged, 1, 0},
        BadCase{"goodRecordAfterABadOneIsNotTrusted", kHead + kActivated + RowRecord(4, 5) + RowRecord(4, 2),
                JournalEnd::Damaged, 1, 0}),
    CaseName());

TEST(JournalReading, aJournalOfAHundredThousandRowsComesBackWhole)
{
    ComparisonLog log;
    log.Activate();
    std::string journal(kJournalMagic);
    AppendActivated(journal);
    constexpr std::int64_t kRows = 100000;
    for (std::int64_t row = 1; row <= kRows; ++row) {
        const std::string value = std::to_string(row % 50);
        log.Compute({value, "3", "7", value, "Spieler", "Dolch", "NPC", "Säbel " + std::to_string(row % 7)});
        // The row's record must precede the new comparison's, as the reader accepts a written row
        // only while it is the current one.
        AppendRowWritten(journal, log, row);
        log.NewComparison();
        AppendNewComparison(journal, log.ComparisonRow());
    }
    const RestoredLog restored = ReadJournal(journal);
    EXPECT_EQ(restored.End, JournalEnd::Complete);
    EXPECT_EQ(restored.Log.ComparisonRow(), kRows + 1);
    EXPECT_TRUE(restored.Log.NewComparisonArmed());
    // Only the texts are compared, as the row and the armed state are checked above. The zero
    // passed as the saved row therefore plays no part.
    EXPECT_EQ(ViewOf(restored).Texts, ViewOf(log, 0).Texts);
    // Row 99,999: 49 and 3 against 7 and 49; weapon 2's attack 7 beats
    // weapon 1's parry 3 by 4.
    EXPECT_EQ(restored.Log.CellText(LogColumn::Name2, 99999), "Säbel 4");
    EXPECT_EQ(restored.Log.CellText(LogColumn::ParryModifier1, 99999), "4");
    EXPECT_EQ(restored.Log.ValueText(LogValue::Parry2, 99999), "49");
}

TEST(JournalReading, aFailingReadEndsTheJournalAsUnreadable)
{
    const std::string journal = kHead + kActivated + kRow1;
    // The position outlives the single call because the reader may fetch the journal in several
    // pieces.
    std::size_t handedOut = 0;
    // The system hands out the head and the activation, then fails.
    const RestoredLog restored = ReadJournal([&](char *buffer, std::size_t size) -> std::ptrdiff_t {
        const std::size_t until = kHead.size() + kActivated.size();
        // The row record is in the string but is never handed out, so a row that came back could
        // only be invented.
        if (handedOut >= until)
            return -1;
        // A call may fill less than the buffer, and the count returned says how much of it is
        // valid.
        const std::size_t count = std::min(size, until - handedOut);
        journal.copy(buffer, count, handedOut);
        handedOut += count;
        return static_cast<std::ptrdiff_t>(count);
    });
    EXPECT_EQ(restored.End, JournalEnd::Unreadable);
    // The activation was read whole before the failure, so it still counts: row 1 is armed and
    // nothing is written.
    EXPECT_TRUE(restored.Log.NewComparisonArmed());
    EXPECT_EQ(restored.Log.LastWrittenRow(), 0);
    EXPECT_EQ(restored.ValidBytes, kHead.size() + kActivated.size());
}

} // namespace
} // namespace klingenmass
