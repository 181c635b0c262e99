#include "archive_builder.h"

#include "archive_additions.h"
#include "archive_messages.h"
#include "archive_outcome.h"
#include "archive_report.h"
#include "base/application_profile.h"
#include "base/base_directory.h"
#include "base/session.h"
#include "base/text_helpers.h"
#include "changes_while_packing.h"
#include "platform/clock.h"
#include "platform/file_links.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/window_system.h"
#include "pre_flight_log.h"
#include "preparation_log.h"
#include "preparation_paths.h"
#include "prepare/archive/archive_check.h"
#include "prepare/archive/compression_job.h"
#include "prepare/archive/compression_level.h"
#include "prepare/archive/sevenzip_kind.h"
#include "prepare/archive/sevenzip_switches.h"
#include "prepare/scope/farm_name_length.h"
#include "prepare/scope/project_scope.h"

#include <QStringList>
#include <algorithm>

namespace Files = Platform::Files;
namespace Switch = SevenZipSwitches;
namespace Text = ArchiveMessages;
namespace Outcome = ArchiveOutcome;

namespace ArchiveBuilder {

namespace {

// The scratch folder is the program's own: a link or a file at its name is
// removed, never emptied through, and createDirectory then makes a real folder.
void clearScratchDirectory(const PreparationPaths &paths)
{
    ArchiveAdditions::remove(paths.scratch);
    Files::deleteDirectory(paths.scratch, BaseDirectory::scratchPattern.toString());
}

// 7za picks the archive format from the name it writes.
QString partialName(const QString &archivePath, CompressionLevel level)
{
    return archivePath + BaseDirectory::partialSuffix + settingsOf(level).formatSuffix;
}

// Results not looked at: what cannot be removed is removed by the next preparation.
void removePartialArchives(const QString &archivePath)
{
    for (const CompressionLevel level : {CompressionLevel::Maximum, CompressionLevel::Speed}) {
        (void)Files::deleteFile(partialName(archivePath, level));
        (void)Files::deleteFile(partialName(archivePath, level) + Switch::rewriteSuffix);
    }
}

// Before a preparation: the archive of an earlier one, and every partial archive
// (also what older versions left under the speed name), which this run would
// otherwise update and so send files the project no longer has.
void removeEarlierArchives(const QString &archivePath)
{
    // A failed deletion is ignored: there is nothing the user could be told to do.
    (void)Files::deleteFile(archivePath);
    removePartialArchives(archivePath);
    const QString formerSpeedName = archivePath + BaseDirectory::formerSpeedSuffix;
    (void)Files::deleteFile(formerSpeedName);
    (void)Files::deleteFile(formerSpeedName + Switch::rewriteSuffix);
}

// A force quit leaves its partial archive behind, a copy of whatever project it
// packed: every partial archive of the program's own goes when a run starts,
// under the lock, so none stays until a project of the same name comes.
void removeLeftPartialArchives(const PreparationPaths &paths)
{
    Files::deleteRegularFiles(paths.archiveFolder, u'*' + BaseDirectory::partialSuffix + u".*");
}

// Two programs preparing at once would delete each other's partial archive,
// list file and log. The base directory itself is locked, and the lock file
// beside it too where it can be (older versions lock only the file). False,
// after the box that says why, when another program holds either, or when the
// base directory cannot be locked: never a run without the lock.
bool takeLocks(Session &session, const PreparationPaths &paths, Files::FileLock &folderLock, Files::FileLock &fileLock)
{
    using Lock = Files::FileLock::Outcome;
    const Lock folder = folderLock.takeFolderSoon(paths.base);
    const Lock file = folder == Lock::Taken ? fileLock.take(paths.lockFile) : Lock::Unavailable;
    if (folder == Lock::HeldElsewhere || file == Lock::HeldElsewhere) {
        ArchiveReport::reportAnotherPreparation(session);
        return false;
    }
    if (folder == Lock::Unavailable) {
        ArchiveReport::reportNotLocked(session);
        return false;
    }
    return true;
}

JobWatch jobWatch(Session &session, PreparationLog &log, JobTimes *times)
{
    return {.keepWindowAlive = [&session] { session.windows.processPendingEvents(); },
            .showProgress = [&log](int value) { log.showProgress(value); },
            .progressMaximum = session.mainWindow->progressMaximum(),
            .stallLimitMilliseconds = session.context.sevenZipStallMilliseconds,
            .times = times};
}

// Adds the milliseconds since `start` to `field` of the times asked for.
void count(JobTimes *times, qint64 JobTimes::*field, qint64 start)
{
    if (times)
        times->*field += Platform::milliseconds() - start;
}

// What the archive holds: the project's files, and the additions at its top,
// a rewritten copy in place of its original.
QList<ListedFile> listedFiles(const QList<Files::TreeFile> &files, const QList<Files::TreeFile> &additions)
{
    QHash<QString, qint64> added;
    for (const Files::TreeFile &file : additions)
        added.insert(file.relativePath, file.size);
    QList<ListedFile> listed;
    listed.reserve(files.size() + additions.size());
    for (const Files::TreeFile &file : files) {
        if (!added.contains(file.relativePath))
            listed.append({file.relativePath, file.size});
    }
    for (const Files::TreeFile &file : additions)
        listed.append({file.relativePath, file.size});
    return listed;
}

// The additions laid out in the scratch folder and walked with the project's
// rules, as 7za is about to read them.
std::optional<Outcome::Failure> stageAdditions(const PreparationPaths &paths, const PreFlight::Result &preFlight,
                                               Outcome::Packed &packed)
{
    const OutsideFiles::Additions &additions = preFlight.additions;
    if (additions.isEmpty())
        return std::nullopt;
    packed.additionsFolder = paths.additions;
    using Kind = ArchiveAdditions::Failure::Kind;
    if (const std::optional<ArchiveAdditions::Failure> failed =
            ArchiveAdditions::stage(additions, preFlight.writeCopy, paths.scratch)) {
        if (failed->kind == Kind::SourceVanished)
            return Outcome::AdditionVanished{failed->source};
        if (failed->kind == Kind::SourceReplaced)
            return Outcome::AdditionReplaced{failed->source};
        return Outcome::AdditionNotWritten{failed->archiveName, failed->kind == Kind::NameLeavesFolder};
    }
    packed.additions = ProjectScope::describe(packed.additionsFolder, paths.base);
    // An outside file turned into a pipe, a link into the base directory or
    // another file since it was judged: 7za has not started, so it was replaced before.
    if (!packed.additions.packable())
        return Outcome::AdditionReplaced{
            ArchiveAdditions::sourceOf(additions, packed.additions.problems.constFirst().path)};
    if (const std::optional<QString> replaced =
            ArchiveAdditions::replacedSource(additions, packed.additions.tree.files))
        return Outcome::AdditionReplaced{*replaced};
    return std::nullopt;
}

// 7za of a kind that packs links as what they point to, the compression level,
// the project walked as 7za is about to read it (links may have changed while
// the questions were open), and the runs.
Outcome::Packing compress(Session &session, const PreparationPaths &paths, PreparationLog &log,
                          const QString &projectDirectory, const QString &archivePath,
                          const PreFlight::Result &preFlight, JobTimes *times)
{
    if (Files::fileSize(paths.sevenZip) <= 0)
        return Outcome::SevenZipMissing{};
    const JobWatch watch = jobWatch(session, log, times);
    // Read once a run: a 7za replaced since the last run (by an update, by hand) is judged anew.
    const SevenZipKind kind = readSevenZipKind(paths.sevenZip, paths.base, watch);
    if (kind == SevenZipKind::NotStarted)
        return Outcome::SevenZipNotStarted{};
    const std::optional<QStringList> switches = linkSwitches(kind);
    if (!switches)
        return Outcome::SevenZipUnknown{};

    Outcome::Packed packed;
    packed.linkSwitches = *switches;
    packed.level =
        Boxes::askYes(session.windows, Text::compressionQuestion) ? CompressionLevel::Maximum : CompressionLevel::Speed;
    const qint64 walkStart = Platform::milliseconds();
    const ProjectScope::ProjectDescription before = ProjectScope::describe(projectDirectory, paths.base);
    count(times, &JobTimes::walkMilliseconds, walkStart);
    if (!before.packable())
        return Outcome::ProjectRefused{projectDirectory, before.problems};
    if (std::optional<Outcome::Failure> failed = stageAdditions(paths, preFlight, packed))
        return *std::move(failed);

    packed.partialName = partialName(archivePath, packed.level);
    log.reportCompressing();
    const qint64 startMilliseconds = Platform::milliseconds();
    CompressionJob job{.sevenZip = paths.sevenZip,
                       .folders = {{projectDirectory, before.tree.files}},
                       .writtenName = packed.partialName,
                       .level = packed.level,
                       .extraSwitches = packed.linkSwitches,
                       .listFile = paths.storedList};
    // The additions go to the archive's top, split like the project; 7za
    // follows the links to the files from outside.
    if (!preFlight.additions.isEmpty())
        job.folders.append({packed.additionsFolder, packed.additions.tree.files});
    const Platform::ProcessResult result = runCompressionJob(job, watch);
    // The time of 7za's runs, as the report has always given it; the checks are not counted.
    packed.elapsedMilliseconds = Platform::milliseconds() - startMilliseconds;
    log.markCompressionFinished();
    // A 7za that ended with a warning still writes an archive, without the
    // files it could not read; that archive must not reach the farm.
    if (!result.succeeded)
        return Outcome::SevenZipFailed{result};
    if (Files::fileSize(packed.partialName) <= 0)
        return Outcome::NothingWritten{};
    packed.project = before;
    return packed;
}

// The farm receives the log inside the archive; written with the switches of the
// compression, but without "-r": with it, 7za would also take every other file
// of that name below the base directory. 7za gets only the log this run made:
// whatever replaced it meanwhile stays out of the archive. `meanwhile` is done
// while 7za adds it, or at once when it does not. True when 7za added it.
bool addLog(Session &session, const PreparationPaths &paths, PreparationLog &log, const Outcome::Packed &packed,
            const std::function<void()> &meanwhile, JobTimes *times)
{
    if (!log.fileIsOwn()) {
        meanwhile();
        return false;
    }
    const Platform::ProcessResult result =
        runSevenZip({.program = paths.sevenZip,
                     .arguments = QStringList{Switch::addCommand.toString(), packed.partialName, log.filePath(),
                                              settingsOf(packed.level).levelSwitch.toString()} +
                                  packed.linkSwitches,
                     .workingDirectory = paths.base,
                     .stallLimitMilliseconds = session.context.sevenZipStallMilliseconds,
                     .meanwhile = meanwhile},
                    jobWatch(session, log, times));
    if (!result.started)
        meanwhile();
    // A 7za stopped while it rewrites the archive leaves its half-written copy
    // beside the archive, which stays whole; the copy must not reach the farm.
    if (!result.succeeded)
        (void)Files::deleteFile(packed.partialName + Switch::rewriteSuffix);
    return result.succeeded;
}

// The log added; the project walked again, while 7za adds the log, with the
// rules of the walk before: whatever changed while 7za read it (a link into the
// base directory, a file grown) may be in the archive half, or not at all. Then
// the archive read back once against the project and the log, and named as the
// archive when whole.
Outcome::Final finish(Session &session, const PreparationPaths &paths, PreparationLog &log,
                      const Outcome::Packed &packed, const QString &projectDirectory, const QString &archivePath,
                      const OutsideFiles::Additions &additions, JobTimes *times)
{
    ProjectScope::ProjectDescription after;
    ProjectScope::ProjectDescription additionsAfter;
    const qint64 logStart = Platform::milliseconds();
    const bool logAdded = addLog(
        session, paths, log, packed,
        [&] {
            const qint64 walkStart = Platform::milliseconds();
            after = ProjectScope::describe(projectDirectory, paths.base);
            if (!packed.additionsFolder.isEmpty())
                additionsAfter = ProjectScope::describe(packed.additionsFolder, paths.base);
            count(times, &JobTimes::walkAfterMilliseconds, walkStart);
        },
        times);
    count(times, &JobTimes::logMilliseconds, logStart);
    const qint64 checkStart = Platform::milliseconds();
    const ChangesWhilePacking::Observed seen =
        ChangesWhilePacking::compare(packed, after, additionsAfter, projectDirectory, additions);
    if (seen.failure)
        return *seen.failure;
    QList<Files::TreeFile> projectFiles = after.tree.files;
    projectFiles.removeIf(
        [&](const Files::TreeFile &file) { return seen.appearedFinderFiles.contains(file.relativePath); });
    QList<ListedFile> expected = listedFiles(projectFiles, additionsAfter.tree.files);
    const QString logName = BaseDirectory::logFile.mid(1).toString();
    if (logAdded) {
        // A file of the log's name at the top of the project is replaced by the log.
        expected.removeIf([&](const ListedFile &file) { return file.path == logName; });
        expected.append({logName, Files::fileSize(log.filePath())});
    }
    const QStringList statusOnly = seen.statusOnly.keys();
    ArchiveCheck check = checkArchive(paths.sevenZip, packed.partialName, expected, jobWatch(session, log, times),
                                      QSet<QString>(statusOnly.cbegin(), statusOnly.cend()));
    check.differences.removeIf([&](const ArchiveDifference &difference) {
        return difference.kind == ArchiveDifference::Kind::Unexpected &&
               seen.appearedFinderFiles.contains(difference.path);
    });
    // The project whole and only the log amiss: the archive goes to the farm without it.
    const bool onlyTheLog =
        check.listed && std::all_of(check.differences.cbegin(), check.differences.cend(),
                                    [&](const ArchiveDifference &difference) { return difference.path == logName; });
    if (!check.whole() && !onlyTheLog)
        return Outcome::ArchiveNotWhole{check};
    // A file whose status alone changed while 7za read it (its permissions, an
    // attribute a sync tool set) is whole when its bytes on the disk are those packed.
    const std::optional<Outcome::ProjectChanged> changed =
        ChangesWhilePacking::bytesDiffer(seen, check.checksums, packed.additionsFolder, additions);
    count(times, &JobTimes::checkMilliseconds, checkStart);
    if (changed)
        return *changed;
    // The rename replaces whatever appeared at the archive's name meanwhile, a link too, never through it.
    if (!Files::renameFile(packed.partialName, archivePath))
        return Outcome::NotRenamed{};
    return Outcome::Ready{logAdded && check.whole()};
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
                  const ApplicationProfile &profile, const PreFlight::Result &preFlight, JobTimes *times)
{
    const PreparationPaths paths(session.context.baseDirectory);
    Files::FileLock folderLock;
    Files::FileLock fileLock;
    if (!takeLocks(session, paths, folderLock, fileLock))
        return;
    session.mainWindow->setBusy(true);

    PreparationLog log(session);
    log.clearBox();
    clearScratchDirectory(paths);
    // Ignored like every failure of the scratch directory: nothing is written there.
    (void)Files::createDirectory(paths.scratch);
    log.start();
    for (const QString &line : PreFlightLog::lines(preFlight))
        log.addLine(line);
    for (const QString &line : PreFlightLog::fileLines(preFlight))
        log.addFileLine(line);

    const QString archive = archivePath(paths.base, sceneName, profile);
    removeEarlierArchives(archive);
    removeLeftPartialArchives(paths);
    const Outcome::Packing packing = compress(session, paths, log, projectDirectory, archive, preFlight, times);
    log.addLine({});
    Outcome::Final outcome;
    if (const auto *packed = std::get_if<Outcome::Packed>(&packing)) {
        ArchiveReport::writeSuccess(log, *packed, archive);
        outcome = finish(session, paths, log, *packed, projectDirectory, archive, preFlight.additions, times);
        clearScratchDirectory(paths);
    } else {
        outcome = std::get<Outcome::Failure>(packing);
    }
    ArchiveReport::report(session, log, outcome);
    // Whatever went wrong, no partial archive stays behind to be picked up, nor links to the customer's files.
    removePartialArchives(archive);
    ArchiveAdditions::remove(paths.scratch);

    session.mainWindow->setBusy(false);
}

} // namespace ArchiveBuilder
