#pragma once

#include "prepare/lightwave/render_settings.h"

#include <QStringList>

// What in a scene's render settings would waste a farm's render: nothing
// saved, no frame to render, no camera rendering. Settings that may be meant
// (a multiplier other than 1, a frame step above 1, an output folder outside
// the project) are no problem on their own; the summary shows them.
namespace RenderProblems {

// One line a problem; none when the scene renders frames and saves them, and
// none for a scene without any camera (LightWave never saves one; hand-made
// test scenes often are).
QStringList judge(const RenderSettings::Settings &settings);

// The frames to render and their count, the resolution, the camera, where
// images are saved and as what.
QStringList summary(const RenderSettings::Settings &settings);

} // namespace RenderProblems
