#pragma once

#include <QByteArray>
#include <sys/types.h>

namespace Platform::Files {

// Makes a new, empty file at `name` (a system path) for writing. Whatever lies
// there first goes: a leftover, or a link planted at the name, which must never
// be written through; only the link is removed, never its target. The file is
// then made by createNew, so nothing that appears at the name in between is
// opened either. The descriptor, or -1 with errno set.
int createFresh(const QByteArray &name, mode_t mode);

// Makes the file only where nothing at all is at `name`: a file, or a link
// (one that points nowhere too), that is there makes it fail, and nothing is
// written through it. The descriptor, or -1 with errno set.
int createNew(const QByteArray &name, mode_t mode);

} // namespace Platform::Files
