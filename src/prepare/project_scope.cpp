#include "project_scope.h"

#include "platform/files.h"
#include "platform/link_walk.h"
#include "platform/paths.h"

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

} // namespace

namespace ProjectScope {

Placement placement(const QString &path, const QString &baseDirectory)
{
    return placementOfResolved(resolved(path), resolved(baseDirectory));
}

QList<LinkProblem> linkProblems(const QString &projectDirectory, const QString &baseDirectory)
{
    using Link = Files::FollowedLink;
    const QString base = resolved(baseDirectory);
    QList<LinkProblem> problems;
    Files::walkFollowingLinks(projectDirectory, [&](const Link &link) {
        switch (link.kind) {
        case Link::Kind::PointsNowhere:
            problems.append({link.path, LinkProblem::Kind::PointsNowhere, {}, {}});
            return false;
        case Link::Kind::Loop:
            problems.append({link.path, LinkProblem::Kind::Loop, {}, {}});
            return false;
        case Link::Kind::ReachedAgain:
            problems.append({link.path, LinkProblem::Kind::ReachedAgain, link.target, link.firstPath});
            return false;
        case Link::Kind::File:
        case Link::Kind::Directory:
            break;
        }
        if (placementOfResolved(link.target, base) != Placement::Apart) {
            problems.append({link.path, LinkProblem::Kind::IntoBaseDirectory, {}, {}});
            return false;
        }
        return true;
    });
    return problems;
}

} // namespace ProjectScope
