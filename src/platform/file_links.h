#pragma once

#include "files.h"

#include <QList>
#include <QString>

// What the program builds in its scratch folder out of links: the archive's
// additions point at the customer's files instead of copying them.
namespace Platform::Files {

// The size of the regular file at `path` (a link to one too), -1 for anything
// else: nothing, a folder, a pipe, a socket, a device.
[[nodiscard]] qint64 regularFileSize(const QString &path);

// A regular file as the system opens it, links followed: its size (-1 for
// anything else), which file it is, and how many names (hard links) it has.
struct RegularFile
{
    qint64 size = -1;
    FileIdentity identity;
    quint64 names = 0;
};
[[nodiscard]] RegularFile regularFile(const QString &path);

// Every regular file at or below `folder`, links not followed.
QList<FileIdentity> regularFilesBelow(const QString &folder);

// Makes a symbolic link at `link` that points to `target`; fails when anything is at `link`.
[[nodiscard]] bool createLink(const QString &target, const QString &link);

// Makes every missing folder of `path` (0700); true when `path` is then a
// folder itself, not a link to one.
[[nodiscard]] bool createDirectories(const QString &path);

// Removes the regular files directly inside `folder` whose names match the
// shell wildcard `pattern`; links, folders and anything else stay, and a
// `folder` that is itself a link is not looked into.
void deleteRegularFiles(const QString &folder, const QString &pattern);

// Removes `name` and everything below it from the folder `parent`, without
// following a link: when `parent` itself is a link or no folder, nothing is
// removed; a link at `name` or below it is removed, never what it points to.
void deleteTree(const QString &parent, const QString &name);

} // namespace Platform::Files
