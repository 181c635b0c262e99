#pragma once

#include "platform/tree_description.h"

#include <QList>
#include <QString>
#include <optional>

// What packing a project directory takes in: 7za packs the whole directory and
// whatever its symbolic links point to, so the project must not hold the
// program's own folder, nor lie in it, nor hold links that lead nowhere, round
// in circles or a second time into one folder.
namespace ProjectScope {

// Where a path lies against the base directory, both with their links resolved.
enum class Placement
{
    Apart,
    IsBaseDirectory,
    InsideBaseDirectory,
    HoldsBaseDirectory,
};

Placement placement(const QString &path, const QString &baseDirectory);

// Something below the project directory the farm cannot receive as it is.
struct Problem
{
    enum class Kind
    {
        PointsNowhere,
        Loop,
        IntoBaseDirectory,
        // A file that is one of the base directory's own (a hard link to the
        // settings would send the login to the farm).
        ProgramFile,
        // A file that begins as the settings file does: a copy of earlier
        // settings (or a hard link that a save left holding them), with a
        // login. An entry of the project, not a link: it is to be removed.
        SettingsCopy,
        // A folder the walk reached before under `firstPath`; 7za would read it
        // twice, and links two by two on every level would double it each time.
        ReachedAgain,
        // Entries 7za would pack as empty files, or not at all.
        Pipe,
        Socket,
        Device,
        NameNotUtf8,
        // A link to the system's own files (/proc, /sys, /dev).
        SystemFile,
        // A file this user may not read, a folder this user may not open:
        // the farm would not receive what they hold.
        Unreadable,
        UnreadableFolder,
    };

    // Below the project directory, "/"-separated: for ReachedAgain the link to change.
    QString path;
    Kind kind = Kind::PointsNowhere;
    // For ReachedAgain: the folder, with its links resolved, and its other path.
    QString folder;
    QString firstPath;

    friend bool operator==(const Problem &, const Problem &) = default;
};

// True for the problems of links; the others are entries of the project itself.
bool isLinkProblem(const Problem &problem);

// The project as 7za will read it, described once: its files with their
// sizes, its folders and links, and what cannot be packed.
struct ProjectDescription
{
    Platform::Files::TreeDescription tree;
    // The links first, in the order the walk meets them (names sorted), then the odd entries.
    QList<Problem> problems;

    bool packable() const { return problems.isEmpty(); }
};

// Walks the project once. A link into the base directory is not followed, and
// a file that is one of the base directory's own, by device and inode, or that
// holds what a settings file holds, is a problem wherever it lies. The scratch folder's files are the program's
// copies of the customer's and count as none of its own.
ProjectDescription describe(const QString &projectDirectory, const QString &baseDirectory);

// Where two walks of one project part at one entry.
struct Change
{
    enum class Kind
    {
        // Its size, times or kind changed, it appeared or it went.
        Changed,
        // Another file lies at its path: another device or inode.
        Replaced,
        // Its permissions changed so that this user can no longer read it (a
        // file) or open it (a folder): what was packed cannot be compared.
        Unreadable,
        // Only its status-change time moved (permissions, extended attributes,
        // a new hard link): a reason to compare its bytes, not a verdict.
        StatusOnly,
        // Finder's `.DS_Store` appeared: it holds only how Finder shows the
        // folder, which no render reads, so it is no reason to fail a run; it
        // is not in the archive, 7za having been given the project without it.
        FinderFileAppeared,
    };

    // Below the project directory, "/"-separated.
    QString path;
    Kind kind = Kind::Changed;

    friend bool operator==(const Change &, const Change &) = default;
};

// Every entry where two descriptions of one project part, in the order of their
// paths; none when they are alike.
QList<Change> changes(const ProjectDescription &before, const ProjectDescription &after);

// The first change that fails a run: any but StatusOnly and FinderFileAppeared.
std::optional<Change> firstFailing(const QList<Change> &changes);

} // namespace ProjectScope
