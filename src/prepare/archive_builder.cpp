#include "archive_builder.h"

#include "archive/compression_job.h"
#include "archive_messages.h"
#include "farm_name_length.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/window_system.h"
#include "preparation_log.h"
#include "shell/application_profile.h"
#include "shell/base_directory.h"
#include "shell/session.h"
#include "shell/text_helpers.h"

#include <QStringList>
#include <optional>

namespace Files = Platform::Files;
namespace Text = ArchiveMessages;

namespace ArchiveBuilder {

namespace {

struct Compression
{
    bool maximumCompression = true;
    bool started = false;
    Platform::ProcessResult result;
    qint64 elapsedMilliseconds = 0;

    // A 7za that ended with a warning still writes an archive, without the files
    // it could not read; that archive must not reach the farm.
    bool failed() const { return started && !result.succeeded; }
};

QString sevenZipPath(const Session &session)
{
    return session.context.baseDirectory + BaseDirectory::sevenZip;
}

QString scratchPath(const Session &session)
{
    return session.context.baseDirectory + BaseDirectory::scratchFolder;
}

void clearScratchDirectory(const Session &session)
{
    Files::deleteDirectory(scratchPath(session), Text::scratchPattern.toString());
}

QString speedName(const QString &archivePath)
{
    return archivePath + Text::speedSuffix;
}

QString levelSwitch(bool maximumCompression)
{
    return (maximumCompression ? Text::maximumLevelSwitch : Text::maximumSpeedSwitch).toString();
}

// The farm needs what a link points to, wherever that lies: p7zip's 7za stores
// the link itself unless told "-l"; 7-Zip 21 and later follows links by itself
// and refuses the switch.
QStringList linkSwitches(const Session &session)
{
    if (session.context.sevenZipFollowsLinks)
        return {};
    return {Text::followLinksSwitch.toString()};
}

// 7za picks the archive format from the name it writes: 7z for the archive
// extension, zip for the speed name.
QString writtenName(const QString &archivePath, bool maximumCompression)
{
    return maximumCompression ? archivePath : speedName(archivePath);
}

Compression compress(Session &session, PreparationLog &log, const QString &projectDirectory, const QString &archivePath)
{
    Platform::WindowSystem &windows = session.windows;
    Compression compression;
    compression.maximumCompression = Boxes::askYes(windows, Text::compressionQuestion);
    const bool maximumCompression = compression.maximumCompression;
    log.reportCompressing();

    const qint64 startMilliseconds = Platform::milliseconds();
    const CompressionJob job{.sevenZip = sevenZipPath(session),
                             .projectDirectory = projectDirectory,
                             .writtenName = writtenName(archivePath, maximumCompression),
                             .maximumCompression = maximumCompression,
                             .extraSwitches = linkSwitches(session),
                             .listFile = scratchPath(session) + Text::storedListFile};
    const CompressionOutcome outcome = runCompressionJob(session, log, job);
    compression.started = outcome.started;
    compression.result = outcome.result;
    compression.elapsedMilliseconds = Platform::milliseconds() - startMilliseconds;
    log.markCompressionFinished();

    // Results not looked at: the archive check that follows judges the run, and
    // an archive left under the speed name counts as none.
    if (compression.failed()) {
        for (const QString &name : {archivePath, speedName(archivePath)}) {
            (void)Files::deleteFile(name);
            (void)Files::deleteFile(name + Text::rewriteSuffix);
        }
    } else if (Files::fileSize(speedName(archivePath)) > 0) {
        (void)Files::renameFile(speedName(archivePath), archivePath);
    }
    return compression;
}

// What 7za said about its failure, so that the user sees which file was the problem.
void reportSevenZipFailure(PreparationLog &log, const Platform::ProcessResult &result)
{
    log.addLine(result.crashed ? Text::sevenZipStopped.toString()
                               : Text::sevenZipExitCode.toString().arg(result.exitCode));
    QStringList lines = QString::fromUtf8(result.errorOutput).split(u'\n');
    for (QString &line : lines) {
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
    }
    while (!lines.isEmpty() && lines.front().isEmpty())
        lines.removeFirst();
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    for (const QString &line : std::as_const(lines))
        log.addLine(line);
    log.addLine({});
}

// The farm receives the log inside the archive; written with the switches of the
// compression, but without "-r": with it, 7za would also take every other file
// of that name below the base directory. False when the log could not be added.
bool addLogToArchive(Session &session, const QString &logPath, const QString &archivePath, bool maximumCompression)
{
    const QString target = writtenName(archivePath, maximumCompression);
    // Without the archive under its speed name, 7za would write a new archive
    // holding the log alone, and the rename back would put it over the project.
    if (!maximumCompression && !Files::renameFile(archivePath, target))
        return false;
    const Platform::ProcessResult result = Platform::runAndWait(
        sevenZipPath(session),
        QStringList{Text::addCommand.toString(), target, logPath, levelSwitch(maximumCompression)} +
            linkSwitches(session),
        session.context.baseDirectory);
    // A 7za stopped while it rewrites the archive leaves its half-written copy
    // beside the archive, which stays whole; the copy must not reach the farm.
    if (!result.succeeded)
        (void)Files::deleteFile(target + Text::rewriteSuffix);
    // Should the rename back fail, the archive stays under the speed name: success has been reported.
    if (!maximumCompression)
        (void)Files::renameFile(target, archivePath);
    return result.succeeded;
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
    // A leftover of an earlier run under the speed name would be moved over this
    // run's archive, or updated by it, and send files the project no longer has.
    (void)Files::deleteFile(speedName(archive));

    std::optional<Compression> compression;
    if (Files::fileSize(sevenZipPath(session)) > 0) {
        compression = compress(session, log, projectDirectory, archive);
    } else {
        Boxes::show(windows, Text::sevenZipMissing);
    }
    log.addLine({});

    const qint64 archiveSize = Files::fileSize(archive);
    if (compression && compression->failed()) {
        reportSevenZipFailure(log, compression->result);
        log.reportFailure();
    } else if (!compression || archiveSize <= 0) {
        log.reportFailure();
    } else {
        log.reportSuccess(compression->elapsedMilliseconds / 1000, archive, archiveSize);
        if (addLogToArchive(session, log.filePath(), archive, compression->maximumCompression))
            (void)Files::deleteFile(log.filePath());
        else
            log.reportLogNotAdded();
        clearScratchDirectory(session);
    }

    session.mainWindow->setBusy(false);
}

} // namespace ArchiveBuilder
