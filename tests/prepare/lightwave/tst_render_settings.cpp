// The render settings as the scene reader passes a scene's lines on: the
// range, the cameras and which renders, the output and the plug-ins, with
// LightWave's defaults where the scene says nothing.

#include "prepare/lightwave/lightwave_scene_files.h"
#include "prepare/lightwave/render_settings.h"

#include <QBuffer>
#include <QTest>

using RenderSettings::Range;

// The settings a row expects, compared field by field in one text each.
using Expected = QMap<QString, QString>;
using Runs = QList<QPair<qint64, qint64>>;

namespace {

// Takes the scene by value so the buffer can sit on a copy. Each line the scene reader yields goes
// to a settings reader, and the function returns what that reader gathered; the scene reader's own
// result is discarded.
RenderSettings::Settings read(QByteArray scene)
{
    QBuffer device(&scene);
    if (!device.open(QIODevice::ReadOnly))
        qFatal("buffer");
    RenderSettings::Reader reader;
    (void)LightwaveSceneFiles::read(device, [&](QByteArrayView line) { reader.addLine(line); });
    return reader.settings();
}

// Width, height and multiplier as one text, e.g. 640x480*1.
QString sizeText(const RenderSettings::FrameSize &size)
{
    return QStringLiteral("%1x%2*%3").arg(size.width).arg(size.height).arg(size.multiplier);
}

// Turns settings into one text per field so a failed comparison names the field that differs. A
// camera that uses the global size gets a trailing " global". Any range other than Arbitrary or
// Keyframes shows as "first to last". The save texts are flag, prefix and saver, so an empty saver
// leaves a trailing blank.
Expected described(const RenderSettings::Settings &s)
{
    QStringList cameras;
    for (const RenderSettings::Camera &camera : s.cameras)
        cameras.append(camera.name + u' ' + sizeText(camera.size) + (camera.usesGlobalSize ? u" global" : u""));
    QStringList plugins;
    for (const RenderSettings::Plugin &plugin : s.plugins)
        plugins.append(plugin.className + u'/' + plugin.server);
    const QString range = s.range == Range::Arbitrary   ? QStringLiteral("arbitrary")
                          : s.range == Range::Keyframes ? QStringLiteral("keyframes")
                                                        : QStringLiteral("first to last");
    return {
        {QStringLiteral("range"), range},
        {QStringLiteral("frames"), QStringLiteral("%1-%2/%3").arg(s.firstFrame).arg(s.lastFrame).arg(s.frameStep)},
        {QStringLiteral("arbitrary"), s.arbitrary},
        {QStringLiteral("fps"), QString::number(s.framesPerSecond)},
        {QStringLiteral("cameras"), cameras.join(u';')},
        {QStringLiteral("global"), sizeText(s.globalSize)},
        {QStringLiteral("current"), QString::number(s.currentCamera)},
        {QStringLiteral("rendered"), sizeText(s.renderedSize())},
        {QStringLiteral("rgb"), QStringLiteral("%1 %2 %3").arg(int(s.saveRgb)).arg(s.rgbPrefix, s.rgbSaver)},
        {QStringLiteral("alpha"), QStringLiteral("%1 %2 %3").arg(int(s.saveAlpha)).arg(s.alphaPrefix, s.alphaSaver)},
        {QStringLiteral("animation"), s.animationName},
        {QStringLiteral("plugins"), plugins.join(u';')}};
}

// The defaults, with the fields a row sets changed.
Expected with(const Expected &changes)
{
    // A default-constructed Settings stands for the defaults, so a row with no changes expects
    // exactly what an empty reader reports.
    Expected expected = described({});
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        expected.insert(it.key(), it.value());
    return expected;
}

} // namespace

class RenderSettingsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void settings_data();
    void settings();
    void arbitraryFrames_data();
    void arbitraryFrames();
};

void RenderSettingsTest::settings_data()
{
    QTest::addColumn<QByteArray>("scene");
    QTest::addColumn<Expected>("expected");

    QTest::newRow("nothing said: LightWave's defaults") << QByteArray("LWSC\n5\n") << with({});
    // CR LF line ends, a backslash in a prefix and a letter beyond ASCII must all come through
    // unchanged.
    QTest::newRow("range, rate and output")
        << QByteArray("LWSC\r\n5\r\n\r\nRenderRangeType 0\r\nFirstFrame 10\r\nLastFrame 250\r\nFrameStep 2\r\n"
                      "RenderRangeArbitrary 1-60\r\nFramesPerSecond 24\r\nSaveRGB 1\r\n"
                      "SaveRGBImagesPrefix renders\\shot_\r\nRGBImageSaver LW_PNG\r\nSaveAlpha 1\r\n"
                      "SaveAlphaImagesPrefix renders/alpha \u00e4_\r\nAlphaImageSaver LW_TGA32\r\n"
                      "SaveAnimationName renders/shot.avi\r\n")
        << with({{QStringLiteral("frames"), QStringLiteral("10-250/2")},
                 {QStringLiteral("arbitrary"), QStringLiteral("1-60")},
                 {QStringLiteral("fps"), QStringLiteral("24")},
                 {QStringLiteral("rgb"), QStringLiteral("1 renders\\shot_ LW_PNG")},
                 {QStringLiteral("alpha"), QStringLiteral("1 renders/alpha \u00e4_ LW_TGA32")},
                 {QStringLiteral("animation"), QStringLiteral("renders/shot.avi")}});
    // Type 1 is the arbitrary range, whose text is kept as written, blank and comma included.
    QTest::newRow("arbitrary and keyframes ranges")
        << QByteArray("RenderRangeType 1\nRenderRangeArbitrary 1-10, 15\n")
        << with({{QStringLiteral("range"), QStringLiteral("arbitrary")},
                 {QStringLiteral("arbitrary"), QStringLiteral("1-10, 15")}});
    // Type 2 is keyframes; the object the range follows shows in no field.
    QTest::newRow("keyframes") << QByteArray("RenderRangeType 2\nRenderRangeObject 10000000\n")
                               << with({{QStringLiteral("range"), QStringLiteral("keyframes")}});
    // The FrameSize inside the camera's plug-in block is not taken as the camera's size.
    // CurrentCamera 1 picks the second camera, so the rendered size is its 1920x1080*2, not the
    // global 800x600*0.5.
    QTest::newRow("cameras of LightWave 9.6 and later, the second renders")
        << QByteArray("AddCamera 30000000\nCameraName Main\nResolutionMultiplier 1.0\nFrameSize 640 480\n"
                      "UseGlobalResolution 0\nPlugin CameraHandler 1 Perspective\nFrameSize 1 1\nEndPlugin\n"
                      "AddCamera 30000001\nCameraName Close Up\nResolutionMultiplier 2\nFrameSize 1920 1080\n"
                      "GlobalFrameSize 800 600\nGlobalMultiplier 0.5\nCurrentCamera 1\n")
        << with({{QStringLiteral("cameras"), QStringLiteral("Main 640x480*1;Close Up 1920x1080*2")},
                 {QStringLiteral("global"), QStringLiteral("800x600*0.5")},
                 {QStringLiteral("current"), QStringLiteral("1")},
                 {QStringLiteral("rendered"), QStringLiteral("1920x1080*2")},
                 {QStringLiteral("plugins"), QStringLiteral("CameraHandler/Perspective")}});
    // With UseGlobalResolution 1 the camera keeps its own 640x480, yet the rendered size is the
    // global 1280x720*1.5.
    QTest::newRow("a camera that uses the global size")
        << QByteArray("AddCamera 30000000\nCameraName Camera\nFrameSize 640 480\nUseGlobalResolution 1\n"
                      "GlobalFrameSize 1280 720\nGlobalMultiplier 1.5\n")
        << with({{QStringLiteral("cameras"), QStringLiteral("Camera 640x480*1 global")},
                 {QStringLiteral("global"), QStringLiteral("1280x720*1.5")},
                 {QStringLiteral("rendered"), QStringLiteral("1280x720*1.5")}});
    // A FrameSize before any camera sets the global size, and the camera added after it starts
    // from that size.
    QTest::newRow("an older scene's size before its camera")
        << QByteArray("FrameSize 720 576\nAddCamera\nCameraName Camera\n")
        << with({{QStringLiteral("cameras"), QStringLiteral("Camera 720x576*1")},
                 {QStringLiteral("global"), QStringLiteral("720x576*1")},
                 {QStringLiteral("rendered"), QStringLiteral("720x576*1")}});
    // SaveRGB and FirstFrame inside the first block are ignored, leaving the defaults, while
    // LastFrame after the blocks is read despite the stray EndPlugin. A server name with blanks is
    // kept whole.
    QTest::newRow("plug-ins, and keywords inside their blocks left to them")
        << QByteArray("Plugin ImageFilterHandler 1 ExrTrader\nSaveRGB 1\nFirstFrame 99\n{ Block\n}\nEndPlugin\n"
                      "Plugin MasterHandler 2 Sky Tracer 2\nEndPlugin\nEndPlugin\nLastFrame 5\n")
        << with({{QStringLiteral("plugins"), QStringLiteral("ImageFilterHandler/ExrTrader;MasterHandler/Sky Tracer 2")},
                 {QStringLiteral("frames"), QStringLiteral("1-5/1")}});
    // In this older scene a prefix alone turns saving on, with no saver named; RGBImageFormat
    // fills no field.
    QTest::newRow("LightWave 5: a prefix alone saves")
        << QByteArray("LWSC\n1\n\nShowCamera 1 7\nResolution 1\nSaveRGBImagesPrefix DH1:Renders/shadow\n"
                      "RGBImageFormat 0\nSaveAlphaImagesPrefix DH1:Renders/alpha\n")
        << with({{QStringLiteral("rgb"), QStringLiteral("1 DH1:Renders/shadow ")},
                 {QStringLiteral("alpha"), QStringLiteral("1 DH1:Renders/alpha ")}});
    // A SaveRGB 0 before the prefix, or a SaveAlpha 0 after it, leaves saving off while the prefix
    // is still kept.
    QTest::newRow("a prefix kept while saving is off")
        << QByteArray("SaveRGB 0\nSaveRGBImagesPrefix renders/shot_\nSaveAlphaImagesPrefix renders/a_\nSaveAlpha 0\n")
        << with({{QStringLiteral("rgb"), QStringLiteral("0 renders/shot_ ")},
                 {QStringLiteral("alpha"), QStringLiteral("0 renders/a_ ")}});
    // A word, a missing value, a step beyond the number range and a size with one number are each
    // ignored.
    QTest::newRow("values that are no numbers keep the defaults")
        << QByteArray("FirstFrame one\nLastFrame\nFrameStep 99999999999\nFramesPerSecond fast\nCurrentCamera x\n"
                      "FrameSize 640\n")
        << with({});
    // Each of these values is refused. The camera keeps the default 640x480*1, and its empty name
    // gives the leading blank.
    QTest::newRow("numbers beyond any render keep the defaults")
        << QByteArray("AddCamera\nFrameSize 99999999999 480\nResolutionMultiplier 1e300\nFramesPerSecond nan\n"
                      "GlobalMultiplier -2\nFramesPerSecond inf\nFramesPerSecond 0\n")
        << with({{QStringLiteral("cameras"), QStringLiteral(" 640x480*1")}});
}

void RenderSettingsTest::settings()
{
    QFETCH(QByteArray, scene);
    QFETCH(Expected, expected);

    QCOMPARE(described(read(scene)), expected);
}

void RenderSettingsTest::arbitraryFrames_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Runs>("runs");

    QTest::newRow("one run") << QByteArray("1-60") << Runs{{1, 60}};
    // Blanks and commas both separate. 1-10, 11 and 12 touch and merge into 1-12, and the runs
    // come out sorted.
    QTest::newRow("runs and frames, merged") << QByteArray("20-30, 1-10 15,11 12") << Runs{{1, 12}, {15, 15}, {20, 30}};
    // A minus right after a frame number makes a run; one before a number is its sign.
    QTest::newRow("negative frames") << QByteArray("-5--3,-1") << Runs{{-5, -3}, {-1, -1}};
    // A run whose end is below its start is dropped rather than turned around.
    QTest::newRow("a run backwards names nothing") << QByteArray("10-1") << Runs();
    QTest::newRow("words and commas alone") << QByteArray(" , all,") << Runs();
    // A bound past the frame range drops that run, leaving nothing.
    QTest::newRow("beyond any frame") << QByteArray("1-99999999999") << Runs();
    QTest::newRow("empty") << QByteArray() << Runs();
}

void RenderSettingsTest::arbitraryFrames()
{
    QFETCH(QByteArray, text);
    QFETCH(Runs, runs);

    QCOMPARE(RenderSettings::arbitraryFrames(text), runs);
}

QTEST_GUILESS_MAIN(RenderSettingsTest)

#include "tst_render_settings.moc"
