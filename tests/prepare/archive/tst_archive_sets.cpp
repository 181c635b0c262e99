// The two sets of a project, stored and compressed: which names a list file
// carries, which content counts as compressible, and the real 7za writing both
// sets into one archive that unpacks to the very tree of the project, odd
// names included.

#include "archive_run.h"
#include "platform/process.h"
#include "prepare/archive/archive_sets.h"
#include "prepare/archive/compressibility.h"
#include "prepare/archive/compression_runs.h"
#include "prepare/archive/sevenzip_progress.h"
#include "targa_image.h"

#include <QBuffer>
#include <QDirIterator>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

using namespace ArchiveTest;

namespace {

constexpr int sampledSize = 320 * 1024;

// Written by Qt at its default quality (for PNG: zlib's default level).
QByteArray image(const QImage &picture, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

// A photograph-like picture: smooth shades with grain.
QImage photograph(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    quint32 state = 99;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            const int grain = int(state >> 29);
            picture.setPixel(x, y,
                             qRgb((x * 255 / width + grain) & 255, (y * 255 / height) & 255, (x + y + grain) & 255));
        }
    }
    return picture;
}

QImage noisePicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    const QByteArray noise = incompressible(width * height * 4, 5);
    for (int y = 0; y < height; ++y)
        memcpy(picture.scanLine(y), noise.constData() + qsizetype(y) * width * 4, size_t(width) * 4);
    return picture;
}

QByteArray sceneText(qsizetype size)
{
    QByteArray text = "LWSC\n5\n\n";
    for (int frame = 0; text.size() < size; ++frame)
        text += "  Key " + QByteArray::number(frame * 0.013, 'f', 4) + ' ' + QByteArray::number(frame / 30.0, 'f', 4) +
                " 0 0 0 0 0 0 0\n";
    return text;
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

// Every entry below `directory` as a program that follows links sees it: files
// with their bytes, directories as "<dir>".
QMap<QString, QByteArray> tree(const QString &directory)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(directory, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    while (it.hasNext()) {
        it.next();
        const QString path = it.filePath().mid(directory.size() + 1);
        entries.insert(path, it.fileInfo().isDir() ? QByteArray("<dir>") : readFile(it.filePath()));
    }
    return entries;
}

// Path -> method of every file in the archive, as `7za l -slt` names it.
QMap<QString, QString> methods(const QString &archive)
{
    QProcess sevenZip;
    sevenZip.start(sevenZipProgram(), {QStringLiteral("l"), QStringLiteral("-slt"), archive});
    sevenZip.waitForFinished(-1);
    QMap<QString, QString> result;
    QString path;
    bool inEntries = false;
    for (const QString &line : QString::fromUtf8(sevenZip.readAllStandardOutput()).split(u'\n')) {
        if (line == QLatin1String("----------"))
            inEntries = true;
        else if (inEntries && line.startsWith(QLatin1String("Path = ")))
            path = line.mid(7);
        else if (inEntries && line.startsWith(QLatin1String("Method = ")))
            result.insert(path, line.mid(9));
    }
    return result;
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
    void bothSetsInOneArchive_data();
    void bothSetsInOneArchive();
};

void ArchiveSetsTest::listFileNames_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("fits");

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
    QTest::newRow("uncompressed TGA of a photograph") << targaImage(photograph(400, 300)) << Verdict::Compress;
    QTest::newRow("scene text") << sceneText(sampledSize) << Verdict::Compress;
    QTest::newRow("mesh as floats") << meshPoints(sampledSize) << Verdict::Compress;
    QTest::newRow("small random file goes unread")
        << incompressible(Compressibility::smallestSampledFile - 1, 2) << Verdict::Compress;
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
    QCOMPARE(Compressibility::judgeFile(path, bytes.size()), verdict);
}

void ArchiveSetsTest::bothSetsInOneArchive_data()
{
    QTest::addColumn<bool>("maximumCompression");
    QTest::addColumn<QString>("storedMethod");

    QTest::newRow("7z") << true << "Copy";
    QTest::newRow("zip") << false << "Store";
}

void ArchiveSetsTest::bothSetsInOneArchive()
{
    QFETCH(bool, maximumCompression);
    QFETCH(QString, storedMethod);

    QTemporaryDir root;
    const QString project = root.path() + QStringLiteral("/project/");
    const QMap<QString, QByteArray> files{
        {QStringLiteral("scenes/shot.lws"), sceneText(2000)},
        {QStringLiteral("images/noise.exr"), incompressible(sampledSize, 11)},
        // Same tail at a deeper level, compressible: leaving out "images/noise.exr" must not touch it.
        {QStringLiteral("deep/images/noise.exr"), sceneText(sampledSize)},
        {QStringLiteral("-lead.png"), incompressible(sampledSize, 12)},
        {QStringLiteral("textures/-lead.png"), sceneText(sampledSize)},
        {QStringLiteral("emoji \U0001F3AC/plate.jpg"), incompressible(sampledSize, 13)},
        {QStringLiteral("line\nbreak.png"), incompressible(sampledSize, 14)},
        {QStringLiteral("star*.png"), incompressible(sampledSize, 15)},
        {QStringLiteral("starX.png"), incompressible(sampledSize, 16)},
        {QStringLiteral(" blank.png"), incompressible(sampledSize, 17)},
        {QStringLiteral(".hidden.tga"), targaImage(photograph(400, 300))},
        {QStringLiteral("small.png"), incompressible(1000, 18)},
    };
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        QVERIFY(writeFile(project + it.key(), it.value()));
    QVERIFY(makeDirectory(project + QStringLiteral("empty folder")));
    // A plate that lies outside, linked in: 7za packs what the link points to, so it is judged by that.
    const QString outside = root.path() + QStringLiteral("/library/plate.exr");
    QVERIFY(writeFile(outside, incompressible(sampledSize, 19)));
    QVERIFY(QFile::link(outside, project + QStringLiteral("images/linked plate.exr")));
    QVERIFY(QFile::link(root.path() + QStringLiteral("/library"), project + QStringLiteral("linked library")));
    QVERIFY(QFile::link(root.path() + QStringLiteral("/nowhere"), project + QStringLiteral("dangling.exr")));

    const ArchiveSets sets = splitProject(project);
    QStringList stored = sets.stored;
    stored.sort();
    QCOMPARE(stored, (QStringList{QStringLiteral("-lead.png"), QStringLiteral("emoji \U0001F3AC/plate.jpg"),
                                  QStringLiteral("images/linked plate.exr"), QStringLiteral("images/noise.exr"),
                                  QStringLiteral("starX.png")}));
    QCOMPARE(sets.storedBytes, 5 * sampledSize);
    // The dangling link stays with 7za's walk, which reports it; this run packs what is there.
    QVERIFY(QFile::remove(project + QStringLiteral("dangling.exr")));

    const QString listFile = root.path() + QStringLiteral("/stored_files.txt");
    QVERIFY(writeFile(listFile, listFileContent(sets.stored)));
    const QString archive = root.path() + (maximumCompression ? QStringLiteral("/a.vul") : QStringLiteral("/a.zip"));
    const QList<CompressionRun> runs = compressionRuns(archive, maximumCompression, sets, listFile);
    QCOMPARE(runs.size(), 2);
    // p7zip packs a link itself unless told to follow it; later 7-Zip follows by itself.
    const QStringList follow =
        testContext(root.path()).sevenZipFollowsLinks ? QStringList() : QStringList{QStringLiteral("-l")};
    for (const CompressionRun &run : runs) {
        Platform::ChildProcess sevenZip;
        QVERIFY(sevenZip.start(sevenZipProgram(), run.arguments + follow, project, Platform::ChildOutput::Read));
        SevenZipProgress progress;
        std::optional<int> last;
        while (!sevenZip.waitForOutputOrEnd(1000)) {
            if (const std::optional<int> percent = progress.feed(sevenZip.takeOutput()))
                last = percent;
        }
        if (const std::optional<int> percent = progress.feed(sevenZip.takeOutput()))
            last = percent;
        const Platform::ProcessResult result = sevenZip.result();
        QVERIFY2(result.succeeded, result.errorOutput.constData());
        QVERIFY(last.has_value());
    }

    // 7za's zip writer stores on its own what deflate cannot shrink; what compresses must be compressed.
    const QMap<QString, QString> method = methods(archive);
    for (const QString &path : std::as_const(stored))
        QCOMPARE(method.value(path), storedMethod);
    for (const QString &path : {QStringLiteral("scenes/shot.lws"), QStringLiteral("deep/images/noise.exr"),
                                QStringLiteral("textures/-lead.png"), QStringLiteral(".hidden.tga")})
        QVERIFY2(!method.value(path).isEmpty() && method.value(path) != storedMethod, qPrintable(path));

    const QString unpacked = root.path() + QStringLiteral("/unpacked");
    QProcess unpack;
    unpack.start(sevenZipProgram(), {QStringLiteral("x"), QStringLiteral("-o") + unpacked, archive});
    QVERIFY(unpack.waitForFinished(-1));
    QCOMPARE(unpack.exitCode(), 0);
    QCOMPARE(tree(unpacked), tree(project.chopped(1)));
}

QTEST_GUILESS_MAIN(ArchiveSetsTest)
#include "tst_archive_sets.moc"
