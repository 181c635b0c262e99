// Writing below one folder through descriptors: no name leads out of it, no
// link on the way is followed, and a deep name never meets the path limit.

#include "platform/files.h"
#include "platform/folder_writer.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace Files = Platform::Files;

class TestFolderWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unsafeNames_data();
    void unsafeNames();
    void linkOnTheWay_data();
    void linkOnTheWay();
    void deepNames();
    void existingFileKept();
};

void TestFolderWriter::unsafeNames_data()
{
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<bool>("safe");

    QTest::newRow("plain") << QStringList{QStringLiteral("a"), QStringLiteral("b.png")} << true;
    QTest::newRow("odd but safe") << QStringList{QStringLiteral("-n\n\U0001F600"), QStringLiteral("...")} << true;
    QTest::newRow("up") << QStringList{QStringLiteral(".."), QStringLiteral("b.png")} << false;
    QTest::newRow("up at the end") << QStringList{QStringLiteral("a"), QStringLiteral("..")} << false;
    QTest::newRow("here") << QStringList{QStringLiteral("."), QStringLiteral("b.png")} << false;
    QTest::newRow("empty part") << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")} << false;
    QTest::newRow("slash in a part") << QStringList{QStringLiteral("a/../../b")} << false;
    QTest::newRow("zero character") << QStringList{QStringLiteral("a") + QChar(0) + QStringLiteral("b")} << false;
    QTest::newRow("nothing") << QStringList() << false;
}

void TestFolderWriter::unsafeNames()
{
    QFETCH(QStringList, parts);
    QFETCH(bool, safe);
    QCOMPARE(Files::FolderWriter::isSafe(parts), safe);

    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/in");
    QVERIFY(QDir().mkpath(folder));
    Files::FolderWriter writer;
    QVERIFY(writer.open(folder));
    Files::BinaryFileWriter file;
    QCOMPARE(writer.createFile(parts, file), safe);
    if (safe) {
        file.write("x", 1);
        QVERIFY(file.finish());
    }
    const QString links = dir.path() + QStringLiteral("/links");
    QVERIFY(QDir().mkpath(links));
    Files::FolderWriter linkWriter;
    QVERIFY(linkWriter.open(links));
    QCOMPARE(linkWriter.createLink(parts, QStringLiteral("/")), safe);
    // Nothing beside the folders, whatever the names.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
             (QStringList{QStringLiteral("in"), QStringLiteral("links")}));
}

// A link planted anywhere on the way, or at the folder itself, is never written through.
void TestFolderWriter::linkOnTheWay_data()
{
    QTest::addColumn<bool>("atTheFolder");
    QTest::newRow("link below the folder") << false;
    QTest::newRow("link at the folder") << true;
}

void TestFolderWriter::linkOnTheWay()
{
    QFETCH(bool, atTheFolder);
    QTemporaryDir dir;
    const QString elsewhere = dir.path() + QStringLiteral("/elsewhere");
    QVERIFY(QDir().mkpath(elsewhere));
    const QString folder = dir.path() + QStringLiteral("/in");
    Files::FolderWriter writer;
    if (atTheFolder) {
        QVERIFY(QFile::link(elsewhere, folder));
        QVERIFY(!writer.open(folder));
    } else {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::link(elsewhere, folder + QStringLiteral("/sub")));
        QVERIFY(writer.open(folder));
    }
    Files::BinaryFileWriter file;
    QVERIFY(!writer.createFile({QStringLiteral("sub"), QStringLiteral("x")}, file));
    QVERIFY(!writer.createLink({QStringLiteral("sub"), QStringLiteral("y")}, QStringLiteral("/")));
    QVERIFY(!writer.openForReading({QStringLiteral("sub"), QStringLiteral("x")}));
    QCOMPARE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), QStringList());
}

// Forty folders of 200 bytes each: past the system's path limit as one path, not part by part.
void TestFolderWriter::deepNames()
{
    QTemporaryDir dir;
    Files::FolderWriter writer;
    QVERIFY(writer.open(dir.path()));
    QStringList parts;
    for (int i = 0; i < 40; ++i)
        parts.append(QString(200, QChar(u'a' + i % 26)));
    parts.append(QStringLiteral("copy.lwo"));
    Files::BinaryFileWriter file;
    QVERIFY(writer.createFile(parts, file));
    file.write("LWO", 3);
    QVERIFY(file.finish());
    const std::unique_ptr<QIODevice> back = writer.openForReading(parts);
    QVERIFY(back);
    QCOMPARE(back->readAll(), QByteArray("LWO"));
    QVERIFY(writer.createLink(parts.mid(0, 40) + QStringList{QStringLiteral("link")}, QStringLiteral("/")));
    // QDir cannot remove what lies deeper than the path limit; rm works part by part.
    QCOMPARE(QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), dir.path()}), 0);
}

void TestFolderWriter::existingFileKept()
{
    QTemporaryDir dir;
    QFile mine(dir.path() + QStringLiteral("/mine"));
    QVERIFY(mine.open(QIODevice::WriteOnly) && mine.write("mine") == 4);
    mine.close();
    Files::FolderWriter writer;
    QVERIFY(writer.open(dir.path()));
    Files::BinaryFileWriter file;
    QVERIFY(!writer.createFile({QStringLiteral("mine")}, file));
    QVERIFY(!writer.createLink({QStringLiteral("mine")}, QStringLiteral("/")));
    QVERIFY(mine.open(QIODevice::ReadOnly));
    QCOMPARE(mine.readAll(), QByteArray("mine"));
}

QTEST_GUILESS_MAIN(TestFolderWriter)
#include "tst_folder_writer.moc"
