#pragma once

#include "base/application_profile.h"
#include "prepare/pack/pre_flight_result.h"

#include <QString>

struct Session;

// The checks of one 3D application beyond the common ones, before anything is
// written: its own requirements and what its scene and the files it loads
// name. A profile names its pre-flight; a new application is a row here.
namespace PreFlight {

// Runs the pre-flight `kind` on the project and its scene file (a path inside
// the project); false, after its box, when the preparation stops.
bool run(Kind kind, Session &session, const QString &projectDirectory, const QString &sceneFile, Result &result);

} // namespace PreFlight
