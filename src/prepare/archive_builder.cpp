#include "archive_builder.h"

#include "archive/archive_check.h"
#include "archive/compression_job.h"
#include "archive/compression_level.h"
#include "archive/project_walk.h"
#include "archive/sevenzip_kind.h"
#include "archive/sevenzip_switches.h"
#include "archive_messages.h"
#include "farm_name_length.h"
#include "listed_lines.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/window_system.h"
#include "preparation_log.h"
#include "project_links.h"
#include "shell/application_profile.h"
#include "shell/base_directory.h"
#include "shell/session.h"
#include "shell/text_helpers.h"

#include <QStringList>
#include <algorithm>
#include <optional>

namespace Files = Platform::Files;
namespace Switch = SevenZipSwitches;
namespace Text = ArchiveMessages;

namespace ArchiveBuilder {

namespace {

struct Compression
{
    CompressionLevel level = CompressionLevel::Maximum;
    // Where the archive is written and checked before it takes its name.
    QString partialName;
    QStringList linkSwitches;
    QList<ListedFile> projectFiles;
    qint64 elapsedMilliseconds = 0;
    // Why the archive must not reach the farm, for the log; empty when it is whole.
    QStringList failure;
    bool failed = false;
};

QString sevenZipPath(const Session &session)
{
    return session.context.baseDirectory + BaseDirectory::sevenZip;
}

QString scratchPath(const Session &session)
{
    return session.context.baseDirectory + BaseDirectory::scratchFolder;
}

// The scratch folder is the program's own: a link or a file at its name is
// removed, never emptied through, and createDirectory then makes a real folder.
void clearScratchDirectory(const Session &session)
{
    Files::deleteDirectory(scratchPath(session), Text::scratchPattern.toString());
}

// 7za picks the archive format from the name it writes.
QString partialName(const QString &archivePath, CompressionLevel level)
{
    return archivePath + Text::partialSuffix + settingsOf(level).formatSuffix;
}

// Results not looked at: what cannot be removed is removed by the next preparation.
void removePartialArchives(const QString &archivePath)
{
    for (const CompressionLevel level : {CompressionLevel::Maximum, CompressionLevel::Speed}) {
        (void)Files::deleteFile(partialName(archivePath, level));
        (void)Files::deleteFile(partialName(archivePath, level) + Switch::rewriteSuffix);
    }
}

// Before a preparation, also what older versions left under the speed name.
void removeStaleArchives(const QString &archivePath)
{
    removePartialArchives(archivePath);
    const QString formerSpeedName = archivePath + Text::formerSpeedSuffix;
    (void)Files::deleteFile(formerSpeedName);
    (void)Files::deleteFile(formerSpeedName + Switch::rewriteSuffix);
}

JobWatch jobWatch(Session &session, PreparationLog &log)
{
    return {.keepWindowAlive = [&session] { session.windows.processPendingEvents(); },
            .showProgress = [&log](int value) { log.showProgress(value); },
            .progressMaximum = session.mainWindow->progressMaximum()};
}

// What 7za said about its failure, so that the user sees which file was the problem.
QStringList sevenZipFailure(const Platform::ProcessResult &result)
{
    if (!result.started)
        return {Text::sevenZipNotStarted.toString()};
    QStringList lines = QString::fromUtf8(result.errorOutput).split(u'\n');
    for (QString &line : lines) {
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
    }
    while (!lines.isEmpty() && lines.front().isEmpty())
        lines.removeFirst();
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    lines.prepend(result.crashed ? Text::sevenZipStopped.toString()
                                 : Text::sevenZipExitCode.toString().arg(result.exitCode));
    return lines;
}

// The first files where the archive and the project part, for the log.
QStringList checkFailure(const ArchiveCheck &check)
{
    if (!check.listed)
        return {Text::archiveNotReadable.toString()};
    QStringList differences;
    for (const ArchiveDifference &difference : check.differences) {
        const QStringView form = difference.kind == ArchiveDifference::Kind::Missing     ? Text::differenceMissing
                                 : difference.kind == ArchiveDifference::Kind::OtherSize ? Text::differenceOtherSize
                                                                                         : Text::differenceUnexpected;
        differences.append(form.toString().arg(difference.path));
    }
    return QStringList{Text::archiveDiffers.toString()} +
           ListedLines::firstLines(differences, Text::differencesShown,
                                   [](qsizetype more) { return Text::differencesMore.toString().arg(more); });
}

void fail(Compression &compression, const QStringList &lines)
{
    compression.failed = true;
    compression.failure = lines;
}

Compression compress(Session &session, PreparationLog &log, const QString &projectDirectory, const QString &archivePath)
{
    Platform::WindowSystem &windows = session.windows;
    const JobWatch watch = jobWatch(session, log);
    Compression compression;
    // Read once a run: a 7za replaced since the last run (by an update, by hand) is
    // judged anew. It prints its banner at once, too soon for the window to need care.
    const SevenZipKind kind = readSevenZipKind(sevenZipPath(session), session.context.baseDirectory, {});
    const std::optional<QStringList> switches = linkSwitches(kind);
    if (kind == SevenZipKind::NotStarted) {
        fail(compression, {Text::sevenZipNotStarted.toString()});
        return compression;
    }
    if (!switches) {
        Boxes::show(windows, Text::sevenZipUnknown);
        fail(compression, {});
        return compression;
    }
    compression.linkSwitches = *switches;
    compression.level =
        Boxes::askYes(windows, Text::compressionQuestion) ? CompressionLevel::Maximum : CompressionLevel::Speed;
    // Links may have changed while the questions were open: judged again as 7za is about to read them.
    if (!ProjectLinks::areValid(session, projectDirectory)) {
        fail(compression, {});
        return compression;
    }

    compression.partialName = partialName(archivePath, compression.level);
    log.reportCompressing();

    const qint64 startMilliseconds = Platform::milliseconds();
    const CompressionJob job{.sevenZip = sevenZipPath(session),
                             .projectDirectory = projectDirectory,
                             .writtenName = compression.partialName,
                             .level = compression.level,
                             .extraSwitches = compression.linkSwitches,
                             .listFile = scratchPath(session) + Text::storedListFile};
    const Platform::ProcessResult result = runCompressionJob(job, watch);
    // The time of 7za's runs, as the report has always given it; the check is not counted.
    compression.elapsedMilliseconds = Platform::milliseconds() - startMilliseconds;
    if (result.succeeded && Files::fileSize(compression.partialName) > 0) {
        compression.projectFiles = filesAsSevenZipReads(projectDirectory);
        const ArchiveCheck check =
            checkArchive(sevenZipPath(session), compression.partialName, compression.projectFiles, watch);
        if (!check.whole())
            fail(compression, checkFailure(check));
    } else if (result.succeeded) {
        // Nothing written although 7za ended well: the plain failure report, as for an empty archive.
        fail(compression, {});
    } else {
        // A 7za that ended with a warning still writes an archive, without the
        // files it could not read; that archive must not reach the farm.
        fail(compression, sevenZipFailure(result));
    }
    log.markCompressionFinished();
    return compression;
}

enum class LogAddition
{
    Added,
    // The archive is whole without the log.
    NotAdded,
    // The archive no longer holds the project: it must not reach the farm.
    ArchiveBroken,
};

// The farm receives the log inside the archive; written with the switches of the
// compression, but without "-r": with it, 7za would also take every other file
// of that name below the base directory. The archive is read back after it.
LogAddition addLogToArchive(Session &session, PreparationLog &log, const Compression &compression, QStringList &failure)
{
    const JobWatch watch = jobWatch(session, log);
    const QString logPath = log.filePath();
    const Platform::ProcessResult result =
        runSevenZip(sevenZipPath(session),
                    QStringList{Switch::addCommand.toString(), compression.partialName, logPath,
                                settingsOf(compression.level).levelSwitch.toString()} +
                        compression.linkSwitches,
                    session.context.baseDirectory, watch);
    // A 7za stopped while it rewrites the archive leaves its half-written copy
    // beside the archive, which stays whole; the copy must not reach the farm.
    if (!result.succeeded)
        (void)Files::deleteFile(compression.partialName + Switch::rewriteSuffix);

    QList<ListedFile> expected = compression.projectFiles;
    const QString logName = BaseDirectory::logFile.mid(1).toString();
    if (result.succeeded) {
        // A file of the log's name at the top of the project is replaced by the log.
        expected.removeIf([&](const ListedFile &file) { return file.path == logName; });
        expected.append({logName, Files::fileSize(logPath)});
    }
    const ArchiveCheck check = checkArchive(sevenZipPath(session), compression.partialName, expected, watch);
    if (check.whole())
        return result.succeeded ? LogAddition::Added : LogAddition::NotAdded;
    const bool onlyTheLog =
        check.listed && std::all_of(check.differences.cbegin(), check.differences.cend(),
                                    [&](const ArchiveDifference &difference) { return difference.path == logName; });
    if (onlyTheLog)
        return LogAddition::NotAdded;
    failure = checkFailure(check);
    return LogAddition::ArchiveBroken;
}

void reportFailure(PreparationLog &log, const QStringList &lines)
{
    for (const QString &line : lines)
        log.addLine(line);
    if (!lines.isEmpty())
        log.addLine({});
    log.reportFailure();
}

} // namespace

QString archiveBaseName(const QString &sceneName, QStringView sceneExtension)
{
    QString name = sceneName;
    name.remove(sceneExtension.toString(), Qt::CaseInsensitive);
    name.replace(u' ', u'_');
    name.replace(u'.', u'_');
    return leftWithoutSplitPair(name, FarmName::maximumBaseLength);
}

QString archivePath(const QString &baseDirectory, const QString &sceneName, const ApplicationProfile &profile)
{
    return baseDirectory + BaseDirectory::archiveFolder + u'/' + archiveBaseName(sceneName, profile.sceneExtension) +
           profile.archiveExtension;
}

void buildArchive(Session &session, const QString &projectDirectory, const QString &sceneName,
                  const ApplicationProfile &profile, const QStringList &startNotes)
{
    Platform::WindowSystem &windows = session.windows;
    session.mainWindow->setBusy(true);

    PreparationLog log(session);
    log.clearBox();
    clearScratchDirectory(session);
    // Ignored like every failure of the scratch directory: nothing is written there.
    (void)Files::createDirectory(scratchPath(session));
    log.start();
    for (const QString &line : startNotes)
        log.addLine(line);

    // A failed deletion is ignored: there is nothing the user could be told to do.
    const QString archive = archivePath(session.context.baseDirectory, sceneName, profile);
    (void)Files::deleteFile(archive);
    // A partial archive of an earlier run would be updated by this one and send
    // files the project no longer has.
    removeStaleArchives(archive);

    std::optional<Compression> compression;
    if (Files::fileSize(sevenZipPath(session)) > 0) {
        compression = compress(session, log, projectDirectory, archive);
    } else {
        Boxes::show(windows, Text::sevenZipMissing);
    }
    log.addLine({});

    if (!compression) {
        log.reportFailure();
    } else if (compression->failed) {
        reportFailure(log, compression->failure);
    } else {
        log.reportSuccess(compression->elapsedMilliseconds / 1000, archive, Files::fileSize(compression->partialName));
        QStringList failure;
        // 7za gets only the log this run made: whatever replaced it meanwhile stays out of the archive.
        const LogAddition addition =
            log.fileIsOwn() ? addLogToArchive(session, log, *compression, failure) : LogAddition::NotAdded;
        // The rename replaces whatever appeared at the archive's name meanwhile, a link too, never through it.
        if (addition == LogAddition::ArchiveBroken || !Files::renameFile(compression->partialName, archive)) {
            log.withdrawSuccess();
            reportFailure(log, failure);
        } else {
            log.showSuccess();
            if (addition == LogAddition::Added)
                (void)Files::deleteFile(log.filePath());
            else
                log.reportLogNotAdded();
        }
        clearScratchDirectory(session);
    }
    // Whatever went wrong, no partial archive stays behind to be picked up.
    removePartialArchives(archive);

    session.mainWindow->setBusy(false);
}

} // namespace ArchiveBuilder
