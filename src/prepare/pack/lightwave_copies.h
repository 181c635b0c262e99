#pragma once

#include "prepare/plan/outside_files.h"

#include <QStringList>

namespace Platform::Files {
class FolderWriter;
}

// The copies of a LightWave scene and of its objects that name files from
// outside the project by their names in the archive: streamed through the
// scene or object rewriter, then read back as the check reads them.
namespace LightwaveCopies {

// Writes the copy of `file` at `parts` below `folder`; false when it could
// not, or when a name it was to replace is left in it.
bool write(const OutsideFiles::RewrittenFile &file, const Platform::Files::FolderWriter &folder,
           const QStringList &parts);

} // namespace LightwaveCopies
