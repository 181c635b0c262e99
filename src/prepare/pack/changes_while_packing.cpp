/*
 * Compares the walks taken before and after 7za of the project and of the laid-out additions.
 * compare returns at the first change that fails the run, looking at the project before the
 * additions; otherwise it keeps the Finder files that appeared and the files whose status alone
 * changed, each mapped from archive name to disk path. bytesDiffer then takes that Observed and
 * judges each status-only file by its checksum against those of the packed files.
 */
#include "changes_while_packing.h"

#include "archive_additions.h"
#include "platform/paths.h"
#include "prepare/archive/file_checksum.h"

namespace ChangesWhilePacking {

namespace {

using Change = ProjectScope::Change;
using Verdict = ArchiveOutcome::ProjectChanged::Seen;

// Only changes picked by firstFailing reach this; any kind but Replaced or Unreadable is reported
// as Changed.
ArchiveOutcome::ProjectChanged failure(const Change &change, const QString &shown)
{
    return {shown, change.kind == Change::Kind::Replaced     ? Verdict::Replaced
                   : change.kind == Change::Kind::Unreadable ? Verdict::Unreadable
                                                             : Verdict::Changed};
}

} // namespace

Observed compare(const ArchiveOutcome::Packed &packed, const ProjectScope::ProjectDescription &after,
                 const ProjectScope::ProjectDescription &additionsAfter, const QString &projectDirectory,
                 const OutsideFiles::Additions &additions)
{
    Observed seen;
    const QList<Change> project = ProjectScope::changes(packed.project, after);
    // The staged sources were the files judged when 7za started (asked before
    // it ran): a source replaced since shows here as a change of its entry.
    const QList<Change> added = ProjectScope::changes(packed.additions, additionsAfter);
    // A failing project change wins over one among the additions; a failure returns with the two
    // sets left empty.
    if (const std::optional<Change> change = ProjectScope::firstFailing(project)) {
        seen.failure = failure(*change, change->path);
        return seen;
    }
    if (const std::optional<Change> change = ProjectScope::firstFailing(added)) {
        // An addition is shown by its source outside the project, not by its name in the archive.
        seen.failure = failure(*change, ArchiveAdditions::sourceOf(additions, change->path));
        return seen;
    }
    // Among the project's changes that did not fail, only appeared Finder files and status-only
    // changes are kept; the other kinds are dropped.
    for (const Change &change : project) {
        if (change.kind == Change::Kind::FinderFileAppeared)
            seen.appearedFinderFiles.insert(change.path);
        else if (change.kind == Change::Kind::StatusOnly)
            seen.statusOnly.insert(change.path, projectDirectory + change.path);
    }
    // Additions lie below additionsFolder; a Finder file appearing among them is not recorded.
    for (const Change &change : added) {
        if (change.kind == Change::Kind::StatusOnly)
            seen.statusOnly.insert(change.path, packed.additionsFolder + u'/' + change.path);
    }
    return seen;
}

std::optional<ArchiveOutcome::ProjectChanged> bytesDiffer(const Observed &seen,
                                                          const QHash<QString, quint32> &packedChecksums,
                                                          const QString &additionsFolder,
                                                          const OutsideFiles::Additions &additions)
{
    // QHash order is unspecified, so when several files differ, which one is reported is not
    // fixed.
    for (auto file = seen.statusOnly.cbegin(); file != seen.statusOnly.cend(); ++file) {
        const std::optional<quint32> onDisk = FileChecksum::ofFile(file.value());
        // With no additions folder every file is shown by its archive name; otherwise a file below
        // it is shown by its source.
        const QString shown = !additionsFolder.isEmpty() && Platform::Paths::isInside(file.value(), additionsFolder)
                                  ? ArchiveAdditions::sourceOf(additions, file.key())
                                  : file.key();
        // A file that cannot be read now is reported before any comparison.
        if (!onDisk)
            return ArchiveOutcome::ProjectChanged{shown, Verdict::Unreadable};
        const auto packedChecksum = packedChecksums.constFind(file.key());
        // A name with no packed checksum counts as changed as well.
        if (packedChecksum == packedChecksums.cend() || *packedChecksum != *onDisk)
            return ArchiveOutcome::ProjectChanged{shown, Verdict::Changed};
    }
    return std::nullopt;
}

} // namespace ChangesWhilePacking
