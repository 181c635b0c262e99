/*
 * Places a path against the base directory, collects the link and entry problems of a project
 * tree, and names the first path that differs between two walks of the tree. describe hands
 * Files::describeTree a callback that records each bad link and returns whether that link is
 * accepted; odd entries are added afterwards. Both placement and the callback compare resolved
 * paths, so a link cannot hide the base directory behind another name. firstDifference flattens
 * each tree into a map from path to a text of its records and walks the two maps in step.
 */
#include "project_scope.h"

#include "platform/files.h"
#include "platform/paths.h"

#include <QMap>

namespace Files = Platform::Files;

namespace {

// The path with its links resolved; as it is when nothing is there yet.
QString resolved(const QString &path)
{
    // canonicalPath gives an empty text when nothing exists at the path, and the path is then used
    // as given.
    const QString canonical = Files::canonicalPath(path);
    return canonical.isEmpty() ? path : canonical;
}

ProjectScope::Placement placementOfResolved(const QString &path, const QString &base)
{
    using ProjectScope::Placement;
    // Equality is tested first, then the path inside the base, then the base inside the path; with
    // a base of "/opt/app", "/opt/app/p" is InsideBaseDirectory and "/opt" is HoldsBaseDirectory.
    if (path == base)
        return Placement::IsBaseDirectory;
    if (Platform::Paths::isInside(path, base))
        return Placement::InsideBaseDirectory;
    if (Platform::Paths::isInside(base, path))
        return Placement::HoldsBaseDirectory;
    return Placement::Apart;
}

// NameNotUtf8 leaves the switch and meets the final return, which also takes any value outside the
// enum.
ProjectScope::Problem::Kind problemKind(Files::OddEntry::Kind kind)
{
    using Kind = ProjectScope::Problem::Kind;
    switch (kind) {
    case Files::OddEntry::Kind::Pipe:
        return Kind::Pipe;
    case Files::OddEntry::Kind::Socket:
        return Kind::Socket;
    case Files::OddEntry::Kind::Device:
        return Kind::Device;
    case Files::OddEntry::Kind::NameNotUtf8:
        break;
    }
    return Kind::NameNotUtf8;
}

// Every path of a description with what lies there, sorted by path: a link to a
// file is both its link and its file.
QMap<QString, QString> entriesByPath(const Files::TreeDescription &tree)
{
    // A path's text accumulates one record per listing, so a link to a file carries both; a change
    // of size, either timestamp, device or inode changes the text.
    QMap<QString, QString> entries;
    for (const Files::TreeFile &file : tree.files)
        entries[file.relativePath] += QStringLiteral("file %1 %2 %3 %4 %5;")
                                          .arg(file.size)
                                          .arg(file.stamp.modifiedNanoseconds)
                                          .arg(file.stamp.statusChangedNanoseconds)
                                          .arg(file.stamp.device)
                                          .arg(file.stamp.inode);
    for (const QString &folder : tree.folders)
        entries[folder] += QStringLiteral("folder;");
    for (const Files::FollowedLink &link : tree.links)
        entries[link.path] += QStringLiteral("link %1 %2 %3;").arg(int(link.kind)).arg(link.target, link.firstPath);
    for (const Files::OddEntry &entry : tree.oddEntries)
        entries[entry.path] += QStringLiteral("odd %1;").arg(int(entry.kind));
    return entries;
}

} // namespace

namespace ProjectScope {

Placement placement(const QString &path, const QString &baseDirectory)
{
    // Both sides are resolved before comparing, so a link that points at the base directory
    // compares equal to it.
    return placementOfResolved(resolved(path), resolved(baseDirectory));
}

bool isLinkProblem(const Problem &problem)
{
    // The switch has no case for ProgramFile, so it ends at the final false like the entry kinds.
    switch (problem.kind) {
    case Problem::Kind::PointsNowhere:
    case Problem::Kind::Loop:
    case Problem::Kind::IntoBaseDirectory:
    case Problem::Kind::ReachedAgain:
        return true;
    case Problem::Kind::Pipe:
    case Problem::Kind::Socket:
    case Problem::Kind::Device:
    case Problem::Kind::NameNotUtf8:
        break;
    }
    return false;
}

ProjectDescription describe(const QString &projectDirectory, const QString &baseDirectory)
{
    using Link = Files::FollowedLink;
    // The base is resolved once for all the links met during the walk.
    const QString base = resolved(baseDirectory);
    ProjectDescription description;
    QList<Problem> &problems = description.problems;
    description.tree = Files::describeTree(projectDirectory, [&](const Link &link) {
        switch (link.kind) {
        case Link::Kind::PointsNowhere:
            problems.append({link.path, Problem::Kind::PointsNowhere, {}, {}});
            return false;
        case Link::Kind::Loop:
            problems.append({link.path, Problem::Kind::Loop, {}, {}});
            return false;
        case Link::Kind::ReachedAgain:
            problems.append({link.path, Problem::Kind::ReachedAgain, link.target, link.firstPath});
            return false;
        case Link::Kind::File:
        case Link::Kind::Directory:
            break;
        }
        // Any placement but Apart refuses the link: one into, onto or above the base directory.
        if (placementOfResolved(link.target, base) != Placement::Apart) {
            problems.append({link.path, Problem::Kind::IntoBaseDirectory, {}, {}});
            return false;
        }
        return true;
    });
    // Odd entries follow the link problems, in the order the tree lists them.
    for (const Files::OddEntry &entry : std::as_const(description.tree.oddEntries))
        problems.append({entry.path, problemKind(entry.kind), {}, {}});
    return description;
}

std::optional<QString> firstDifference(const ProjectDescription &before, const ProjectDescription &after)
{
    // Equal trees return at once, before any map is built.
    if (before.tree == after.tree)
        return std::nullopt;
    const QMap<QString, QString> old = entriesByPath(before.tree);
    const QMap<QString, QString> now = entriesByPath(after.tree);
    auto left = old.cbegin();
    auto right = now.cbegin();
    // Merge walk over sorted keys: with old {a, b} and new {a, c}, "a" matches, then "b" sorts
    // first and is returned as removed.
    while (left != old.cend() || right != now.cend()) {
        // A key left only in the old map is a path that disappeared.
        if (right == now.cend() || (left != old.cend() && left.key() < right.key()))
            return left.key();
        // A key only in the new map is a path that appeared.
        if (left == old.cend() || right.key() < left.key())
            return right.key();
        // Same path with a changed record; the path is returned either way.
        if (left.value() != right.value())
            return left.key();
        ++left;
        ++right;
    }
    // Alike path by path, met in another order: the first path names it.
    return old.cbegin().key();
}

} // namespace ProjectScope
