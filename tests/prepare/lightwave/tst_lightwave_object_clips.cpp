// The images a LightWave object names in its clips (LWO2, LWO3 at any depth)
// or surfaces (LWOB), and objects that cannot be read: cut short, chunks
// running past the end, forms nested too deep or ending early, IFF forms that
// are no object this reader knows, other files under an object's name.

#include "lightwave_fixtures.h"
#include "prepare/lightwave/lightwave_object_clips.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

using namespace LightwaveFixture;
using LightwaveFiles::Kind;

namespace {

// Feeds built LightWave objects to LightwaveObjectClips::read through a QIODevice and checks what
// comes back: whether the object was readable, the files it references in the order found, and the
// problem text when reading stops. described flattens references into comparable lines: a frame
// range becomes "frames:first..last", a numbered sequence is marked "sequence:", and any other
// file is its path. The lightwave_fixtures.h helpers build the IFF bytes, and some rows then
// overwrite chosen length fields to break them. Two further tests bound the work, one by counting
// bytes read and one on a sparse 1 GB file.
QStringList described(const LightwaveFiles::References &references)
{
    QStringList lines;
    for (const LightwaveFiles::Reference &reference : references) {
        // For a frame range, path is already the first frame's name; the last frame's name is
        // rebuilt from prefix, last, digits and suffix.
        if (reference.kind == Kind::FrameRange) {
            const ImageSequence::Range &frames = reference.frames;
            lines.append(QStringLiteral("frames:") + reference.path + QStringLiteral("..") +
                         ImageSequence::frameName(frames.prefix, frames.last, frames.digits, frames.suffix));
        } else {
            lines.append((reference.kind == Kind::NumberedSequence ? QStringLiteral("sequence:") : QString()) +
                         reference.path);
        }
    }
    return lines;
}

// A buffer that counts the bytes read from it.
class CountingBuffer : public QBuffer
{
public:
    // Sum of the bytes handed up by readData; a negative return, which signals an error, adds
    // nothing.
    qint64 bytesRead = 0;

protected:
    // Every byte the device delivers from its buffer passes through here, so bytesRead shows how
    // much of the object was actually fetched.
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
    void problems_data();
    void problems();
    void largeChunksAreSkipped_data();
    void largeChunksAreSkipped();
    void hostileClaimsCostTheirContent_data();
    void hostileClaimsCostTheirContent();
};

void ObjectClipsTest::clips_data()
{
    QTest::addColumn<QByteArray>("object");
    // Expected readable flag; every unreadable row also expects no files at all.
    QTest::addColumn<bool>("readable");
    // Expected lines in the form described produces.
    QTest::addColumn<QStringList>("expected");

    const QByteArray two = objectWithStills({"images/wood.png", "images/bump.tga"});
    const QStringList twoNames{QStringLiteral("images/wood.png"), QStringLiteral("images/bump.tga")};
    QTest::newRow("still images") << two << true << twoNames;
    QTest::newRow("no clips") << objectWithStills({}) << true << QStringList();
    // A name used by two clips is listed once.
    QTest::newRow("the same image in two clips")
        << objectWithStills({"images/a.png", "images/a.png"}) << true << QStringList{QStringLiteral("images/a.png")};
    // Three digits with frames 7 to 30 give seq_007 through seq_030.
    QTest::newRow("sequence by its range")
        << form("LWO2", geometry() + sequenceClip(1, 3, 7, 30, "images/seq_", ".png")) << true
        << QStringList{QStringLiteral("frames:images/seq_007.png..images/seq_030.png")};
    // A digit count of zero writes the numbers plainly: f12 to f30.
    QTest::newRow("sequence without padding") << form("LWO2", sequenceClip(1, 0, 12, 30, "f", ".exr")) << true
                                              << QStringList{QStringLiteral("frames:f12.exr..f30.exr")};
    // A last frame of 3 before the first frame of 5 collapses to frame 5 alone, written f05 with
    // two digits.
    QTest::newRow("sequence ending before its start") << form("LWO2", sequenceClip(1, 2, 5, 3, "f", ".exr")) << true
                                                      << QStringList{QStringLiteral("frames:f05.exr..f05.exr")};
    // From frame -2 to 1 with three digits: f-002 to f001.
    QTest::newRow("sequence from a negative frame") << form("LWO2", sequenceClip(1, 3, -2, 1, "f", ".exr")) << true
                                                    << QStringList{QStringLiteral("frames:f-002.exr..f001.exr")};
    // The offset is added to each frame's number to give the number in its file's name.
    QTest::newRow("sequence with a frame offset")
        << form("LWO2", chunk("CLIP", bigEndian32(1) + subChunk("ISEQ", sequenceData(3, 1, 4, "f", ".exr", 10))))
        << true << QStringList{QStringLiteral("frames:f011.exr..f014.exr")};
    // Frames 5 to 3 collapse to frame 5, and the offset of -5 then makes it 0, written f00 with
    // two digits.
    QTest::newRow("sequence with a negative offset")
        << form("LWO2", chunk("CLIP", bigEndian32(1) + subChunk("ISEQ", sequenceData(2, 5, 3, "f", ".exr", -5))))
        << true << QStringList{QStringLiteral("frames:f00.exr..f00.exr")};
    // The offset also holds in LWO3: frames 1 to 24 plus 100 give 0101 to 0124 in four digits.
    QTest::newRow("LWO3 sequence with a frame offset")
        << object3(topClip3(1, clipDataForm("ISEQ", sequenceData(4, 1, 24, "images/fire_", ".exr", 100)))) << true
        << QStringList{QStringLiteral("frames:images/fire_0101.exr..images/fire_0124.exr")};
    // Chunks of no interest before the clip are stepped over.
    QTest::newRow("odd chunk before the clip") << form("LWO2", chunk("TAGS", "abc") + stillClip(1, "images/a.png"))
                                               << true << QStringList{QStringLiteral("images/a.png")};
    // XREF gives no file, STCC names its file after a 32-bit value, and ANIM's first string is the
    // file while the loader name after it is not.
    QTest::newRow("other clip sub-chunks")
        << form("LWO2", chunk("CLIP", bigEndian32(1) + subChunk("XREF", bigEndian32(2) + string("x")) +
                                          subChunk("STCC", bigEndian32(0) + string("images/cycle.iff")) +
                                          subChunk("ANIM", string("movies/clip.mov") + string("Loader"))))
        << true << QStringList{QStringLiteral("images/cycle.iff"), QStringLiteral("movies/clip.mov")};
    // A name with no closing zero is read up to the end of its sub-chunk.
    QTest::newRow("name without its zero")
        << form("LWO2", chunk("CLIP", bigEndian32(1) + subChunk("STIL", "images/a.png"))) << true
        << QStringList{QStringLiteral("images/a.png")};
    // The colour space of a clip: a file only when its flags say one follows.
    const auto colourSpace = [](const QByteArray &id, quint16 flags, const QByteArray &file) {
        // The sub-chunk holds 16-bit flags, another 16-bit value and then the name; in the rows
        // below, flags 1 give a file, while 0 and 2 do not.
        return subChunk(id, bigEndian16(flags) + bigEndian16(3) + string(file));
    };
    QTest::newRow("colour space files of the image and its alpha")
        << form("LWO2", chunk("CLIP", bigEndian32(1) + subChunk("STIL", string("images/a.png")) +
                                          colourSpace("CLRS", 1, "spaces/linear.icc") +
                                          colourSpace("CLRA", 1, "spaces/alpha.icc")))
        << true
        << QStringList{QStringLiteral("images/a.png"), QStringLiteral("spaces/linear.icc"),
                       QStringLiteral("spaces/alpha.icc")};
    QTest::newRow("colour space by number: no file")
        << form("LWO2", chunk("CLIP", bigEndian32(1) + subChunk("STIL", string("images/a.png")) +
                                          colourSpace("CLRS", 0, "leftover.icc") + colourSpace("CLRA", 2, "x.icc")))
        << true << QStringList{QStringLiteral("images/a.png")};
    // The flags ask for a file, but CLRS ends after them; the object stays readable and yields
    // nothing.
    QTest::newRow("colour space too short for its flags")
        << form("LWO2", chunk("CLIP", bigEndian32(1) + subChunk("CLRS", bigEndian16(1)))) << true << QStringList();
    // In LWO3 the clip's data sits in forms, and the colour space file is read there too.
    QTest::newRow("LWO3 colour space file")
        << object3(topClip3(1, clipDataForm("STIL", string("images/a.png")) +
                                   clipDataForm("CLRS", bigEndian16(1) + bigEndian16(0) + string("spaces/srgb.icc"))))
        << true << QStringList{QStringLiteral("images/a.png"), QStringLiteral("spaces/srgb.icc")};
    // Older objects name their textures in surfaces, not clips.
    QTest::newRow("older object") << olderObjectWithTexture("images/wood.iff") << true
                                  << QStringList{QStringLiteral("images/wood.iff")};
    // "(none)" marks an empty image slot, not a file.
    QTest::newRow("older object, no image") << olderObjectWithTexture("(none)") << true << QStringList();
    // Both the texture image and its alpha image are listed, in that order.
    QTest::newRow("older object, texture alpha image")
        << form("LWOB", chunk("SURF", string("Default") + subChunk("CTEX", string("Planar Image Map")) +
                                          subChunk("TIMG", string("images/leaf.iff")) +
                                          subChunk("TALP", string("images/leaf_alpha.iff"))))
        << true << QStringList{QStringLiteral("images/leaf.iff"), QStringLiteral("images/leaf_alpha.iff")};
    // LWLO is read as an older object, so its surface alpha image counts too.
    QTest::newRow("older object, alpha image of a layered object")
        << form("LWLO", chunk("SURF", string("Leaf") + subChunk("TALP", string("images/mask.tga")))) << true
        << QStringList{QStringLiteral("images/mask.tga")};
    // A name ending in " (sequence)" gives a numbered sequence that keeps the whole name as its
    // path.
    QTest::newRow("older object, sequence") << olderObjectWithTexture("images/fire (sequence)") << true
                                            << QStringList{QStringLiteral("sequence:images/fire (sequence)")};
    // Bytes after the form's stated length are ignored.
    QTest::newRow("bytes after the form") << two + "trailing" << true << twoNames;

    const QByteArray two3 = object3(stillClip3(1, "images/wood.png") + stillClip3(2, "images/bump.tga"));
    QTest::newRow("LWO3 top-level stills") << two3 << true << twoNames;
    QTest::newRow("LWO3 no clips") << object3({}) << true << QStringList();
    QTest::newRow("LWO3 image node of a surface")
        << object3(stillClip3(1, "images/wood.png") + surfaceWithImageNode3("Crate", "images/node.png")) << true
        << QStringList{QStringLiteral("images/wood.png"), QStringLiteral("images/node.png")};
    QTest::newRow("LWO3 sequence") << object3(sequenceClip3(1, 4, 1, 24, "images/fire_", ".exr")) << true
                                   << QStringList{QStringLiteral("frames:images/fire_0001.exr..images/fire_0024.exr")};
    QTest::newRow("LWO3 animation and colour cycle")
        << object3(topClip3(1, clipDataForm("ANIM", string("movies/clip.mov") + string("Loader"))) +
                   topClip3(2, clipDataForm("STCC", bigEndian32(0) + string("images/cycle.iff"))))
        << true << QStringList{QStringLiteral("movies/clip.mov"), QStringLiteral("images/cycle.iff")};
    QTest::newRow("LWO3 odd chunk before the clip") << object3(chunk("DESC", "abc") + stillClip3(1, "images/a.png"))
                                                    << true << QStringList{QStringLiteral("images/a.png")};
    // Outside a clip, a blank chunk is not a file reference.
    QTest::newRow("LWO3 blank chunk outside a clip")
        << object3(form("SURF", blank(string("images/not_a_clip.png")))) << true << QStringList();
    // The empty slot marker holds in LWO3 as well.
    QTest::newRow("LWO3 empty image slot") << object3(stillClip3(1, "(none)")) << true << QStringList();
    QByteArray nested = stillClip3(1, "images/deep.png");
    // Twenty NDTA forms around a clip are still read.
    for (int depth = 0; depth < 20; ++depth)
        nested = form("NDTA", nested);
    QTest::newRow("LWO3 clip nested as deep as real files")
        << object3(nested) << true << QStringList{QStringLiteral("images/deep.png")};
    // Twenty more make forty, past the 32 that the problems rows name.
    for (int depth = 20; depth < 40; ++depth)
        nested = form("NDTA", nested);
    QTest::newRow("LWO3 forms nested too deep") << object3(nested) << false << QStringList();
    QByteArray clipPastItsForm = two3;
    // The length of the blank-id chunk after the STIL form's type.
    clipPastItsForm.replace(clipPastItsForm.indexOf("STIL") + 8, 4, bigEndian32(0x200));
    // 0x200 bytes is far more than the STIL form holds, so reading stops.
    QTest::newRow("LWO3 chunk past its form") << clipPastItsForm << false << QStringList();
    // After NSTA, four bytes remain in NODS, too few for an eight-byte chunk header; the clip
    // after it is not listed, because a reader that gives up returns no files.
    QTest::newRow("LWO3 form ending early")
        << object3(form("NODS", chunk("NSTA", "ab") + QByteArray("xyzw")) + stillClip3(1, "images/a.png")) << false
        << QStringList();
    // A form length of 2 cannot hold a four-byte type.
    QTest::newRow("LWO3 form shorter than its type")
        << object3(QByteArray("FORM") + bigEndian32(2) + "NO") << false << QStringList();
    // The first clip is still whole, yet the cut object gives no files.
    QTest::newRow("LWO3 cut short") << two3.chopped(5) << false << QStringList();
    // LWO4 is an IFF form but no object type the reader takes.
    QTest::newRow("unknown object form") << form("LWO4", stillClip3(1, "images/a.png")) << false << QStringList();

    QTest::newRow("cut short") << two.chopped(5) << false << QStringList();
    // Ten bytes hold FORM, the length and half of the type.
    QTest::newRow("cut in the form header") << two.first(10) << false << QStringList();
    QByteArray pastTheEnd = form("LWO2", geometry() + stillClip(1, "images/a.png"));
    // The four bytes after "CLIP" are its length; 0x7ffffff0 reaches far past the form.
    pastTheEnd.replace(pastTheEnd.indexOf("CLIP") + 4, 4, bigEndian32(0x7ffffff0));
    QTest::newRow("chunk length past the end") << pastTheEnd << false << QStringList();
    QByteArray subPastTheEnd = form("LWO2", stillClip(1, "images/a.png"));
    // In LWO2, sub-chunk lengths are 16 bits, so two bytes are replaced; 0xfff0 runs past the
    // clip.
    subPastTheEnd.replace(subPastTheEnd.indexOf("STIL") + 4, 2, bigEndian16(0xfff0));
    QTest::newRow("sub-chunk past the clip's end") << subPastTheEnd << false << QStringList();
    QByteArray formTooLong = two;
    // Bytes 4 to 7 are the form's length, here far more than the file holds.
    formTooLong.replace(4, 4, bigEndian32(0xfffffff0));
    QTest::newRow("form longer than the file") << formTooLong << false << QStringList();
    // Plain text that does not start with FORM.
    QTest::newRow("not an IFF file") << QByteArray("LWSC\n5\n") << false << QStringList();
    // ILBM is a valid IFF form of another kind.
    QTest::newRow("another IFF form") << form("ILBM", chunk("BMHD", QByteArray(20, '\0'))) << false << QStringList();
    QTest::newRow("empty") << QByteArray() << false << QStringList();
}

void ObjectClipsTest::clips()
{
    QFETCH(QByteArray, object);
    QFETCH(bool, readable);
    QFETCH(QStringList, expected);

    // read takes any QIODevice that is open for reading.
    QBuffer buffer(&object);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const LightwaveObjectClips::Result result = LightwaveObjectClips::read(buffer);
    QCOMPARE(result.readable, readable);
    QCOMPARE(described(result.files), expected);
    // A reader that gives up says why; one that does not, says nothing.
    QCOMPARE(result.problem.isEmpty(), readable);
}

// Why an object cannot be read, as the log file gives it: the chunk or form
// and its byte offset from the start of the file.
void ObjectClipsTest::problems_data()
{
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<QString>("problem");

    const QByteArray still = stillClip(1, "images/a.png");
    QByteArray pastTheEnd = form("LWO2", chunk("TAGS", "ab") + still);
    // TAGS takes offsets 12 to 22; the CLIP chunk's header starts at 22.
    pastTheEnd.replace(22 + 4, 4, bigEndian32(0x7ffffff0));
    // The offset names the start of the chunk's header, and the form's end here is the file's
    // size.
    QTest::newRow("chunk past its form") << pastTheEnd
                                         << QStringLiteral("chunk 'CLIP' at offset 22 runs past the end of its form at "
                                                           "offset %1")
                                                .arg(pastTheEnd.size());
    QByteArray subPastTheEnd = form("LWO2", still);
    subPastTheEnd.replace(subPastTheEnd.indexOf("STIL") + 4, 2, bigEndian16(0xfff0));
    // Offset 12 is where CLIP starts, right after the 12-byte form header.
    QTest::newRow("sub-chunk past its clip")
        << subPastTheEnd << QStringLiteral("sub-chunk 'STIL' of chunk 'CLIP' at offset 12 runs past its chunk");
    // Three bytes follow a whole clip, fewer than a chunk header's eight, at the offset where the
    // complete object ends.
    QTest::newRow("bytes too few for a chunk, LWO3")
        << object3(stillClip3(1, "images/a.png") + "xyz")
        << QStringLiteral("3 bytes at offset %1 are too few for a chunk header")
               .arg(object3(stillClip3(1, "images/a.png")).size());
    // The short form comes right after an empty object's bytes, so its offset is that object's
    // size.
    QTest::newRow("form shorter than its type, LWO3")
        << object3(QByteArray("FORM") + bigEndian32(2) + "NO")
        << QStringLiteral("form at offset %1 is shorter than its type").arg(object3({}).size());
    QByteArray nested = stillClip3(1, "images/deep.png");
    for (int depth = 0; depth < 40; ++depth)
        nested = form("NDTA", nested);
    // What an empty object holds, then 32 nested form headers of 12 bytes each.
    QTest::newRow("nested too deep, LWO3")
        << object3(nested)
        << QStringLiteral("form 'NDTA' at offset %1 nests deeper than 32 forms").arg(object3({}).size() + 32 * 12);
    // The length is printed as an unsigned 32-bit number: 0xfffffff0 is 4294967280.
    QByteArray formTooLong = form("LWO2", still);
    formTooLong.replace(4, 4, bigEndian32(0xfffffff0));
    QTest::newRow("form longer than the file")
        << formTooLong
        << QStringLiteral("the FORM's length (4294967280 bytes) runs past the end of the file (%1 bytes)")
               .arg(formTooLong.size());
    QTest::newRow("unknown form") << form("ILBM", chunk("BMHD", QByteArray(20, '\0')))
                                  << QStringLiteral(
                                         "form type 'ILBM' is no LightWave object (LWO2, LWO3, LWOB or LWLO)");
    QTest::newRow("unprintable form type")
        << form(QByteArray("L\x01\nO"), {})
        << QStringLiteral("form type 'L??O' is no LightWave object (LWO2, LWO3, LWOB "
                          "or LWLO)");
    // The file must open with "FORM" and a length to be IFF at all.
    QTest::newRow("not an IFF file") << QByteArray("LWSC\n5\n")
                                     << QStringLiteral("no IFF form: the file does not start with FORM and its length");

    // Zeros read as empty chunks would cost a step every eight bytes of a file of any size.
    QTest::newRow("a form of zeros") << form("LWO2", QByteArray(4096, '\0'))
                                     << QStringLiteral(
                                            "the chunk at offset 12 has no IFF id ('?\?\?\?' is no printable text)");
    // In LWO3 the zeros begin where an empty object ends.
    QTest::newRow("a form of zeros, LWO3")
        << object3(QByteArray(4096, '\0'))
        << QStringLiteral("the chunk at offset %1 has no IFF id ('?\?\?\?' is no printable text)")
               .arg(object3({}).size());
    // The zeros begin after the form header and the clip, at 12 plus the clip's size.
    QTest::newRow("zeros after a clip") << form("LWO2", still + QByteArray(64, '\0'))
                                        << QStringLiteral(
                                               "the chunk at offset %1 has no IFF id ('?\?\?\?' is no printable text)")
                                               .arg(12 + still.size());
    // One empty TAGS chunk more than maximumChunks; the messages spell out 1048576, so they must
    // change with that constant.
    const QByteArray empties = chunk("TAGS", {}).repeated(LightwaveObjectClips::maximumChunks + 1);
    QTest::newRow("more chunks than any object")
        << form("LWO2", empties) << QStringLiteral("more than 1048576 chunks, more than any LightWave object holds");
    // The same count applies to LWO3.
    QTest::newRow("more chunks than any object, LWO3")
        << object3(empties) << QStringLiteral("more than 1048576 chunks, more than any LightWave object holds");
}

void ObjectClipsTest::problems()
{
    QFETCH(QByteArray, object);
    QFETCH(QString, problem);

    QBuffer buffer(&object);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const LightwaveObjectClips::Result result = LightwaveObjectClips::read(buffer);
    // Each row here is unreadable, and only its problem text is compared.
    QVERIFY(!result.readable);
    QCOMPARE(result.problem, problem);
}

void ObjectClipsTest::largeChunksAreSkipped_data()
{
    QTest::addColumn<QByteArray>("object");

    // 32 MiB of zeros as the content of a single PNTS chunk.
    const QByteArray points = chunk("PNTS", QByteArray(32 * 1024 * 1024, '\0'));
    QTest::newRow("LWO2") << form("LWO2", stillClip(1, "images/a.png") + points + stillClip(2, "images/b.png"));
    // In LWO3 the points sit inside a LAYR form, so the skipping must also work inside nested
    // forms.
    QTest::newRow("LWO3") << object3(stillClip3(1, "images/a.png") + form("LAYR", points) +
                                     stillClip3(2, "images/b.png"));
}

// 32 MB of points between two clips: the reader takes the chunk headers and
// the clips, not the points.
void ObjectClipsTest::largeChunksAreSkipped()
{
    QFETCH(QByteArray, object);
    CountingBuffer buffer;
    // The buffer is set before open, so reading goes through the overridden readData.
    buffer.setBuffer(&object);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const LightwaveObjectClips::Result result = LightwaveObjectClips::read(buffer);
    QVERIFY(result.readable);
    QCOMPARE(described(result.files), (QStringList{QStringLiteral("images/a.png"), QStringLiteral("images/b.png")}));
    // Fewer than 512 KiB fetched out of more than 32 MiB: the points' content is passed over
    // rather than read.
    QVERIFY2(buffer.bytesRead < 512 * 1024, qPrintable(QString::number(buffer.bytesRead)));
}

// A file of 1 GB on the disk (sparse: it takes no room) whose form claims all
// of it and holds only zeros: the reader gives up at the first chunk, having
// read one window of the file, whatever the form claims.
void ObjectClipsTest::hostileClaimsCostTheirContent_data()
{
    // The object type written into the form header.
    QTest::addColumn<QByteArray>("type");

    QTest::newRow("LWO2") << QByteArray("LWO2");
    QTest::newRow("LWO3") << QByteArray("LWO3");
}

void ObjectClipsTest::hostileClaimsCostTheirContent()
{
    QFETCH(QByteArray, type);
    // 1 GiB, the size the file grows to.
    constexpr qint64 size = qint64{1} << 30;
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("zeros.lwo")));
    QVERIFY(file.open(QIODevice::ReadWrite));
    // The length size - 8 claims everything after FORM and its length field; the header takes 12
    // bytes.
    QVERIFY(file.write("FORM" + bigEndian32(quint32(size - 8)) + type) == 12);
    // resize fills the rest with zeros, leaving the file one header and then zeros.
    QVERIFY(file.resize(size));
    // Writing left the position at 12; read must start at the file's start.
    QVERIFY(file.seek(0));
    const LightwaveObjectClips::Result result = LightwaveObjectClips::read(file);
    QVERIFY(!result.readable);
    // The very first chunk after the header is zeros, so reading stops at offset 12.
    QCOMPARE(result.problem, QStringLiteral("the chunk at offset 12 has no IFF id ('?\?\?\?' is no printable text)"));
    // The position may move no further than one 64 KiB window past the header, however much the
    // form claims.
    QVERIFY2(file.pos() <= 64 * 1024 + 12, qPrintable(QString::number(file.pos())));
}

QTEST_GUILESS_MAIN(ObjectClipsTest)
#include "tst_lightwave_object_clips.moc"
