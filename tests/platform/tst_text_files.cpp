/*
 * Tests the line reader, line writer and atomic whole-file write of Files against real files, in a
 * fresh temporary directory for each test. Reading is checked for every line-end convention, UTF-8
 * and reads past the end. Writing is checked for UTF-8 output ending each line in "\n", truncation
 * of older content, failure on unreachable paths and on a simulated full disk, refusal to write
 * through symbolic links, and the file identity that isSameRegularFile compares. The atomic write
 * is checked for the resulting file mode, an untouched old file on failure, no leftover entries,
 * links being replaced rather than followed, and a directory that refuses new files.
 */
#include "platform/files.h"
#include "test_session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>

using namespace Platform;

namespace {

QStringList names(const QString &directory)
{
    // Includes hidden and system entries and sorts them, so a comparison also catches a leftover
    // temporary file or link.
    QStringList result =
        QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    result.sort();
    return result;
}

// A copy would close the one file twice.
static_assert(!std::is_copy_constructible_v<Files::TextFileWriter> &&
              !std::is_copy_assignable_v<Files::TextFileWriter>);

} // namespace

class TestTextFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void readLines_data();
    void readLines();
    void readerOpenFailsOnMissingFile();
    void writerBytes();
    void writerAfterCloseHasNoEffect();
    void writerReportsAFullDisk();
    void writerNeverWritesThroughALink_data();
    void writerNeverWritesThroughALink();
    void writerKnowsItsOwnFile();

    void atomicWriteNarrowsAnOlderMode();
    void atomicWriteFailsWithoutTouchingTheOldFile();
    void atomicWriteNeverFollowsALink_data();
    void atomicWriteNeverFollowsALink();
    void atomicWriteIntoUnwritableDirectory_data();
    void atomicWriteIntoUnwritableDirectory();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

void TestTextFiles::init()
{
    // A new temporary directory for every test; the previous one is removed with its contents when
    // the pointer is reassigned.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_path = m_dir->path();
}

void TestTextFiles::readLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("line feeds") << QByteArray("one\ntwo\n")
                                << QStringList{QStringLiteral("one"), QStringLiteral("two")};
    QTest::newRow("carriage returns") << QByteArray("one\rtwo\r")
                                      << QStringList{QStringLiteral("one"), QStringLiteral("two")};
    // "\r\n" counts as one line end, not two.
    QTest::newRow("both as one end") << QByteArray("one\r\ntwo\r\n")
                                     << QStringList{QStringLiteral("one"), QStringLiteral("two")};
    // The reverse pair "\n\r" is not merged, giving an empty middle line.
    QTest::newRow("line feed then carriage return is two ends")
        << QByteArray("one\n\rtwo") << QStringList{QStringLiteral("one"), QString(), QStringLiteral("two")};
    // The explicit length of 7 keeps the zero byte inside the array instead of ending the literal
    // there.
    QTest::newRow("zero byte ends a line")
        << QByteArray("one\0two", 7) << QStringList{QStringLiteral("one"), QStringLiteral("two")};
    QTest::newRow("no end on the last line")
        << QByteArray("one\ntwo") << QStringList{QStringLiteral("one"), QStringLiteral("two")};
    QTest::newRow("empty lines kept") << QByteArray("\n\nx\n")
                                      << QStringList{QString(), QString(), QStringLiteral("x")};
    QTest::newRow("mixed ends") << QByteArray("a\r\nb\nc\rd")
                                << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                               QStringLiteral("d")};
    // The literal is split so that "e" is not read as part of the preceding hex escape.
    QTest::newRow("UTF-8") << QByteArray("Gr\xc3\xbc\xc3\x9f"
                                         "e\n\xf0\x9f\x8e\xac\n")
                           << QStringList{QStringLiteral("Grüße"), QString::fromUtf8("\xf0\x9f\x8e\xac")};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
}

void TestTextFiles::readLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    const QString path = m_path + QStringLiteral("/text");
    QVERIFY(writeFile(path, bytes));

    Files::TextFileReader reader;
    QVERIFY(reader.open(path));
    QStringList read;
    while (!reader.atEnd())
        read.append(reader.readLine());
    QCOMPARE(read, lines);
    QVERIFY(reader.atEnd());
    // Reading past the end keeps returning an empty string.
    QCOMPARE(reader.readLine(), QString());
    QCOMPARE(reader.readLine(), QString());
}

void TestTextFiles::readerOpenFailsOnMissingFile()
{
    Files::TextFileReader reader;
    // A failed open leaves the reader at its end, so a read loop stops at once.
    QVERIFY(!reader.open(m_path + QStringLiteral("/missing")));
    QVERIFY(reader.atEnd());
    QCOMPARE(reader.readLine(), QString());
}

void TestTextFiles::writerBytes()
{
    const QString path = m_path + QStringLiteral("/out.txt");
    // Longer existing content shows that create truncates the file.
    QVERIFY(writeFile(path, "an older and longer content"));
    {
        Files::TextFileWriter writer;
        QVERIFY(writer.create(path));
        QVERIFY(writer.isOpen());
        writer.writeLine(QStringLiteral("Grüße"));
        writer.writeLine(QString());
        writer.writeLine(QStringLiteral("last"));
    }
    // Each line, the empty one included, ends with "\n" and is encoded as UTF-8; the file is
    // complete once the writer leaves scope.
    QCOMPARE(readFile(path), QByteArray("Gr\xc3\xbc\xc3\x9f"
                                        "e\n\nlast\n"));
    Files::TextFileWriter failing;
    QVERIFY(!failing.create(m_path + QStringLiteral("/missing/out.txt")));
    QVERIFY(!failing.isOpen());
}

void TestTextFiles::writerAfterCloseHasNoEffect()
{
    const QString path = m_path + QStringLiteral("/out.txt");
    Files::TextFileWriter writer;
    QVERIFY(writer.create(path));
    writer.writeLine(QStringLiteral("kept"));
    // finish closes the file and reports success; writes after it are dropped.
    QVERIFY(writer.finish());
    QVERIFY(!writer.isOpen());
    writer.writeLine(QStringLiteral("lost"));
    QCOMPARE(readFile(path), QByteArrayLiteral("kept\n"));
}

void TestTextFiles::writerReportsAFullDisk()
{
    const QString path = m_path + QStringLiteral("/KORVObinder.log");
    const QString line(100, u'x');
    bool finished = true;
    {
        // While alive, the limit caps file size at 4096 bytes; 100 lines of 101 bytes, 10100 in
        // all, exceed it, and finish reports the failed write.
        const FileSizeLimit fullDisk(4096, FileSizeLimit::Overstep::FailsTheWrite);
        QVERIFY(fullDisk.active());
        Files::TextFileWriter writer;
        QVERIFY(writer.create(path));
        for (int i = 0; i < 100; ++i)
            writer.writeLine(line);
        finished = writer.finish();
    }
    QVERIFY(!finished);

    Files::TextFileWriter nowhere;
    QVERIFY(!nowhere.create(m_path + QStringLiteral("/missing/KORVObinder.log")));
    // finish on a writer whose create failed also returns false.
    QVERIFY(!nowhere.finish());
}

void TestTextFiles::writerNeverWritesThroughALink_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("link to a file") << QStringLiteral("elsewhere/victim");
    QTest::newRow("dangling link") << QStringLiteral("elsewhere/missing");
    QTest::newRow("link to a folder") << QStringLiteral("elsewhere");
}

void TestTextFiles::writerNeverWritesThroughALink()
{
    QFETCH(QString, target);
    const QString elsewhere = m_path + QStringLiteral("/elsewhere");
    const QString path = m_path + QStringLiteral("/KORVObinder.log");
    QVERIFY(QDir().mkpath(elsewhere));
    QVERIFY(writeFile(elsewhere + QStringLiteral("/victim"), "victim"));
    // The log path is a link to the row's target: a file, a missing file or a folder.
    QVERIFY(QFile::link(m_path + u'/' + target, path));

    Files::TextFileWriter writer;
    // create puts a new regular file in place of the link, so the folder elsewhere keeps exactly
    // its one original file and content.
    QVERIFY(writer.create(path));
    writer.writeLine(QStringLiteral("new"));
    QVERIFY(writer.finish());

    QCOMPARE(readFile(path), QByteArrayLiteral("new\n"));
    QVERIFY(!QFileInfo(path).isSymLink());
    QVERIFY(Files::isSameRegularFile(path, writer.identity()));
    QCOMPARE(names(elsewhere), QStringList{QStringLiteral("victim")});
    QCOMPARE(readFile(elsewhere + QStringLiteral("/victim")), QByteArrayLiteral("victim"));
}

// Only the file create() made counts as the writer's own: not a link put in
// its place, nor another file of the same name.
void TestTextFiles::writerKnowsItsOwnFile()
{
    const QString path = m_path + QStringLiteral("/KORVObinder.log");
    const QString moved = m_path + QStringLiteral("/moved.log");
    Files::TextFileWriter writer;
    // Before create, the identity matches no file.
    QVERIFY(!Files::isSameRegularFile(path, writer.identity()));
    QVERIFY(writer.create(path));
    QVERIFY(writer.finish());
    QVERIFY(Files::isSameRegularFile(path, writer.identity()));

    // Moving the file and putting a link to it at the old name breaks the match, as does a new
    // file of the same name.
    QVERIFY(QFile::rename(path, moved));
    QVERIFY(QFile::link(moved, path));
    QVERIFY(!Files::isSameRegularFile(path, writer.identity()));
    QVERIFY(QFile::remove(path));
    QVERIFY(writeFile(path, "another"));
    QVERIFY(!Files::isSameRegularFile(path, writer.identity()));
    QVERIFY(!Files::isSameRegularFile(m_path + QStringLiteral("/missing.log"), writer.identity()));

    Files::TextFileWriter failed;
    QVERIFY(!failed.create(m_path + QStringLiteral("/missing/KORVObinder.log")));
    // A failed create leaves the identity marked invalid.
    QVERIFY(!failed.identity().valid);
}

void TestTextFiles::atomicWriteNarrowsAnOlderMode()
{
    const QString path = m_path + QStringLiteral("/settings.ini");
    QVERIFY(writeFile(path, "old"));
    // The file starts out readable by everyone, mode 0644.
    QVERIFY(::chmod(path.toUtf8().constData(), 0644) == 0);

    QVERIFY(Files::writeTextFileAtomically(path, {QStringLiteral("one"), QStringLiteral("zwei ü")}));
    QCOMPARE(readFile(path), QByteArray("one\nzwei \xc3\xbc\n"));
    // The rewritten file gets 0600, not the older and wider mode.
    QCOMPARE(fileMode(path), 0600);
    // An explicit mode is used for a new file, and an empty line list gives an empty file.
    QVERIFY(Files::writeTextFileAtomically(m_path + QStringLiteral("/fresh"), {}, 0640));
    QCOMPARE(fileMode(m_path + QStringLiteral("/fresh")), 0640);
    QCOMPARE(readFile(m_path + QStringLiteral("/fresh")), QByteArray());
    // No temporary file is left next to the results.
    QCOMPARE(names(m_path), (QStringList{QStringLiteral("fresh"), QStringLiteral("settings.ini")}));
}

void TestTextFiles::atomicWriteFailsWithoutTouchingTheOldFile()
{
    const QString path = m_path + QStringLiteral("/settings.ini");
    QVERIFY(writeFile(path, "old content\n"));
    // 1000 lines of 100 characters, over 100000 bytes, cannot fit under the 4096-byte limit.
    const QStringList lines(1000, QString(100, u'x'));

    bool written = true;
    {
        const FileSizeLimit fullDisk(4096, FileSizeLimit::Overstep::FailsTheWrite);
        QVERIFY(fullDisk.active());
        written = Files::writeTextFileAtomically(path, lines);
    }

    QVERIFY(!written);
    QCOMPARE(readFile(path), QByteArrayLiteral("old content\n"));
    // The failed temporary file is removed too, leaving only the old file.
    QCOMPARE(names(m_path), QStringList{QStringLiteral("settings.ini")});
}

// Whatever lies at the temporary name or at the file's own name is replaced:
// an older save's leftover, or a link, whose target is never written.
void TestTextFiles::atomicWriteNeverFollowsALink_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("linked");
    QTest::addColumn<bool>("targetExists");

    QTest::newRow("leftover temporary file") << QStringLiteral("settings.ini.tmp") << false << false;
    QTest::newRow("link at the temporary name") << QStringLiteral("settings.ini.tmp") << true << true;
    QTest::newRow("dangling link at the temporary name") << QStringLiteral("settings.ini.tmp") << true << false;
    QTest::newRow("link at the file's name") << QStringLiteral("settings.ini") << true << true;
}

void TestTextFiles::atomicWriteNeverFollowsALink()
{
    QFETCH(QString, name);
    QFETCH(bool, linked);
    QFETCH(bool, targetExists);
    const QString elsewhere = m_path + QStringLiteral("/elsewhere");
    const QString target = elsewhere + QStringLiteral("/victim");
    const QString occupied = m_path + QStringLiteral("/work/") + name;
    const QString path = m_path + QStringLiteral("/work/settings.ini");
    QVERIFY(QDir().mkpath(elsewhere) && QDir().mkpath(m_path + QStringLiteral("/work")));
    if (targetExists)
        QVERIFY(writeFile(target, "victim"));
    if (linked)
        QCOMPARE(::symlink(target.toUtf8().constData(), occupied.toUtf8().constData()), 0);
    else
        QVERIFY(writeFile(occupied, "login=old"));

    QVERIFY(Files::writeTextFileAtomically(path, {QStringLiteral("new")}));

    QCOMPARE(readFile(path), QByteArrayLiteral("new\n"));
    QVERIFY(!QFileInfo(path).isSymLink());
    // The result is a regular file with mode 0600, whatever lay at either name before.
    QCOMPARE(fileMode(path), 0600);
    QCOMPARE(names(m_path + QStringLiteral("/work")), QStringList{QStringLiteral("settings.ini")});
    QCOMPARE(names(elsewhere), targetExists ? QStringList{QStringLiteral("victim")} : QStringList());
    if (targetExists)
        QCOMPARE(readFile(target), QByteArrayLiteral("victim"));
}

// A folder that refuses new files: a writable file is rewritten in place and
// narrowed to owner-only; a file that may not be written stays as it is.
void TestTextFiles::atomicWriteIntoUnwritableDirectory_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("writes");

    QTest::newRow("writable file") << 0644 << true;
    QTest::newRow("read-only file") << 0444 << false;
}

void TestTextFiles::atomicWriteIntoUnwritableDirectory()
{
    QFETCH(int, mode);
    QFETCH(bool, writes);
    // A missing parent directory fails; this runs before the skip, so it is checked even as the
    // superuser.
    QVERIFY(!Files::writeTextFileAtomically(m_path + QStringLiteral("/missing/settings.ini"), {QStringLiteral("x")}));
    if (::geteuid() == 0)
        QSKIP("Directory permissions do not stop the superuser; the settings tests run this as another user");
    const QString locked = m_path + QStringLiteral("/locked");
    const QString path = locked + QStringLiteral("/settings.ini");
    QVERIFY(QDir(m_path).mkdir(QStringLiteral("locked")));
    QVERIFY(writeFile(path, "old"));
    QVERIFY(::chmod(path.toUtf8().constData(), mode_t(mode)) == 0);
    // Mode 0500 lets the directory be read but takes no new entries, so no temporary file can be
    // made beside the file.
    QVERIFY(::chmod(locked.toUtf8().constData(), 0500) == 0);
    const bool written = Files::writeTextFileAtomically(path, {QStringLiteral("new")});
    ::chmod(locked.toUtf8().constData(), 0700);
    QCOMPARE(written, writes);
    QCOMPARE(readFile(path), writes ? QByteArrayLiteral("new\n") : QByteArrayLiteral("old"));
    // An in-place rewrite narrows the mode to 0600; a refused write leaves the mode as it was.
    QCOMPARE(fileMode(path), writes ? 0600 : mode);
    QCOMPARE(names(locked), QStringList{QStringLiteral("settings.ini")});
}

// No GUI application is needed, as only files are involved.
QTEST_GUILESS_MAIN(TestTextFiles)
#include "tst_text_files.moc"
