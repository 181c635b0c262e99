// The files a LightWave scene names: its keyword lines one by one, then whole
// scenes read as a stream, whatever their line ends, lengths and bytes.

#include "lightwave_fixtures.h"
#include "prepare/lightwave/lightwave_scene_files.h"

#include <QBuffer>
#include <QTest>

using LightwaveFiles::Kind;

namespace {

// "object:", "sequence:", "if there:" and "tiles:" mark the kinds; a plain file has no mark.
QStringList described(const LightwaveFiles::References &references)
{
    QStringList lines;
    for (const LightwaveFiles::Reference &reference : references) {
        // The chained conditionals turn each reference into one string. For example, a
        // NumberedSequence whose path is images/fg_ (sequence) becomes "sequence:images/fg_
        // (sequence)", so one list comparison checks both the kind and the path of every
        // reference, in order.
        const QString mark = reference.kind == Kind::Object             ? QStringLiteral("object:")
                             : reference.kind == Kind::NumberedSequence ? QStringLiteral("sequence:")
                             : reference.kind == Kind::OptionalFile     ? QStringLiteral("if there:")
                             : reference.kind == Kind::TileSet          ? QStringLiteral("tiles:")
                                                                        : QString();
        lines.append(mark + reference.path);
    }
    return lines;
}

// Wraps the bytes in a QBuffer so that LightwaveSceneFiles::read gets a QIODevice, as it would
// from a file on disk. The data is set and the buffer opened read-only before read is called, and
// the buffer lives only for this call.
QStringList readScene(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return described(LightwaveSceneFiles::read(buffer));
}

} // namespace

// Each test with a _data partner runs once per row that partner adds. The test body fetches that
// row's columns with QFETCH.
class SceneFilesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lineReferences_data();
    void lineReferences();
    void wholeScenes_data();
    void wholeScenes();
    void pluginBlocks_data();
    void pluginBlocks();
    void hostileBytesAreSafe();
};

// Each row is one line given alone to lineReferences, with no scene header around it.
void SceneFilesTest::lineReferences_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QStringList>("expected");

    // Four rows spell the same object reference differently and share this expected string.
    const QString crate = QStringLiteral("object:objects/crate.lwo");
    QTest::newRow("object layer with item id")
        << QByteArray("LoadObjectLayer 1 10000000 objects/crate.lwo") << QStringList{crate};
    QTest::newRow("object layer without item id")
        << QByteArray("LoadObjectLayer 1 objects/crate.lwo") << QStringList{crate};
    QTest::newRow("object of LightWave 5") << QByteArray("LoadObject objects/crate.lwo") << QStringList{crate};
    QTest::newRow("indented, blanks after")
        << QByteArray("\t LoadObjectLayer 2 1000000A objects/crate.lwo  ") << QStringList{crate};
    QTest::newRow("blank inside the name") << QByteArray("LoadObjectLayer 1 10000001 objects/old tree.lwo")
                                           << QStringList{QStringLiteral("object:objects/old tree.lwo")};
    QTest::newRow("windows path") << QByteArray("LoadObjectLayer 1 10000000 C:\\Content\\car.lwo")
                                  << QStringList{QStringLiteral("object:C:\\Content\\car.lwo")};
    QTest::newRow("layer without a name") << QByteArray("LoadObjectLayer 1") << QStringList();
    // A quoted name is taken wherever it stands on a line, even with no keyword before it, as long
    // as its text looks like a file name.
    QTest::newRow("quoted image of a plug-in")
        << QByteArray("  \"images/sky_backdrop.png\"") << QStringList{QStringLiteral("images/sky_backdrop.png")};
    QTest::newRow("two quoted names") << QByteArray("Plugin X 1 \"maps/a.exr\" 0.5 \"cache/sim.mdd\"")
                                      << QStringList{QStringLiteral("maps/a.exr"), QStringLiteral("cache/sim.mdd")};
    QTest::newRow("background of LightWave 5")
        << QByteArray("BGImage images/back.iff") << QStringList{QStringLiteral("images/back.iff")};
    QTest::newRow("older sequence") << QByteArray("FGImage images/fg_ (sequence)")
                                    << QStringList{QStringLiteral("sequence:images/fg_ (sequence)")};
    QTest::newRow("empty image slot") << QByteArray("BGImage (none)") << QStringList();
    QTest::newRow("image of a displacement or clip map")
        << QByteArray("  TextureImage images/displace.tga") << QStringList{QStringLiteral("images/displace.tga")};
    QTest::newRow("image a light projects")
        << QByteArray("LightProjImage images/gobo one.tga") << QStringList{QStringLiteral("images/gobo one.tga")};
    QTest::newRow("reflection image") << QByteArray("ReflectionImage images/chrome.hdr")
                                      << QStringList{QStringLiteral("images/chrome.hdr")};
    QTest::newRow("reflection image, none") << QByteArray("ReflectionImage (none)") << QStringList();
    QTest::newRow("texture image keyword only as a prefix") << QByteArray("TextureImageMode 2") << QStringList();
    QTest::newRow("quoted older sequence") << QByteArray("Plugin X 1 \"images/frame_ (sequence)\"")
                                           << QStringList{QStringLiteral("sequence:images/frame_ (sequence)")};
    // The sequence marker counts only after a prefix, and only as the last thing in the quoted
    // text.
    QTest::newRow("quoted marker alone is no sequence") << QByteArray("\" (sequence)\"") << QStringList();
    QTest::newRow("quoted text that merely ends like the marker")
        << QByteArray("\"Light (sequence)x\"") << QStringList();
    QTest::newRow("render output is not loaded") << QByteArray("SaveRGBImagesPrefix renders/shot_") << QStringList();
    // A dot inside quoted text does not make it a file name: "Light 1.5" gives nothing.
    QTest::newRow("quoted item name") << QByteArray("LightName \"Light 1.5\"") << QStringList();
    // Read as its text without the blanks around it: that text must name a file too.
    QTest::newRow("quoted blanks before an extension alone") << QByteArray("Plugin X 1 \" .mdd\"") << QStringList();
    QTest::newRow("quoted blanks before a marker alone") << QByteArray("Plugin X 1 \"  (sequence)\"") << QStringList();
    QTest::newRow("quoted name with a blank before it")
        << QByteArray("Plugin X 1 \" maps/a.exr\"") << QStringList{QStringLiteral("maps/a.exr")};
    QTest::newRow("quoted word") << QByteArray("Plugin X 1 \"Default\"") << QStringList();
    QTest::newRow("unterminated quote") << QByteArray("\"images/a.png") << QStringList();
    // The UTF-8 bytes here and the Latin-1 bytes in the next row both decode to the same name.
    QTest::newRow("UTF-8 name") << QByteArray("\"images/f\xc3\xbc\xc3\x9f.png\"")
                                << QStringList{QStringLiteral("images/f\u00fc\u00df.png")};
    QTest::newRow("Latin-1 name") << QByteArray("\"images/f\xfc\xdf.png\"")
                                  << QStringList{QStringLiteral("images/f\u00fc\u00df.png")};
    // One control character rejects the whole name.
    QTest::newRow("control character in a name") << QByteArray("\"images/a\x01.png\"") << QStringList();
    QTest::newRow("keyword only as a prefix") << QByteArray("LoadObjectLayerX 1 objects/a.lwo") << QStringList();
    // A tile's number names that one file: only the token stands for a set.
    QTest::newRow("image named by a tile's number")
        << QByteArray("BGImage textures/wood.1001.png") << QStringList{QStringLiteral("textures/wood.1001.png")};
    QTest::newRow("image named by the last tile's number") << QByteArray("Plugin X 1 \"textures/wood_1999_col.EXR\"")
                                                           << QStringList{QStringLiteral("textures/wood_1999_col.EXR")};
    QTest::newRow("the UDIM token") << QByteArray("Plugin X 1 \"textures\\wood.<udim>.tif\"")
                                    << QStringList{QStringLiteral("tiles:textures\\wood.<udim>.tif")};
    // None of these five names gets the tiles: mark, and each one is kept as a plain name. Only
    // the <udim> token in the row above marks a tile set.
    QTest::newRow("numbers that are no tile")
        << QByteArray("Plugin X 1 \"a.1000.png\" \"b.2000.png\" \"c.11001.png\" \"d1001x2.png\" \"1001/e.png\"")
        << QStringList{QStringLiteral("a.1000.png"), QStringLiteral("b.2000.png"), QStringLiteral("c.11001.png"),
                       QStringLiteral("d1001x2.png"), QStringLiteral("1001/e.png")};
    QTest::newRow("a tile's number on a file that is no image")
        << QByteArray("Plugin X 1 \"cache/sim.1001.mdd\"") << QStringList{QStringLiteral("cache/sim.1001.mdd")};
    // The radiosity cache path comes back with the if there: mark. The next two rows show that an
    // empty path, or a different key with the same prefix, gives nothing.
    QTest::newRow("radiosity cache") << QByteArray("RadiosityCacheFilePath Radiosity/radiosity.cache")
                                     << QStringList{QStringLiteral("if there:Radiosity/radiosity.cache")};
    QTest::newRow("radiosity cache of no name") << QByteArray("RadiosityCacheFilePath ") << QStringList();
    QTest::newRow("radiosity cache settings are no files") << QByteArray("RadiosityCacheModulus 1") << QStringList();
}

// Comparing through described checks each reference's kind as well as its path.
void SceneFilesTest::lineReferences()
{
    QFETCH(QByteArray, line);
    QFETCH(QStringList, expected);
    QCOMPARE(described(LightwaveSceneFiles::lineReferences(line)), expected);
}

void SceneFilesTest::wholeScenes_data()
{
    QTest::addColumn<QByteArray>("scene");
    QTest::addColumn<QStringList>("expected");

    const QStringList two{QStringLiteral("object:objects/a.lwo"), QStringLiteral("object:objects/b.lwo")};
    QTest::newRow("line feeds") << LightwaveFixture::scene({"objects/a.lwo", "objects/b.lwo"}) << two;
    // Replacing every line feed leaves lone carriage returns as the only line ends.
    QTest::newRow("carriage returns") << LightwaveFixture::scene({"objects/a.lwo", "objects/b.lwo"}).replace('\n', '\r')
                                      << two;
    QTest::newRow("both") << LightwaveFixture::scene({"objects/a.lwo", "objects/b.lwo"}).replace("\n", "\r\n") << two;
    // Here the header has no version line and the last line has no end, yet that last line is
    // still read.
    QTest::newRow("no end of line at the end") << QByteArray("LWSC\nLoadObject objects/a.lwo") << two.first(1);
    // Duplicates are dropped and first mention sets the order, so b comes before a.
    QTest::newRow("each once, in order of first mention")
        << LightwaveFixture::scene({"objects/b.lwo", "objects/a.lwo", "objects/b.lwo"}) << QStringList{two[1], two[0]};

    // The filler is one byte longer than maximumLineLength, so the quoted name line is too long;
    // the expected result shows that line is skipped whole, nothing of it is read, and reading
    // goes on with the LoadObject line after it.
    const QByteArray filler(LightwaveSceneFiles::maximumLineLength + 1, 'x');
    QTest::newRow("overlong line skipped, the next one read")
        << QByteArray("LWSC\n\"" + filler + ".png\"\nLoadObject objects/a.lwo\n") << two.first(1);

    // The line with the name starts a few bytes before the reader's 64 KiB block ends.
    QByteArray acrossBlocks = "LWSC\n";
    while (acrossBlocks.size() < 64 * 1024 - 10)
        acrossBlocks += "Key 0 0 0 0 0 0 0 0 0\n";
    acrossBlocks += "LoadObject objects/a.lwo\n";
    QTest::newRow("line across the reader's blocks") << acrossBlocks << two.first(1);
    // Empty input yields an empty list.
    QTest::newRow("empty") << QByteArray() << QStringList();
}

void SceneFilesTest::wholeScenes()
{
    QFETCH(QByteArray, scene);
    QFETCH(QStringList, expected);
    QCOMPARE(readScene(scene), expected);
}

// Unquoted file names in plug-in blocks: alone, after a key, after a key and
// its values or length; never a number, a bare word, a name of a kind no
// loader reads, or anything outside a block.
void SceneFilesTest::pluginBlocks_data()
{
    // pluginBlocks places each row's lines both outside a plug-in block and inside one.
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("alone") << QByteArray("  images/sky_probe.hdr")
                           << QStringList{QStringLiteral("images/sky_probe.hdr")};
    QTest::newRow("after a key") << QByteArray("  FileName images/sky.exr")
                                 << QStringList{QStringLiteral("images/sky.exr")};
    QTest::newRow("after a key and a length")
        << QByteArray("  STRING2 21 images/sky_probe.hdr") << QStringList{QStringLiteral("images/sky_probe.hdr")};
    QTest::newRow("after a key and values")
        << QByteArray("  Image 1 -0.5 1e-06 maps/bump.tga") << QStringList{QStringLiteral("maps/bump.tga")};
    QTest::newRow("blank inside the name")
        << QByteArray("  Path images/sky probe.exr") << QStringList{QStringLiteral("images/sky probe.exr")};
    QTest::newRow("point cache") << QByteArray("  CacheFile cache/cloth.mdd")
                                 << QStringList{QStringLiteral("cache/cloth.mdd")};
    QTest::newRow("volume and particles")
        << QByteArray("  Volume fx/smoke_0001.vdb\n  Particles fx/sparks.pfx")
        << QStringList{QStringLiteral("fx/smoke_0001.vdb"), QStringLiteral("fx/sparks.pfx")};
    QTest::newRow("extension in capitals")
        << QByteArray("  maps/SKY.HDR") << QStringList{QStringLiteral("maps/SKY.HDR")};
    QTest::newRow("windows path") << QByteArray("  File C:\\maps\\a.exr")
                                  << QStringList{QStringLiteral("C:\\maps\\a.exr")};
    QTest::newRow("a number") << QByteArray("  Value 1.5") << QStringList();
    QTest::newRow("a bare word") << QByteArray("  Mode Default") << QStringList();
    QTest::newRow("an extension no loader reads") << QByteArray("  Notes readme.txt") << QStringList();
    QTest::newRow("an extension alone") << QByteArray("  Format .exr") << QStringList();
    QTest::newRow("a list of formats") << QByteArray("  Formats png jpg exr") << QStringList();
    // When a line holds a quoted name, only that name is taken; the unquoted maps/b.exr after it
    // is dropped.
    QTest::newRow("quoted, taken once") << QByteArray("  \"maps/a.exr\" maps/b.exr")
                                        << QStringList{QStringLiteral("maps/a.exr")};
    // outer.png comes after the inner block's EndPlugin but still inside the outer block, so it is
    // read as well.
    QTest::newRow("inside a block inside a block")
        << QByteArray("  Plugin NodeHandler 1 Inner\n  inner.png\n  EndPlugin\n  outer.png")
        << QStringList{QStringLiteral("inner.png"), QStringLiteral("outer.png")};
}

// The scene holds the row's lines four times: before the Plugin line, inside the block, after the
// first EndPlugin, and after the second. The block's own lines name grade.exr and grade.png, and
// neither may appear in the result.
void SceneFilesTest::pluginBlocks()
{
    QFETCH(QByteArray, lines);
    QFETCH(QStringList, expected);
    // The same lines before the block, after it, and on the block's own lines, count for nothing.
    const QByteArray scene = "LWSC\n5\n" + lines + "\nPlugin ImageFilterHandler 1 grade.exr\n" + lines +
                             "\nEndPlugin grade.png\n" + lines + "\nEndPlugin\n" + lines + "\n";
    // This is what the same lines yield with no block at all, for example any quoted name.
    const QStringList outside = readScene("LWSC\n5\n" + lines + "\n");
    QStringList all = outside;
    // The expected names that outside lacks are added after it, because the reader reports each
    // name once, in order of first mention. For "quoted, taken once", outside already holds
    // maps/a.exr, so all stays a one-item list.
    for (const QString &name : expected) {
        if (!all.contains(name))
            all.append(name);
    }
    QCOMPARE(readScene(scene), all);
}

// A binary file named .lws, zero bytes, a megabyte on one line: read to the
// end without a crash, and nothing taken from the garbage but what is plainly a name.
void SceneFilesTest::hostileBytesAreSafe()
{
    // Every byte is overwritten below, so the buffer need not be zeroed first.
    QByteArray noise(4 * 1024 * 1024, Qt::Uninitialized);
    // Each byte is the top eight bits of a 32-bit multiply-and-add state seeded with 7, so every
    // run reads the same noise.
    quint32 state = 7;
    for (char &byte : noise) {
        state = state * 1664525u + 1013904223u;
        byte = char(state >> 24);
    }
    // The result is ignored: this call only has to return.
    readScene(noise);
    // After a megabyte of zero bytes with no line end, the next line is still read and gives its
    // object.
    QCOMPARE(readScene(QByteArray(1024 * 1024, '\0') + "\nLoadObject objects/a.lwo\n"),
             QStringList{QStringLiteral("object:objects/a.lwo")});
    // A long run of quote characters has no text between any pair of quotes, so it gives no name.
    QCOMPARE(readScene(QByteArray(3 * 1024 * 1024, '"')), QStringList());
}

// QTEST_GUILESS_MAIN runs the tests without a GUI application.
QTEST_GUILESS_MAIN(SceneFilesTest)
#include "tst_lightwave_scene_files.moc"
