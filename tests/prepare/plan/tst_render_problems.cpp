// What in a scene's render settings would waste a farm's render, each problem
// beside its near case that must not show it, and the summary that follows.

#include "prepare/lightwave/lightwave_scene_files.h"
#include "prepare/plan/render_problems.h"

#include <QBuffer>
#include <QTest>

namespace {

// Puts a scene header before the test lines so that LightwaveSceneFiles::read takes the buffer as
// a scene, feeds each line it yields to a RenderSettings::Reader, and returns the settings
// gathered.
RenderSettings::Settings read(const QByteArray &lines)
{
    QByteArray scene = "LWSC\n5\n\n" + lines;
    QBuffer device(&scene);
    // The buffer is in memory; if it cannot be opened, qFatal ends the test run.
    if (!device.open(QIODevice::ReadOnly))
        qFatal("buffer");
    RenderSettings::Reader reader;
    (void)LightwaveSceneFiles::read(device, [&](QByteArrayView line) { reader.addLine(line); });
    return reader.settings();
}

// One camera item with a name, multiplier 1.0 and a 640 x 480 frame; writing it twice gives a
// scene of two cameras.
const QByteArray camera = "AddCamera 30000000\nCameraName Camera\nResolutionMultiplier 1.0\nFrameSize 640 480\n";
// Saves RGB images under a prefix with a saver, the minimum that makes a render save something.
const QByteArray saves = "SaveRGB 1\nSaveRGBImagesPrefix renders/shot_\nRGBImageSaver LW_PNG\n";
const QString nothingSaved = QStringLiteral("Nothing is saved: the scene saves no RGB images, no alpha images and no "
                                            "animation, and uses no image filter that could save them.");

} // namespace

class RenderProblemsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void problems_data();
    void problems();
    void summary_data();
    void summary();
};

void RenderProblemsTest::problems_data()
{
    // Per row: the scene lines after the header, and the problems expected in order.
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QStringList>("problems");

    QTest::newRow("renders and saves") << camera + saves << QStringList();
    // Without a camera, neither saving nor the frame range is judged, though nothing is saved and
    // the last frame comes first.
    QTest::newRow("no camera at all: not judged")
        << QByteArray("SaveRGB 0\nLastFrame 0\nFirstFrame 5\n") << QStringList();
    QTest::newRow("a LightWave 5 scene: its camera is no item, not judged")
        << QByteArray("ShowCamera 1 7\nZoomFactor 3.2\nOutputFilenameFormat 0\nRGBImageFormat 0\n") << QStringList();
    // PluginEnabled 0 follows the filter's EndPlugin and switches that filter off, but the scene
    // still saves RGB images, so nothing is reported.
    QTest::newRow("a LightWave 7 scene saving through its own saver, beside image filters")
        << camera + "Plugin ImageFilterHandler 1 LW_DOFBlur\nEndPlugin\nPluginEnabled 0\nOutputFilenameFormat 3\n"
                    "SaveRGB 1\nSaveRGBImagesPrefix F:\\renders\\03.\nRGBImageSaver LW_TGA32(.tga)\nSaveAlpha 0\n"
        << QStringList();
    QTest::newRow("nothing saved") << camera + "SaveRGB 0\nSaveAlpha 0\n" << QStringList{nothingSaved};
    QTest::newRow("alpha alone saves") << camera + "SaveRGB 0\nSaveAlpha 1\n" << QStringList();
    QTest::newRow("an animation alone saves") << camera + "SaveAnimationName renders/shot.mov\n" << QStringList();
    QTest::newRow("an image filter may save")
        << camera + "SaveRGB 0\nPlugin ImageFilterHandler 1 ExrTrader\nEndPlugin\n"
        << QStringList();
    // The "2" inside the block is plug-in data; the PluginEnabled 0 after its end switches the
    // only filter off, so nothing can save.
    QTest::newRow("an image filter switched off does not")
        << camera + "Plugin ImageFilterHandler 1 LW_Virtual_Darkroom2.0\n2\nEndPlugin\nPluginEnabled 0\n"
        << QStringList{nothingSaved};
    // B is on, so it may save, and one switched-off filter does not make the scene report.
    QTest::newRow("one switched off, one on")
        << camera +
               "Plugin ImageFilterHandler 1 A\nEndPlugin\nPluginEnabled 0\nPlugin ImageFilterHandler 2 B\nEndPlugin\n"
        << QStringList();
    QTest::newRow("a plug-in of another class does not") << camera + "Plugin MasterHandler 1 SomeMaster\nEndPlugin\n"
                                                         << QStringList{nothingSaved};
    // Lines between Plugin and EndPlugin belong to the plug-in, so this SaveRGB 1 does not count
    // as the scene saving.
    QTest::newRow("a saving line inside a plug-in block does not")
        << camera + "Plugin MasterHandler 1 SomeMaster\nSaveRGB 1\nEndPlugin\n"
        << QStringList{nothingSaved};
    QTest::newRow("last frame before the first")
        << camera + saves + "FirstFrame 10\nLastFrame 9\n"
        << QStringList{QStringLiteral("No frame to render: the last frame (9) comes before the first (10).")};
    QTest::newRow("one frame") << camera + saves + "FirstFrame 10\nLastFrame 10\n" << QStringList();
    QTest::newRow("step below 1") << camera + saves + "FrameStep 0\n"
                                  << QStringList{QStringLiteral("No frame to render: the frame step is 0.")};
    QTest::newRow("step above 1 is meant") << camera + saves + "FrameStep 5\nResolutionMultiplier 2\n" << QStringList();
    // "10-1" runs backwards and names no frame.
    QTest::newRow("an arbitrary range of no frame")
        << camera + saves + "RenderRangeType 1\nRenderRangeArbitrary 10-1\n"
        << QStringList{QStringLiteral("No frame to render: the arbitrary range \"10-1\" names no frame.")};
    // An arbitrary range is judged by its own text, so First and LastFrame running backwards do
    // not matter.
    QTest::newRow("an arbitrary range of frames, the first to last ones backwards")
        << camera + saves + "RenderRangeType 1\nRenderRangeArbitrary 1-10\nFirstFrame 10\nLastFrame 1\n"
        << QStringList();
    QTest::newRow("by keyframes: not judged") << camera + saves + "RenderRangeType 2\nFirstFrame 10\nLastFrame 1\n"
                                              << QStringList();
    // Camera numbers count from 0, so number 1 needs two cameras.
    QTest::newRow("no camera of that number")
        << camera + saves + "CurrentCamera 1\n"
        << QStringList{QStringLiteral(
               "No camera renders: the scene renders camera number 1 (counted from 0), but it has 1 camera.")};
    QTest::newRow("the second camera") << camera + camera + saves + "CurrentCamera 1\n" << QStringList();
    // All three problems come in this order: saving, frames, camera.
    QTest::newRow("every problem at once")
        << camera + camera + "FrameStep -1\nCurrentCamera -1\n"
        << QStringList{
               nothingSaved, QStringLiteral("No frame to render: the frame step is -1."),
               QStringLiteral(
                   "No camera renders: the scene renders camera number -1 (counted from 0), but it has 2 cameras.")};
}

void RenderProblemsTest::problems()
{
    QFETCH(QByteArray, lines);
    QFETCH(QStringList, problems);

    QCOMPARE(RenderProblems::judge(read(lines)), problems);
}

void RenderProblemsTest::summary_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QStringList>("summary");

    // With only the camera given, the summary shows the defaults: frames 1 to 60, step 1, 30
    // frames per second.
    QTest::newRow("LightWave's defaults, nothing saved")
        << camera
        << QStringList{QStringLiteral("Frames: 1 to 60, step 1 (60 frames) at 30 frames per second"),
                       QStringLiteral("Resolution: 640 x 480"), QStringLiteral("Camera: Camera"),
                       QStringLiteral("Images: none saved")};
    // Frames 1 to 100 at step 3 are 1, 4, … 100: 99 / 3 + 1 = 34. The multiplier 2 doubles 640 x
    // 480 to 1280 x 960.
    QTest::newRow("a step, a multiplier, every output")
        << camera + "FirstFrame 1\nLastFrame 100\nFrameStep 3\nFramesPerSecond 29.97\nResolutionMultiplier 2\n" +
               saves +
               "SaveAlpha 1\nSaveAlphaImagesPrefix /tmp/alpha_\nAlphaImageSaver LW_TGA32\n"
               "SaveAnimationName renders/shot.mov\nPlugin ImageFilterHandler 1 ExrTrader\nEndPlugin\n"
        << QStringList{QStringLiteral("Frames: 1 to 100, step 3 (34 frames) at 29.97 frames per second"),
                       QStringLiteral("Resolution: 1280 x 960 (640 x 480, multiplier 2)"),
                       QStringLiteral("Camera: Camera"),
                       QStringLiteral("RGB images: renders/shot_ as LW_PNG"),
                       QStringLiteral("Alpha images: /tmp/alpha_ as LW_TGA32"),
                       QStringLiteral("Animation: renders/shot.mov"),
                       QStringLiteral("Image filters (they may save the render themselves): ExrTrader")};
    // 1-10 gives 10 frames, 15 gives 1 and 20-21 gives 2: 13 in all. Camera number 4 does not
    // exist in a one-camera scene, so the camera shows as none.
    QTest::newRow("arbitrary frames, no rendering camera")
        << camera + "RenderRangeType 1\nRenderRangeArbitrary 1-10, 15, 20-21\nCurrentCamera 4\n" + saves
        << QStringList{QStringLiteral("Frames: 1-10, 15, 20-21 (13 frames) at 30 frames per second"),
                       QStringLiteral("Resolution: 640 x 480"), QStringLiteral("Camera: none"),
                       QStringLiteral("RGB images: renders/shot_ as LW_PNG")};
    // A range by keyframes is not counted, so First and LastFrame are not shown.
    QTest::newRow("by keyframes, no frame to count")
        << camera + "RenderRangeType 2\nFirstFrame 5\nLastFrame 1\n" + saves
        << QStringList{QStringLiteral("Frames: the keyframes of an item, at 30 frames per second"),
                       QStringLiteral("Resolution: 640 x 480"), QStringLiteral("Camera: Camera"),
                       QStringLiteral("RGB images: renders/shot_ as LW_PNG")};
    // Last before first counts 0 frames in the summary, while problems() reports the same case as
    // no frame to render.
    QTest::newRow("last before first counts none")
        << camera + "FirstFrame 5\nLastFrame 1\n" + saves
        << QStringList{QStringLiteral("Frames: 5 to 1, step 1 (0 frames) at 30 frames per second"),
                       QStringLiteral("Resolution: 640 x 480"), QStringLiteral("Camera: Camera"),
                       QStringLiteral("RGB images: renders/shot_ as LW_PNG")};
}

void RenderProblemsTest::summary()
{
    QFETCH(QByteArray, lines);
    QFETCH(QStringList, summary);

    QCOMPARE(RenderProblems::summary(read(lines)), summary);
}

QTEST_GUILESS_MAIN(RenderProblemsTest)

#include "tst_render_problems.moc"
