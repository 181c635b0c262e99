#include "project_scope.h"

#include "platform/files.h"
#include "platform/paths.h"

#include <algorithm>

namespace Files = Platform::Files;

namespace {

// The path with its links resolved; as it is when nothing is there yet.
QString resolved(const QString &path)
{
    const QString canonical = Files::canonicalPath(path);
    return canonical.isEmpty() ? path : canonical;
}

ProjectScope::Placement placementOfResolved(const QString &path, const QString &base)
{
    using ProjectScope::Placement;
    if (path == base)
        return Placement::IsBaseDirectory;
    if (Platform::Paths::isInside(path, base))
        return Placement::InsideBaseDirectory;
    if (Platform::Paths::isInside(base, path))
        return Placement::HoldsBaseDirectory;
    return Placement::Apart;
}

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

// The first path of two lists in walk order whose entries differ, or where one list ends first.
template <typename Entry, typename PathOf>
std::optional<QString> firstOf(const QList<Entry> &before, const QList<Entry> &after, PathOf pathOf)
{
    const auto [left, right] = std::mismatch(before.cbegin(), before.cend(), after.cbegin(), after.cend());
    if (left != before.cend())
        return pathOf(*left);
    if (right != after.cend())
        return pathOf(*right);
    return std::nullopt;
}

} // namespace

namespace ProjectScope {

Placement placement(const QString &path, const QString &baseDirectory)
{
    return placementOfResolved(resolved(path), resolved(baseDirectory));
}

bool isLinkProblem(const Problem &problem)
{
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
        if (placementOfResolved(link.target, base) != Placement::Apart) {
            problems.append({link.path, Problem::Kind::IntoBaseDirectory, {}, {}});
            return false;
        }
        return true;
    });
    for (const Files::OddEntry &entry : std::as_const(description.tree.oddEntries))
        problems.append({entry.path, problemKind(entry.kind), {}, {}});
    return description;
}

std::optional<QString> firstDifference(const ProjectDescription &before, const ProjectDescription &after)
{
    const Files::TreeDescription &old = before.tree;
    const Files::TreeDescription &now = after.tree;
    std::optional<QString> path =
        firstOf(old.files, now.files, [](const Files::TreeFile &file) { return file.relativePath; });
    if (!path)
        path = firstOf(old.links, now.links, [](const Files::FollowedLink &link) { return link.path; });
    if (!path)
        path = firstOf(old.folders, now.folders, [](const QString &folder) { return folder; });
    if (!path)
        path = firstOf(old.oddEntries, now.oddEntries, [](const Files::OddEntry &entry) { return entry.path; });
    return path;
}

} // namespace ProjectScope
