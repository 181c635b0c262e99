#pragma once

#include "outside_files.h"

#include <QString>

// The files a preparation adds to the archive beyond the project, laid out in
// a folder of the scratch directory as 7za adds them to the archive's top: a
// link to each file from outside (no byte of it copied) and a rewritten copy
// of each scene and object that names one.
namespace ArchiveAdditions {

// Where the additions lie: the scratch directory's folder of them.
inline constexpr QStringView folderName = u"additions";

// Lays the additions out in `folderName` of the scratch directory, made anew.
// Returns the archive name of the first copy that could not be written, none
// when all were.
std::optional<QString> stage(const OutsideFiles::Additions &additions, const QString &scratchDirectory);

// Removes the additions' folder, never through a link at the scratch directory.
void remove(const QString &scratchDirectory);

} // namespace ArchiveAdditions
