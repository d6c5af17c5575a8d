// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal_notice.h"

#include "error_box_text.h"
#include "modifier_rule.h"

#include <cerrno>

namespace klingenmass {

namespace {

// Why the system refused, as a short German phrase.
std::string SystemErrorText(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return "keine Berechtigung";
    case EROFS:
        return "das Dateisystem ist nur lesbar";
    // A used-up quota (EDQUOT) blocks writing just as a full disk does, so both get the same
    // phrase.
    case ENOSPC:
    case EDQUOT:
        return "der Datenträger ist voll";
    case EFBIG:
        return "die Datei wird zu groß";
    case ENOTDIR:
        return "ein Teil des Pfads ist kein Ordner";
    case ENOENT:
        return "der Ordner fehlt";
    case ELOOP:
        return "ein symbolischer Verweis steht im Weg";
    case EIO:
        return "Ein-/Ausgabefehler";
    // Other codes show as their bare number, so 24 reads "Systemfehler 24"; the phrase still fits
    // the parentheses its callers put around it.
    default:
        return "Systemfehler " + std::to_string(error);
    }
}

std::string Quoted(const std::string &path)
{
    return "„" + IsolatedText(path) + "“";
}

std::string Number(std::uint64_t value)
{
    return std::to_string(value);
}

// Opens the notice, so unlike the parts that can follow it begins without a blank. After rows 1 to
// 3 were written and row 4 armed, it names row 3 as the last one back and row 4 as the next that
// „Berechne“ fills.
std::string ComeBack(const TakenOverJournal &journal)
{
    const ComparisonLog &log = journal.Restored.Log;
    std::string text = "Die Vergleichsliste der letzten Sitzung ist wieder da: bis Zeile " +
                       FormatValueText(log.LastWrittenRow()) + ". ";
    if (log.NewComparisonArmed())
        text += "„Berechne“ schreibt in Zeile " + FormatValueText(log.ComparisonRow()) + ".";
    else
        text += "In Zeile " + FormatValueText(log.ComparisonRow()) +
                " wurde schon „Berechne“ gedrückt: weiter mit „Neuer Vergleich“.";
    // Equality is tested first because the next branch would match it too. With rows written
    // through 5 and saved through 3 the text names row 3; a saved row of 0 below the last written
    // one adds nothing.
    if (journal.Restored.SavedThroughRow == log.LastWrittenRow())
        text += " Alle Vergleiche waren gespeichert.";
    else if (journal.Restored.SavedThroughRow > 0)
        text += " Gespeichert waren die Vergleiche bis Zeile " +
                FormatValueText(journal.Restored.SavedThroughRow) + ".";
    return text;
}

// Gives the phrase for the parentheses in DroppedEnd and UnreadText; error counts only for
// Unreadable, the other ends ignore it.
std::string WhatWentWrong(JournalEnd end, int error)
{
    switch (end) {
    case JournalEnd::Empty:
        return "es ist leer";
    case JournalEnd::Foreign:
        return "es ist kein Journal von Klingenmass";
    case JournalEnd::Torn:
        return "es bricht mitten in einem Eintrag ab";
    case JournalEnd::Damaged:
        return "es ist beschädigt";
    case JournalEnd::Unreadable:
        return SystemErrorText(error);
    // A journal read to its end has nothing to explain, and DroppedEnd returns before asking.
    case JournalEnd::Complete:
        break;
    }
    return {};
}

std::string DroppedEnd(const TakenOverJournal &journal)
{
    const JournalEnd end = journal.Restored.End;
    if (end == JournalEnd::Complete)
        return {};
    // RestoredLog carries no errno, so an Unreadable end is worded as EIO here; for a Torn or
    // Damaged one the argument has no effect.
    return " Das Ende des Journals (" + Number(journal.DroppedBytes) + " Bytes) ließ sich nicht lesen (" +
           WhatWentWrong(end, EIO) + ") und fehlt in der Liste.";
}

std::string UnreadText(const UnreadJournal &journal)
{
    return " Das Journal " + Quoted(journal.Path) + " ließ sich nicht lesen (" +
           WhatWentWrong(journal.End, journal.Error) +
           (journal.Removed ? ") und wurde entfernt, da es keinen Vergleich enthielt." : ").");
}

std::string NoJournal(const std::string &folder, int error)
{
    // With an empty folder there is no path to quote, and error is left out of the text.
    const std::string where = folder.empty()
                                  ? std::string("Es gibt keinen Ordner für das Journal")
                                  : "Im Ordner " + Quoted(folder) + " lässt sich kein Journal führen (" +
                                        SystemErrorText(error) + ")";
    return " " + where +
           ". Die Vergleichsliste wird in dieser Sitzung nicht gesichert: endet das Programm anders als über "
           "sein "
           "Fenster, ist sie verloren.";
}

} // namespace

std::string JournalStartNotice(const JournalStart &start, const std::string &folder)
{
    std::string text;
    if (start.TakenOver)
        text += ComeBack(*start.TakenOver) + DroppedEnd(*start.TakenOver);
    // Should the taken-over journal also be listed in Unread, its path is skipped: DroppedEnd has
    // already told of its end, and the user would read about it twice.
    for (const UnreadJournal &journal : start.Unread)
        if (!start.TakenOver || journal.Path != start.TakenOver->Path)
            text += UnreadText(journal);
    if (!start.Own.IsOpen())
        text += NoJournal(folder, start.Error);
    // Every part begins with a blank to join it to the one before.
    if (!text.empty() && text.front() == ' ')
        text.erase(0, 1);
    return text;
}

std::string JournalWriteFailureNotice(const std::string &path, int error)
{
    return "Das Journal " + Quoted(path) + " lässt sich nicht weiter schreiben (" + SystemErrorText(error) +
           "). Die Vergleichsliste wird ab jetzt nicht mehr gesichert: endet das Programm anders als über "
           "sein "
           "Fenster, fehlen die Vergleiche von jetzt an.";
}

} // namespace klingenmass
