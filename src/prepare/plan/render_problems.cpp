/*
 * Judges a scene's render settings and words the result. problems() builds the list of problems
 * from the settings, line() turns each kind into its text, and judge() chains the two. summary()
 * describes the settings whether or not there are problems, and ends with "none saved" under the
 * same test that raises NothingSaved, so box and summary agree.
 */
#include "render_problems.h"

#include "render_messages.h"

namespace Text = RenderMessages;

namespace RenderProblems {

namespace {

// Each run the parser reads from the UTF-8 text is inclusive at both ends: runs (1, 3) and (7, 7)
// count 3 + 1 = 4 frames.
qint64 arbitraryCount(const RenderSettings::Settings &settings)
{
    qint64 count = 0;
    for (const auto &[first, last] : RenderSettings::arbitraryFrames(settings.arbitrary.toUtf8()))
        count += last - first + 1;
    return count;
}

// An image filter counts as saving, since it may write the render itself.
bool savesSomething(const RenderSettings::Settings &settings)
{
    return settings.saveRgb || settings.saveAlpha || !settings.animationName.isEmpty() ||
           !settings.imageFilters().isEmpty();
}

// Six significant digits with trailing zeros dropped: 24.0 gives "24", 29.97 gives "29.97",
// 23.976023976 gives "23.976".
QString plain(double value)
{
    return QString::number(value, 'g', 6);
}

QString framesLine(const RenderSettings::Settings &settings)
{
    const QString rate = plain(settings.framesPerSecond);
    switch (settings.range) {
    case RenderSettings::Range::Arbitrary:
        return Text::framesArbitrary(settings.arbitrary, arbitraryCount(settings), rate);
    case RenderSettings::Range::Keyframes:
        return Text::framesByKeyframes(rate);
    case RenderSettings::Range::FirstToLast:
        break;
    }
    // The guard keeps the division off a zero or negative step and yields 0 when last comes before
    // first; otherwise integer division counts the frames hit: 1 to 10 step 3 gives 9 / 3 + 1 = 4
    // (1, 4, 7, 10).
    const qint64 count = settings.frameStep < 1 || settings.lastFrame < settings.firstFrame
                             ? 0
                             : (settings.lastFrame - settings.firstFrame) / settings.frameStep + 1;
    return Text::framesFromTo(settings.firstFrame, settings.lastFrame, settings.frameStep, count, rate);
}

QString resolutionLine(const RenderSettings::FrameSize &size)
{
    // Exactly 1.0 shows the plain size; otherwise each side is rounded, so 1001 x 0.5 = 500.5
    // becomes 501.
    if (size.multiplier == 1.0)
        return Text::resolution(size.width, size.height);
    return Text::resolutionMultiplied(qRound64(double(size.width) * size.multiplier),
                                      qRound64(double(size.height) * size.multiplier), size.width, size.height,
                                      plain(size.multiplier));
}

} // namespace

QList<Problem> problems(const RenderSettings::Settings &settings)
{
    // A scene without cameras yields no problem at all, not even NothingSaved.
    if (settings.cameras.isEmpty())
        return {};
    QList<Problem> found;
    if (!savesSomething(settings))
        found.append({Problem::Kind::NothingSaved});
    // A range set by keyframes raises no frame problem; with first to last, a reversed range and a
    // step below 1 can both be reported.
    if (settings.range == RenderSettings::Range::FirstToLast) {
        if (settings.lastFrame < settings.firstFrame) {
            found.append({.kind = Problem::Kind::LastBeforeFirst,
                          .firstFrame = settings.firstFrame,
                          .lastFrame = settings.lastFrame});
        }
        if (settings.frameStep < 1)
            found.append({.kind = Problem::Kind::StepBelowOne, .frameStep = settings.frameStep});
    } else if (settings.range == RenderSettings::Range::Arbitrary && arbitraryCount(settings) == 0) {
        found.append({.kind = Problem::Kind::ArbitraryEmpty, .arbitrary = settings.arbitrary});
    }
    // The problem carries the camera index asked for and the number of cameras, for the message.
    if (!settings.renderingCamera()) {
        found.append({.kind = Problem::Kind::NoCamera,
                      .currentCamera = settings.currentCamera,
                      .cameras = settings.cameras.size()});
    }
    return found;
}

QString line(const Problem &problem)
{
    switch (problem.kind) {
    case Problem::Kind::NothingSaved:
        return Text::nothingSaved.toString();
    case Problem::Kind::LastBeforeFirst:
        return Text::lastBeforeFirst(problem.firstFrame, problem.lastFrame);
    case Problem::Kind::StepBelowOne:
        return Text::stepBelowOne(problem.frameStep);
    case Problem::Kind::ArbitraryEmpty:
        return Text::arbitraryEmpty(problem.arbitrary);
    case Problem::Kind::NoCamera:
        return Text::noCamera(problem.currentCamera, problem.cameras);
    }
    // Reached only by a kind outside the enumerators; it gives an empty line.
    return {};
}

QStringList judge(const RenderSettings::Settings &settings)
{
    QStringList lines;
    for (const Problem &problem : problems(settings))
        lines.append(line(problem));
    return lines;
}

QStringList summary(const RenderSettings::Settings &settings)
{
    // The lines come in a fixed order: frames, resolution, camera, then each kind of output saved.
    QStringList lines{framesLine(settings), resolutionLine(settings.renderedSize())};
    const RenderSettings::Camera *camera = settings.renderingCamera();
    lines.append(camera ? Text::camera(camera->name) : Text::noRenderingCamera.toString());
    if (settings.saveRgb)
        lines.append(Text::rgbImages(settings.rgbPrefix, settings.rgbSaver));
    if (settings.saveAlpha)
        lines.append(Text::alphaImages(settings.alphaPrefix, settings.alphaSaver));
    if (!settings.animationName.isEmpty())
        lines.append(Text::animation(settings.animationName));
    const QStringList filters = settings.imageFilters();
    if (!filters.isEmpty())
        lines.append(Text::imageFilters(filters.join(QStringLiteral(", "))));
    if (!savesSomething(settings))
        lines.append(Text::noImages.toString());
    return lines;
}

} // namespace RenderProblems
