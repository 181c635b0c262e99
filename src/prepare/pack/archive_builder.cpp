#include "archive_builder.h"

#include "archive_additions.h"
#include "archive_messages.h"
#include "archive_outcome.h"
#include "archive_report.h"
#include "base/application_profile.h"
#include "base/base_directory.h"
#include "base/session.h"
#include "base/text_helpers.h"
#include "platform/clock.h"
#include "platform/file_links.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/window_system.h"
#include "preparation_log.h"
#include "prepare/archive/archive_check.h"
#include "prepare/archive/compression_job.h"
#include "prepare/archive/compression_level.h"
#include "prepare/archive/file_checksum.h"
#include "prepare/archive/sevenzip_kind.h"
#include "prepare/archive/sevenzip_switches.h"
#include "prepare/check/farm_name_length.h"
#include "prepare/check/project_scope.h"

#include <QStringList>
#include <algorithm>

namespace Files = Platform::Files;
namespace Switch = SevenZipSwitches;
namespace Text = ArchiveMessages;
namespace Outcome = ArchiveOutcome;
namespace Paths = Platform::Paths;

namespace ArchiveBuilder {

namespace {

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
    ArchiveAdditions::remove(scratchPath(session));
    Files::deleteDirectory(scratchPath(session), BaseDirectory::scratchPattern.toString());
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
void removeLeftPartialArchives(const Session &session)
{
    Files::deleteRegularFiles(session.context.baseDirectory + BaseDirectory::archiveFolder,
                              u'*' + BaseDirectory::partialSuffix + u".*");
}

// Two programs preparing at once would delete each other's partial archive,
// list file and log. The base directory itself is locked, and the lock file
// beside it too where it can be (older versions lock only the file). False,
// after the box that says why, when another program holds either, or when the
// base directory cannot be locked: never a run without the lock.
bool takeLocks(Session &session, Files::FileLock &folderLock, Files::FileLock &fileLock)
{
    using Lock = Files::FileLock::Outcome;
    const QString &base = session.context.baseDirectory;
    const Lock folder = folderLock.takeFolder(base);
    const Lock file = folder == Lock::Taken ? fileLock.take(base + BaseDirectory::lockFile) : Lock::Unavailable;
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

JobWatch jobWatch(Session &session, PreparationLog &log)
{
    return {.keepWindowAlive = [&session] { session.windows.processPendingEvents(); },
            .showProgress = [&log](int value) { log.showProgress(value); },
            .progressMaximum = session.mainWindow->progressMaximum(),
            .stallLimitMilliseconds = session.context.sevenZipStallMilliseconds};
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

// The file on the disk that an entry of the additions' folder stands for.
QString sourceOf(const OutsideFiles::Additions &additions, const QString &archiveName)
{
    for (const OutsideFiles::RewrittenFile &file : additions.rewritten) {
        if (file.archiveName == archiveName)
            return file.source;
    }
    for (const OutsideFiles::AddedFile &file : additions.files) {
        if (file.archiveName == archiveName)
            return file.source;
    }
    return archiveName;
}

// The additions laid out in the scratch folder and walked with the project's
// rules, as 7za is about to read them.
std::optional<Outcome::Failure> stageAdditions(const Session &session, const PreFlight::Result &preFlight,
                                               Outcome::Packed &packed)
{
    const OutsideFiles::Additions &additions = preFlight.additions;
    if (additions.isEmpty())
        return std::nullopt;
    packed.additionsFolder = scratchPath(session) + u'/' + ArchiveAdditions::folderName;
    using Kind = ArchiveAdditions::Failure::Kind;
    if (const std::optional<ArchiveAdditions::Failure> failed =
            ArchiveAdditions::stage(additions, preFlight.writeCopy, scratchPath(session))) {
        if (failed->kind == Kind::SourceVanished)
            return Outcome::AdditionVanished{failed->source};
        if (failed->kind == Kind::SourceReplaced)
            return Outcome::AdditionReplaced{failed->source};
        return Outcome::AdditionNotWritten{failed->archiveName, failed->kind == Kind::NameLeavesFolder};
    }
    packed.additions = ProjectScope::describe(packed.additionsFolder, session.context.baseDirectory);
    // An outside file turned into a pipe, a link into the base directory or
    // another file since it was judged: 7za has not started, so it was replaced before.
    if (!packed.additions.packable())
        return Outcome::AdditionReplaced{sourceOf(additions, packed.additions.problems.constFirst().path)};
    if (const std::optional<QString> replaced =
            ArchiveAdditions::replacedSource(additions, packed.additions.tree.files))
        return Outcome::AdditionReplaced{*replaced};
    return std::nullopt;
}

// 7za of a kind that packs links as what they point to, the compression level,
// the project walked as 7za is about to read it (links may have changed while
// the questions were open), and the runs.
Outcome::Packing compress(Session &session, PreparationLog &log, const QString &projectDirectory,
                          const QString &archivePath, const PreFlight::Result &preFlight)
{
    if (Files::fileSize(sevenZipPath(session)) <= 0)
        return Outcome::SevenZipMissing{};
    const JobWatch watch = jobWatch(session, log);
    // Read once a run: a 7za replaced since the last run (by an update, by hand) is judged anew.
    const SevenZipKind kind = readSevenZipKind(sevenZipPath(session), session.context.baseDirectory, watch);
    if (kind == SevenZipKind::NotStarted)
        return Outcome::SevenZipNotStarted{};
    const std::optional<QStringList> switches = linkSwitches(kind);
    if (!switches)
        return Outcome::SevenZipUnknown{};

    Outcome::Packed packed;
    packed.linkSwitches = *switches;
    packed.level =
        Boxes::askYes(session.windows, Text::compressionQuestion) ? CompressionLevel::Maximum : CompressionLevel::Speed;
    const QString &base = session.context.baseDirectory;
    const ProjectScope::ProjectDescription before = ProjectScope::describe(projectDirectory, base);
    if (!before.packable())
        return Outcome::ProjectRefused{projectDirectory, before.problems};
    if (std::optional<Outcome::Failure> failed = stageAdditions(session, preFlight, packed))
        return *std::move(failed);

    packed.partialName = partialName(archivePath, packed.level);
    log.reportCompressing();
    const qint64 startMilliseconds = Platform::milliseconds();
    CompressionJob job{.sevenZip = sevenZipPath(session),
                       .folders = {{projectDirectory, before.tree.files}},
                       .writtenName = packed.partialName,
                       .level = packed.level,
                       .extraSwitches = packed.linkSwitches,
                       .listFile = scratchPath(session) + BaseDirectory::storedListFile};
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
bool addLog(Session &session, PreparationLog &log, const Outcome::Packed &packed,
            const std::function<void()> &meanwhile)
{
    if (!log.fileIsOwn()) {
        meanwhile();
        return false;
    }
    const Platform::ProcessResult result =
        runSevenZip({.program = sevenZipPath(session),
                     .arguments = QStringList{Switch::addCommand.toString(), packed.partialName, log.filePath(),
                                              settingsOf(packed.level).levelSwitch.toString()} +
                                  packed.linkSwitches,
                     .workingDirectory = session.context.baseDirectory,
                     .stallLimitMilliseconds = session.context.sevenZipStallMilliseconds,
                     .meanwhile = meanwhile},
                    jobWatch(session, log));
    if (!result.started)
        meanwhile();
    // A 7za stopped while it rewrites the archive leaves its half-written copy
    // beside the archive, which stays whole; the copy must not reach the farm.
    if (!result.succeeded)
        (void)Files::deleteFile(packed.partialName + Switch::rewriteSuffix);
    return result.succeeded;
}

Outcome::ProjectChanged changedOutcome(const ProjectScope::Change &change, const QString &shown)
{
    return {shown, change.kind == ProjectScope::Change::Kind::Replaced ? Outcome::ProjectChanged::Seen::Replaced
                                                                       : Outcome::ProjectChanged::Seen::Changed};
}

// Finder's files that appeared while 7za ran: 7za may have packed them or not.
QSet<QString> appearedFinderFiles(const QList<ProjectScope::Change> &changes)
{
    QSet<QString> appeared;
    for (const ProjectScope::Change &change : changes) {
        if (change.kind == ProjectScope::Change::Kind::FinderFileAppeared)
            appeared.insert(change.path);
    }
    return appeared;
}

// The log added; the project walked again, while 7za adds the log, with the
// rules of the walk before: whatever changed while 7za read it (a link into the
// base directory, a file grown) may be in the archive half, or not at all. Then
// the archive read back once against the project and the log, and named as the
// archive when whole.
Outcome::Final finish(Session &session, PreparationLog &log, const Outcome::Packed &packed,
                      const QString &projectDirectory, const QString &archivePath,
                      const OutsideFiles::Additions &additions)
{
    const QString &base = session.context.baseDirectory;
    ProjectScope::ProjectDescription after;
    ProjectScope::ProjectDescription additionsAfter;
    const bool logAdded = addLog(session, log, packed, [&] {
        after = ProjectScope::describe(projectDirectory, base);
        if (!packed.additionsFolder.isEmpty())
            additionsAfter = ProjectScope::describe(packed.additionsFolder, base);
    });
    const QList<ProjectScope::Change> projectChanges = ProjectScope::changes(packed.project, after);
    const QList<ProjectScope::Change> additionChanges = ProjectScope::changes(packed.additions, additionsAfter);
    if (const std::optional<ProjectScope::Change> change = ProjectScope::firstFailing(projectChanges))
        return changedOutcome(*change, change->path);
    if (const std::optional<ProjectScope::Change> change = ProjectScope::firstFailing(additionChanges))
        return changedOutcome(*change, sourceOf(additions, change->path));
    if (const std::optional<QString> replaced = ArchiveAdditions::replacedSource(additions, additionsAfter.tree.files))
        return Outcome::ProjectChanged{*replaced, Outcome::ProjectChanged::Seen::Replaced};
    const QSet<QString> appeared = appearedFinderFiles(projectChanges);
    QList<Files::TreeFile> projectFiles = after.tree.files;
    projectFiles.removeIf([&](const Files::TreeFile &file) { return appeared.contains(file.relativePath); });
    QList<ListedFile> expected = listedFiles(projectFiles, additionsAfter.tree.files);
    const QString logName = BaseDirectory::logFile.mid(1).toString();
    if (logAdded) {
        // A file of the log's name at the top of the project is replaced by the log.
        expected.removeIf([&](const ListedFile &file) { return file.path == logName; });
        expected.append({logName, Files::fileSize(log.filePath())});
    }
    // A file whose status alone changed while 7za read it (its permissions,
    // an attribute a sync tool set) is whole when its bytes on the disk are those packed.
    QHash<QString, QString> statusOnly;
    for (const ProjectScope::Change &change : projectChanges) {
        if (change.kind == ProjectScope::Change::Kind::StatusOnly)
            statusOnly.insert(change.path, projectDirectory + change.path);
    }
    for (const ProjectScope::Change &change : additionChanges) {
        if (change.kind == ProjectScope::Change::Kind::StatusOnly)
            statusOnly.insert(change.path, packed.additionsFolder + u'/' + change.path);
    }
    const QStringList asked = statusOnly.keys();
    ArchiveCheck check = checkArchive(sevenZipPath(session), packed.partialName, expected, jobWatch(session, log),
                                      QSet<QString>(asked.cbegin(), asked.cend()));
    check.differences.removeIf([&](const ArchiveDifference &difference) {
        return difference.kind == ArchiveDifference::Kind::Unexpected && appeared.contains(difference.path);
    });
    // The project whole and only the log amiss: the archive goes to the farm without it.
    const bool onlyTheLog =
        check.listed && std::all_of(check.differences.cbegin(), check.differences.cend(),
                                    [&](const ArchiveDifference &difference) { return difference.path == logName; });
    if (!check.whole() && !onlyTheLog)
        return Outcome::ArchiveNotWhole{check};
    for (const QString &path : asked) {
        const std::optional<quint32> onDisk = FileChecksum::ofFile(statusOnly.value(path));
        const QString shown =
            Paths::isInside(statusOnly.value(path), packed.additionsFolder) ? sourceOf(additions, path) : path;
        if (!onDisk)
            return Outcome::ProjectChanged{shown, Outcome::ProjectChanged::Seen::Unreadable};
        if (!check.checksums.contains(path) || check.checksums.value(path) != *onDisk)
            return Outcome::ProjectChanged{shown, Outcome::ProjectChanged::Seen::Changed};
    }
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
                  const ApplicationProfile &profile, const PreFlight::Result &preFlight)
{
    Files::FileLock folderLock;
    Files::FileLock fileLock;
    if (!takeLocks(session, folderLock, fileLock))
        return;
    session.mainWindow->setBusy(true);

    PreparationLog log(session);
    log.clearBox();
    clearScratchDirectory(session);
    // Ignored like every failure of the scratch directory: nothing is written there.
    (void)Files::createDirectory(scratchPath(session));
    log.start();
    for (const QString &line : preFlight.notes.lines)
        log.addLine(line);
    for (const QString &line : preFlight.notes.fileLines)
        log.addFileLine(line);

    const QString archive = archivePath(session.context.baseDirectory, sceneName, profile);
    removeEarlierArchives(archive);
    removeLeftPartialArchives(session);
    const Outcome::Packing packing = compress(session, log, projectDirectory, archive, preFlight);
    log.addLine({});
    Outcome::Final outcome;
    if (const auto *packed = std::get_if<Outcome::Packed>(&packing)) {
        ArchiveReport::writeSuccess(log, *packed, archive);
        outcome = finish(session, log, *packed, projectDirectory, archive, preFlight.additions);
        clearScratchDirectory(session);
    } else {
        outcome = std::get<Outcome::Failure>(packing);
    }
    ArchiveReport::report(session, log, outcome);
    // Whatever went wrong, no partial archive stays behind to be picked up, nor links to the customer's files.
    removePartialArchives(archive);
    ArchiveAdditions::remove(scratchPath(session));

    session.mainWindow->setBusy(false);
}

} // namespace ArchiveBuilder
