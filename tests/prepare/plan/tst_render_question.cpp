// The "Render settings" box through the whole "Prepare project" press with the
// real 7za and a scripted person: after the missing files, before anything is
// written; Yes packs and logs its lines, No stops with nothing written.

#include "archive_run.h"
#include "lightwave_fixtures.h"
#include "preparation_script.h"
#include "prepare/check/project_check.h"

#include <QTest>

using namespace ArchiveTest;

namespace {

// Title of the box under test; after packing, the same title also heads that box's lines in the
// log, as the notes built below show.
const QString title = QStringLiteral("Render settings");
const QString missingTitle = QStringLiteral("Missing files");
// The missing-files box shows its listed files, then this question, joined with newlines.
const QString missingQuestion = QStringLiteral("The farm will not find these files. Continue anyway?");

// A scene as LightWave saves it, with a camera, whose render saves nothing.
QByteArray sceneSavingNothing(const QByteArray &extraLines = {})
{
    // First frame 1, last 24, step 1 at 24 per second, with SaveRGB and SaveAlpha both 0, give the
    // "24 frames" and "none saved" lines below. extraLines go in before the camera, so a BGImage
    // line there names a file the project never gets.
    return "LWSC\n5\n\nFirstFrame 1\nLastFrame 24\nFrameStep 1\nFramesPerSecond 24\n" + extraLines +
           "AddCamera 30000000\nCameraName Shot Cam\nResolutionMultiplier 1.0\nFrameSize 1920 1080\n"
           "SaveRGB 0\nSaveAlpha 0\nCurrentCamera 0\n";
}

// When the lines are joined with newlines, the empty string becomes the blank line between the
// finding and its summary.
const QStringList nothingSavedLines{
    QStringLiteral("Nothing is saved: the scene saves no RGB images, no alpha images and no animation, and uses "
                   "no image filter that could save them."),
    QString(),
    QStringLiteral("Frames: 1 to 24, step 1 (24 frames) at 24 frames per second"),
    QStringLiteral("Resolution: 1920 x 1080"),
    QStringLiteral("Camera: Shot Cam"),
    QStringLiteral("Images: none saved")};

// A scene that saves its images, with the frame and camera lines given.
QByteArray sceneSaving(const QByteArray &lines)
{
    // The frame lines come from the caller. When none are given, the row "no camera renders"
    // expects 1 to 60 at 25 frames per second.
    return "LWSC\n5\n\nFramesPerSecond 25\n" + lines +
           "AddCamera 30000000\nCameraName Cam\nFrameSize 1280 720\nSaveRGB 1\nSaveRGBImagesPrefix renders/s_\n"
           "RGBImageSaver LW_PNG\n";
}

} // namespace

class RenderQuestionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void preparation_data();
    void preparation();
};

// boxLines are the render box's lines before its closing question. missing holds the missing-files
// box's lines, empty when that box is not expected. goOn is the answer given to the render box.
void RenderQuestionTest::preparation_data()
{
    QTest::addColumn<QByteArray>("scene");
    QTest::addColumn<QStringList>("boxLines");
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<bool>("goOn");

    QTest::newRow("Yes") << sceneSavingNothing() << nothingSavedLines << QStringList() << true;
    QTest::newRow("No") << sceneSavingNothing() << nothingSavedLines << QStringList() << false;
    // images/sky.png is never written, so the missing-files box, answered Yes, comes before the
    // render box.
    QTest::newRow("after the missing files")
        << sceneSavingNothing("BGImage images/sky.png\n") << nothingSavedLines
        << QStringList{QStringLiteral("images/sky.png (named in scenes/shot.lws)")} << true;
    // Last frame 10 before first frame 50 counts 0 frames; Yes still packs.
    QTest::newRow("no frame to render")
        << sceneSaving("FirstFrame 50\nLastFrame 10\nFrameStep 2\n")
        << QStringList{QStringLiteral("No frame to render: the last frame (10) comes before the first (50)."),
                       QString(),
                       QStringLiteral("Frames: 50 to 10, step 2 (0 frames) at 25 frames per second"),
                       QStringLiteral("Resolution: 1280 x 720"),
                       QStringLiteral("Camera: Cam"),
                       QStringLiteral("RGB images: renders/s_ as LW_PNG")}
        << QStringList() << true;
    // No camera renders: the size is the scene's own.
    QTest::newRow("no camera renders")
        << sceneSaving("CurrentCamera 3\n")
        << QStringList{QStringLiteral("No camera renders: the scene renders camera number 3 (counted from 0), but it "
                                      "has 1 camera."),
                       QString(),
                       QStringLiteral("Frames: 1 to 60, step 1 (60 frames) at 25 frames per second"),
                       QStringLiteral("Resolution: 640 x 480"),
                       QStringLiteral("Camera: none"),
                       QStringLiteral("RGB images: renders/s_ as LW_PNG")}
        << QStringList() << false;
}

void RenderQuestionTest::preparation()
{
    QFETCH(QByteArray, scene);
    QFETCH(QStringList, boxLines);
    QFETCH(QStringList, missing);
    QFETCH(bool, goOn);

    // The archive is made with the real 7za, so it must be installed. checklistShown skips the
    // checklist, so the version question is the first box after the press.
    Fixture run;
    QVERIFY(run.ts.installSevenZip());
    run.ts.session->checklistShown = true;
    QVERIFY(writeFile(run.project + QStringLiteral("scenes/shot.lws"), scene));

    Script::expectPress(run.ts, run.project);
    Script::expectBoxes(run.ts, {Script::versionQuestion(Answer::Yes)}, run.project);
    if (!missing.isEmpty())
        run.ts.windows.expectMessage(missingTitle, (missing + QStringList{missingQuestion}).join(u'\n'), Buttons::YesNo,
                                     Answer::Yes);
    // The render box's text is its lines, a blank line, then the question.
    const QString text = (boxLines + QStringList{QString(), QStringLiteral("Pack the project anyway?")}).join(u'\n');
    run.ts.windows.expectMessage(title, text, Buttons::YesNo, goOn ? Answer::Yes : Answer::No);
    // Only after Yes does the press go on to the fixture's further question; after No it is never
    // asked.
    if (goOn)
        run.expectQuestion(Answer::Yes);
    ProjectCheck::prepareProject(*run.ts.session);
    KORVO_VERIFY_SCRIPT(run.ts.windows);

    const QString archive = run.archive(QStringLiteral("shot.vul"));
    if (!goOn) {
        verifyStoppedBeforeWriting(run, QStringLiteral("shot.vul"));
        return;
    }

    // The log, box and file, holds the box's lines after the missing files.
    QStringList box = successBox(run.base(), QStringLiteral("shot.vul"));
    QStringList file = successFile(run.base(), QStringLiteral("shot.vul"));
    QStringList notes;
    if (!missing.isEmpty())
        notes += QStringList{missingTitle} + missing + QStringList{QString()};
    notes += QStringList{title} + boxLines + QStringList{QString()};
    insertNotes(box, file, notes);
    QCOMPARE(normalised(run.boxLines()), box);
    // The log packed inside the archive must match the log box line for line.
    QCOMPARE(normalised(fileLines(extract(archive, QStringLiteral("KORVObinder.log")))), file);
}

QTEST_GUILESS_MAIN(RenderQuestionTest)

#include "tst_render_question.moc"
