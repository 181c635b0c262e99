/*
 * The words of the render-settings question: the problems' lines, built from the figures each
 * problem carries, and the summary lines that follow them. Every builder joins fixed text with
 * numbers written by QString::number, so figures appear as plain integers; rates and multipliers
 * arrive already written as text.
 */
#pragma once

#include <QString>
#include <QStringView>

// The texts of the question about render settings that would waste the farm's render, in one place.
namespace RenderMessages {

inline constexpr QStringView title = u"Render settings";
inline constexpr QStringView question = u"Pack the project anyway?";

inline constexpr QStringView nothingSaved = u"Nothing is saved: the scene saves no RGB images, no alpha images and "
                                            u"no animation, and uses no image filter that could save them.";
inline QString lastBeforeFirst(qint64 first, qint64 last)
{
    return u"No frame to render: the last frame (" + QString::number(last) + u") comes before the first (" +
           QString::number(first) + u").";
}
inline QString stepBelowOne(qint64 step)
{
    // The step is shown as it is, so a step of 0 or -1 reads "the frame step is 0." or "the frame
    // step is -1."
    return u"No frame to render: the frame step is " + QString::number(step) + u'.';
}
inline QString arbitraryEmpty(const QString &range)
{
    return u"No frame to render: the arbitrary range \"" + range + u"\" names no frame.";
}
inline QString noCamera(qint64 current, qsizetype cameras)
{
    // Camera 2 of a scene with one camera gives "… camera number 2 (counted from 0), but it has 1
    // camera."; only a count of exactly 1 takes the singular.
    return u"No camera renders: the scene renders camera number " + QString::number(current) + u" (counted from 0), " +
           u"but it has " + QString::number(cameras) + (cameras == 1 ? u" camera." : u" cameras.");
}

// The summary after the problems.
inline QString framesFromTo(qint64 first, qint64 last, qint64 step, qint64 count, const QString &rate)
{
    // The count comes from the caller: first 1, last 10, step 3, count 4 and rate "24" give
    // "Frames: 1 to 10, step 3 (4 frames) at 24 frames per second".
    return u"Frames: " + QString::number(first) + u" to " + QString::number(last) + u", step " + QString::number(step) +
           u" (" + QString::number(count) + u" frames) at " + rate + u" frames per second";
}
inline QString framesArbitrary(const QString &range, qint64 count, const QString &rate)
{
    return u"Frames: " + range + u" (" + QString::number(count) + u" frames) at " + rate + u" frames per second";
}
inline QString framesByKeyframes(const QString &rate)
{
    return u"Frames: the keyframes of an item, at " + rate + u" frames per second";
}
inline QString resolution(qint64 width, qint64 height)
{
    return u"Resolution: " + QString::number(width) + u" x " + QString::number(height);
}
// `width` and `height` are the size after the multiplier and lead the line; the base size follows
// in parentheses, e.g. "Resolution: 960 x 540 (1920 x 1080, multiplier 0.5)".
inline QString resolutionMultiplied(qint64 width, qint64 height, qint64 baseWidth, qint64 baseHeight,
                                    const QString &multiplier)
{
    return resolution(width, height) + u" (" + QString::number(baseWidth) + u" x " + QString::number(baseHeight) +
           u", multiplier " + multiplier + u')';
}
inline QString camera(const QString &name)
{
    return u"Camera: " + name;
}
inline constexpr QStringView noRenderingCamera = u"Camera: none";
inline QString rgbImages(const QString &prefix, const QString &saver)
{
    return u"RGB images: " + prefix + u" as " + saver;
}
inline QString alphaImages(const QString &prefix, const QString &saver)
{
    return u"Alpha images: " + prefix + u" as " + saver;
}
inline QString animation(const QString &name)
{
    return u"Animation: " + name;
}
inline QString imageFilters(const QString &servers)
{
    // `servers` arrives as a single text; the summary joins the filters' names with ", ".
    return u"Image filters (they may save the render themselves): " + servers;
}
inline constexpr QStringView noImages = u"Images: none saved";

} // namespace RenderMessages
