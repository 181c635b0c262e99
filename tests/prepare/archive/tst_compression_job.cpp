// A whole compression job with the real 7za: every folder's sets written into
// one archive, in the format of the level, with the list of entries as a single
// run of 7za writes it, so that the size the report gives is that of the
// archive the farm receives less the log; only the runs before the last skip
// compressing that list, which the next run writes anew.

#include "archive_run.h"
#include "platform/tree_description.h"
#include "prepare/archive/compression_job.h"
#include "sample_contents.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace ArchiveTest;

Q_DECLARE_METATYPE(CompressionLevel)

namespace {

using Files = QMap<QString, QByteArray>;

// The first byte of a 7z archive's list of entries: kEncodedHeader (0x17) when
// 7za compressed it, kHeader (0x01) when it wrote it plain; -1 when unreadable.
int headerKind(const QString &archive)
{
    constexpr qint64 startHeaderSize = 32;
    constexpr qint64 nextHeaderOffsetAt = 12;
    QFile file(archive);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray start = file.read(startHeaderSize);
    if (start.size() != startHeaderSize)
        return -1;
    const auto offset = qFromLittleEndian<quint64>(start.constData() + nextHeaderOffsetAt);
    if (!file.seek(startHeaderSize + qint64(offset)))
        return -1;
    const QByteArray kind = file.read(1);
    return kind.size() == 1 ? int(uchar(kind.front())) : -1;
}

QList<Platform::Files::TreeFile> filesBelow(const QString &directory)
{
    return Platform::Files::describeTree(directory, [](const Platform::Files::FollowedLink &) { return true; }).files;
}

} // namespace

class CompressionJobTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneArchive_data();
    void oneArchive();
};

void CompressionJobTest::oneArchive_data()
{
    QTest::addColumn<CompressionLevel>("level");
    QTest::addColumn<Files>("project");
    QTest::addColumn<Files>("beside");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("runs");

    const Files both{{QStringLiteral("scenes/shot.lws"), sceneText(4000)},
                     {QStringLiteral("images/plate.exr"), incompressible(4000, 1)},
                     {QStringLiteral("images/grain.png"), incompressible(6000, 2)}};
    const Files compressedOnly{{QStringLiteral("scenes/shot.lws"), sceneText(4000)}};
    const Files storedOnly{{QStringLiteral("images/plate.exr"), incompressible(4000, 3)}};
    const Files added{{QStringLiteral("library/sky.exr"), incompressible(5000, 4)},
                      {QStringLiteral("library/tree.lwo"), sceneText(3000)}};

    for (const CompressionLevel level : {CompressionLevel::Maximum, CompressionLevel::Speed}) {
        const QString format = level == CompressionLevel::Maximum ? QStringLiteral("7z") : QStringLiteral("zip");
        const auto row = [&](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(format + QLatin1Char(' ') + QLatin1String(name)));
        };
        row("compressed and stored") << level << both << Files() << format << 2;
        row("compressed only: one run") << level << compressedOnly << Files() << format << 1;
        row("stored only") << level << storedOnly << Files() << format << 2;
        row("a folder added beside the project: four runs") << level << both << added << format << 4;
        row("a folder of stored files beside a compressed project")
            << level << compressedOnly << storedOnly << format << 3;
    }
}

void CompressionJobTest::oneArchive()
{
    QFETCH(CompressionLevel, level);
    QFETCH(Files, project);
    QFETCH(Files, beside);
    QFETCH(QString, format);
    QFETCH(int, runs);

    QTemporaryDir root;
    const QString projectFolder = root.path() + QStringLiteral("/project/");
    const QString besideFolder = root.path() + QStringLiteral("/beside/");
    for (auto it = project.cbegin(); it != project.cend(); ++it)
        QVERIFY(writeFile(projectFolder + it.key(), it.value()));
    for (auto it = beside.cbegin(); it != beside.cend(); ++it)
        QVERIFY(writeFile(besideFolder + it.key(), it.value()));
    Files all = project;
    all.insert(beside);
    // The real 7za, its command lines written down on the way.
    const QString commandLines = root.path() + QStringLiteral("/command_lines.txt");
    const QString recorder = root.path() + QStringLiteral("/7za");
    QVERIFY(writeFile(recorder, "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + QFile::encodeName(commandLines) +
                                    "'\nexec '" + QFile::encodeName(sevenZipProgram()) + "' \"$@\"\n"));
    QVERIFY(QFile::setPermissions(recorder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    CompressionJob job{.sevenZip = recorder,
                       .folders = {{projectFolder, filesBelow(projectFolder)}},
                       .writtenName = root.path() + QStringLiteral("/written.") + format,
                       .level = level,
                       .extraSwitches =
                           KORVO_TEST_7ZA_FOLLOWS_LINKS ? QStringList() : QStringList{QStringLiteral("-l")},
                       .listFile = root.path() + QStringLiteral("/stored.txt")};
    if (!beside.isEmpty())
        job.folders.append({besideFolder, filesBelow(besideFolder)});

    const Platform::ProcessResult result = runCompressionJob(job, {});

    QVERIFY2(result.succeeded, result.errorOutput.constData());
    const Listing listing = list(job.writtenName);
    QCOMPARE(listing.type, format);
    QCOMPARE(listing.files, QSet<QString>(all.keyBegin(), all.keyEnd()));
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        QCOMPARE(extract(job.writtenName, it.key()), it.value());
    // Every 7z run whose archive a later run rewrites leaves its list of entries plain; zip has no such switch.
    const QStringList lines = QString::fromUtf8(readFile(commandLines)).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), runs);
    for (qsizetype run = 0; run < lines.size(); ++run) {
        const bool plain = format == QLatin1String("7z") && run + 1 < lines.size();
        QVERIFY2(lines.at(run).split(u' ').contains(QStringLiteral("-mhc=off")) == plain, qPrintable(lines.at(run)));
    }
    if (format == QLatin1String("7z"))
        QCOMPARE(headerKind(job.writtenName), 0x17);
    QVERIFY(!QFile::exists(job.listFile));
}

QTEST_GUILESS_MAIN(CompressionJobTest)
#include "tst_compression_job.moc"
