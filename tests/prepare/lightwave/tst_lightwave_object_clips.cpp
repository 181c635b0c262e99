// The images a LightWave object names in its clips (LWO2) or surfaces (LWOB),
// and objects that cannot be read: cut short, chunks running past the end,
// other files under an object's name.

#include "lightwave_fixtures.h"
#include "prepare/lightwave/lightwave_object_clips.h"

#include <QBuffer>
#include <QTest>

using namespace LightwaveFixture;
using LightwaveFiles::Kind;

namespace {

QStringList described(const LightwaveFiles::References &references)
{
    QStringList lines;
    for (const LightwaveFiles::Reference &reference : references)
        lines.append((reference.kind == Kind::NumberedSequence ? QStringLiteral("sequence:") : QString()) +
                     reference.path);
    return lines;
}

// A buffer that counts the bytes read from it.
class CountingBuffer : public QBuffer
{
public:
    qint64 bytesRead = 0;

protected:
    qint64 readData(char *data, qint64 maximum) override
    {
        const qint64 count = QBuffer::readData(data, maximum);
        bytesRead += std::max<qint64>(count, 0);
        return count;
    }
};

} // namespace

class ObjectClipsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clips_data();
    void clips();
    void largeChunksAreSkipped();
};

void ObjectClipsTest::clips_data()
{
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QStringList>("expected");

    const QByteArray two = objectWithStills({"images/wood.png", "images/bump.tga"});
    const QStringList twoNames{QStringLiteral("images/wood.png"), QStringLiteral("images/bump.tga")};
    QTest::newRow("still images") << two << true << twoNames;
    QTest::newRow("no clips") << objectWithStills({}) << true << QStringList();
    QTest::newRow("the same image in two clips")
        << objectWithStills({"images/a.png", "images/a.png"}) << true << QStringList{QStringLiteral("images/a.png")};
    QTest::newRow("sequence by its first frame")
        << form("LWO2", geometry() + sequenceClip(1, 3, 7, 30, "images/seq_", ".png")) << true
        << QStringList{QStringLiteral("images/seq_007.png")};
    QTest::newRow("sequence without padding")
        << form("LWO2", sequenceClip(1, 0, 12, 30, "f", ".exr")) << true << QStringList{QStringLiteral("f12.exr")};
    QTest::newRow("odd chunk before the clip") << form("LWO2", chunk("TAGS", "abc") + stillClip(1, "images/a.png"))
                                               << true << QStringList{QStringLiteral("images/a.png")};
    QTest::newRow("other clip sub-chunks")
        << form("LWO2", chunk("CLIP", bigEndian32(1) + subChunk("XREF", bigEndian32(2) + string("x")) +
                                          subChunk("STCC", bigEndian32(0) + string("images/cycle.iff")) +
                                          subChunk("ANIM", string("movies/clip.mov") + string("Loader"))))
        << true << QStringList{QStringLiteral("images/cycle.iff"), QStringLiteral("movies/clip.mov")};
    QTest::newRow("name without its zero")
        << form("LWO2", chunk("CLIP", bigEndian32(1) + subChunk("STIL", "images/a.png"))) << true
        << QStringList{QStringLiteral("images/a.png")};
    QTest::newRow("older object") << olderObjectWithTexture("images/wood.iff") << true
                                  << QStringList{QStringLiteral("images/wood.iff")};
    QTest::newRow("older object, no image") << olderObjectWithTexture("(none)") << true << QStringList();
    QTest::newRow("older object, sequence") << olderObjectWithTexture("images/fire (sequence)") << true
                                            << QStringList{QStringLiteral("sequence:images/fire (sequence)")};
    QTest::newRow("bytes after the form") << two + "trailing" << true << twoNames;
    QTest::newRow("newer form, inside unknown") << form("LWO3", stillClip(1, "images/a.png")) << true << QStringList();

    QTest::newRow("cut short") << two.chopped(5) << false << QStringList();
    QTest::newRow("cut in the form header") << two.first(10) << false << QStringList();
    QByteArray pastTheEnd = form("LWO2", geometry() + stillClip(1, "images/a.png"));
    pastTheEnd.replace(pastTheEnd.indexOf("CLIP") + 4, 4, bigEndian32(0x7ffffff0));
    QTest::newRow("chunk length past the end") << pastTheEnd << false << QStringList();
    QByteArray subPastTheEnd = form("LWO2", stillClip(1, "images/a.png"));
    subPastTheEnd.replace(subPastTheEnd.indexOf("STIL") + 4, 2, bigEndian16(0xfff0));
    QTest::newRow("sub-chunk past the clip's end") << subPastTheEnd << false << QStringList();
    QByteArray formTooLong = two;
    formTooLong.replace(4, 4, bigEndian32(0xfffffff0));
    QTest::newRow("form longer than the file") << formTooLong << false << QStringList();
    QTest::newRow("not an IFF file") << QByteArray("LWSC\n5\n") << false << QStringList();
    QTest::newRow("another IFF form") << form("ILBM", chunk("BMHD", QByteArray(20, '\0'))) << false << QStringList();
    QTest::newRow("empty") << QByteArray() << false << QStringList();
}

void ObjectClipsTest::clips()
{
    QFETCH(QByteArray, object);
    QFETCH(bool, readable);
    QFETCH(QStringList, expected);

    QBuffer buffer(&object);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const LightwaveObjectClips::Result result = LightwaveObjectClips::read(buffer);
    QCOMPARE(result.readable, readable);
    QCOMPARE(described(result.files), expected);
}

// 32 MB of points between two clips: the reader takes the chunk headers and
// the clips, not the points.
void ObjectClipsTest::largeChunksAreSkipped()
{
    QByteArray object = form("LWO2", stillClip(1, "images/a.png") + chunk("PNTS", QByteArray(32 * 1024 * 1024, '\0')) +
                                         stillClip(2, "images/b.png"));
    CountingBuffer buffer;
    buffer.setBuffer(&object);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const LightwaveObjectClips::Result result = LightwaveObjectClips::read(buffer);
    QVERIFY(result.readable);
    QCOMPARE(described(result.files), (QStringList{QStringLiteral("images/a.png"), QStringLiteral("images/b.png")}));
    QVERIFY2(buffer.bytesRead < 512 * 1024, qPrintable(QString::number(buffer.bytesRead)));
}

QTEST_GUILESS_MAIN(ObjectClipsTest)
#include "tst_lightwave_object_clips.moc"
