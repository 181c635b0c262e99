#pragma once

#include "platform/tree_description.h"
#include "prepare/plan/outside_files.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace Platform::Files {
class FolderWriter;
}

// The files a preparation adds to the archive beyond the project, laid out in
// a folder of the scratch directory as 7za adds them to the archive's top: a
// link to each file from outside (no byte of it copied) and a rewritten copy
// of each scene and object that names one.
namespace ArchiveAdditions {

// Where the additions lie: the scratch directory's folder of them.
inline constexpr QStringView folderName = u"additions";

// Why the additions could not be laid out.
struct Failure
{
    enum class Kind
    {
        // A name that would lead out of the additions' folder: nothing is written for it.
        NameLeavesFolder,
        // The file from outside is gone or no regular file any more.
        SourceVanished,
        // Another file lies at its place than the one the plan judged.
        SourceReplaced,
        // The copy or link could not be written.
        NotWritten,
    };
    Kind kind = Kind::NotWritten;
    QString archiveName;
    // The file on the disk, for SourceVanished.
    QString source;
};

// Writes the copy of a scene or object that names files by their new names at
// `parts` below `folder`; false when it could not. Each application's
// pre-flight brings its own.
using CopyWriter = bool (*)(const OutsideFiles::RewrittenFile &file, const Platform::Files::FolderWriter &folder,
                            const QStringList &parts);

// Lays the additions out in `folderName` of the scratch directory, made anew,
// writing only below it and never through a link; the copies that are
// rewritten by `writeCopy`. None when all were written.
std::optional<Failure> stage(const OutsideFiles::Additions &additions, CopyWriter writeCopy,
                             const QString &scratchDirectory);

// The first file from outside that the walk of the laid-out additions found to
// be another file than the one the plan judged (its device or inode changed);
// none when each is still itself. The rewritten copies are the program's own.
std::optional<QString> replacedSource(const OutsideFiles::Additions &additions,
                                      const QList<Platform::Files::TreeFile> &walked);

// The file on the disk that an entry of the additions' folder stands for: the
// scene or object rewritten there, or the file linked; the name itself when none.
QString sourceOf(const OutsideFiles::Additions &additions, const QString &archiveName);

// Removes the additions' folder, never through a link at the scratch directory.
void remove(const QString &scratchDirectory);

} // namespace ArchiveAdditions
