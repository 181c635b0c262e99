#pragma once

#include <QString>
#include <functional>

namespace Platform::Files {

// A symbolic link met on a walk that follows links.
struct FollowedLink
{
    enum class Kind
    {
        File,
        Directory,
        // Nothing is there, or the path to it crosses something that is no directory.
        PointsNowhere,
        // Leads to a directory that holds the link, or into a chain of links that comes back to itself.
        Loop,
        // A directory the walk has already entered under `firstPath`: reached again through a link, or
        // met as a directory after a link led to it. A program that follows links reads it twice.
        ReachedAgain,
    };

    // Below the walk's root, "/"-separated, as a program that follows links sees it.
    QString path;
    // The canonical path of what the link points to; empty for PointsNowhere and
    // for a chain of links.
    QString target;
    Kind kind = Kind::File;
    // For ReachedAgain: the path under which the walk entered the directory first.
    QString firstPath;
};

// Walks everything below `root` the way a program that reads a directory and
// follows its symbolic links sees it, and hands every link to `visit`, the
// entries of a directory in the byte order of their names. A link to a directory is followed only
// when `visit` returns true, and never a Loop. Every directory is entered once,
// remembered by device and inode, so the walk ends on any tree and takes time in
// proportion to what it holds; a second way into an entered directory is
// reported as ReachedAgain and not followed, and a directory mounted inside
// itself is reported as a Loop. What cannot be read is passed over.
void walkFollowingLinks(const QString &root, const std::function<bool(const FollowedLink &)> &visit);

} // namespace Platform::Files
