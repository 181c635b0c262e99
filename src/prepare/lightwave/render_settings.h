#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

// How a LightWave scene renders, as its lines say: the frames, the cameras
// and which of them renders, where the images go and the plug-ins in use.
// Where the scene says nothing, LightWave's defaults hold.
namespace RenderSettings {

// RenderRangeType: FirstFrame to LastFrame by FrameStep, the frames of
// RenderRangeArbitrary, or the keyframes of an item.
enum class Range
{
    FirstToLast,
    Arbitrary,
    Keyframes,
};

struct FrameSize
{
    qint64 width = 640;
    qint64 height = 480;
    double multiplier = 1.0;
};

struct Camera
{
    QString name;
    FrameSize size;
    // UseGlobalResolution: the scene's global size and multiplier hold instead.
    bool usesGlobalSize = false;
};

// One "Plugin <class> <number> <server>" line.
struct Plugin
{
    QString className;
    QString server;
    // "PluginEnabled 0" after its block switches it off.
    bool enabled = true;
};

struct Settings
{
    Range range = Range::FirstToLast;
    qint64 firstFrame = 1;
    qint64 lastFrame = 60;
    qint64 frameStep = 1;
    QString arbitrary;
    double framesPerSecond = 30.0;

    QList<Camera> cameras;
    FrameSize globalSize;
    // An index into `cameras`, as CurrentCamera writes it.
    qint64 currentCamera = 0;

    bool saveRgb = false;
    QString rgbPrefix;
    QString rgbSaver;
    bool saveAlpha = false;
    QString alphaPrefix;
    QString alphaSaver;
    QString animationName;

    QList<Plugin> plugins;

    // The camera that renders; null when the scene has none of that number.
    const Camera *renderingCamera() const;
    // The size the rendering camera renders at, the scene's own when none does.
    FrameSize renderedSize() const;
    // The image filter plug-ins switched on: each may write the render itself.
    QStringList imageFilters() const;
};

// Reads the settings line by line, as the scene reader passes them on.
class Reader
{
public:
    // One line, its end of line removed.
    void addLine(QByteArrayView line);

    Settings settings() const;

    // What the lines said so far, as the table of keywords writes it.
    struct Read
    {
        Settings settings;
        // LightWave 5 writes no SaveRGB or SaveAlpha: a prefix alone saves there.
        bool rgbFlagWritten = false;
        bool alphaFlagWritten = false;
    };

private:
    Read m_read;
    // The depth of plug-in blocks: their lines are the plug-ins' own, not the scene's.
    int m_blockDepth = 0;
};

// The frames of an arbitrary range ("1-10, 15, 20-30"): sorted, each once, as
// runs. None when it names no frame or is not one.
QList<QPair<qint64, qint64>> arbitraryFrames(QByteArrayView text);

} // namespace RenderSettings
