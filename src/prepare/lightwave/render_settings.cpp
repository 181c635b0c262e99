#include "render_settings.h"

#include "lightwave_file_reference.h"
#include "scene_words.h"

#include <QPair>
#include <algorithm>
#include <optional>

namespace RenderSettings {

using SceneWords::isBlank;
using SceneWords::takeWord;
using SceneWords::trimmed;

namespace {

// Frame numbers beyond these are no frames LightWave renders.
constexpr qint64 largestFrame = 1'000'000'000;

std::optional<qint64> integer(QByteArrayView word)
{
    bool ok = false;
    const qint64 value = word.toLongLong(&ok);
    if (!ok || value < -largestFrame || value > largestFrame)
        return std::nullopt;
    return value;
}

std::optional<double> number(QByteArrayView word)
{
    bool ok = false;
    const double value = word.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// The rest of the line, as LightWave writes a name or path there.
QString text(QByteArrayView rest)
{
    return LightwaveFiles::decodeName(trimmed(rest));
}

void readSize(QByteArrayView rest, FrameSize &size)
{
    const std::optional<qint64> width = integer(takeWord(rest));
    const std::optional<qint64> height = integer(takeWord(rest));
    if (width && height) {
        size.width = *width;
        size.height = *height;
    }
}

void readMultiplier(QByteArrayView rest, FrameSize &size)
{
    if (const std::optional<double> value = number(takeWord(rest)))
        size.multiplier = *value;
}

void readFlag(QByteArrayView rest, bool &flag)
{
    if (const std::optional<qint64> value = integer(takeWord(rest)))
        flag = *value != 0;
}

void readInteger(QByteArrayView rest, qint64 &value)
{
    if (const std::optional<qint64> read = integer(takeWord(rest)))
        value = *read;
}

// "12", "-3" or "12-20": a run of frames; none for anything else.
std::optional<QPair<qint64, qint64>> run(QByteArrayView token)
{
    const qsizetype dash = token.indexOf('-', 1);
    if (dash < 0) {
        const std::optional<qint64> frame = integer(token);
        return frame ? std::optional(qMakePair(*frame, *frame)) : std::nullopt;
    }
    const std::optional<qint64> first = integer(token.first(dash));
    const std::optional<qint64> last = integer(token.sliced(dash + 1));
    if (!first || !last || *last < *first)
        return std::nullopt;
    return qMakePair(*first, *last);
}

} // namespace

const Camera *Settings::renderingCamera() const
{
    if (currentCamera < 0 || currentCamera >= cameras.size())
        return nullptr;
    return &cameras.at(currentCamera);
}

FrameSize Settings::renderedSize() const
{
    const Camera *camera = renderingCamera();
    return !camera || camera->usesGlobalSize ? globalSize : camera->size;
}

QStringList Settings::imageFilters() const
{
    QStringList servers;
    for (const Plugin &plugin : plugins) {
        if (plugin.enabled && plugin.className == u"ImageFilterHandler")
            servers.append(plugin.server);
    }
    return servers;
}

void Reader::addLine(QByteArrayView line)
{
    QByteArrayView rest = line;
    const QByteArrayView keyword = takeWord(rest);
    if (keyword == "Plugin") {
        ++m_blockDepth;
        const QByteArrayView className = takeWord(rest);
        takeWord(rest);
        m_settings.plugins.append({text(className), text(rest), true});
        return;
    }
    if (keyword == "EndPlugin") {
        m_blockDepth = std::max(0, m_blockDepth - 1);
        return;
    }
    if (m_blockDepth > 0)
        return;

    Settings &s = m_settings;
    Camera *camera = s.cameras.isEmpty() ? nullptr : &s.cameras.last();
    if (keyword == "RenderRangeType") {
        qint64 type = 0;
        readInteger(rest, type);
        s.range = type == 1 ? Range::Arbitrary : type == 2 ? Range::Keyframes : Range::FirstToLast;
    } else if (keyword == "FirstFrame") {
        readInteger(rest, s.firstFrame);
    } else if (keyword == "LastFrame") {
        readInteger(rest, s.lastFrame);
    } else if (keyword == "FrameStep") {
        readInteger(rest, s.frameStep);
    } else if (keyword == "RenderRangeArbitrary") {
        s.arbitrary = text(rest);
    } else if (keyword == "FramesPerSecond") {
        if (const std::optional<double> value = number(takeWord(rest)))
            s.framesPerSecond = *value;
    } else if (keyword == "AddCamera") {
        // A camera added without a size renders at the scene's own.
        s.cameras.append({{}, s.globalSize, false});
    } else if (keyword == "CameraName" && camera) {
        camera->name = text(rest);
    } else if (keyword == "FrameSize") {
        readSize(rest, camera ? camera->size : s.globalSize);
    } else if (keyword == "ResolutionMultiplier") {
        readMultiplier(rest, camera ? camera->size : s.globalSize);
    } else if (keyword == "UseGlobalResolution" && camera) {
        readFlag(rest, camera->usesGlobalSize);
    } else if (keyword == "GlobalFrameSize") {
        readSize(rest, s.globalSize);
    } else if (keyword == "GlobalMultiplier") {
        readMultiplier(rest, s.globalSize);
    } else if (keyword == "PluginEnabled" && !s.plugins.isEmpty()) {
        readFlag(rest, s.plugins.last().enabled);
    } else if (keyword == "CurrentCamera") {
        readInteger(rest, s.currentCamera);
    } else if (keyword == "SaveRGB") {
        m_rgbFlagWritten = true;
        readFlag(rest, s.saveRgb);
    } else if (keyword == "SaveRGBImagesPrefix") {
        s.rgbPrefix = text(rest);
    } else if (keyword == "RGBImageSaver") {
        s.rgbSaver = text(rest);
    } else if (keyword == "SaveAlpha") {
        m_alphaFlagWritten = true;
        readFlag(rest, s.saveAlpha);
    } else if (keyword == "SaveAlphaImagesPrefix") {
        s.alphaPrefix = text(rest);
    } else if (keyword == "AlphaImageSaver") {
        s.alphaSaver = text(rest);
    } else if (keyword == "SaveAnimationName") {
        s.animationName = text(rest);
    }
}

Settings Reader::settings() const
{
    Settings settings = m_settings;
    if (!m_rgbFlagWritten)
        settings.saveRgb = !settings.rgbPrefix.isEmpty();
    if (!m_alphaFlagWritten)
        settings.saveAlpha = !settings.alphaPrefix.isEmpty();
    return settings;
}

QList<QPair<qint64, qint64>> arbitraryFrames(QByteArrayView text)
{
    QList<QPair<qint64, qint64>> runs;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != ',' && !isBlank(text[i]))
            continue;
        if (i > start) {
            if (const std::optional<QPair<qint64, qint64>> frames = run(text.sliced(start, i - start)))
                runs.append(*frames);
        }
        start = i + 1;
    }
    std::sort(runs.begin(), runs.end());
    QList<QPair<qint64, qint64>> merged;
    for (const QPair<qint64, qint64> &frames : std::as_const(runs)) {
        if (!merged.isEmpty() && frames.first <= merged.last().second + 1)
            merged.last().second = std::max(merged.last().second, frames.second);
        else
            merged.append(frames);
    }
    return merged;
}

} // namespace RenderSettings
