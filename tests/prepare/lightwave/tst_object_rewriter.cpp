// Copies of objects with some image names replaced: the copy must be the object
// built with the new names (every size along the way corrected, every other
// byte kept) and read back with the new names where asked, the old elsewhere.

#include "lightwave_fixtures.h"
#include "prepare/lightwave/lightwave_object_clips.h"
#include "prepare/lightwave/object_rewriter.h"

#include <QBuffer>
#include <QHash>
#include <QTest>

using namespace LightwaveFixture;

namespace {

using Names = QHash<QString, QString>;

// Runs the rewriter over a read-only buffer of the object and collects everything it emits into
// the returned copy, handing the outcome back through result. A name the map lacks is answered
// with nullopt, so it is left alone. The sink appends each piece and answers true every time, so a
// result that is not written can only come from the object itself.
QByteArray rewritten(const QByteArray &object, const Names &names, ObjectRewriter::Result &result)
{
    QBuffer device;
    device.setData(object);
    device.open(QIODevice::ReadOnly);
    QByteArray copy;
    result = ObjectRewriter::rewrite(
        device,
        [&](const QString &written) -> std::optional<QString> {
            // Checked first so that a name absent from the map keeps its bytes, instead of being
            // replaced by the empty string that value() gives for a missing key.
            if (!names.contains(written))
                return std::nullopt;
            return names.value(written);
        },
        [&](QByteArrayView bytes) {
            copy += bytes;
            return true;
        });
    return copy;
}

// Lists what the clip reader finds in the object, in the reader's order: a frame range by its
// prefix and any other reference by its path. A copy can then be checked by the names it reads
// back as.
QStringList namesIn(const QByteArray &object)
{
    QBuffer device;
    device.setData(object);
    device.open(QIODevice::ReadOnly);
    QStringList names;
    for (const LightwaveFiles::Reference &reference : LightwaveObjectClips::read(device).files)
        names.append(reference.kind == LightwaveFiles::Kind::FrameRange ? reference.frames.prefix : reference.path);
    return names;
}

// The still is named twice, by clip 1 and by the ANIM sub-chunk of clip 3, besides the sequence
// prefix of clip 2. Renaming both arguments therefore counts 3, and renaming only the still counts
// 2.
QByteArray lwo2Clips(const QByteArray &still, const QByteArray &prefix)
{
    return form("LWO2", geometry() + stillClip(1, still) + sequenceClip(2, 3, 1, 9, prefix, ".png") +
                            chunk("CLIP", bigEndian32(3) + subChunk("ANIM", string(still) + string("Loader") +
                                                                                QByteArray("\x01\x02", 2))));
}

// Older layout: a SURF named Leaf whose TIMG and TALP carry the two names and whose RIMG is the
// empty slot "(none)".
QByteArray olderSurfaces(const QByteArray &type, const QByteArray &texture, const QByteArray &alpha)
{
    return form(type, chunk("PNTS", QByteArray(12, '\0')) +
                          chunk("SURF", string("Leaf") + subChunk("TIMG", string(texture)) +
                                            subChunk("TALP", string(alpha)) + subChunk("RIMG", string("(none)"))));
}

// The still is named by clip 1 and again by the STCC data of top clip 3, so renaming all three
// arguments counts 4.
QByteArray lwo3Everywhere(const QByteArray &still, const QByteArray &node, const QByteArray &prefix)
{
    return object3(stillClip3(1, still) + sequenceClip3(2, 4, 1, 24, prefix, ".exr") +
                   topClip3(3, clipDataForm("STCC", bigEndian32(0) + string(still))) +
                   surfaceWithImageNode3("Crate", node));
}

} // namespace

class ObjectRewriterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rewritesNames_data();
    void rewritesNames();
    void refusesWhatItCannotRead_data();
    void refusesWhatItCannotRead();
};

void ObjectRewriterTest::rewritesNames_data()
{
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<Names>("names");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("renamed");

    // Lengths chosen so that strings and chunks change between odd and even.
    QTest::newRow("LWO2: still, sequence prefix and animation grow")
        << lwo2Clips("/lib/a.png", "/lib/seq_")
        << Names{{QStringLiteral("/lib/a.png"), QStringLiteral("outside/lib/a.png")},
                 {QStringLiteral("/lib/seq_"), QStringLiteral("outside/lib/seq_")}}
        << lwo2Clips("outside/lib/a.png", "outside/lib/seq_") << 3;
    // The still shrinks from 28 to 7 bytes and the prefix from 9 to 2, so every enclosing size
    // must drop.
    QTest::newRow("LWO2: names shrink") << lwo2Clips("/a/long/way/to/the/image.png", "../seq/f_")
                                        << Names{{QStringLiteral("/a/long/way/to/the/image.png"),
                                                  QStringLiteral("x/i.png")},
                                                 {QStringLiteral("../seq/f_"), QStringLiteral("s/")}}
                                        << lwo2Clips("x/i.png", "s/") << 3;
    // Only the colour space file in CLRS varies; the still stays, so exactly one name is renamed.
    const auto colourSpace = [](const QByteArray &file) {
        return form("LWO2", chunk("CLIP", bigEndian32(1) + subChunk("STIL", string("images/a.png")) +
                                              subChunk("CLRS", bigEndian16(1) + bigEndian16(3) + string(file))));
    };
    QTest::newRow("LWO2: a colour space file")
        << colourSpace("/lib/spaces/aces.icc")
        << Names{{QStringLiteral("/lib/spaces/aces.icc"), QStringLiteral("c.icc")}} << colourSpace("c.icc") << 1;
    // The prefix is left alone, yet the still counts twice: once in its clip and once in the ANIM
    // sub-chunk.
    QTest::newRow("LWO2: only the names asked for")
        << lwo2Clips("/lib/a.png", "images/seq_") << Names{{QStringLiteral("/lib/a.png"), QStringLiteral("b.png")}}
        << lwo2Clips("b.png", "images/seq_") << 2;
    // An empty map must give back the same bytes and no renames.
    QTest::newRow("LWO2: nothing asked, the same bytes")
        << lwo2Clips("/lib/a.png", "/lib/seq_") << Names{} << lwo2Clips("/lib/a.png", "/lib/seq_") << 0;
    QTest::newRow("LWO2: blanks and letters beyond ASCII")
        << objectWithStills({"/Users/J\xc3\xb6rg/My Textures/w\xc3\xa4nd.png"})
        << Names{{QStringLiteral("/Users/J\u00f6rg/My Textures/w\u00e4nd.png"),
                  QStringLiteral("outside/Users/J\u00f6rg/My Textures/w\u00e4nd.png")}}
        << objectWithStills({"outside/Users/J\xc3\xb6rg/My Textures/w\xc3\xa4nd.png"}) << 1;
    // The name is matched as the character its single byte reads as, and the replacement is
    // written back in that single-byte form, not as UTF-8.
    QTest::newRow("LWO2: a Latin-1 name stays Latin-1")
        << objectWithStills({"/Users/J\xf6rg/a.png"})
        << Names{{QStringLiteral("/Users/J\u00f6rg/a.png"), QStringLiteral("o/J\u00f6rg/a.png")}}
        << objectWithStills({"o/J\xf6rg/a.png"}) << 1;
    // Bytes after the end of the form are copied unchanged after it.
    QTest::newRow("LWO2: bytes after the form stay")
        << objectWithStills({"/a.png"}) + "trailer" << Names{{QStringLiteral("/a.png"), QStringLiteral("o/a.png")}}
        << objectWithStills({"o/a.png"}) + "trailer" << 1;

    // Offered as the reader reads them: an empty slot names nothing, a sequence's empty prefix does.
    QTest::newRow("LWOB: an empty slot stays")
        << olderSurfaces("LWOB", "/tex/leaf.iff", "m.tga") << Names{{QStringLiteral("(none)"), QStringLiteral("x.png")}}
        << olderSurfaces("LWOB", "/tex/leaf.iff", "m.tga") << 0;
    // An empty prefix is offered as an empty QString, so the key QString() reaches it and the new
    // prefix is written in.
    QTest::newRow("LWO2: a sequence without a prefix")
        << form("LWO2", sequenceClip(1, 3, 1, 9, "", ".png")) << Names{{QString(), QStringLiteral("outside/")}}
        << form("LWO2", sequenceClip(1, 3, 1, 9, "outside/", ".png")) << 1;
    QTest::newRow("LWOB: texture and alpha")
        << olderSurfaces("LWOB", "/tex/leaf.iff", "/tex/leaf_alpha.iff")
        << Names{{QStringLiteral("/tex/leaf.iff"), QStringLiteral("outside/tex/leaf.iff")},
                 {QStringLiteral("/tex/leaf_alpha.iff"), QStringLiteral("a.iff")}}
        << olderSurfaces("LWOB", "outside/tex/leaf.iff", "a.iff") << 2;
    // The marker is part of the name as offered and is kept in the replacement.
    QTest::newRow("LWLO: older sequence marker")
        << olderSurfaces("LWLO", "/tex/fire (sequence)", "m.tga")
        << Names{{QStringLiteral("/tex/fire (sequence)"), QStringLiteral("outside/tex/fire (sequence)")}}
        << olderSurfaces("LWLO", "outside/tex/fire (sequence)", "m.tga") << 1;

    QTest::newRow("LWO3: top clips and a surface node")
        << lwo3Everywhere("/lib/a.png", "Tex:wood/node.png", "../f_")
        << Names{{QStringLiteral("/lib/a.png"), QStringLiteral("outside/lib/a.png")},
                 {QStringLiteral("Tex:wood/node.png"), QStringLiteral("outside/Volumes/Tex/wood/node.png")},
                 {QStringLiteral("../f_"), QStringLiteral("outside/home/f_")}}
        << lwo3Everywhere("outside/lib/a.png", "outside/Volumes/Tex/wood/node.png", "outside/home/f_") << 4;
    // Only the node name changes, growing from 6 to 8 bytes.
    QTest::newRow("LWO3: only the node") << lwo3Everywhere("images/a.png", "/n.png", "f_")
                                         << Names{{QStringLiteral("/n.png"), QStringLiteral("o/nn.png")}}
                                         << lwo3Everywhere("images/a.png", "o/nn.png", "f_") << 1;
    QTest::newRow("LWO3: nothing asked, the same bytes") << lwo3Everywhere("images/a.png", "/n.png", "f_") << Names{}
                                                         << lwo3Everywhere("images/a.png", "/n.png", "f_") << 0;
}

// Beyond the bytes and the count, the copy must read back as the original's names, each mapped
// through the map and kept where the map lacks it.
void ObjectRewriterTest::rewritesNames()
{
    QFETCH(QByteArray, object);
    QFETCH(Names, names);
    QFETCH(QByteArray, expected);
    QFETCH(int, renamed);

    ObjectRewriter::Result result;
    const QByteArray copy = rewritten(object, names, result);
    QVERIFY(result.written);
    QCOMPARE(result.renamed, renamed);
    // Compared as spaced hex so a failure shows at which byte the copy departs from the expected
    // object.
    QCOMPARE(copy.toHex(' '), expected.toHex(' '));
    QStringList read = namesIn(object);
    for (QString &name : read)
        name = names.value(name, name);
    QCOMPARE(namesIn(copy), read);
}

void ObjectRewriterTest::refusesWhatItCannotRead_data()
{
    QTest::addColumn<QByteArray>("object");

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not IFF") << QByteArray("LWSC\n5\n");
    QTest::newRow("another form") << form("ILBM", chunk("BMHD", QByteArray(20, '\0')));
    // Dropping the last four bytes leaves the form claiming more bytes than there are.
    QTest::newRow("form longer than the file") << objectWithStills({"/a.png"}).chopped(4);
    // The form's size of 16 covers exactly LWO2, the CLIP header and four bytes, while the chunk
    // claims 200.
    QTest::newRow("chunk past its form") << QByteArray("FORM") + bigEndian32(16) + "LWO2" + "CLIP" + bigEndian32(200) +
                                                QByteArray(4, '\0');
}

void ObjectRewriterTest::refusesWhatItCannotRead()
{
    QFETCH(QByteArray, object);
    ObjectRewriter::Result result;
    // A name to rename is offered so a refusal cannot come from having nothing to do; only the
    // written flag is checked.
    rewritten(object, {{QStringLiteral("/a.png"), QStringLiteral("b.png")}}, result);
    QVERIFY(!result.written);
}

QTEST_GUILESS_MAIN(ObjectRewriterTest)
#include "tst_object_rewriter.moc"
