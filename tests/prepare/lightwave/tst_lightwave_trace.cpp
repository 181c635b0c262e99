#include "lightwave_fixtures.h"
#include "prepare/lightwave/lightwave_object_clips.h"
#include "prepare/lightwave/lightwave_scene_files.h"
#include "prepare/lightwave/lightwave_trace.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace LightwaveFixture;

// A reference's site as the tables write it: the name, its line (0 in an
// object), its chunk, and the bytes it covers found in the file by their text.
struct ExpectedSite
{
    QByteArray path;
    qint64 line = 0;
    QByteArray chunk;
    // The name's bytes as they stand in the file; the first place they stand counts.
    QByteArray bytes;
};
Q_DECLARE_METATYPE(QList<ExpectedSite>)

class LightwaveTraceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sceneSites_data();
    void sceneSites();
    void objectSites_data();
    void objectSites();
    void eachFileReadOnce();
};

namespace {

void compareSites(const LightwaveFiles::References &references, const QByteArray &file,
                  const QList<ExpectedSite> &expected)
{
    QCOMPARE(references.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const LightwaveFiles::Site &site = references.at(i).site;
        QCOMPARE(references.at(i).path.toUtf8(), expected.at(i).path);
        QCOMPARE(site.line, expected.at(i).line);
        QCOMPARE(site.chunk, expected.at(i).chunk);
        QCOMPARE(site.offset, file.indexOf(expected.at(i).bytes));
        QCOMPARE(site.length, expected.at(i).bytes.size());
    }
}

} // namespace

// Lines counted as LightWave's editors count them, whatever ends them; bytes
// counted in the file, across the reader's blocks; a name named twice keeps its first site.
void LightwaveTraceTest::sceneSites_data()
{
    QTest::addColumn<QByteArray>("scene");
    QTest::addColumn<QList<ExpectedSite>>("expected");

    const QByteArray lines = "LWSC|3||LoadObjectLayer 1 10000000 objects/crate.lwo|"
                             "ShowObject 6 2|BGImage \"images/sky.png\"|";
    QTest::newRow("line feeds") << QByteArray(lines).replace('|', "\n")
                                << QList<ExpectedSite>{{"objects/crate.lwo", 4, {}, "objects/crate.lwo"},
                                                       {"images/sky.png", 6, {}, "images/sky.png"}};
    QTest::newRow("carriage returns and line feeds")
        << QByteArray(lines).replace('|', "\r\n")
        << QList<ExpectedSite>{{"objects/crate.lwo", 4, {}, "objects/crate.lwo"},
                               {"images/sky.png", 6, {}, "images/sky.png"}};
    QTest::newRow("carriage returns") << QByteArray(lines).replace('|', "\r")
                                      << QList<ExpectedSite>{{"objects/crate.lwo", 4, {}, "objects/crate.lwo"},
                                                             {"images/sky.png", 6, {}, "images/sky.png"}};

    // Lines of 4,000 bytes, so that a name lies across the reader's 64 KiB block.
    QByteArray filler;
    for (int i = 0; i < 16; ++i)
        filler += "Comment " + QByteArray(3992, 'x') + "\r\n";
    const QByteArray before = "LWSC\r\n3\r\n" + filler + QByteArray(1508, 'y') + "\r\n";
    QTest::newRow("across a block") << before + "LoadObject objects/block_edge.lwo\r\n"
                                    << QList<ExpectedSite>{
                                           {"objects/block_edge.lwo", 20, {}, "objects/block_edge.lwo"}};

    QTest::newRow("named twice, first site kept")
        << QByteArray("LWSC\n3\nLoadObject objects/a.lwo\nLoadObject objects/b.lwo\nLoadObject objects/a.lwo\n")
        << QList<ExpectedSite>{{"objects/a.lwo", 3, {}, "objects/a.lwo"}, {"objects/b.lwo", 4, {}, "objects/b.lwo"}};
}

void LightwaveTraceTest::sceneSites()
{
    QFETCH(QByteArray, scene);
    QFETCH(QList<ExpectedSite>, expected);

    QBuffer device(&scene);
    QVERIFY(device.open(QIODevice::ReadOnly));
    compareSites(LightwaveSceneFiles::read(device), scene, expected);
}

// Each name at its bytes in the object and with the chunk that writes it, in
// every format; a sequence by its prefix.
void LightwaveTraceTest::objectSites_data()
{
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<QList<ExpectedSite>>("expected");

    QTest::newRow("LWO2 still and sequence")
        << form("LWO2",
                geometry() + stillClip(1, "images/wood.png") + sequenceClip(2, 3, 1, 4, "images/flag/flag_", ".png"))
        << QList<ExpectedSite>{{"images/wood.png", 0, "STIL", "images/wood.png"},
                               {"images/flag/flag_001.png", 0, "ISEQ", "images/flag/flag_"}};
    QTest::newRow("LWO3 still at the top and in a surface node")
        << object3(stillClip3(1, "images/top.png") + surfaceWithImageNode3("Wood", "images/node.png"))
        << QList<ExpectedSite>{{"images/top.png", 0, "STIL", "images/top.png"},
                               {"images/node.png", 0, "STIL", "images/node.png"}};
    QTest::newRow("LWOB surface texture") << olderObjectWithTexture("images/old.iff")
                                          << QList<ExpectedSite>{{"images/old.iff", 0, "TIMG", "images/old.iff"}};
}

void LightwaveTraceTest::objectSites()
{
    QFETCH(QByteArray, object);
    QFETCH(QList<ExpectedSite>, expected);

    QBuffer device(&object);
    QVERIFY(device.open(QIODevice::ReadOnly));
    const LightwaveObjectClips::Result result = LightwaveObjectClips::read(device);
    QVERIFY(result.readable);
    compareSites(result.files, object, expected);
}

// The scene and each object it loads are opened once, however often and
// however spelt the scene names them; an object that is not found is not
// opened, one that cannot be read is traced as such.
void LightwaveTraceTest::eachFileReadOnce()
{
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString root = directory.path() + u'/';
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile file(root + name);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    QVERIFY(write(QStringLiteral("shot.lws"), scene({"objects/crate.lwo", "objects/./crate.lwo", "objects/broken.lwo",
                                                     "objects/crate.lwo", "objects/gone.lwo"})));
    QVERIFY(write(QStringLiteral("crate.lwo"), objectWithStills({"images/wood.png"})));
    QVERIFY(write(QStringLiteral("broken.lwo"), "FORM"));

    QHash<QString, int> opened;
    const LightwaveTrace::Opener open = [&](const QString &path) -> std::unique_ptr<QIODevice> {
        ++opened[path];
        auto file = std::make_unique<QFile>(path);
        return file->open(QIODevice::ReadOnly) ? std::move(file) : nullptr;
    };
    // Both spellings of the crate lead to one file, as the disk would say.
    const LightwaveTrace::ObjectFile objectFile = [&](const QString &written) -> QString {
        if (written.endsWith(QStringLiteral("crate.lwo")))
            return root + QStringLiteral("crate.lwo");
        return written.endsWith(QStringLiteral("broken.lwo")) ? root + QStringLiteral("broken.lwo") : QString();
    };
    const LightwaveTrace::Trace traced = LightwaveTrace::trace(root + QStringLiteral("shot.lws"), open, objectFile);

    QCOMPARE(opened, (QHash<QString, int>{{root + QStringLiteral("shot.lws"), 1},
                                          {root + QStringLiteral("crate.lwo"), 1},
                                          {root + QStringLiteral("broken.lwo"), 1}}));
    QCOMPARE(traced.files.size(), 3);
    QCOMPARE(traced.scene().references.size(), 4);
    const LightwaveTrace::NamingFile *crate = traced.object(root + QStringLiteral("crate.lwo"));
    QVERIFY(crate);
    QCOMPARE(crate->written, QStringLiteral("objects/crate.lwo"));
    QVERIFY(crate->readable);
    QCOMPARE(crate->references.size(), 1);
    QCOMPARE(crate->references.constFirst().path, QStringLiteral("images/wood.png"));
    const LightwaveTrace::NamingFile *broken = traced.object(root + QStringLiteral("broken.lwo"));
    QVERIFY(broken);
    QVERIFY(!broken->readable);
    QVERIFY(!broken->problem.isEmpty());
    QVERIFY(!traced.object(root + QStringLiteral("gone.lwo")));

    // A scene that cannot be opened is traced as such, and nothing else is opened.
    opened.clear();
    const LightwaveTrace::Trace none = LightwaveTrace::trace(root + QStringLiteral("absent.lws"), open, objectFile);
    QCOMPARE(none.files.size(), 1);
    QVERIFY(!none.scene().readable);
    QCOMPARE(opened.size(), 1);
}

QTEST_GUILESS_MAIN(LightwaveTraceTest)

#include "tst_lightwave_trace.moc"
