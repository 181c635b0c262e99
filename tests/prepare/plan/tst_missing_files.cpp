// Files a LightWave scene and its objects name but the project does not hold,
// through the whole "Prepare project" press with the real 7za: the box, the
// two answers, and the list in the log box and in the log file the farm receives.

#include "archive_run.h"
#include "lightwave_fixtures.h"
#include "preparation_script.h"
#include "prepare/check/project_check.h"
#include "prepare/plan/missing_files.h"

#include <QDirIterator>
#include <QTest>
#include <sys/stat.h>

using namespace ArchiveTest;
using LightwaveFixture::object3;
using LightwaveFixture::objectWithStills;
using LightwaveFixture::scene;

using ProjectFiles = QMap<QString, QByteArray>;

namespace {

// Title and question of the missing-files box. The question is expected as its last line.
const QString title = QStringLiteral("Missing files");
const QString question = QStringLiteral("The farm will not find these files. Continue anyway?");
// The scene path every row uses, and the default "named in" source.
const QString sceneFile = QStringLiteral("scenes/shot.lws");

// "{project}" in scene texts stands for the project directory (ending in "/"),
// "{elsewhere}" for a folder beside it that holds tree.lwo. A file whose
// content is "{pipe}" is made a named pipe, "{link}target" a symbolic link.
QByteArray placed(QByteArray text, const Fixture &run)
{
    // Replaces every occurrence in the text; the "{elsewhere}" folder is under the scratch
    // directory.
    return text.replace("{project}", run.project.toUtf8())
        .replace("{elsewhere}", (run.ts.scratch() + QStringLiteral("/elsewhere")).toUtf8());
}

QString named(const QString &path, const QString &namedIn = sceneFile)
{
    // For example, named("objects/gone.lwo") gives "objects/gone.lwo (named in scenes/shot.lws)".
    return path + QStringLiteral(" (named in ") + namedIn + u')';
}

// The example project's files, its scene under the name the table uses.
ProjectFiles exampleProject()
{
    // The root ends with "/", so mid(root.size()) yields the path relative to the project.
    const QString root = QStringLiteral(KORVO_EXAMPLES_DIRECTORY "/lightwave_project/");
    ProjectFiles files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // An unreadable example file ends the whole test run instead of failing one row.
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(path));
        const QString relative = path.mid(root.size());
        // Any .lws is stored under sceneFile. With several scenes, the one read last would win,
        // because the map has one value per key.
        files.insert(relative.endsWith(QStringLiteral(".lws")) ? sceneFile : relative, file.readAll());
    }
    return files;
}

// Frames `first` to `last` of images/fire_NNN.png, but for those in `gaps`.
ProjectFiles frames(int first, int last, const QList<int> &gaps = {})
{
    ProjectFiles files;
    // The range is inclusive. The frame number is padded to three digits, so frame 7 becomes
    // images/fire_007.png.
    for (int frame = first; frame <= last; ++frame) {
        if (!gaps.contains(frame))
            files.insert(QStringLiteral("images/fire_%1.png").arg(frame, 3, 10, QLatin1Char('0')), "png");
    }
    return files;
}

} // namespace

class MissingFilesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void preparation_data();
    void preparation();
    void absentTilesInTheLogFile();
};

void MissingFilesTest::preparation_data()
{
    QTest::addColumn<ProjectFiles>("files");
    QTest::addColumn<QStringList>("listed");
    // The answer given to the missing-files box, and whether the run goes on to a success.
    QTest::addColumn<bool>("goOn");
    // Files outside the project that exist: the question about them, answered No, lists these.
    QTest::addColumn<QStringList>("outsideAnsweredNo");

    // An object naming two still images; withCrate adds it, and with adds the scene. Both work on
    // a copy of the files passed in.
    const QByteArray crate = objectWithStills({"images/wood.png", "images/bump.tga"});
    const ProjectFiles images{{QStringLiteral("images/wood.png"), "png"}, {QStringLiteral("images/bump.tga"), "tga"}};
    const auto with = [&](ProjectFiles files, const QByteArray &sceneText) {
        files.insert(sceneFile, sceneText);
        return files;
    };
    const auto withCrate = [&](ProjectFiles files, const QByteArray &sceneText) {
        files.insert(QStringLiteral("objects/crate.lwo"), crate);
        return with(files, sceneText);
    };

    // Everything named is present, so no missing-files box is expected.
    QTest::newRow("all present") << withCrate(images, scene({"objects/crate.lwo"}, {"  \"images/wood.png\""}))
                                 << QStringList() << true << QStringList();
    QTest::newRow("missing object, Yes") << withCrate(images, scene({"objects/crate.lwo", "objects/gone.lwo"}))
                                         << QStringList{named(QStringLiteral("objects/gone.lwo"))} << true
                                         << QStringList();
    QTest::newRow("missing object, No") << withCrate(images, scene({"objects/gone.lwo"}))
                                        << QStringList{named(QStringLiteral("objects/gone.lwo"))} << false
                                        << QStringList();
    ProjectFiles oneImage = images;
    oneImage.remove(QStringLiteral("images/bump.tga"));
    QTest::newRow("object names a missing image, Yes")
        << withCrate(oneImage, scene({"objects/crate.lwo"}))
        << QStringList{named(QStringLiteral("images/bump.tga"), QStringLiteral("objects/crate.lwo"))} << true
        << QStringList();
    QTest::newRow("object names a missing image, No")
        << withCrate(oneImage, scene({"objects/crate.lwo"}))
        << QStringList{named(QStringLiteral("images/bump.tga"), QStringLiteral("objects/crate.lwo"))} << false
        << QStringList();
    // Absolute paths that lie inside the project count as present.
    QTest::newRow("absolute path inside the project")
        << withCrate(images, scene({"{project}objects/crate.lwo"}, {"\"{project}images/wood.png\""})) << QStringList()
        << true << QStringList();
    // tree.lwo exists outside the project. Once the outside-files question is answered No, it is
    // also listed as missing.
    QTest::newRow("absolute path outside the project")
        << withCrate(images, scene({"objects/crate.lwo", "{elsewhere}/tree.lwo"}))
        << QStringList{named(QStringLiteral("{elsewhere}/tree.lwo"))} << true
        << QStringList{named(QStringLiteral("{elsewhere}/tree.lwo"))};
    QTest::newRow("path out of the project with ..")
        << withCrate(images, scene({"objects/crate.lwo", "../elsewhere/tree.lwo"}))
        << QStringList{named(QStringLiteral("../elsewhere/tree.lwo"))} << true
        << QStringList{named(QStringLiteral("../elsewhere/tree.lwo"))};
    // Windows drive paths are listed as missing, each in its own written form and separators.
    QTest::newRow("windows paths") << withCrate(images, scene({"C:\\Content\\objects\\crate.lwo"},
                                                              {"Plugin X 1 \"C:/Content/images/sky.png\""}))
                                   << QStringList{named(QStringLiteral("C:\\Content\\objects\\crate.lwo")),
                                                  named(QStringLiteral("C:/Content/images/sky.png"))}
                                   << true << QStringList();
    // A relative path with backslashes still finds the crate, so nothing is listed.
    QTest::newRow("windows separators in a relative path")
        << withCrate(images, scene({"objects\\crate.lwo"})) << QStringList() << true << QStringList();

    // An object holding a sequence clip of images/fire_NNN.png whose frames, as the rows below
    // show, are 1 to 6.
    const QByteArray sequence =
        LightwaveFixture::form("LWO2", LightwaveFixture::sequenceClip(1, 3, 1, 6, "images/fire_", ".png"));
    const auto withSequence = [&](ProjectFiles files, const QByteArray &object) {
        files.insert(QStringLiteral("objects/fire.lwo"), object);
        return with(files, scene({"objects/fire.lwo"}));
    };
    const QString fire = QStringLiteral("objects/fire.lwo");
    QTest::newRow("sequence complete") << withSequence(frames(1, 6), sequence) << QStringList() << true
                                       << QStringList();
    // Only the missing frame is listed, named in the object rather than the scene.
    QTest::newRow("sequence without its first frame")
        << withSequence(frames(2, 6), sequence) << QStringList{named(QStringLiteral("images/fire_001.png"), fire)}
        << true << QStringList();
    QTest::newRow("sequence with a gap") << withSequence(frames(1, 6, {3, 4}), sequence)
                                         << QStringList{named(QStringLiteral("images/fire_003.png"), fire),
                                                        named(QStringLiteral("images/fire_004.png"), fire)}
                                         << true << QStringList();
    QTest::newRow("sequence missing its last frame")
        << withSequence(frames(1, 5), sequence) << QStringList{named(QStringLiteral("images/fire_006.png"), fire)}
        << false << QStringList();
    // The offset moves the whole range: frames 1 to 6 are the files numbered 11 to 16.
    const QByteArray offsetSequence = LightwaveFixture::form(
        "LWO2", LightwaveFixture::chunk(
                    "CLIP", LightwaveFixture::bigEndian32(1) +
                                LightwaveFixture::subChunk(
                                    "ISEQ", LightwaveFixture::sequenceData(3, 1, 6, "images/fire_", ".png", 10))));
    // With the offset of 10, files 11 to 16 satisfy frames 1 to 6.
    QTest::newRow("sequence with an offset, complete")
        << withSequence(frames(11, 16), offsetSequence) << QStringList() << true << QStringList();
    // Files 1 to 10 are not needed, so of those present only the absent file 12 is listed.
    QTest::newRow("sequence with an offset, files of the frames without it")
        << withSequence(frames(1, 16, {12}), offsetSequence)
        << QStringList{named(QStringLiteral("images/fire_012.png"), fire)} << true << QStringList();
    // The same gap check holds for an LWO3 object.
    QTest::newRow("LWO3 sequence with a gap")
        << withSequence(frames(1, 6, {5}), object3(LightwaveFixture::sequenceClip3(1, 3, 1, 6, "images/fire_", ".png")))
        << QStringList{named(QStringLiteral("images/fire_005.png"), fire)} << true << QStringList();
    // Frames 2 to 399 are removed, which is 398 files. The box lists ten of them (002 to 011) and
    // counts the other 388.
    QList<int> hundreds;
    QStringList hundredsListed;
    for (int frame = 2; frame < 400; ++frame) {
        hundreds.append(frame);
        if (frame < 12)
            hundredsListed.append(
                named(QStringLiteral("images/fire_%1.png").arg(frame, 3, 10, QLatin1Char('0')), fire));
    }
    hundredsListed.append(QStringLiteral("and 388 more"));
    QTest::newRow("sequence lacking hundreds of frames")
        << withSequence(
               frames(1, 400, hundreds),
               LightwaveFixture::form("LWO2", LightwaveFixture::sequenceClip(1, 3, 1, 400, "images/fire_", ".png")))
        << hundredsListed << true << QStringList();
    // An older "(sequence)" marker is satisfied by numbered files with its prefix, here with four
    // digits.
    QTest::newRow("older sequence with a frame")
        << with({{QStringLiteral("images/back_0001.iff"), "1"}}, "LWSC\n1\nBGImage images/back_ (sequence)\n")
        << QStringList() << true << QStringList();
    // back.iff does not carry the prefix "back_", so the marker itself is listed.
    QTest::newRow("older sequence without a frame")
        << with({{QStringLiteral("images/back.iff"), "1"}}, "LWSC\n1\nBGImage images/back_ (sequence)\n")
        << QStringList{named(QStringLiteral("images/back_ (sequence)"))} << true << QStringList();
    // Frames 9, 10 and 11 follow on, so nothing is missing. back_.txt has no number and is not
    // taken as a frame.
    QTest::newRow("older sequence complete") << with({{QStringLiteral("images/back_0009.iff"), "9"},
                                                      {QStringLiteral("images/back_0010.iff"), "10"},
                                                      {QStringLiteral("images/back_0011.iff"), "11"},
                                                      {QStringLiteral("images/back_.txt"), "notes"}},
                                                     "LWSC\n1\nBGImage images/back_ (sequence)\n")
                                             << QStringList() << true << QStringList();
    // The gap between 9 and 12 is listed with the extension of the frames found. A folder named
    // like frame 10 does not fill it.
    QTest::newRow("older sequence with a gap")
        << with({{QStringLiteral("images/back_0009.iff"), "9"},
                 {QStringLiteral("images/back_0012.iff"), "12"},
                 {QStringLiteral("images/back_0010/readme.txt"), "a folder is no frame"}},
                "LWSC\n1\nBGImage images/back_ (sequence)\n")
        << QStringList{named(QStringLiteral("images/back_0010.iff")), named(QStringLiteral("images/back_0011.iff"))}
        << true << QStringList();
    // A quoted marker inside a plug-in block: frames 1 and 3 are there, so 2 is listed.
    QTest::newRow("quoted older sequence with a gap, in a plug-in block")
        << with({{QStringLiteral("images/sky_0001.exr"), "1"}, {QStringLiteral("images/sky_0003.exr"), "3"}},
                "LWSC\n1\nPlugin EnvironmentHandler 1 Sky\n\"images/sky_ (sequence)\"\nEndPlugin\n")
        << QStringList{named(QStringLiteral("images/sky_0002.exr"))} << true << QStringList();
    // Unquoted file names after keywords in a plug-in block are checked. Only the absent cache
    // file is listed, and a number such as "0.5" is not taken as a file.
    QTest::newRow("unquoted names in a plug-in block")
        << with({{QStringLiteral("images/sky_probe.hdr"), "hdr"}},
                "LWSC\n1\nPlugin EnvironmentHandler 1 TextureEnvironment\n  STRING2 21 images/sky_probe.hdr\n"
                "  CacheFile cache/cloth.mdd\n  Blend 0.5\nEndPlugin\n")
        << QStringList{named(QStringLiteral("cache/cloth.mdd"))} << true << QStringList();
    // The displacement image is present, the gobo and reflection images are not.
    QTest::newRow("older image keywords")
        << with({{QStringLiteral("images/displace.tga"), "d"}},
                "LWSC\n1\nTextureImage images/displace.tga\nLightProjImage images/gobo.tga\n"
                "ReflectionImage images/chrome.hdr\n")
        << QStringList{named(QStringLiteral("images/gobo.tga")), named(QStringLiteral("images/chrome.hdr"))} << true
        << QStringList();
    // A TALP sub-chunk inside a LWOB surface names an image that must be present.
    QTest::newRow("texture alpha image of an older object")
        << with({{QStringLiteral("objects/leaf.lwo"),
                  LightwaveFixture::form(
                      "LWOB",
                      LightwaveFixture::chunk("SURF", LightwaveFixture::string("Leaf") +
                                                          LightwaveFixture::subChunk(
                                                              "TALP", LightwaveFixture::string("images/mask.tga"))))}},
                scene({"objects/leaf.lwo"}))
        << QStringList{named(QStringLiteral("images/mask.tga"), QStringLiteral("objects/leaf.lwo"))} << false
        << QStringList();
    // A marker inside an older object, with three-digit frames and the folder's capital "I" kept
    // in the listed name.
    QTest::newRow("older sequence in an object with a gap")
        << with({{QStringLiteral("objects/flag.lwo"),
                  LightwaveFixture::olderObjectWithTexture("Images/flag/flag_ (sequence)")},
                 {QStringLiteral("Images/flag/flag_001.png"), "1"},
                 {QStringLiteral("Images/flag/flag_002.png"), "2"},
                 {QStringLiteral("Images/flag/flag_004.png"), "4"}},
                scene({"objects/flag.lwo"}))
        << QStringList{named(QStringLiteral("Images/flag/flag_003.png"), QStringLiteral("objects/flag.lwo"))} << true
        << QStringList();

    // An LWO3 object with two top-level still clips and a surface image node.
    const QByteArray crate3 = object3(LightwaveFixture::stillClip3(1, "images/wood.png") +
                                      LightwaveFixture::stillClip3(2, "images/bump.tga") +
                                      LightwaveFixture::surfaceWithImageNode3("Crate", "images/node.png"));
    ProjectFiles images3 = images;
    images3.insert(QStringLiteral("images/node.png"), "png");
    const auto withCrate3 = [&](ProjectFiles files, const QByteArray &object) {
        files.insert(QStringLiteral("objects/crate.lwo"), object);
        return with(files, scene({"objects/crate.lwo"}));
    };
    const QString crateName = QStringLiteral("objects/crate.lwo");
    QTest::newRow("LWO3 complete") << withCrate3(images3, crate3) << QStringList() << true << QStringList();
    ProjectFiles withoutBump = images3;
    withoutBump.remove(QStringLiteral("images/bump.tga"));
    QTest::newRow("LWO3 missing and present top-level clip")
        << withCrate3(withoutBump, crate3) << QStringList{named(QStringLiteral("images/bump.tga"), crateName)} << true
        << QStringList();
    ProjectFiles withoutNode = images3;
    withoutNode.remove(QStringLiteral("images/node.png"));
    QTest::newRow("LWO3 missing image of a surface node")
        << withCrate3(withoutNode, crate3) << QStringList{named(QStringLiteral("images/node.png"), crateName)} << false
        << QStringList();
    // Dropping 9 bytes makes the object unreadable: it is listed with "(cannot be read)" instead
    // of a source.
    QTest::newRow("LWO3 corrupt") << withCrate3(images3, crate3.chopped(9))
                                  << QStringList{QStringLiteral("objects/crate.lwo (cannot be read)")} << true
                                  << QStringList();
    QTest::newRow("unknown IFF form type")
        << withCrate3(images3, LightwaveFixture::form("LWO9", LightwaveFixture::geometry()))
        << QStringList{QStringLiteral("objects/crate.lwo (cannot be read)")} << true << QStringList();
    // The example project needs nothing extra; a ".p" file in it adds the bitness question.
    QTest::newRow("example project") << exampleProject() << QStringList() << true << QStringList();
    QTest::newRow("corrupt object") << with({{QStringLiteral("objects/broken.lwo"), crate.chopped(7)}},
                                            scene({"objects/broken.lwo"}))
                                    << QStringList{QStringLiteral("objects/broken.lwo (cannot be read)")} << true
                                    << QStringList();
    // The name holds an emoji and a space-dash. The image name has a newline, shown as U+FFFD, and
    // UTF-8 emoji bytes, kept as the emoji.
    QTest::newRow("odd characters") << with({{QStringLiteral("objects/\U0001F332 -tree.lwo"),
                                              objectWithStills({"images/a\nb\xF0\x9F\x8C\xB2.png"})}},
                                            scene({"objects/\xF0\x9F\x8C\xB2 -tree.lwo"}))
                                    << QStringList{named(QStringLiteral("images/a\uFFFDb\U0001F332.png"),
                                                         QStringLiteral("objects/\U0001F332 -tree.lwo"))}
                                    << true << QStringList();

    // Answered No: 7za itself would wait on the pipe or read the device for ever.
    const QString pipe = QStringLiteral("{pipe}");
    QTest::newRow("object is a named pipe")
        << with({{QStringLiteral("objects/pipe.lwo"), pipe.toUtf8()}}, scene({"objects/pipe.lwo"}))
        << QStringList{QStringLiteral("objects/pipe.lwo (cannot be read)")} << false << QStringList();
    QTest::newRow("object links to a device")
        << with({{QStringLiteral("objects/zero.lwo"), "{link}/dev/zero"}}, scene({"objects/zero.lwo"}))
        << QStringList{QStringLiteral("objects/zero.lwo (cannot be read)")} << false << QStringList();
    QTest::newRow("scene is a named pipe")
        << ProjectFiles{{sceneFile, pipe.toUtf8()}} << QStringList{QStringLiteral("scenes/shot.lws (cannot be read)")}
        << false << QStringList();

    // Twelve absent images: ten are listed, then "and 2 more".
    QList<QByteArray> manyImages;
    QStringList tenAndMore;
    for (int i = 1; i <= 12; ++i) {
        const QString image = QStringLiteral("images/missing_%1.png").arg(i);
        manyImages.append(image.toUtf8());
        if (i <= 10)
            tenAndMore.append(named(image, QStringLiteral("objects/many.lwo")));
    }
    tenAndMore.append(QStringLiteral("and 2 more"));
    QTest::newRow("more than ten") << with({{QStringLiteral("objects/many.lwo"), objectWithStills(manyImages)}},
                                           scene({"objects/many.lwo"}))
                                   << tenAndMore << true << QStringList();

    // Tiny files that claim huge ranges: the box counts them truly, and the
    // check costs the few files on disk, not the millions of frames claimed.
    {
        // Each of the 20 folders holds frames 1 and 999999, so its gap is frames 2 to 999998
        // (999997 frames). The ten listed come from s0 and count against the total.
        ProjectFiles files;
        QByteArray lines = "LWSC\n1\nPlugin EnvironmentHandler 1 Sky\n";
        for (int folder = 0; folder < 20; ++folder) {
            const QString prefix = QStringLiteral("images/s%1/f_").arg(folder);
            files.insert(prefix + QStringLiteral("000001.png"), "1");
            files.insert(prefix + QStringLiteral("999999.png"), "999999");
            lines += "\"" + prefix.toUtf8() + " (sequence)\"\n";
        }
        QStringList listed;
        for (int frame = 2; frame <= 11; ++frame)
            listed.append(named(QStringLiteral("images/s0/f_%1.png").arg(frame, 6, 10, QLatin1Char('0'))));
        listed.append(QStringLiteral("and %1 more").arg(20 * 999997 - 10));
        QTest::newRow("twenty markers whose folders hold frames 1 and 999999")
            << with(files, lines + "EndPlugin\n") << listed << false << QStringList();
    }
    // A number in an image's name is no tile: the image is needed by its exact
    // name, whatever its numbered siblings beside it.
    QTest::newRow("a plate's first frame, its later frames there")
        << with({{QStringLiteral("images/plate.1002.png"), "2"}, {QStringLiteral("images/plate.1003.png"), "3"}},
                scene({}, {"BGImage images/plate.1001.png"}))
        << QStringList{named(QStringLiteral("images/plate.1001.png"))} << false << QStringList();
    QTest::newRow("an image named by its year, another year there")
        << with({{QStringLiteral("images/poster_1984.jpg"), "1984"}},
                scene({}, {"Plugin X 1 \"images/poster_1985.jpg\"", "EndPlugin"}))
        << QStringList{named(QStringLiteral("images/poster_1985.jpg"))} << true << QStringList();
    QTest::newRow("an image named by its resolution, in an object, another there")
        << with({{QStringLiteral("objects/crate.lwo"), objectWithStills({"images/wood.png", "images/bump_1280.tga"})},
                 {QStringLiteral("images/wood.png"), "png"},
                 {QStringLiteral("images/bump_1024.tga"), "1024"}},
                scene({"objects/crate.lwo"}))
        << QStringList{named(QStringLiteral("images/bump_1280.tga"), QStringLiteral("objects/crate.lwo"))} << true
        << QStringList();
    // LightWave 9.6 and later name a radiosity cache in every scene: missing only when nothing else is.
    QTest::newRow("radiosity cache not there")
        << with(images,
                scene({}, {"RadiosityFlags 0", "RadiosityCacheFilePath radiosity.cache", "BGImage images/sky.png"}))
        << QStringList{named(QStringLiteral("images/sky.png"))} << true << QStringList();
    // A clip's colour space file, named when its flags say so.
    const QByteArray colourSpaces = LightwaveFixture::form(
        "LWO2",
        LightwaveFixture::chunk(
            "CLIP",
            LightwaveFixture::bigEndian32(1) +
                LightwaveFixture::subChunk("STIL", LightwaveFixture::string("images/wood.png")) +
                LightwaveFixture::subChunk("CLRS", LightwaveFixture::bigEndian16(1) + LightwaveFixture::bigEndian16(0) +
                                                       LightwaveFixture::string("spaces/film.icc")) +
                LightwaveFixture::subChunk("CLRA", LightwaveFixture::bigEndian16(0) + LightwaveFixture::bigEndian16(2) +
                                                       LightwaveFixture::string("spaces/none.icc"))));
    // Only film.icc is listed: its sub-chunk's first field is 1. The CLRA one, whose first field
    // is 0, names a file that is absent yet not listed.
    ProjectFiles spaces = images;
    spaces.insert(QStringLiteral("objects/spaces.lwo"), colourSpaces);
    QTest::newRow("colour space file of a clip")
        << with(spaces, scene({"objects/spaces.lwo"}))
        << QStringList{named(QStringLiteral("spaces/film.icc"), QStringLiteral("objects/spaces.lwo"))} << true
        << QStringList();
    {
        // Twenty clips of frames -32768 to 32767 (65536 each), none present. The ten listed are
        // c0's first frames, printed unpadded with their minus sign.
        QByteArray clips;
        for (int clip = 0; clip < 20; ++clip)
            clips += LightwaveFixture::sequenceClip(quint32(clip + 1), 5, -32768, 32767,
                                                    "images/c" + QByteArray::number(clip) + "_", ".png");
        QStringList listed;
        for (int frame = -32768; frame < -32758; ++frame)
            listed.append(named(QStringLiteral("images/c0_%1.png").arg(frame), QStringLiteral("objects/clips.lwo")));
        listed.append(QStringLiteral("and %1 more").arg(20 * 65536 - 10));
        QTest::newRow("twenty clips of 65536 frames each")
            << with({{QStringLiteral("objects/clips.lwo"), LightwaveFixture::form("LWO2", clips)}},
                    scene({"objects/clips.lwo"}))
            << listed << false << QStringList();
    }
}

void MissingFilesTest::preparation()
{
    QFETCH(ProjectFiles, files);
    QFETCH(QStringList, listed);
    QFETCH(bool, goOn);
    QFETCH(QStringList, outsideAnsweredNo);

    Fixture run;
    // The real 7za is installed, so a run that goes on writes an actual archive.
    QVERIFY(run.ts.installSevenZip());
    run.ts.session->checklistShown = true;
    // The outside file the "{elsewhere}" rows name, made real beside the project.
    QVERIFY(writeFile(run.ts.scratch() + QStringLiteral("/elsewhere/tree.lwo"), objectWithStills({})));
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString path = run.project + it.key();
        // Pipes are made with mkfifo, readable and writable by the owner only. "{link}" is 6
        // characters, so mid(6) is the link target.
        if (it.value() == "{pipe}") {
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QVERIFY(::mkfifo(path.toUtf8().constData(), 0600) == 0);
        } else if (it.value().startsWith("{link}")) {
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QVERIFY(QFile::link(QString::fromUtf8(it.value().mid(6)), path));
        } else {
            QVERIFY(writeFile(path, placed(it.value(), run)));
        }
    }
    // Expected lines get the same placeholder replacement as the files.
    for (QString &line : listed)
        line = QString::fromUtf8(placed(line.toUtf8(), run));

    Script::expectPress(run.ts, run.project);
    // A project holding a plug-in (the example project does) is asked its bitness too.
    const bool plugIn = std::any_of(files.keyBegin(), files.keyEnd(),
                                    [](const QString &path) { return path.endsWith(QStringLiteral(".p")); });
    ExpectedBoxes before{Script::versionQuestion(Answer::Yes)};
    if (plugIn)
        before.append(Script::bitnessQuestion(Answer::Yes));
    Script::expectBoxes(run.ts, before, run.project);
    for (QString &line : outsideAnsweredNo)
        line = QString::fromUtf8(placed(line.toUtf8(), run));
    // The outside-files question is expected only for rows that list such files, with size text
    // "0.00" and answered No.
    if (!outsideAnsweredNo.isEmpty())
        Script::expectBoxes(
            run.ts, {Script::outsideFilesQuestion(outsideAnsweredNo, QStringLiteral("0.00"), Answer::No)}, run.project);
    // The box text is the listed lines followed by the question, joined with newlines.
    if (!listed.isEmpty()) {
        run.ts.windows.expectMessage(title, (listed + QStringList{question}).join(u'\n'), Buttons::YesNo,
                                     goOn ? Answer::Yes : Answer::No);
    }
    // A further question is scripted, answered Yes, only when the run goes on.
    if (goOn)
        run.expectQuestion(Answer::Yes);
    ProjectCheck::prepareProject(*run.ts.session);
    KORVO_VERIFY_SCRIPT(run.ts.windows);

    const QString archive = run.archive(QStringLiteral("shot.vul"));
    // Answering No stops the run before anything is written.
    if (!goOn) {
        verifyStoppedBeforeWriting(run, QStringLiteral("shot.vul"));
        return;
    }

    QStringList box = successBox(run.base(), QStringLiteral("shot.vul"));
    QStringList file = successFile(run.base(), QStringLiteral("shot.vul"));
    // The box and the file both gain the title, the list and a blank line.
    if (!listed.isEmpty())
        insertNotes(box, file, QStringList{title} + listed + QStringList{QString()});
    QCOMPARE(normalised(run.boxLines()), box);
    // The log file alone says, after the list, why each unreadable file could not be read.
    QStringList written = normalised(fileLines(extract(archive, QStringLiteral("KORVObinder.log"))));
    QStringList unreadable;
    for (const QString &line : std::as_const(listed)) {
        if (line.endsWith(QLatin1String(" (cannot be read)")))
            unreadable.append(line.chopped(17));
    }
    if (!unreadable.isEmpty()) {
        // The reasons follow the four head lines, the list title, the listed lines and a blank
        // line. With one listed line, the heading sits at index 7.
        const qsizetype head = 4 + 2 + listed.size();
        QCOMPARE(written.value(head), QStringLiteral("Why some files cannot be read:"));
        for (qsizetype i = 0; i < unreadable.size(); ++i) {
            const QString reason = written.value(head + 1 + i);
            // Each reason must be "   path: " followed by at least two more characters, since
            // three spaces and ": " account for five of the six.
            QVERIFY2(reason.startsWith(QStringLiteral("   ") + unreadable[i] + QStringLiteral(": ")) &&
                         reason.size() > unreadable[i].size() + 6,
                     qPrintable(reason));
        }
        QCOMPARE(written.value(head + 1 + unreadable.size()), QString());
        // Removes the heading, the reasons and their blank line, so the rest must equal the
        // success file.
        written.remove(head, unreadable.size() + 2);
    }
    QCOMPARE(written, file);
}

// A UDIM set with a tile absent inside it asks nothing (LightWave renders the
// tile black); the log file alone names the tile, after the start header.
void MissingFilesTest::absentTilesInTheLogFile()
{
    Fixture run;
    QVERIFY(run.ts.installSevenZip());
    run.ts.session->checklistShown = true;
    // Tiles 1001 and 1003 are present, so 1002, which lies between them, is the absent one.
    QVERIFY(run.addFiles({{sceneFile, scene({}, {"BGImage tex/wood.<UDIM>.png"})},
                          {QStringLiteral("tex/wood.1001.png"), "1"},
                          {QStringLiteral("tex/wood.1003.png"), "3"}}));

    Script::expectPress(run.ts, run.project);
    Script::expectBoxes(run.ts, {Script::versionQuestion(Answer::Yes)}, run.project);
    // No missing-files box comes before this question: absent UDIM tiles ask nothing.
    run.expectQuestion(Answer::Yes);
    ProjectCheck::prepareProject(*run.ts.session);
    KORVO_VERIFY_SCRIPT(run.ts.windows);

    const QString archive = run.archive(QStringLiteral("shot.vul"));
    QCOMPARE(normalised(run.boxLines()), successBox(run.base(), QStringLiteral("shot.vul")));
    QStringList file = successFile(run.base(), QStringLiteral("shot.vul"));
    const QStringList note{QStringLiteral("Tiles of UDIM sets that are not there (LightWave renders them black):"),
                           QStringLiteral("   tex/wood.1002.png (named in scenes/shot.lws)"), QString()};
    // The note goes in at index 4, after the four-line start header.
    for (qsizetype i = 0; i < note.size(); ++i)
        file.insert(4 + i, note[i]);
    QCOMPARE(normalised(fileLines(extract(archive, QStringLiteral("KORVObinder.log")))), file);
}

QTEST_GUILESS_MAIN(MissingFilesTest)
#include "tst_missing_files.moc"
