// The two sets of a project, stored and compressed: which names a list file
// carries and which content counts as compressible.

#include "archive_run.h"
#include "prepare/archive/archive_sets.h"
#include "prepare/archive/compressibility.h"
#include "sample_contents.h"
#include "targa_image.h"

#include <QBuffer>
#include <QImage>
#include <QTest>
#include <cmath>

using namespace ArchiveTest;

namespace {

// Written by Qt at its default quality (for PNG: zlib's default level).
QByteArray image(const QImage &picture, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

QImage noisePicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    // Each row takes the next width*4 bytes of one block from incompressible(); a 400x300 picture
    // uses 480 000 bytes.
    const QByteArray noise = incompressible(width * height * 4, 5);
    for (int y = 0; y < height; ++y)
        memcpy(picture.scanLine(y), noise.constData() + qsizetype(y) * width * 4, size_t(width) * 4);
    return picture;
}

// Object-like binary data: a mesh's vertices as 32-bit floats.
QByteArray meshPoints(qsizetype size)
{
    QByteArray bytes;
    for (int i = 0; bytes.size() < size; ++i) {
        const float point[3] = {float(i % 64) * 0.25f, std::sin(float(i) * 0.01f), float(i / 64) * 0.25f};
        bytes.append(reinterpret_cast<const char *>(point), sizeof point);
    }
    return bytes;
}

} // namespace

class ArchiveSetsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listFileNames_data();
    void listFileNames();
    void content_data();
    void content();
    void smallContent_data();
    void smallContent();
    void split_data();
    void split();
};

void ArchiveSetsTest::listFileNames_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("fits");

    // Accepted names may hold a leading dash, non-ASCII characters, inner blanks, at signs and
    // semicolons. Every row from "line feed" on expects a rejection: control characters, blanks at
    // either end, wildcards, quotes, a backslash, a byte order mark or a line separator.
    QTest::newRow("plain") << "images/wood.png" << true;
    QTest::newRow("leading dash") << "-lead.png" << true;
    QTest::newRow("emoji and blanks inside") << QStringLiteral("emoji \U0001F3AC/plate one.jpg") << true;
    QTest::newRow("at sign and semicolon") << "@plates;1.exr" << true;
    QTest::newRow("line feed") << "line\nbreak.png" << false;
    QTest::newRow("carriage return") << "line\rbreak.png" << false;
    QTest::newRow("tab") << "a\tb.png" << false;
    QTest::newRow("leading blank") << " blank.png" << false;
    QTest::newRow("trailing blank") << "images/blank.png " << false;
    QTest::newRow("star") << "star*.png" << false;
    QTest::newRow("question mark") << "what?.png" << false;
    QTest::newRow("quotes") << "\"quoted\".png" << false;
    QTest::newRow("backslash") << "back\\slash.png" << false;
    QTest::newRow("byte order mark") << QStringLiteral("\uFEFFmarked.png") << false;
    QTest::newRow("line separator") << QStringLiteral("a\u2028b.png") << false;
}

void ArchiveSetsTest::listFileNames()
{
    QFETCH(QString, path);
    QFETCH(bool, fits);
    QCOMPARE(fitsListFile(path), fits);
}

void ArchiveSetsTest::content_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Compressibility::Verdict>("verdict");

    using Compressibility::Verdict;
    QTest::newRow("random bytes") << incompressible(sampledSize, 1) << Verdict::Store;
    // Qt's default PNG is already deflated, so the content is stored.
    QTest::newRow("PNG of a photograph (Qt)") << image(photograph(700, 500), "PNG") << Verdict::Store;
    QTest::newRow("PNG of noise (Qt)") << image(noisePicture(400, 300), "PNG") << Verdict::Store;
    QTest::newRow("JPEG of a detailed picture (Qt)") << image(noisePicture(800, 600), "JPEG") << Verdict::Store;
    // Qt writes a PNG without compression at quality 90 and above: that one does compress.
    QTest::newRow("uncompressed PNG (Qt, quality 100)") << [] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        photograph(700, 500).save(&buffer, "PNG", 100);
        return bytes;
    }() << Verdict::Compress;
    // Pixels written raw compress even though the picture is grainy.
    QTest::newRow("uncompressed TGA of a photograph") << targaImage(photograph(400, 300)) << Verdict::Compress;
    QTest::newRow("scene text") << sceneText(sampledSize) << Verdict::Compress;
    QTest::newRow("mesh as floats") << meshPoints(sampledSize) << Verdict::Compress;
    // A random file below the sampled size is judged on its whole content, and is still stored.
    QTest::newRow("small random file judged whole")
        << incompressible(Compressibility::smallestSampledFile - 1, 2) << Verdict::Store;
    QTest::newRow("random file of a few kilobytes") << incompressible(3000, 4) << Verdict::Store;
    QTest::newRow("small scene text") << sceneText(3000) << Verdict::Compress;
    // Below smallestJudgedFile the content is not read at all, so even random bytes are
    // compressed.
    QTest::newRow("tiny random file goes unread")
        << incompressible(Compressibility::smallestJudgedFile - 1, 6) << Verdict::Compress;
    // The head is exactly one sample of text, so the judge must look past it to find the random
    // rest.
    QTest::newRow("random bytes after a compressible head")
        << sceneText(Compressibility::sampleSize) + incompressible(sampledSize, 3) << Verdict::Store;
}

void ArchiveSetsTest::content()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Compressibility::Verdict, verdict);
    QTemporaryDir directory;
    const QString path = directory.path() + QStringLiteral("/file");
    QVERIFY(writeFile(path, bytes));
    // The judge is given the size separately from the path, as the walk's TreeFile records it.
    QCOMPARE(Compressibility::judgeFile(path, bytes.size()), verdict);
}

// The test of a small file's whole content: random-looking bytes are stored,
// anything with a structure zlib or LZMA would find is compressed.
void ArchiveSetsTest::smallContent_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("random");

    QTest::newRow("random, one kilobyte") << incompressible(1024, 7) << true;
    QTest::newRow("random, a few kilobytes") << incompressible(3000, 8) << true;
    QTest::newRow("random, 200 KiB") << incompressible(200 << 10, 9) << true;
    QTest::newRow("PNG of noise (Qt)") << image(noisePicture(40, 30), "PNG") << true;
    QTest::newRow("scene text") << sceneText(3000) << false;
    QTest::newRow("mesh as floats") << meshPoints(3600) << false;
    QTest::newRow("zeros") << QByteArray(4096, '\0') << false;
    // Every byte value equally often: only the differences give it away.
    QTest::newRow("ramp of every byte value") << [] {
        QByteArray bytes;
        for (int i = 0; i < 4096; ++i)
            bytes.append(char(i & 0xFF));
        return bytes;
    }() << false;
    // Half random is not enough: the zero half gives the structure away.
    QTest::newRow("random head, zero tail") << incompressible(2048, 10) + QByteArray(2048, '\0') << false;
    // A single byte and an empty array are never judged random.
    QTest::newRow("one byte") << QByteArray("x") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void ArchiveSetsTest::smallContent()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, random);
    QCOMPARE(Compressibility::looksRandom(bytes), random);
}

// A project's files split in the walk's order, whether one thread judges
// them or several share them out: the stored set's order is the list file's,
// and so the archive's.
void ArchiveSetsTest::split_data()
{
    QTest::addColumn<int>("files");

    QTest::newRow("one file") << 1;
    QTest::newRow("fewer than a thread takes on") << 63;
    QTest::newRow("enough for two threads") << 128;
    QTest::newRow("many more than the processors") << 1500;
}

void ArchiveSetsTest::split()
{
    QFETCH(int, files);
    QTemporaryDir directory;
    QList<Platform::Files::TreeFile> tree;
    QStringList expected;
    qint64 storedBytes = 0;
    qint64 compressedBytes = 0;
    for (int i = 0; i < files; ++i) {
        // Random of a few kilobytes (stored), scene text (compressed), random
        // under the smallest judged size (compressed unread), random under a
        // name no list file carries (compressed), random sampled (stored).
        const int kind = (i * 7 + files) % 5;
        // Kind 1 is compressible text, kind 2 is 500 random bytes, kind 4 is 4000 random bytes,
        // and kinds 0 and 3 are 2000+i random bytes.
        const QByteArray bytes = kind == 1   ? sceneText(3000 + i)
                                 : kind == 2 ? incompressible(500, quint32(i))
                                             : incompressible(kind == 4 ? 4000 : 2000 + i, quint32(i));
        // For i = 9 the name is "d2/9.bin", or "d2/\t9.bin" when the kind is 3, the tab keeping it
        // out of the list file.
        const QString name =
            QStringLiteral("d%1/%2%3.bin").arg(i % 7).arg(kind == 3 ? QStringLiteral("\t") : QString()).arg(i);
        // Only the first folder is made; writeFile is given the full path.
        QVERIFY(QDir(directory.path()).mkpath(name.section(u'/', 0, 0)));
        QVERIFY(writeFile(directory.path() + u'/' + name, bytes));
        // The tree's order is the walk's order, so the expected stored list keeps it.
        tree.append({name, bytes.size()});
        // Kinds 0 and 4 are the only random files large enough to be judged that carry a name a
        // list file can hold.
        if (kind == 0 || kind == 4) {
            expected.append(name);
            storedBytes += bytes.size();
        } else {
            compressedBytes += bytes.size();
        }
    }
    const ArchiveSets sets = splitProject(directory.path(), tree);
    QCOMPARE(sets.stored, expected);
    QCOMPARE(sets.storedBytes, storedBytes);
    QCOMPARE(sets.compressedBytes, compressedBytes);
}

QTEST_GUILESS_MAIN(ArchiveSetsTest)
#include "tst_archive_sets.moc"
