#include "pre_flight.h"

#include "base/session.h"
#include "lightwave_requirements.h"
#include "platform/window_system.h"
#include "prepare/pack/lightwave_copies.h"
#include "prepare/plan/files_questions.h"
#include "prepare/plan/render_question.h"

#include <array>

namespace PreFlight {

namespace {

using Run = bool (*)(Session &, const QString &projectDirectory, const QString &sceneFile, Result &);

bool none(Session &, const QString &, const QString &, Result &)
{
    return true;
}

// The radiosity cache folder and plug-in configuration; then the project
// traced once: every file the scene and its objects load (present, added from
// outside, or missing on Yes), and the render settings.
bool lightwave(Session &session, const QString &projectDirectory, const QString &sceneFile, Result &result)
{
    if (!LightwaveRequirements::check(session, projectDirectory))
        return false;
    // The window stays painted while the check runs; what the user clicks meanwhile is thrown away.
    FileFacts facts({projectDirectory, session.context.volumesFolder, session.context.baseDirectory},
                    [&session] { session.windows.processPendingEvents(); });
    const LightwaveTrace::Trace trace = MissingFiles::trace(facts, sceneFile);
    return MissingFiles::confirm(session, trace, facts, result.findings, result.additions) &&
           RenderQuestion::confirm(session, trace.render, result.findings);
}

// An application's checks, and how the copies of its files that name files
// from outside the project are written.
struct Application
{
    Run check;
    ArchiveAdditions::CopyWriter writeCopy;
};

// By Kind.
constexpr std::array<Application, 2> applications{{{none, nullptr}, {lightwave, LightwaveCopies::write}}};

} // namespace

bool run(Kind kind, Session &session, const QString &projectDirectory, const QString &sceneFile, Result &result)
{
    const Application &application = applications.at(std::size_t(kind));
    result.writeCopy = application.writeCopy;
    return application.check(session, projectDirectory, sceneFile, result);
}

} // namespace PreFlight
