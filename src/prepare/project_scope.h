#pragma once

#include <QList>
#include <QString>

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

struct LinkProblem
{
    enum class Kind
    {
        PointsNowhere,
        Loop,
        IntoBaseDirectory,
        // A folder the walk reached before under `firstPath`; 7za would read it
        // twice, and links two by two on every level would double it each time.
        ReachedAgain,
    };

    // Below the project directory, "/"-separated.
    QString path;
    Kind kind = Kind::PointsNowhere;
    // For ReachedAgain: the folder, with its links resolved, and the path it was reached by first.
    QString folder;
    QString firstPath;
};

// Every link below the project directory that cannot be packed whole, or that
// would pack the program's own files, in the order a walk meets them (names
// sorted). A link into the base directory is not followed.
QList<LinkProblem> linkProblems(const QString &projectDirectory, const QString &baseDirectory);

} // namespace ProjectScope
