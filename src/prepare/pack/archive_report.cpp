/*
 * Turns one typed run outcome into the log lines, the box and the opened folder the user sees.
 * writeSuccess must come before report: it writes the success into the log file and keeps its box
 * lines pending. A later Ready shows those lines, while a later Failure withdraws them before the
 * failure lines are written. For a Failure, report first shows the failure's own box where it has
 * one, then logs its reason lines, and last shows the compression-failed box. The visits name
 * every alternative and have no generic handler, so an alternative added to Failure stops the
 * build until it is handled in both showOwnBox and failureLines.
 */
#include "archive_report.h"

#include "archive_messages.h"
#include "base/base_directory.h"
#include "base/session.h"
#include "platform/desktop_opener.h"
#include "platform/files.h"
#include "preparation_log.h"
#include "prepare/plan/listed_lines.h"
#include "prepare/scope/project_refusal.h"

namespace Text = ArchiveMessages;
namespace Outcome = ArchiveOutcome;

namespace ArchiveReport {

namespace {

// Gathers one lambda per alternative into a single callable for std::visit; overload resolution
// picks the lambda whose parameter matches the held type.
template <class... Handlers>
struct Overloaded : Handlers...
{
    using Handlers::operator()...;
};
// Deduction guide, so that Overloaded{...} takes its base types from the lambdas given.
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

// What 7za said about its failure, so that the user sees which file was the problem.
QStringList sevenZipFailure(const Platform::ProcessResult &result)
{
    // A process that never started has no output to show, so the one line stands alone.
    if (!result.started)
        return {Text::sevenZipNotStarted.toString()};
    // Each line loses its trailing whitespace, including the carriage return of a CRLF ending;
    // blank lines at either end then go. Example: "\nERROR: a.txt \r\n" becomes ["ERROR: a.txt"].
    QStringList lines = QString::fromUtf8(result.errorOutput).split(u'\n');
    for (QString &line : lines) {
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
    }
    while (!lines.isEmpty() && lines.front().isEmpty())
        lines.removeFirst();
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    // One headline goes before 7za's own words. timedOut is checked before crashed, so a stalled
    // process that was then stopped is reported as stalled. Example: exitCode 2 with output
    // "ERROR: a.txt" gives the exit-code line for 2, then "ERROR: a.txt".
    if (result.timedOut && lines.isEmpty())
        lines = QStringList{Text::sevenZipStalled.toString(), Text::sevenZipGaveNoReason.toString()};
    else if (result.timedOut)
        lines.prepend(Text::sevenZipStalled.toString());
    else if (result.crashed)
        lines.prepend(Text::sevenZipStopped.toString());
    else
        lines.prepend(Text::sevenZipExitCode.toString().arg(result.exitCode));
    return lines;
}

// The first files where the archive and the project part.
QStringList checkFailure(const ArchiveCheck &check)
{
    // When the archive could not be listed there are no differences to name.
    if (!check.listed)
        return {Text::archiveNotReadable.toString()};
    QStringList differences;
    for (const ArchiveDifference &difference : check.differences) {
        // Any kind other than Missing and OtherSize takes the unexpected-file form.
        const QStringView form = difference.kind == ArchiveDifference::Kind::Missing     ? Text::differenceMissing
                                 : difference.kind == ArchiveDifference::Kind::OtherSize ? Text::differenceOtherSize
                                                                                         : Text::differenceUnexpected;
        differences.append(form.toString().arg(difference.path));
    }
    // The headline, then the differences cut to Text::differencesShown lines, with the lambda
    // wording the count of those left out.
    return QStringList{Text::archiveDiffers.toString()} +
           ListedLines::firstLines(differences, Text::differencesShown,
                                   [](qsizetype more) { return Text::differencesMore.toString().arg(more); });
}

// The box that comes before the failure report, where the failure has one of its own.
void showOwnBox(Session &session, const Outcome::Failure &failure)
{
    // Only SevenZipMissing, SevenZipUnknown and ProjectRefused have a box of their own; the others
    // do nothing here and rely on the compression-failed box alone.
    std::visit(Overloaded{
                   [&](const Outcome::SevenZipMissing &) { Boxes::show(session.windows, Text::sevenZipMissing); },
                   [&](const Outcome::SevenZipUnknown &) { Boxes::show(session.windows, Text::sevenZipUnknown); },
                   [&](const Outcome::ProjectRefused &refused) {
                       ProjectRefusal::show(session, refused.projectDirectory, refused.problems);
                   },
                   [](const Outcome::SevenZipNotStarted &) {},
                   [](const Outcome::AdditionNotWritten &) {},
                   [](const Outcome::AdditionVanished &) {},
                   [](const Outcome::AdditionReplaced &) {},
                   [](const Outcome::SevenZipFailed &) {},
                   [](const Outcome::NothingWritten &) {},
                   [](const Outcome::ProjectChanged &) {},
                   [](const Outcome::ArchiveNotWhole &) {},
                   [](const Outcome::NotRenamed &) {},
               },
               failure);
}

// Why the run failed, for the log; empty where the box said it, or where the
// failure box alone says all there is.
QStringList failureLines(const Outcome::Failure &failure)
{
    // The three failures with their own box, and NothingWritten and NotRenamed, give no lines, so
    // their log holds only the failure report.
    return std::visit(
        Overloaded{
            [](const Outcome::SevenZipMissing &) { return QStringList(); },
            [](const Outcome::SevenZipUnknown &) { return QStringList(); },
            [](const Outcome::ProjectRefused &) { return QStringList(); },
            [](const Outcome::SevenZipNotStarted &) { return QStringList{Text::sevenZipNotStarted.toString()}; },
            [](const Outcome::AdditionNotWritten &addition) {
                // nameLeavesFolder picks the wording for a copy that was never written because its
                // name led out of the scratch folder.
                const QStringView text =
                    addition.nameLeavesFolder ? Text::additionLeavesFolder : Text::additionNotWritten;
                return QStringList{text.toString().arg(addition.archiveName)};
            },
            [](const Outcome::AdditionVanished &vanished) {
                return QStringList{Text::additionVanished.toString().arg(vanished.source)};
            },
            [](const Outcome::AdditionReplaced &replaced) {
                return QStringList{Text::additionReplaced.toString().arg(replaced.source)};
            },
            [](const Outcome::SevenZipFailed &failed) { return sevenZipFailure(failed.result); },
            [](const Outcome::NothingWritten &) { return QStringList(); },
            [](const Outcome::ProjectChanged &changed) {
                using Seen = Outcome::ProjectChanged::Seen;
                // Replaced and Unreadable have their own forms; Changed takes the remaining one.
                const QStringView form = changed.seen == Seen::Replaced     ? Text::replacedEntry
                                         : changed.seen == Seen::Unreadable ? Text::unreadableEntry
                                                                            : Text::changedEntry;
                return QStringList{Text::projectChanged.toString(), form.toString().arg(changed.entry)};
            },
            [](const Outcome::ArchiveNotWhole &notWhole) { return checkFailure(notWhole.check); },
            [](const Outcome::NotRenamed &) { return QStringList(); },
        },
        failure);
}

} // namespace

void writeSuccess(PreparationLog &log, const Outcome::Packed &packed, const QString &archivePath)
{
    // Whole seconds by integer division: 1999 ms is logged as 1. The size is read from the file
    // under its partial name at this moment.
    log.reportSuccess(packed.elapsedMilliseconds / 1000, archivePath, Platform::Files::fileSize(packed.partialName));
}

void report(Session &session, PreparationLog &log, const Outcome::Final &outcome)
{
    std::visit(Overloaded{
                   [&](const Outcome::Ready &ready) {
                       showReady(session, log);
                       // A log added to the archive is no longer needed beside it; otherwise
                       // reportLogNotAdded tries to keep it as the error log and says where.
                       if (ready.logAdded)
                           (void)Platform::Files::deleteFile(log.filePath()); // a log left behind is made anew
                       else
                           log.reportLogNotAdded();
                   },
                   [&](const Outcome::Failure &failure) {
                       // The failure's own box comes before the compression-failed box that
                       // reportFailure shows last.
                       showOwnBox(session, failure);
                       reportFailure(session, log, failureLines(failure));
                   },
               },
               outcome);
}

void reportFailure(Session &session, PreparationLog &log, const QStringList &lines)
{
    // A success written by writeSuccess but never shown is taken back, so the file no longer
    // claims success when the failure lines follow.
    if (log.successPending())
        log.withdrawSuccess();
    for (const QString &line : lines)
        log.addLine(line);
    // The blank line separates the reasons from the failure headline, and appears only when there
    // were reasons.
    if (!lines.isEmpty())
        log.addLine({});
    log.reportFailure();
    Boxes::show(session.windows, Text::compressionFailed);
}

void showReady(Session &session, PreparationLog &log)
{
    log.showSuccess();
    // The archive folder is opened only after the success lines are in the box.
    session.opener.open(session.context.baseDirectory + BaseDirectory::archiveFolder);
}

void reportAnotherPreparation(Session &session)
{
    Boxes::show(session.windows, Text::anotherPreparation);
}

void reportNotLocked(Session &session)
{
    Boxes::show(session.windows, Text::notLocked);
}

} // namespace ArchiveReport
