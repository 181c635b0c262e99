#pragma once

#include "files_questions.h"
#include "prepare/lightwave/render_settings.h"

struct Session;

// The question about render settings that would waste the farm's render.
namespace RenderQuestion {

// True when the scene's settings hold none of the problems (no box then) or
// the user answers Yes to packing anyway; `notes` then receives the box's
// lines for the log. No stops the preparation with nothing written.
bool confirm(Session &session, const RenderSettings::Settings &settings, MissingFiles::LogNotes &notes);

} // namespace RenderQuestion
