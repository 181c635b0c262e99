#include "pre_flight.h"

#include "lightwave_requirements.h"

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

// By Kind.
constexpr std::array<Run, 2> runs{none, lightwave};

} // namespace

bool run(Kind kind, Session &session, const QString &projectDirectory, const QString &sceneFile, Result &result)
{
    return runs.at(std::size_t(kind))(session, projectDirectory, sceneFile, result);
}

} // namespace PreFlight
