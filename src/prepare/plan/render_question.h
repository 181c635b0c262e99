#pragma once

#include "pre_flight_findings.h"
#include "prepare/lightwave/render_settings.h"

struct Session;

// The question about render settings that would waste the farm's render.
namespace RenderQuestion {

// True when the scene's settings hold none of the problems (no box then) or
// the user answers Yes to packing anyway; `accepted` then receives the
// problems and the summary. No stops the preparation with nothing written.
bool confirm(Session &session, const RenderSettings::Settings &settings, PreFlightFindings &accepted);

// The box's lines: the problems, an empty line, the summary of the settings.
QStringList lines(const QList<RenderProblems::Problem> &problems, const QStringList &summary);

} // namespace RenderQuestion
