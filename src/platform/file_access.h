#pragma once

#include <QByteArray>
#include <QString>

// What this user may do with what lies on the disk, told from what the system
// says of it, without reading it.
namespace Platform::Files {

// Whether this user may read the file, or list and enter the folder, at `path`
// (relative to the open folder `folder`, or AT_FDCWD). The superuser reads
// everything; anyone else is asked of the system, access lists included.
[[nodiscard]] bool mayRead(int folder, const char *path, bool isFolder);
[[nodiscard]] bool mayRead(const QString &path, bool isFolder);

// Whether this user may give the entry `name` of `folder` another name in the
// same folder, as far as the system tells without trying: the folder may be
// written (on a writable volume), a sticky folder lets this user rename it, and
// the entry is not locked against changes.
[[nodiscard]] bool mayRename(const QString &folder, const QString &name);

// Whether `resolved`, a path with its links resolved, lies on one of the
// system's own file systems (/proc, /sys, /dev and the like): what lies there
// describes the running system and its programs, never a file of a project.
[[nodiscard]] bool onSystemFileSystem(const QByteArray &resolved);
[[nodiscard]] bool onSystemFileSystem(const QString &resolved);

// Whether the system refuses `path` for its length alone (past PATH_MAX).
[[nodiscard]] bool pathTooLong(const QString &path);

// Whether what stands in the way of `path` is a folder this user may not
// enter: looking it up fails for want of permission.
[[nodiscard]] bool barredByPermission(const QString &path);

} // namespace Platform::Files
