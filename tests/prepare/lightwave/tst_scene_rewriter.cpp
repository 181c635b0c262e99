// Copies of scenes with some file names replaced: only those bytes change,
// line ends, blanks and every other line staying as they were.

#include "prepare/lightwave/scene_rewriter.h"

#include <QHash>
#include <QTest>

namespace {

using Names = QHash<QString, QString>;

// A name not in the map is answered with nullopt so its bytes stay. The rewrite takes the whole
// scene at once and returns the new bytes with the count.
SceneRewriter::Result rewritten(const QByteArray &scene, const Names &names)
{
    return SceneRewriter::rewrite(scene, [&](const QString &written) -> std::optional<QString> {
        if (!names.contains(written))
            return std::nullopt;
        return names.value(written);
    });
}

} // namespace

class SceneRewriterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rewritesNames_data();
    void rewritesNames();
};

void SceneRewriterTest::rewritesNames_data()
{
    QTest::addColumn<QByteArray>("scene");
    QTest::addColumn<Names>("names");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("renamed");

    // Shared by the first five rows.
    const Names object{{QStringLiteral("/lib/crate.lwo"), QStringLiteral("outside/lib/crate.lwo")}};
    // The layer and item id numbers before the name stay; only the name after them is replaced.
    QTest::newRow("object with item id")
        << QByteArray("LWSC\n5\n\nLoadObjectLayer 1 10000000 /lib/crate.lwo\nShowObject 7 -1\n") << object
        << QByteArray("LWSC\n5\n\nLoadObjectLayer 1 10000000 outside/lib/crate.lwo\nShowObject 7 -1\n") << 1;
    QTest::newRow("CR LF line ends stay")
        << QByteArray("LWSC\r\n5\r\n\r\nLoadObject /lib/crate.lwo\r\nShowObject 7 -1\r\n") << object
        << QByteArray("LWSC\r\n5\r\n\r\nLoadObject outside/lib/crate.lwo\r\nShowObject 7 -1\r\n") << 1;
    // Lines ended by CR alone, and a last line with no end at all.
    QTest::newRow("old Mac line ends, no end at the end")
        << QByteArray("LWSC\r5\rLoadObject /lib/crate.lwo") << object
        << QByteArray("LWSC\r5\rLoadObject outside/lib/crate.lwo") << 1;
    // Leading, inner and trailing blanks around the name are kept.
    QTest::newRow("blanks around stay") << QByteArray("  LoadObjectLayer 2   /lib/crate.lwo  \n") << object
                                        << QByteArray("  LoadObjectLayer 2   outside/lib/crate.lwo  \n") << 1;
    QTest::newRow("names not asked for stay")
        << QByteArray("LoadObject objects/box.lwo\nBGImage /lib/sky.png\n") << object
        << QByteArray("LoadObject objects/box.lwo\nBGImage /lib/sky.png\n") << 0;
    // Both quoted names on the line are replaced, so two count.
    QTest::newRow("quoted names, twice on a line")
        << QByteArray("Clip \"../tex/a.png\" \"../tex/a.png\"\n")
        << Names{{QStringLiteral("../tex/a.png"), QStringLiteral("outside/home/tex/a.png")}}
        << QByteArray("Clip \"outside/home/tex/a.png\" \"outside/home/tex/a.png\"\n") << 2;
    // The quoted sequence marker is part of the name matched.
    QTest::newRow("quoted sequence marker")
        << QByteArray("Image \"/seq/frame_ (sequence)\"\n")
        << Names{{QStringLiteral("/seq/frame_ (sequence)"), QStringLiteral("o/seq/frame_ (sequence)")}}
        << QByteArray("Image \"o/seq/frame_ (sequence)\"\n") << 1;
    QTest::newRow("blanks and letters beyond ASCII")
        << QByteArray("BGImage /Users/J\xc3\xb6rg/My Sky/h\xc3\xa4ll.png\n")
        << Names{{QStringLiteral("/Users/J\u00f6rg/My Sky/h\u00e4ll.png"),
                  QStringLiteral("outside/Users/J\u00f6rg/My Sky/h\u00e4ll.png")}}
        << QByteArray("BGImage outside/Users/J\xc3\xb6rg/My Sky/h\xc3\xa4ll.png\n") << 1;
    QTest::newRow("a Latin-1 name stays Latin-1")
        << QByteArray("BGImage /J\xf6rg/sky.png\n")
        << Names{{QStringLiteral("/J\u00f6rg/sky.png"), QStringLiteral("o/J\u00f6rg/sky.png")}}
        << QByteArray("BGImage o/J\xf6rg/sky.png\n") << 1;
    // The number before a plug-in value is rewritten as well. 21 is the 20 bytes of the old name
    // plus one for the zero, so the 9-byte new name gets 10.
    QTest::newRow("plug-in value after its length with the zero")
        << QByteArray("Plugin EnvironmentHandler 1 Textured\nSTRING2 21 images/sky_probe.hdr\nEndPlugin\n")
        << Names{{QStringLiteral("images/sky_probe.hdr"), QStringLiteral("o/sky.hdr")}}
        << QByteArray("Plugin EnvironmentHandler 1 Textured\nSTRING2 10 o/sky.hdr\nEndPlugin\n") << 1;
    // Here 6 is the name's length without a zero, so the new length is 13, the bytes of
    // outside/c.mdd; the leading blanks stay.
    QTest::newRow("plug-in value after its length without the zero")
        << QByteArray("Plugin P 1 X\n  Cache 6 /c.mdd\nEndPlugin\n")
        << Names{{QStringLiteral("/c.mdd"), QStringLiteral("outside/c.mdd")}}
        << QByteArray("Plugin P 1 X\n  Cache 13 outside/c.mdd\nEndPlugin\n") << 1;
    // 3 fits the name neither with nor without a zero, so it is kept while the name is still
    // replaced.
    QTest::newRow("plug-in value after a number that is no length")
        << QByteArray("Plugin P 1 X\nCache 3 /c.mdd\nEndPlugin\n")
        << Names{{QStringLiteral("/c.mdd"), QStringLiteral("outside/c.mdd")}}
        << QByteArray("Plugin P 1 X\nCache 3 outside/c.mdd\nEndPlugin\n") << 1;
    // The same unquoted form outside any plug-in block is not read as a name, so nothing changes.
    QTest::newRow("unquoted value outside a block is no name")
        << QByteArray("Cache 7 /c.mdd\n") << Names{{QStringLiteral("/c.mdd"), QStringLiteral("outside/c.mdd")}}
        << QByteArray("Cache 7 /c.mdd\n") << 0;
    // Five thousand blanks make the line overlong; it is kept as is and its quoted name is not
    // counted.
    const QByteArray overlong = "Clip \"/a.png\"" + QByteArray(5000, ' ') + '\n';
    QTest::newRow("overlong line stays") << overlong << Names{{QStringLiteral("/a.png"), QStringLiteral("b.png")}}
                                         << overlong << 0;
}

void SceneRewriterTest::rewritesNames()
{
    QFETCH(QByteArray, scene);
    QFETCH(Names, names);
    QFETCH(QByteArray, expected);
    QFETCH(int, renamed);

    const SceneRewriter::Result result = rewritten(scene, names);
    // Compared as bytes, so any change to line ends or blanks fails.
    QCOMPARE(result.scene, expected);
    QCOMPARE(result.renamed, renamed);
}

QTEST_GUILESS_MAIN(SceneRewriterTest)
#include "tst_scene_rewriter.moc"
