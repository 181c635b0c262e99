/*
 * Asks whether to pack a scene whose render settings hold problems. The box text is the problem
 * lines, a blank line, the summary, another blank line and the question; a Yes copies the problems
 * and the summary into the accepted findings for the log.
 */
#include "render_question.h"

#include "base/boxes.h"
#include "base/session.h"
#include "render_messages.h"
#include "render_problems.h"

namespace RenderQuestion {

QStringList lines(const QList<RenderProblems::Problem> &problems, const QStringList &summary)
{
    QStringList result;
    for (const RenderProblems::Problem &problem : problems)
        result.append(RenderProblems::line(problem));
    // The empty string becomes the blank line between problems and summary once the caller joins
    // the list with newlines.
    return result + QStringList{QString()} + summary;
}

bool confirm(Session &session, const RenderSettings::Settings &settings, PreFlightFindings &accepted)
{
    const QList<RenderProblems::Problem> problems = RenderProblems::problems(settings);
    // Without problems no box is shown and `accepted` is left as it was.
    if (problems.isEmpty())
        return true;
    const QStringList summary = RenderProblems::summary(settings);
    const QString text =
        (lines(problems, summary) + QStringList{QString(), RenderMessages::question.toString()}).join(u'\n');
    if (!Boxes::askYes(session.windows, {RenderMessages::title, text}))
        return false;
    // Only a Yes fills `accepted`, so a refusal writes nothing into the findings.
    accepted.render = problems;
    accepted.renderSummary = summary;
    return true;
}

} // namespace RenderQuestion
