#include "render_question.h"

#include "base/boxes.h"
#include "base/session.h"
#include "render_messages.h"
#include "render_problems.h"

namespace RenderQuestion {

bool confirm(Session &session, const RenderSettings::Settings &settings, MissingFiles::LogNotes &notes)
{
    const QStringList problems = RenderProblems::judge(settings);
    if (problems.isEmpty())
        return true;
    const QStringList lines = problems + QStringList{QString()} + RenderProblems::summary(settings);
    const QString text = (lines + QStringList{QString(), RenderMessages::question.toString()}).join(u'\n');
    if (!Boxes::askYes(session.windows, {RenderMessages::title, text}))
        return false;
    notes.lines += QStringList{RenderMessages::title.toString()} + lines + QStringList{QString()};
    return true;
}

} // namespace RenderQuestion
