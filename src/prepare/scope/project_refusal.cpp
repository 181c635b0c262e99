#include "project_refusal.h"

#include "base/boxes.h"
#include "base/session.h"
#include "platform/desktop_opener.h"
#include "prepare/plan/listed_lines.h"
#include "scope_messages.h"

#include <QStringList>
#include <algorithm>

namespace ProjectRefusal {

namespace {

using Kind = ProjectScope::Problem::Kind;

QString problemLine(const ProjectScope::Problem &problem)
{
    switch (problem.kind) {
    case Kind::PointsNowhere:
        return ScopeMessages::linkPointsNowhere.toString().arg(problem.path);
    case Kind::Loop:
        return ScopeMessages::linkLoops.toString().arg(problem.path);
    case Kind::IntoBaseDirectory:
        return ScopeMessages::linkIntoBaseDirectory.toString().arg(problem.path);
    case Kind::ProgramFile:
        return ScopeMessages::hardLinkToProgramFile.toString().arg(problem.path);
    case Kind::SettingsCopy:
        return ScopeMessages::copyOfSettings.toString().arg(problem.path);
    case Kind::ReachedAgain:
        return ScopeMessages::linkReachesFolderAgain.toString().arg(problem.path, problem.firstPath, problem.folder);
    case Kind::Pipe:
        return ScopeMessages::entryIsPipe.toString().arg(problem.path);
    case Kind::Socket:
        return ScopeMessages::entryIsSocket.toString().arg(problem.path);
    case Kind::Device:
        return ScopeMessages::entryIsDevice.toString().arg(problem.path);
    case Kind::NameNotUtf8:
        return ScopeMessages::entryNameNotUtf8.toString().arg(problem.path);
    case Kind::SystemFile:
        return ScopeMessages::entryIsSystemFile.toString().arg(problem.path);
    case Kind::Unreadable:
        return ScopeMessages::entryUnreadable.toString().arg(problem.path);
    case Kind::UnreadableFolder:
        return ScopeMessages::entryUnreadableFolder.toString().arg(problem.path);
    }
    return {};
}

} // namespace

QString text(const QList<ProjectScope::Problem> &problems)
{
    QStringList lines;
    for (const ProjectScope::Problem &problem : problems)
        lines.append(problemLine(problem));
    const bool linksOnly = std::all_of(problems.cbegin(), problems.cend(), ProjectScope::isLinkProblem);
    const QStringView head = linksOnly ? ScopeMessages::linkProblemsHead : ScopeMessages::entryProblemsHead;
    const QStringView tail = linksOnly ? ScopeMessages::linkProblemsTail : ScopeMessages::entryProblemsTail;
    return (QStringList{head.toString()} +
            ListedLines::firstLines(
                lines, ScopeMessages::linkProblemsShown,
                [](qsizetype more) { return ScopeMessages::linkProblemsMore.toString().arg(more); }) +
            QStringList{tail.toString()})
        .join(u'\n');
}

// 7za would stop at a link that points nowhere, run round a loop until the path
// is too long, pack the program's own files, read a folder twice, or pack a
// pipe as an empty file.
void show(Session &session, const QString &projectDirectory, const QList<ProjectScope::Problem> &problems)
{
    Boxes::show(session.windows, {ScopeMessages::invalidProjectTitle(session.applicationName()), text(problems)});
    session.opener.open(projectDirectory);
}

} // namespace ProjectRefusal
