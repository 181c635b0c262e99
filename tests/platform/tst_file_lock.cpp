// The lock that keeps two preparations apart: held until its object goes or
// its program ends, never taken through a planted link, refused politely
// where no lock file can be made.

#include "platform/file_lock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using Platform::Files::FileLock;

Q_DECLARE_METATYPE(FileLock::Outcome)

class TestFileLock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void heldUntilReleased();
    void atThePlace_data();
    void atThePlace();
    void heldByAnotherProgram();
    void lookedAtWithoutTaking();
};

void TestFileLock::heldUntilReleased()
{
    QTemporaryDir directory;
    const QString path = directory.path() + QStringLiteral("/KORVObinder.lock");
    {
        FileLock first;
        QCOMPARE(first.take(path), FileLock::Outcome::Taken);
        FileLock second;
        QCOMPARE(second.take(path), FileLock::Outcome::HeldElsewhere);
    }
    FileLock again;
    QCOMPARE(again.take(path), FileLock::Outcome::Taken);
    QVERIFY(QFileInfo(path).isFile());
}

// What lies at the lock's name before it is taken.
void TestFileLock::atThePlace_data()
{
    QTest::addColumn<QString>("planted");
    QTest::addColumn<FileLock::Outcome>("outcome");

    QTest::newRow("nothing") << QString() << FileLock::Outcome::Taken;
    QTest::newRow("a lock file of an earlier run") << QStringLiteral("file") << FileLock::Outcome::Taken;
    QTest::newRow("a link to a file outside") << QStringLiteral("link") << FileLock::Outcome::Taken;
    QTest::newRow("a link that points nowhere") << QStringLiteral("dangling") << FileLock::Outcome::Taken;
    QTest::newRow("a folder") << QStringLiteral("folder") << FileLock::Outcome::Unavailable;
    QTest::newRow("a named pipe") << QStringLiteral("pipe") << FileLock::Outcome::Unavailable;
}

void TestFileLock::atThePlace()
{
    QFETCH(QString, planted);
    QFETCH(FileLock::Outcome, outcome);

    QTemporaryDir directory;
    const QString path = directory.path() + QStringLiteral("/KORVObinder.lock");
    const QString outside = directory.path() + QStringLiteral("/outside.txt");
    QFile target(outside);
    QVERIFY(target.open(QIODevice::WriteOnly) && target.write("the customer's file") > 0);
    target.close();
    if (planted == QLatin1String("file")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (planted == QLatin1String("link")) {
        QVERIFY(QFile::link(outside, path));
    } else if (planted == QLatin1String("dangling")) {
        QVERIFY(QFile::link(directory.path() + QStringLiteral("/nowhere"), path));
    } else if (planted == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (planted == QLatin1String("pipe")) {
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    }

    FileLock lock;
    QCOMPARE(lock.take(path), outcome);
    // Never through a link: what it pointed to is as it was, and nothing appeared where it pointed.
    QVERIFY(!QFileInfo(path).isSymLink());
    QFile check(outside);
    QVERIFY(check.open(QIODevice::ReadOnly));
    QCOMPARE(check.readAll(), QByteArray("the customer's file"));
    QVERIFY(!QFileInfo::exists(directory.path() + QStringLiteral("/nowhere")));
}

// Another program holds the lock, then is killed: the system lets go of it.
void TestFileLock::heldByAnotherProgram()
{
    QTemporaryDir directory;
    const QString path = directory.path() + QStringLiteral("/KORVObinder.lock");
    {
        FileLock mine;
        QCOMPARE(mine.take(path), FileLock::Outcome::Taken);
    }
    if (QStandardPaths::findExecutable(QStringLiteral("flock")).isEmpty())
        QSKIP("util-linux's flock(1) is needed to hold the lock from another program");
    QProcess other;
    // One process from the lock to the kill: the shell becomes the sleep that holds it.
    other.start(QStringLiteral("sh"),
                {QStringLiteral("-c"), QStringLiteral("exec 9>>\"$0\" && flock 9 && exec sleep 600"), path});
    QVERIFY(other.waitForStarted());
    // A lock taken before the other program had it goes at once, so that it can take it.
    QTRY_VERIFY(FileLock().take(path) == FileLock::Outcome::HeldElsewhere);
    other.kill();
    QVERIFY(other.waitForFinished());
    FileLock after;
    QCOMPARE(after.take(path), FileLock::Outcome::Taken);
}

// The check looks at the base directory's lock without keeping it: it sees a
// preparation's lock, leaves none behind, and a preparation that meets the
// look in its moment takes the lock once it has passed.
void TestFileLock::lookedAtWithoutTaking()
{
    QTemporaryDir directory;
    const QString folder = directory.path();
    QVERIFY(!FileLock::folderHeldElsewhere(folder));
    {
        FileLock preparation;
        QCOMPARE(preparation.takeFolder(folder), FileLock::Outcome::Taken);
        QVERIFY(FileLock::folderHeldElsewhere(folder));
    }
    QVERIFY(!FileLock::folderHeldElsewhere(folder));
    {
        FileLock after;
        QCOMPARE(after.takeFolder(folder), FileLock::Outcome::Taken);
    }

    // A look that lasts 60 ms, as a slow one could: a preparation taking the
    // lock at once finds it held, one taking it soon waits it out.
    const int look = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(look >= 0);
    QCOMPARE(::flock(look, LOCK_SH | LOCK_NB), 0);
    {
        FileLock atOnce;
        QCOMPARE(atOnce.takeFolder(folder), FileLock::Outcome::HeldElsewhere);
    }
    std::thread release([look] {
        ::usleep(60 * 1000);
        ::close(look);
    });
    FileLock soon;
    const FileLock::Outcome outcome = soon.takeFolderSoon(folder);
    release.join();
    QCOMPARE(outcome, FileLock::Outcome::Taken);
}

QTEST_GUILESS_MAIN(TestFileLock)
#include "tst_file_lock.moc"
