// The compression runs of a project: the real 7za writing both sets into one
// archive that unpacks to the very tree of the project, odd names included.

#include "archive_run.h"
#include "platform/process.h"
#include "platform/tree_description.h"
#include "prepare/archive/archive_sets.h"
#include "prepare/archive/compression_runs.h"
#include "prepare/archive/sevenzip_progress.h"
#include "sample_contents.h"
#include "targa_image.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>

using namespace ArchiveTest;

Q_DECLARE_METATYPE(CompressionLevel)

namespace {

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

} // namespace

class CompressionRunsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bothSetsInOneArchive_data();
    void bothSetsInOneArchive();
};

void CompressionRunsTest::bothSetsInOneArchive_data()
{
    QTest::addColumn<CompressionLevel>("level");
    QTest::addColumn<QString>("storedMethod");

    QTest::newRow("7z") << CompressionLevel::Maximum << "Copy";
    QTest::newRow("zip") << CompressionLevel::Speed << "Store";
}

void CompressionRunsTest::bothSetsInOneArchive()
{
    QFETCH(CompressionLevel, level);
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

    const ArchiveSets sets = splitProject(
        project,
        Platform::Files::describeTree(project, [](const Platform::Files::FollowedLink &) { return true; }).files);
    QStringList stored = sets.stored;
    stored.sort();
    // A plate reached through a link to a folder is stored like any other.
    QCOMPARE(stored, (QStringList{QStringLiteral("-lead.png"), QStringLiteral("emoji \U0001F3AC/plate.jpg"),
                                  QStringLiteral("images/linked plate.exr"), QStringLiteral("images/noise.exr"),
                                  QStringLiteral("linked library/plate.exr"), QStringLiteral("starX.png")}));
    QCOMPARE(sets.storedBytes, 6 * sampledSize);
    // The dangling link stays with 7za's walk, which reports it; this run packs what is there.
    QVERIFY(QFile::remove(project + QStringLiteral("dangling.exr")));

    const QString listFile = root.path() + QStringLiteral("/stored_files.txt");
    QVERIFY(writeFile(listFile, listFileContent(sets.stored)));
    const QString archive =
        root.path() + (level == CompressionLevel::Maximum ? QStringLiteral("/a.vul") : QStringLiteral("/a.zip"));
    const QList<CompressionRun> runs = compressionRuns(archive, level, sets, listFile);
    QCOMPARE(runs.size(), 2);
    // p7zip packs a link itself unless told to follow it; later 7-Zip follows by itself.
    const QStringList follow = KORVO_TEST_7ZA_FOLLOWS_LINKS ? QStringList() : QStringList{QStringLiteral("-l")};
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

QTEST_GUILESS_MAIN(CompressionRunsTest)
#include "tst_compression_runs.moc"
