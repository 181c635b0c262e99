#pragma once

#include "archive_outcome.h"
#include "prepare/plan/outside_files.h"
#include "prepare/scope/project_scope.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <optional>

// What the walks before and after 7za say of the files it read: a change that
// fails the run, Finder's files that appeared, and the files whose status
// alone changed, which the archive's listing then judges by their bytes.
namespace ChangesWhilePacking {

struct Observed
{
    // Named as the disk names it: below the project, or the file from outside.
    std::optional<ArchiveOutcome::ProjectChanged> failure;
    // Below the project: 7za may have packed them or not.
    QSet<QString> appearedFinderFiles;
    // By archive name, the path on the disk whose bytes must be those packed.
    QHash<QString, QString> statusOnly;
};

// The project and the laid-out additions as walked before 7za (in `packed`) and after it.
Observed compare(const ArchiveOutcome::Packed &packed, const ProjectScope::ProjectDescription &after,
                 const ProjectScope::ProjectDescription &additionsAfter, const QString &projectDirectory,
                 const OutsideFiles::Additions &additions);

// The first file whose status alone changed and whose bytes on the disk are
// not those packed (`packedChecksums`, by archive name); unreadable ones too.
std::optional<ArchiveOutcome::ProjectChanged> bytesDiffer(const Observed &seen,
                                                          const QHash<QString, quint32> &packedChecksums,
                                                          const QString &additionsFolder,
                                                          const OutsideFiles::Additions &additions);

} // namespace ChangesWhilePacking
