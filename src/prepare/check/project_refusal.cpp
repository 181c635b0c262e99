/*
 * Turns a list of project problems into one message and shows it: problemLine gives each problem
 * its sentence with the path, and text frames those lines with a head and a tail. The framing
 * depends on whether every problem is a link problem. The number of lines listed is capped at
 * CheckMessages::linkProblemsShown, with one line for those left out. show puts the text in a box
 * and opens the project directory in the file manager.
 */
#include "project_refusal.h"

#include "base/session.h"
#include "check_messages.h"
#include "platform/desktop_opener.h"
#include "prepare/plan/listed_lines.h"

#include <QStringList>
#include <algorithm>

namespace ProjectRefusal {

namespace {

using Kind = ProjectScope::Problem::Kind;

QString problemLine(const ProjectScope::Problem &problem)
{
    switch (problem.kind) {
    case Kind::PointsNowhere:
        return CheckMessages::linkPointsNowhere.toString().arg(problem.path);
    case Kind::Loop:
        return CheckMessages::linkLoops.toString().arg(problem.path);
    case Kind::IntoBaseDirectory:
        return CheckMessages::linkIntoBaseDirectory.toString().arg(problem.path);
    case Kind::ProgramFile:
        return CheckMessages::hardLinkToProgramFile.toString().arg(problem.path);
    case Kind::ReachedAgain:
        // Only a folder reached a second time names three paths: the link, the path that reached
        // it first, and the folder itself.
        return CheckMessages::linkReachesFolderAgain.toString().arg(problem.path, problem.firstPath, problem.folder);
    case Kind::Pipe:
        return CheckMessages::entryIsPipe.toString().arg(problem.path);
    case Kind::Socket:
        return CheckMessages::entryIsSocket.toString().arg(problem.path);
    case Kind::Device:
        return CheckMessages::entryIsDevice.toString().arg(problem.path);
    case Kind::NameNotUtf8:
        return CheckMessages::entryNameNotUtf8.toString().arg(problem.path);
    }
    // Reached only for a kind value outside the enumerators listed above.
    return {};
}

} // namespace

QString text(const QList<ProjectScope::Problem> &problems)
{
    QStringList lines;
    for (const ProjectScope::Problem &problem : problems)
        lines.append(problemLine(problem));
    // An empty list counts as links only, so it takes the link head and tail.
    const bool linksOnly = std::all_of(problems.cbegin(), problems.cend(), ProjectScope::isLinkProblem);
    const QStringView head = linksOnly ? CheckMessages::linkProblemsHead : CheckMessages::entryProblemsHead;
    const QStringView tail = linksOnly ? CheckMessages::linkProblemsTail : CheckMessages::entryProblemsTail;
    // One text: head, the capped problem lines with the lambda's line for the rest, then tail,
    // joined by newlines.
    return (QStringList{head.toString()} +
            ListedLines::firstLines(
                lines, CheckMessages::linkProblemsShown,
                [](qsizetype more) { return CheckMessages::linkProblemsMore.toString().arg(more); }) +
            QStringList{tail.toString()})
        .join(u'\n');
}

// 7za would stop at a link that points nowhere, run round a loop until the path
// is too long, pack the program's own files, read a folder twice, or pack a
// pipe as an empty file.
void show(Session &session, const QString &projectDirectory, const QList<ProjectScope::Problem> &problems)
{
    // The box comes first; the project directory opens after the user closes it.
    Boxes::show(session.windows, {CheckMessages::invalidProjectTitle(session.applicationName()), text(problems)});
    session.opener.open(projectDirectory);
}

} // namespace ProjectRefusal
