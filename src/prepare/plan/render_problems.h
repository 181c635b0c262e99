#pragma once

#include "prepare/lightwave/render_settings.h"

#include <QList>
#include <QString>
#include <QStringList>

// What in a scene's render settings would waste a farm's render: nothing
// saved, no frame to render, no camera rendering. Settings that may be meant
// (a multiplier other than 1, a frame step above 1, an output folder outside
// the project) are no problem on their own; the summary shows them.
namespace RenderProblems {

// One problem, with the figures its line names.
struct Problem
{
    enum class Kind
    {
        NothingSaved,
        LastBeforeFirst,
        StepBelowOne,
        ArbitraryEmpty,
        NoCamera,
    };

    Kind kind = Kind::NothingSaved;
    // LastBeforeFirst: the range; StepBelowOne: the step.
    qint64 firstFrame = 0;
    qint64 lastFrame = 0;
    qint64 frameStep = 0;
    // ArbitraryEmpty: the range as the scene writes it.
    QString arbitrary{};
    // NoCamera: the camera rendered, counted from 0, and how many the scene has.
    qint64 currentCamera = 0;
    qsizetype cameras = 0;

    friend bool operator==(const Problem &, const Problem &) = default;
};

// None when the scene renders frames and saves them, and none for a scene
// without any camera (LightWave never saves one; hand-made test scenes often are).
QList<Problem> problems(const RenderSettings::Settings &settings);

// The problem in the words of the question's box.
QString line(const Problem &problem);

// One line a problem.
QStringList judge(const RenderSettings::Settings &settings);

// The frames to render and their count, the resolution, the camera, where
// images are saved and as what.
QStringList summary(const RenderSettings::Settings &settings);

} // namespace RenderProblems
