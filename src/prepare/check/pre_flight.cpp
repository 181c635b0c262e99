#include "pre_flight.h"

#include "lightwave_requirements.h"
#include "prepare/pack/lightwave_copies.h"

#include <array>

namespace PreFlight {

namespace {

using Run = bool (*)(Session &, const QString &projectDirectory, const QString &sceneFile, Result &);

bool none(Session &, const QString &, const QString &, Result &)
{
    return true;
}

// The radiosity cache folder and plug-in configuration, then every file the
// scene and its objects load: present, added from outside, or missing on Yes.
bool lightwave(Session &session, const QString &projectDirectory, const QString &sceneFile, Result &result)
{
    return LightwaveRequirements::check(session, projectDirectory) &&
           MissingFiles::confirm(session, projectDirectory, sceneFile, result.notes, result.additions);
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
