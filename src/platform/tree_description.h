#pragma once

#include <QList>
#include <QString>
#include <QStringList>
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
        // met as a real folder after a link led to it (then `path` is that link and `firstPath` the
        // real folder). A program that follows links reads it twice.
        ReachedAgain,
    };

    // Below the walk's root, "/"-separated, as a program that follows links sees it.
    QString path;
    // The canonical path of what the link points to; empty for PointsNowhere and
    // for a chain of links.
    QString target;
    Kind kind = Kind::File;
    // For ReachedAgain: the other path of the same directory.
    QString firstPath;

    friend bool operator==(const FollowedLink &, const FollowedLink &) = default;
};

// A regular file, or a link to one, with the size of the file.
// What changes with every write to a file, beyond its size: a file rewritten
// in place at the same size, or replaced by another of the same size, differs here.
struct FileStamp
{
    qint64 modifiedNanoseconds = 0;
    qint64 statusChangedNanoseconds = 0;
    quint64 device = 0;
    quint64 inode = 0;

    friend bool operator==(const FileStamp &, const FileStamp &) = default;
};

struct TreeFile
{
    // Below the walked directory, "/"-separated, without a leading "/".
    QString relativePath;
    qint64 size = 0;
    FileStamp stamp = {};

    friend bool operator==(const TreeFile &, const TreeFile &) = default;
};

// An entry that is neither a regular file nor a directory, or whose name a
// packer cannot carry; a link to such a thing counts as the thing.
struct OddEntry
{
    enum class Kind
    {
        Pipe,
        Socket,
        Device,
        // The name is no valid UTF-8; `path` shows the bad bytes as U+FFFD.
        NameNotUtf8,
        // A link to what lies on one of the system's own file systems (/proc,
        // /sys, /dev): it describes the running system, never a project.
        SystemFile,
        // A file this user may not read, or a folder this user may not list
        // or enter: the packer cannot take in what it holds.
        Unreadable,
        UnreadableFolder,
    };

    QString path;
    Kind kind = Kind::Pipe;

    friend bool operator==(const OddEntry &, const OddEntry &) = default;
};

// Everything below a directory as a program that reads it and follows its
// links sees it, each list in the order the walk met its entries (names in
// byte order).
struct TreeDescription
{
    QList<TreeFile> files;
    // Every directory entered below the root, links to directories included.
    QStringList folders;
    // Every link met, followed or not.
    QList<FollowedLink> links;
    QList<OddEntry> oddEntries;

    friend bool operator==(const TreeDescription &, const TreeDescription &) = default;
};

// Walks everything below `root` once. Every link goes to `follow`; a link to a
// file or directory is taken in only when `follow` returns true, and never a
// Loop. Every directory is entered once, remembered by device and inode, so the
// walk ends on any tree and takes time in proportion to what it holds; a second
// way into an entered directory is reported as ReachedAgain and not followed,
// and a directory mounted inside itself is reported as a Loop. An entry whose
// name is no valid UTF-8 is not entered, nor a folder this user may not list
// or enter, nor what a link leads to on the system's own file systems; a file
// this user may not read is reported, not listed with the files. Whether it
// may be read is asked of the system, nothing is read.
TreeDescription describeTree(const QString &root, const std::function<bool(const FollowedLink &)> &follow);

} // namespace Platform::Files
