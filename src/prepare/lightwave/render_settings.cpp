/*
 * Turns the lines of a LightWave scene into render settings. The Reader records each Plugin line
 * as a plug-in and ignores the lines inside plug-in blocks. It dispatches every other line by its
 * first word through a table of keyword rows, each of which parses the rest of the line into
 * Settings. Camera lines apply to the camera added last, so line order matters. A value that fails
 * to parse or falls outside its limits leaves the earlier value in place.
 */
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

// Frame numbers beyond these are no frames LightWave renders; sizes are
// held within them too, so that a size times its multiplier stays a number.
constexpr qint64 largestFrame = 1'000'000'000;
// LightWave offers multipliers up to 400 % and rates of some hundred frames a second: anything
// far beyond is no setting, but a number that would overflow the summary.
constexpr double largestMultiplier = 100.0;
constexpr double largestFrameRate = 100'000.0;

// Only a word that toLongLong parses whole, within ±largestFrame, counts: "12abc", an empty word
// and "2000000000" all give none.
std::optional<qint64> integer(QByteArrayView word)
{
    bool ok = false;
    const qint64 value = word.toLongLong(&ok);
    if (!ok || value < -largestFrame || value > largestFrame)
        return std::nullopt;
    return value;
}

// A number above 0 and no larger than `largest`; none for anything else ("nan", "inf", "-2").
std::optional<double> number(QByteArrayView word, double largest)
{
    bool ok = false;
    const double value = word.toDouble(&ok);
    // NaN fails value > 0, and zero, negative values and infinity fall outside the range, so each
    // of them gives none.
    return ok && value > 0 && value <= largest ? std::optional<double>(value) : std::nullopt;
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
    // Both numbers must parse, or the size keeps both of its old values: "640 abc" changes
    // nothing.
    if (width && height) {
        size.width = *width;
        size.height = *height;
    }
}

void readMultiplier(QByteArrayView rest, FrameSize &size)
{
    if (const std::optional<double> value = number(takeWord(rest), largestMultiplier))
        size.multiplier = *value;
}

void readFlag(QByteArrayView rest, bool &flag)
{
    // Any nonzero integer sets the flag; an unreadable word leaves it as it was.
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
    // The search starts at index 1 so that a leading minus is a sign: "-3" is a single frame,
    // while "-3-5" is the run from -3 to 5.
    const qsizetype dash = token.indexOf('-', 1);
    if (dash < 0) {
        const std::optional<qint64> frame = integer(token);
        return frame ? std::optional(qMakePair(*frame, *frame)) : std::nullopt;
    }
    const std::optional<qint64> first = integer(token.first(dash));
    const std::optional<qint64> last = integer(token.sliced(dash + 1));
    // A reversed run such as "20-12" is dropped, not swapped.
    if (!first || !last || *last < *first)
        return std::nullopt;
    return qMakePair(*first, *last);
}

// The last camera added: the camera lines that follow are its own.
Camera *lastCamera(Settings &settings)
{
    return settings.cameras.isEmpty() ? nullptr : &settings.cameras.last();
}

// The size the lines that follow set: the last camera's, or the scene's own before any camera.
FrameSize &currentSize(Settings &settings)
{
    Camera *camera = lastCamera(settings);
    return camera ? camera->size : settings.globalSize;
}

// The scene's keywords of the render and what each sets; a new keyword is a row here.
struct KeywordRow
{
    QByteArrayView keyword;
    void (*apply)(Reader::Read &read, QByteArrayView rest);
};

// Rows are searched in order and the first keyword equal to the line's first word is applied, so a
// keyword listed twice would only ever use its first row.
constexpr KeywordRow keywords[] = {
    {"RenderRangeType",
     [](Reader::Read &r, QByteArrayView rest) {
         qint64 type = 0;
         readInteger(rest, type);
         // Any type other than 1 or 2, and an unreadable value (type stays 0), gives FirstToLast.
         r.settings.range = type == 1 ? Range::Arbitrary : type == 2 ? Range::Keyframes : Range::FirstToLast;
     }},
    {"FirstFrame", [](Reader::Read &r, QByteArrayView rest) { readInteger(rest, r.settings.firstFrame); }},
    {"LastFrame", [](Reader::Read &r, QByteArrayView rest) { readInteger(rest, r.settings.lastFrame); }},
    {"FrameStep", [](Reader::Read &r, QByteArrayView rest) { readInteger(rest, r.settings.frameStep); }},
    {"RenderRangeArbitrary", [](Reader::Read &r, QByteArrayView rest) { r.settings.arbitrary = text(rest); }},
    {"FramesPerSecond",
     [](Reader::Read &r, QByteArrayView rest) {
         if (const std::optional<double> value = number(takeWord(rest), largestFrameRate))
             r.settings.framesPerSecond = *value;
     }},
    // A camera added without a size renders at the scene's own.
    {"AddCamera",
     [](Reader::Read &r, QByteArrayView) {
         // The new camera takes the global size as it stands at this line; a GlobalFrameSize line
         // read later does not change it.
         r.settings.cameras.append({{}, r.settings.globalSize, false});
     }},
    {"CameraName",
     [](Reader::Read &r, QByteArrayView rest) {
         if (Camera *camera = lastCamera(r.settings))
             camera->name = text(rest);
     }},
    {"FrameSize", [](Reader::Read &r, QByteArrayView rest) { readSize(rest, currentSize(r.settings)); }},
    {"ResolutionMultiplier",
     [](Reader::Read &r, QByteArrayView rest) { readMultiplier(rest, currentSize(r.settings)); }},
    {"UseGlobalResolution",
     [](Reader::Read &r, QByteArrayView rest) {
         if (Camera *camera = lastCamera(r.settings))
             readFlag(rest, camera->usesGlobalSize);
     }},
    {"GlobalFrameSize", [](Reader::Read &r, QByteArrayView rest) { readSize(rest, r.settings.globalSize); }},
    {"GlobalMultiplier", [](Reader::Read &r, QByteArrayView rest) { readMultiplier(rest, r.settings.globalSize); }},
    {"CurrentCamera", [](Reader::Read &r, QByteArrayView rest) { readInteger(rest, r.settings.currentCamera); }},
    // Written after a plug-in's block: whether it runs.
    {"PluginEnabled",
     [](Reader::Read &r, QByteArrayView rest) {
         // A PluginEnabled line before any Plugin line is ignored; otherwise it sets the plug-in
         // appended last.
         if (!r.settings.plugins.isEmpty())
             readFlag(rest, r.settings.plugins.last().enabled);
     }},
    {"SaveRGB",
     [](Reader::Read &r, QByteArrayView rest) {
         // Recording that the line was written lets settings() tell an explicit "SaveRGB 0" apart
         // from a scene with no SaveRGB line.
         r.rgbFlagWritten = true;
         readFlag(rest, r.settings.saveRgb);
     }},
    {"SaveRGBImagesPrefix", [](Reader::Read &r, QByteArrayView rest) { r.settings.rgbPrefix = text(rest); }},
    {"RGBImageSaver", [](Reader::Read &r, QByteArrayView rest) { r.settings.rgbSaver = text(rest); }},
    {"SaveAlpha",
     [](Reader::Read &r, QByteArrayView rest) {
         r.alphaFlagWritten = true;
         readFlag(rest, r.settings.saveAlpha);
     }},
    {"SaveAlphaImagesPrefix", [](Reader::Read &r, QByteArrayView rest) { r.settings.alphaPrefix = text(rest); }},
    {"AlphaImageSaver", [](Reader::Read &r, QByteArrayView rest) { r.settings.alphaSaver = text(rest); }},
    {"SaveAnimationName", [](Reader::Read &r, QByteArrayView rest) { r.settings.animationName = text(rest); }},
};

} // namespace

const Camera *Settings::renderingCamera() const
{
    // An index outside the list of cameras, such as a CurrentCamera beyond the AddCamera lines
    // read, gives null.
    if (currentCamera < 0 || currentCamera >= cameras.size())
        return nullptr;
    return &cameras.at(currentCamera);
}

FrameSize Settings::renderedSize() const
{
    const Camera *camera = renderingCamera();
    // With no rendering camera, or one that uses the global resolution, the scene's global size
    // applies.
    return !camera || camera->usesGlobalSize ? globalSize : camera->size;
}

QStringList Settings::imageFilters() const
{
    QStringList servers;
    for (const Plugin &plugin : plugins) {
        // Only enabled plug-ins of the ImageFilterHandler class count, in the order of their
        // Plugin lines.
        if (plugin.enabled && plugin.className == u"ImageFilterHandler")
            servers.append(plugin.server);
    }
    return servers;
}

void Reader::addLine(QByteArrayView line)
{
    QByteArrayView rest = line;
    const QByteArrayView keyword = takeWord(rest);
    // The Plugin line is handled before the depth check, so blocks nested in other blocks are
    // listed too. Its words are the class name, then one skipped word, then the rest of the line.
    // The plug-in counts as enabled until a PluginEnabled line says otherwise.
    if (keyword == "Plugin") {
        ++m_blockDepth;
        const QByteArrayView className = takeWord(rest);
        takeWord(rest);
        m_read.settings.plugins.append({text(className), text(rest), true});
        return;
    }
    if (keyword == "EndPlugin") {
        // An EndPlugin line with no Plugin line before it leaves the depth at zero rather than
        // negative, so the scene's later keywords still apply.
        m_blockDepth = std::max(0, m_blockDepth - 1);
        return;
    }
    // Lines inside a block belong to its plug-in, even when they share a keyword with the scene's
    // own settings.
    if (m_blockDepth > 0)
        return;
    for (const KeywordRow &row : keywords) {
        if (keyword == row.keyword) {
            row.apply(m_read, rest);
            return;
        }
    }
}

Settings Reader::settings() const
{
    Settings settings = m_read.settings;
    // Without a SaveRGB line, RGB images count as saved when a prefix was given; alpha works the
    // same way.
    if (!m_read.rgbFlagWritten)
        settings.saveRgb = !settings.rgbPrefix.isEmpty();
    if (!m_read.alphaFlagWritten)
        settings.saveAlpha = !settings.alphaPrefix.isEmpty();
    return settings;
}

QList<QPair<qint64, qint64>> arbitraryFrames(QByteArrayView text)
{
    QList<QPair<qint64, qint64>> runs;
    qsizetype start = 0;
    // The loop runs one past the end so that the last token is flushed. Commas and blanks both
    // separate tokens, and the empty tokens from doubled separators are skipped. Example: "1-3,
    // 5,,4" gives the tokens "1-3", "5" and "4".
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != ',' && !isBlank(text[i]))
            continue;
        if (i > start) {
            if (const std::optional<QPair<qint64, qint64>> frames = run(text.sliced(start, i - start)))
                runs.append(*frames);
        }
        start = i + 1;
    }
    // Runs sort by first frame, then by last. A run that overlaps the previous merged run or
    // directly follows it extends that run. Example: 1-3, 4, 5 and 8-9 merge into 1-5 and 8-9.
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
