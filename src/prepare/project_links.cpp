#include "project_links.h"

#include "check_messages.h"
#include "listed_lines.h"
#include "platform/desktop_opener.h"
#include "platform/window_system.h"
#include "project_scope.h"
#include "shell/session.h"

#include <QList>
#include <QStringList>

namespace ProjectLinks {

namespace {

QString problemLine(const ProjectScope::LinkProblem &problem)
{
    using Kind = ProjectScope::LinkProblem::Kind;
    switch (problem.kind) {
    case Kind::PointsNowhere:
        return CheckMessages::linkPointsNowhere.toString().arg(problem.path);
    case Kind::Loop:
        return CheckMessages::linkLoops.toString().arg(problem.path);
    case Kind::IntoBaseDirectory:
        return CheckMessages::linkIntoBaseDirectory.toString().arg(problem.path);
    case Kind::ReachedAgain:
        return CheckMessages::linkReachesFolderAgain.toString().arg(problem.path, problem.firstPath, problem.folder);
    }
    return {};
}

} // namespace

// 7za would stop at a link that points nowhere, run round a loop until the path
// is too long, pack the program's own files, or read a folder twice.
bool areValid(Session &session, const QString &projectDirectory)
{
    const QList<ProjectScope::LinkProblem> problems =
        ProjectScope::linkProblems(projectDirectory, session.context.baseDirectory);
    if (problems.isEmpty())
        return true;
    QStringList lines;
    for (const ProjectScope::LinkProblem &problem : problems)
        lines.append(problemLine(problem));
    const QStringList text =
        QStringList{CheckMessages::linkProblemsHead.toString()} +
        ListedLines::firstLines(lines, CheckMessages::linkProblemsShown,
                                [](qsizetype more) { return CheckMessages::linkProblemsMore.toString().arg(more); }) +
        QStringList{CheckMessages::linkProblemsTail.toString()};
    Boxes::show(session.windows, {CheckMessages::invalidProjectTitle(session.applicationName()), text.join(u'\n')});
    session.opener.open(projectDirectory);
    return false;
}

} // namespace ProjectLinks
