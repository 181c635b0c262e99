// An archive reaches its name only whole: what 7za's listing says and how it is
// compared with the project, how the kind of 7za is told from its banner, and
// hostile runs through the real preparation with the real 7za (a force quit,
// files planted beside the archive, a 7za that lies), each leaving the project
// and the folders outside byte for byte as they were.

#include "another_user.h"
#include "archive_run.h"
#include "lightwave_fixtures.h"
#include "observed_run.h"
#include "platform/file_links.h"
#include "prepare/archive/archive_comparison.h"
#include "prepare/archive/archive_listing.h"
#include "prepare/archive/sevenzip_kind.h"
#include "prepare/pack/archive_builder.h"
#include "prepare/pack/lightwave_copies.h"

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <csignal>
#include <sys/stat.h>

using namespace ArchiveTest;

Q_DECLARE_METATYPE(SevenZipKind)
Q_DECLARE_METATYPE(ArchiveDifference::Kind)

namespace {

using Kind = ArchiveDifference::Kind;

// What the plan judges a file from outside to be when it offers it.
Platform::Files::FileIdentity judged(const QString &path)
{
    return Platform::Files::regularFile(path).identity;
}

const QString scene = QStringLiteral("shot.lws");
const QString archiveName = QStringLiteral("shot.vul");
const QString maximumPartial = archiveName + QStringLiteral(".korvo-partial.7z");
const QString logName = QStringLiteral("KORVObinder.log");
const QString unknownKindText =
    QStringLiteral("The 7za in the KORVObinder directory is of a kind KORVObinder does not know: it might send links "
                   "instead of the files they point to.\nPlease put back the 7za that came with KORVObinder.");

// Every entry below `directory` without following links: files with their
// bytes, links with their target, folders as "<dir>".
QMap<QString, QByteArray> snapshot(const QString &directory)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(directory, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString path = it.filePath().mid(directory.size());
        if (info.isSymLink())
            entries.insert(path, "link to " + QFile::encodeName(info.symLinkTarget()));
        else if (info.isDir())
            entries.insert(path, "<dir>");
        else
            entries.insert(path, readFile(it.filePath()));
    }
    return entries;
}

// Path -> size of every file in the archive, as the real 7za lists it.
QMap<QString, qint64> archivedSizes(const QString &archive)
{
    QProcess sevenZip;
    sevenZip.start(sevenZipProgram(), {QStringLiteral("l"), QStringLiteral("-slt"), archive});
    sevenZip.waitForFinished(-1);
    QMap<QString, qint64> sizes;
    for (const ListedFile &file : parseArchiveListing(sevenZip.readAllStandardOutput()))
        sizes.insert(file.path, file.size);
    return sizes;
}

// Text that compresses, slowly: hexadecimal digits of a pseudo-random stream.
QByteArray slowToCompress(qsizetype size)
{
    return incompressible(int(size / 2), 31).toHex();
}

bool sevenZipRunsFrom(const QString &program)
{
    QDirIterator processes(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (processes.hasNext()) {
        const QString process = processes.next();
        bool isPid = false;
        processes.fileName().toInt(&isPid);
        if (isPid && QFile::symLinkTarget(process + QStringLiteral("/exe")) == program)
            return true;
    }
    return false;
}

// A 7za of this run still running: tests beside it run the same 7za, so it is
// told by its command line, which names the archive in the run's base directory.
bool sevenZipRunsFor(const QString &program, const QString &base)
{
    QDirIterator processes(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (processes.hasNext()) {
        const QString process = processes.next();
        if (QFile::symLinkTarget(process + QStringLiteral("/exe")) != program)
            continue;
        QFile commandLine(process + QStringLiteral("/cmdline"));
        if (commandLine.open(QIODevice::ReadOnly) && commandLine.readAll().contains(QFile::encodeName(base)))
            return true;
    }
    return false;
}

// A shell script in the place of 7za that hands everything to the real one
// except what `intercept` (shell code that sees the arguments as "$@") ends first.
bool installStandIn(const Fixture &run, const QByteArray &intercept)
{
    const QString program = run.base() + QStringLiteral("/7za");
    const QByteArray script =
        "#!/bin/sh\n" + intercept + "\nexec '" + QFile::encodeName(sevenZipProgram()) + "' \"$@\"\n";
    return writeFile(program, script) &&
           QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Ends the run that carries one of the arguments with status 0, having written nothing.
QByteArray skipRunWith(const QByteArray &pattern)
{
    return "for argument in \"$@\"; do case \"$argument\" in " + pattern + ") exit 0;; esac; done";
}

// A project with a compressed and a stored set, and a link to a file outside it.
struct HostileFixture : Fixture
{
    HostileFixture()
    {
        outside = ts.scratch() + QStringLiteral("/outside/");
        files = {{QStringLiteral("scenes/") + scene, "scene"},
                 {QStringLiteral("objects/ship.lwo"), QByteArray(4000, 'o')},
                 {QStringLiteral("images/noise.exr"), incompressible(320 * 1024, 21)}};
        ready = addFiles(files) && writeFile(outside + QStringLiteral("plate.tga"), "outside plate") &&
                QFile::link(outside + QStringLiteral("plate.tga"), project + QStringLiteral("images/plate.tga"));
        files.insert(QStringLiteral("images/plate.tga"), "outside plate");
    }

    // A scene that takes 7za seconds to compress, so that the first run is still writing when a test steps in.
    bool addSlowScene()
    {
        const QByteArray text = slowToCompress(4 << 20);
        files.insert(QStringLiteral("scenes/long.lws"), text);
        return writeFile(project + QStringLiteral("scenes/long.lws"), text);
    }

    // One preparation in a program of its own, until its partial archive has
    // begun; as the user `user` where one is given (setpriv), expecting to find
    // another preparation running with "waits", a base directory it cannot
    // open with "unlocked".
    bool startPreparationChild(QProcess &child, const QString &user = {}, const QString &expectation = {}) const
    {
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        QStringList arguments{base(), project, scene};
        if (!expectation.isEmpty())
            arguments.append(expectation);
        if (user.isEmpty()) {
            child.start(QStringLiteral(KORVO_PREPARATION_CHILD), arguments);
        } else {
            child.setProcessEnvironment(anotherUsersEnvironment(ts.scratch()));
            child.start(QStringLiteral("setpriv"),
                        QStringList{u"--reuid=" + user, u"--regid=" + user, QStringLiteral("--clear-groups"),
                                    QStringLiteral(KORVO_PREPARATION_CHILD)} +
                            arguments);
        }
        return child.waitForStarted();
    }

    // Until the child's partial archive has begun; false as soon as the child
    // ends first (a child that cannot start would otherwise be waited for in vain).
    static bool partialBegun(QProcess &child, const QString &partial)
    {
        const QDeadlineTimer deadline(120000);
        while (QFileInfo(partial).size() <= 0) {
            if (child.state() == QProcess::NotRunning || child.waitForFinished(50) || deadline.hasExpired())
                return false;
        }
        return true;
    }

    QMap<QString, qint64> expectedSizes(bool withLog) const
    {
        QMap<QString, qint64> sizes;
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            sizes.insert(it.key(), it.value().size());
        if (withLog)
            sizes.insert(logName, -1);
        return sizes;
    }

    QString outside;
    QMap<QString, QByteArray> files;
    bool ready = false;
};

// The archive's files with their sizes; the log's size is not known beforehand.
QMap<QString, qint64> withoutLogSize(QMap<QString, qint64> sizes)
{
    if (sizes.contains(logName))
        sizes.insert(logName, -1);
    return sizes;
}

enum class Outcome
{
    Success,
    LogNotAdded,
    // Success reported, then the archive read back after the log addition lacks files.
    BrokenByLog,
    Failure,
    Refused,
    // No question asked: 7za never answered.
    Silent,
};

} // namespace

Q_DECLARE_METATYPE(Outcome)

class ArchiveIntegrityTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listing_data();
    void listing();
    void comparison_data();
    void comparison();
    void banner_data();
    void banner();
    void linksFollowedByEitherKind_data();
    void linksFollowedByEitherKind();
    void hostileRuns_data();
    void hostileRuns();
    void killedDuringFirstRun();
    void killedRunsPartialGoesWithAnyProject();
    void changedWhileSevenZipRuns_data();
    void changedWhileSevenZipRuns();
    void statusChangedWhileSevenZipRuns_data();
    void statusChangedWhileSevenZipRuns();
    void permissionsTakenWhileSevenZipRuns_data();
    void permissionsTakenWhileSevenZipRuns();
    void silentSevenZip_data();
    void silentSevenZip();
    void pipeMadeWhileSevenZipRuns_data();
    void pipeMadeWhileSevenZipRuns();
    void additionChangedWhileSevenZipRuns_data();
    void additionChangedWhileSevenZipRuns();
    void additionsBehindLinkedScratchFolder();
    void clipInALargeFormRenamed();
    void copyThatKeepsAnOldName();
    void secondPreparationWaits();
    void lockNamePlanted_data();
    void lockNamePlanted();
    void shownWhenFinal();
    void baseDirectoryCannotBeOpened();
};

void ArchiveIntegrityTest::listing_data()
{
    QTest::addColumn<QByteArray>("listing");
    QTest::addColumn<QList<ListedFile>>("files");

    const QByteArray head = "\n7-Zip (a) [64] 26.02\n\nListing archive: a.vul\n\n--\nPath = a.vul\nType = 7z\n"
                            "Physical Size = 195\n\n----------\n";
    QTest::newRow("7z: folders left out")
        << head + "Path = sub\nSize = 0\nAttributes = D drwxr-xr-x\n\n"
                  "Path = sub/f\nSize = 2\nAttributes = A -rw-r--r--\n\n"
                  "Path = \xF0\x9F\x98\x80 -x\nSize = 12\nAttributes = A\n"
        << QList<ListedFile>{{QStringLiteral("sub/f"), 2}, {QStringLiteral("\U0001F600 -x"), 12}};
    QTest::newRow("zip: folder marked") << head + "Path = d\nFolder = +\nSize = 0\n\nPath = d/e\nFolder = -\nSize = "
                                                  "7\n"
                                        << QList<ListedFile>{{QStringLiteral("d/e"), 7}};
    QTest::newRow("name over two lines") << head + "Path = line\nbreak.png\nSize = 5\n\nPath = next\nSize = 1\n"
                                         << QList<ListedFile>{{QStringLiteral("line\nbreak.png"), 5},
                                                              {QStringLiteral("next"), 1}};
    QTest::newRow("the archive's own block is no entry")
        << QByteArray("Path = a.vul\nSize = 9\n") << QList<ListedFile>{};
    QTest::newRow("size missing or wrong")
        << head + "Path = a\n\nPath = b\nSize = -3\n\nPath = c\nSize = 1x\n"
        << QList<ListedFile>{{QStringLiteral("a"), -1}, {QStringLiteral("b"), -1}, {QStringLiteral("c"), -1}};
    QTest::newRow("carriage return kept") << head + "Path = a\r\nSize = 1\n"
                                          << QList<ListedFile>{{QStringLiteral("a\r"), 1}};
    QTest::newRow("empty") << QByteArray() << QList<ListedFile>{};
}

void ArchiveIntegrityTest::listing()
{
    QFETCH(QByteArray, listing);
    QFETCH(QList<ListedFile>, files);
    QCOMPARE(parseArchiveListing(listing), files);
    // Read as 7za writes it, in pieces that end anywhere: one byte at a time.
    ArchiveListingReader reader;
    for (qsizetype i = 0; i < listing.size(); ++i)
        reader.feed(QByteArrayView(listing).sliced(i, 1));
    QCOMPARE(reader.finish(), files);
}

void ArchiveIntegrityTest::comparison_data()
{
    QTest::addColumn<QList<ListedFile>>("expected");
    QTest::addColumn<QList<ListedFile>>("listed");
    QTest::addColumn<QList<ArchiveDifference>>("differences");

    const ListedFile a{QStringLiteral("a"), 1};
    const ListedFile b{QStringLiteral("b/c"), 20};
    QTest::newRow("same, any order") << QList<ListedFile>{a, b} << QList<ListedFile>{b, a}
                                     << QList<ArchiveDifference>{};
    QTest::newRow("missing") << QList<ListedFile>{a, b} << QList<ListedFile>{a}
                             << QList<ArchiveDifference>{{Kind::Missing, b.path}};
    QTest::newRow("other size") << QList<ListedFile>{a, b} << QList<ListedFile>{a, {b.path, 19}}
                                << QList<ArchiveDifference>{{Kind::OtherSize, b.path}};
    QTest::newRow("unexpected") << QList<ListedFile>{a} << QList<ListedFile>{a, b}
                                << QList<ArchiveDifference>{{Kind::Unexpected, b.path}};
    QTest::newRow("twice in the archive")
        << QList<ListedFile>{a} << QList<ListedFile>{a, a} << QList<ArchiveDifference>{{Kind::Unexpected, a.path}};
    QTest::newRow("empty archive") << QList<ListedFile>{a} << QList<ListedFile>{}
                                   << QList<ArchiveDifference>{{Kind::Missing, a.path}};
    QTest::newRow("line feed listed as _")
        << QList<ListedFile>{{QStringLiteral("line\nbreak"), 3}} << QList<ListedFile>{{QStringLiteral("line_break"), 3}}
        << QList<ArchiveDifference>{};
    QTest::newRow("unreadable size never matches") << QList<ListedFile>{a} << QList<ListedFile>{{a.path, -1}}
                                                   << QList<ArchiveDifference>{{Kind::OtherSize, a.path}};
}

void ArchiveIntegrityTest::comparison()
{
    QFETCH(QList<ListedFile>, expected);
    QFETCH(QList<ListedFile>, listed);
    QFETCH(QList<ArchiveDifference>, differences);
    QCOMPARE(compareWithListing(expected, listed), differences);
}

void ArchiveIntegrityTest::banner_data()
{
    QTest::addColumn<QByteArray>("banner");
    QTest::addColumn<SevenZipKind>("kind");

    QTest::newRow("Debian's 7-Zip 26 with p7zip's line")
        << QByteArray("\n7-Zip (a) [64] 26.02 : Copyright (c) 1999-2026 Igor Pavlov : 2026-06-25\np7zip Version 16.02 "
                      "(locale=C.UTF-8,Utf16=on,HugeFiles=on,64 bits,2 CPUs)\n\nUsage: 7za <command>")
        << SevenZipKind::NeedsLinkSwitch;
    QTest::newRow("p7zip 16.02")
        << QByteArray("\n7-Zip (a) [64] 16.02 : Copyright (c) 1999-2016 Igor Pavlov : 2016-05-21\np7zip Version 16.02 "
                      "(locale=utf8,Utf16=on,HugeFiles=on,64 bits,8 CPUs x64)\n")
        << SevenZipKind::NeedsLinkSwitch;
    QTest::newRow("7zz 23.01")
        << QByteArray("\n7-Zip (z) 23.01 (x64) : Copyright (c) 1999-2023 Igor Pavlov : 2023-06-20\n 64-bit locale=C")
        << SevenZipKind::FollowsLinks;
    QTest::newRow("7za 21.07 (arm64)")
        << QByteArray("\n7-Zip (a) 21.07 (arm64) : Copyright (c) 1999-2021 Igor Pavlov : 2021-12-26\n")
        << SevenZipKind::FollowsLinks;
    QTest::newRow("7-Zip 19 without p7zip's line")
        << QByteArray("\n7-Zip (a) 19.00 (x64) : Copyright (c) 1999-2018 Igor Pavlov\n") << SevenZipKind::Unknown;
    QTest::newRow("p7zip named in the middle of a line")
        << QByteArray("Archiver 2.0, not p7zip Version 16.02\n") << SevenZipKind::Unknown;
    QTest::newRow("another archiver") << QByteArray("Archiver 2.0\n") << SevenZipKind::Unknown;
    QTest::newRow("nothing") << QByteArray() << SevenZipKind::Unknown;
}

void ArchiveIntegrityTest::banner()
{
    QFETCH(QByteArray, banner);
    QFETCH(SevenZipKind, kind);
    QCOMPARE(sevenZipKindOfBanner(banner), kind);
}

void ArchiveIntegrityTest::linksFollowedByEitherKind_data()
{
    QTest::addColumn<QString>("sevenZip");

    QTest::newRow("p7zip's kind, told with -l") << sevenZipProgram();
    // Refuses "-l" and follows links by itself.
    QTest::newRow("7-Zip 21 and later") << QStringLiteral(KORVO_TEST_7ZZ);
}

// The kind of the 7za in the base directory is read when the preparation runs:
// either packs what the project's links point to.
void ArchiveIntegrityTest::linksFollowedByEitherKind()
{
    QFETCH(QString, sevenZip);
    if (sevenZip.isEmpty())
        QSKIP("no 7zz on this machine (Debian: 7zip)");

    HostileFixture run;
    QVERIFY(run.ready);
    QVERIFY(writeFile(run.outside + QStringLiteral("library/wood.tga"), "wood"));
    QVERIFY(QFile::link(run.outside + QStringLiteral("library"), run.project + QStringLiteral("library")));
    run.files.insert(QStringLiteral("library/wood.tga"), "wood");
    const QString program = run.base() + QStringLiteral("/7za");
    QVERIFY(QFile::copy(sevenZip, program));
    QVERIFY(QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

    run.expectQuestion(Answer::Yes);
    ArchiveBuilder::buildArchive(*run.ts.session, run.project, scene, run.profile());

    KORVO_VERIFY_SCRIPT(run.ts.windows);
    const QString archive = run.archive(archiveName);
    QCOMPARE(withoutLogSize(archivedSizes(archive)), run.expectedSizes(true));
    QVERIFY(list(archive).links.isEmpty());
    QCOMPARE(extract(archive, QStringLiteral("library/wood.tga")), QByteArray("wood"));
}

void ArchiveIntegrityTest::hostileRuns_data()
{
    QTest::addColumn<QString>("hostile");
    QTest::addColumn<bool>("maximumCompression");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QStringList>("said");

    // Today's speed name and the archive's own name, written to once 7za has
    // ended and before the archive is checked: neither may take its place.
    QTest::newRow("file at the speed name, maximum") << "speed name" << true << Outcome::Success << QStringList();
    QTest::newRow("file at the speed name, speed") << "speed name" << false << Outcome::Success << QStringList();
    QTest::newRow("link at the archive's name") << "link at the name" << true << Outcome::Success << QStringList();
    // An earlier run's partial archive, which 7za would add to.
    QTest::newRow("stale partial archive") << "stale partial" << true << Outcome::Success << QStringList();
    const QStringList storedMissing{
        QStringLiteral("The archive written by 7za does not hold the project as it is on disk:"),
        QStringLiteral("   missing: images/noise.exr"), QString()};
    QTest::newRow("stand-in skips the stored run, maximum")
        << "skips stored run" << true << Outcome::Failure << storedMissing;
    QTest::newRow("stand-in skips the stored run, speed")
        << "skips stored run" << false << Outcome::Failure << storedMissing;
    QTest::newRow("stand-in writes nothing") << "writes nothing" << true << Outcome::Failure << QStringList();
    QTest::newRow("stand-in skips the log") << "skips log" << true << Outcome::LogNotAdded << QStringList();
    QTest::newRow("stand-in drops a file while adding the log")
        << "drops a file" << true << Outcome::BrokenByLog
        << QStringList{QStringLiteral("The archive written by 7za does not hold the project as it is on disk:"),
                       QStringLiteral("   missing: KORVObinder.log"), QStringLiteral("   missing: images/noise.exr"),
                       QString()};
    QTest::newRow("stand-in of an unknown kind") << "unknown kind" << true << Outcome::Refused << QStringList();
    QTest::newRow("stand-in hangs on its banner")
        << "hangs on banner" << true << Outcome::Silent
        << QStringList{QStringLiteral("7za could not be started."), QString()};
}

void ArchiveIntegrityTest::hostileRuns()
{
    QFETCH(QString, hostile);
    QFETCH(bool, maximumCompression);
    QFETCH(Outcome, outcome);
    QFETCH(QStringList, said);

    HostileFixture run;
    QVERIFY(run.ready);
    QVERIFY(run.ts.installSevenZip());
    const QString archive = run.archive(archiveName);
    const QString speedName = archive + QStringLiteral(".zip");
    if (hostile == QLatin1String("skips stored run"))
        QVERIFY(installStandIn(run, skipRunWith("-mx=0|-mx0")));
    else if (hostile == QLatin1String("writes nothing"))
        QVERIFY(installStandIn(run, skipRunWith("a")));
    else if (hostile == QLatin1String("skips log"))
        QVERIFY(installStandIn(run, skipRunWith("*/KORVObinder.log")));
    else if (hostile == QLatin1String("drops a file"))
        QVERIFY(installStandIn(run, "for argument in \"$@\"; do case \"$argument\" in */KORVObinder.log) '" +
                                        QFile::encodeName(sevenZipProgram()) +
                                        "' d \"$2\" images/noise.exr >/dev/null; exit 0;; esac; done"));
    else if (hostile == QLatin1String("unknown kind"))
        QVERIFY(installStandIn(run, "[ $# -eq 0 ] && { echo 'Archiver 2.0'; exit 0; }"));
    else if (hostile == QLatin1String("hangs on banner"))
        QVERIFY(installStandIn(run, "[ $# -eq 0 ] && exec sleep 600"));
    if (hostile == QLatin1String("stale partial")) {
        QVERIFY(writeFile(run.ts.scratch() + QStringLiteral("/old/gone.txt"), "an earlier project's file"));
        QCOMPARE(QProcess::execute(sevenZipProgram(), {QStringLiteral("a"), run.archive(maximumPartial),
                                                       run.ts.scratch() + QStringLiteral("/old/gone.txt")}),
                 0);
    }
    const QMap<QString, QByteArray> projectBefore = snapshot(run.project);
    const QMap<QString, QByteArray> outsideBefore = snapshot(run.outside);

    ObservedRun observed(run);
    observed.windows.afterRuns = [&] {
        if (hostile == QLatin1String("speed name"))
            QVERIFY(writeFile(speedName, "planted beside the archive"));
        else if (hostile == QLatin1String("link at the name"))
            QVERIFY(QFile::link(run.outside + QStringLiteral("plate.tga"), archive));
    };
    if (outcome == Outcome::Refused)
        observed.windows.expectMessage(errorTitle, unknownKindText, Buttons::Ok);
    else if (outcome != Outcome::Silent)
        observed.expectQuestion(maximumCompression ? Answer::Yes : Answer::No);
    if (outcome == Outcome::Failure || outcome == Outcome::Refused || outcome == Outcome::BrokenByLog ||
        outcome == Outcome::Silent)
        observed.windows.expectMessage(errorTitle, failureText, Buttons::Ok);
    ArchiveBuilder::buildArchive(observed.session, run.project, scene, run.profile());

    KORVO_VERIFY_SCRIPT(observed.windows);
    QCOMPARE(snapshot(run.project), projectBefore);
    QCOMPARE(snapshot(run.outside), outsideBefore);
    const QStringList box = normalised(observed.windows.lines(Gadget::LogBox));
    const QStringList archiveFolder = QDir(run.archiveFolder()).entryList(QDir::Files | QDir::System);
    const QStringList planted =
        hostile == QLatin1String("speed name") ? QStringList{archiveName + u".zip"} : QStringList();
    switch (outcome) {
    case Outcome::Success:
    case Outcome::LogNotAdded:
    case Outcome::BrokenByLog: {
        QStringList expectedBox = successBox(run.base(), archiveName);
        expectedBox.removeAll(QStringLiteral("Project archive size: 0.00 MB"));
        QStringList shownBox = box;
        shownBox.removeIf([](const QString &line) { return line.startsWith(QLatin1String("Project archive size: ")); });
        if (outcome == Outcome::LogNotAdded)
            expectedBox << QStringLiteral("The log file could not be added to the archive. It is kept as ") +
                               run.base() + QStringLiteral("/ERROR_KORVObinder.log.");
        if (outcome == Outcome::BrokenByLog) {
            // Never "ready to render": the box and the error log read as a failure's.
            QCOMPARE(box, boxHead(true) + said + failureLines);
            QCOMPARE(normalised(fileLines(readFile(run.base() + QStringLiteral("/ERROR_KORVObinder.log")))),
                     fileHead(true) + said + failureLines);
            QCOMPARE(archiveFolder, QStringList());
            QVERIFY(observed.opener.opened.isEmpty());
            break;
        }
        QCOMPARE(shownBox, expectedBox);
        QCOMPARE(archiveFolder, QStringList{archiveName} + planted);
        QVERIFY(!QFileInfo(archive).isSymLink());
        QCOMPARE(withoutLogSize(archivedSizes(archive)), run.expectedSizes(outcome == Outcome::Success));
        QCOMPARE(list(archive).type, maximumCompression ? QStringLiteral("7z") : QStringLiteral("zip"));
        QCOMPARE(observed.opener.opened, QStringList{run.archiveFolder()});
        break;
    }
    case Outcome::Failure:
    case Outcome::Refused:
    case Outcome::Silent:
        QCOMPARE(box.first(boxHead(outcome == Outcome::Failure).size()), boxHead(outcome == Outcome::Failure));
        QCOMPARE(box.mid(boxHead(outcome == Outcome::Failure).size()), said + failureLines);
        QCOMPARE(archiveFolder, QStringList());
        QVERIFY(observed.opener.opened.isEmpty());
        break;
    }
    if (hostile == QLatin1String("speed name"))
        QCOMPARE(readFile(speedName), QByteArray("planted beside the archive"));
}

// A force quit while 7za writes the first run: nothing appears under the
// archive's name, and the next preparation starts clean.
void ArchiveIntegrityTest::killedDuringFirstRun()
{
    HostileFixture run;
    QVERIFY(run.ready);
    QVERIFY(run.ts.installSevenZip());
    // Enough to compress for the kill to come while the first run writes.
    QVERIFY(run.addSlowScene());
    QVERIFY(writeFile(run.archive(archiveName), "last run's archive"));
    const QMap<QString, QByteArray> projectBefore = snapshot(run.project);
    const QMap<QString, QByteArray> outsideBefore = snapshot(run.outside);

    QProcess child;
    QVERIFY(run.startPreparationChild(child));
    const QString partial = run.archive(maximumPartial);
    QVERIFY(HostileFixture::partialBegun(child, partial));
    QCOMPARE(child.state(), QProcess::Running);
    QVERIFY(::kill(pid_t(child.processId()), SIGKILL) == 0);
    QVERIFY(child.waitForFinished());
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    // The orphaned 7za writes on to its partial archive and ends by itself.
    QTRY_VERIFY_WITH_TIMEOUT(!sevenZipRunsFrom(run.base() + QStringLiteral("/7za")), 120000);

    QVERIFY(!QFileInfo::exists(run.archive(archiveName)));
    QCOMPARE(snapshot(run.project), projectBefore);
    QCOMPARE(snapshot(run.outside), outsideBefore);

    // The killed program's lock is left behind and taken over.
    QVERIFY(QFileInfo::exists(run.base() + QStringLiteral("/KORVObinder.lock")));
    run.expectQuestion(Answer::Yes);
    ArchiveBuilder::buildArchive(*run.ts.session, run.project, scene, run.profile());
    KORVO_VERIFY_SCRIPT(run.ts.windows);
    QCOMPARE(QDir(run.archiveFolder()).entryList(QDir::Files | QDir::System), QStringList{archiveName});
    QCOMPARE(withoutLogSize(archivedSizes(run.archive(archiveName))), run.expectedSizes(true));
}

// A killed run's partial archive, a copy of the customer's project, goes with
// the next run of another project; a link or a folder of such a name stays,
// and so does what a link points to.
void ArchiveIntegrityTest::killedRunsPartialGoesWithAnyProject()
{
    HostileFixture run;
    QVERIFY(run.ready);
    QVERIFY(run.ts.installSevenZip());
    QVERIFY(run.addSlowScene());
    QProcess child;
    QVERIFY(run.startPreparationChild(child));
    const QString partial = run.archive(maximumPartial);
    QVERIFY(HostileFixture::partialBegun(child, partial));
    QVERIFY(::kill(pid_t(child.processId()), SIGKILL) == 0);
    QVERIFY(child.waitForFinished());
    QTRY_VERIFY_WITH_TIMEOUT(!sevenZipRunsFrom(run.base() + QStringLiteral("/7za")), 120000);
    QVERIFY(QFileInfo(partial).size() > 0);
    const QString precious = run.outside + QStringLiteral("precious.7z");
    QVERIFY(writeFile(precious, "precious"));
    QVERIFY(QFile::link(precious, run.archive(QStringLiteral("linked.vul.korvo-partial.7z"))));
    QVERIFY(QDir().mkpath(run.archive(QStringLiteral("folder.vul.korvo-partial.zip"))));

    const QString other = run.ts.scratch() + QStringLiteral("/other/");
    QVERIFY(writeFile(other + QStringLiteral("scenes/other.lws"), "other scene"));
    run.expectQuestion(Answer::Yes);
    ArchiveBuilder::buildArchive(*run.ts.session, other, QStringLiteral("other.lws"), run.profile());
    KORVO_VERIFY_SCRIPT(run.ts.windows);

    QCOMPARE(QDir(run.archiveFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
             (QStringList{QStringLiteral("folder.vul.korvo-partial.zip"), QStringLiteral("linked.vul.korvo-partial.7z"),
                          QStringLiteral("other.vul")}));
    QCOMPARE(readFile(precious), QByteArray("precious"));
}

// What changes in the project while 7za packs it: 7za may have packed it half or
// not at all, or followed a new link into the base directory and packed the
// login and password. The project walked again once 7za has ended names the
// entry, and the run fails as a failed compression does, the archive removed.
void ArchiveIntegrityTest::changedWhileSevenZipRuns_data()
{
    QTest::addColumn<QByteArray>("change");
    // The line under the head that names the entry and what was seen.
    QTest::addColumn<QString>("entry");

    QTest::newRow("link into the base directory")
        << QByteArray("ln -s \"$KORVO_BASE\" \"$KORVO_PROJECT/all\"") << QStringLiteral("   changed: all");
    QTest::newRow("file added") << QByteArray("echo new > \"$KORVO_PROJECT/images/new.txt\"")
                                << QStringLiteral("   changed: images/new.txt");
    QTest::newRow("file grows") << QByteArray("echo more >> \"$KORVO_PROJECT/objects/ship.lwo\"")
                                << QStringLiteral("   changed: objects/ship.lwo");
    QTest::newRow("file removed") << QByteArray("rm \"$KORVO_PROJECT/objects/ship.lwo\"")
                                  << QStringLiteral("   changed: objects/ship.lwo");
    QTest::newRow("named pipe made") << QByteArray("mkfifo \"$KORVO_PROJECT/images/pipe\"")
                                     << QStringLiteral("   changed: images/pipe");
    // A render or a sync tool writing into the project: the size alone does not tell.
    QTest::newRow("file rewritten in place at the same size")
        << QByteArray("head -c 4000 /dev/zero 1<> \"$KORVO_PROJECT/objects/ship.lwo\"")
        << QStringLiteral("   changed: objects/ship.lwo");
    QTest::newRow("file replaced by another of the same size")
        << QByteArray("head -c 4000 /dev/zero > \"$KORVO_PROJECT/new\" && mv \"$KORVO_PROJECT/new\" "
                      "\"$KORVO_PROJECT/objects/ship.lwo\"")
        << QStringLiteral("   objects/ship.lwo: it was replaced by another file");
}

void ArchiveIntegrityTest::changedWhileSevenZipRuns()
{
    QFETCH(QByteArray, change);
    QFETCH(QString, entry);

    HostileFixture run;
    QVERIFY(run.ready);
    QVERIFY(writeFile(run.base() + QStringLiteral("/KORVObinder.ini"), "login and password"));
    // The change is made by the first compressing run as it starts, before the real 7za reads anything.
    const QByteArray project = QFile::encodeName(run.project.chopped(1));
    QVERIFY(installStandIn(
        run, "KORVO_BASE='" + QFile::encodeName(run.base()) + "'; KORVO_PROJECT='" + project +
                 "'\n[ \"$1\" = a ] && [ ! -e \"$KORVO_BASE/changed\" ] && { : > \"$KORVO_BASE/changed\"; " + change +
                 "; }"));
    const QMap<QString, QByteArray> outsideBefore = snapshot(run.outside);

    run.expectQuestion(Answer::Yes);
    run.expectFailureBox();
    ArchiveBuilder::buildArchive(*run.ts.session, run.project, scene, run.profile());

    KORVO_VERIFY_SCRIPT(run.ts.windows);
    QVERIFY(QFileInfo::exists(run.base() + QStringLiteral("/changed")));
    const QStringList said{QStringLiteral("The project changed on disk while 7za was packing it, so the archive may "
                                          "not hold it as it is:"),
                           entry, QString()};
    QCOMPARE(normalised(run.boxLines()), boxHead(true) + said + failureLines);
    QCOMPARE(normalised(fileLines(readFile(run.base() + QStringLiteral("/ERROR_KORVObinder.log")))),
             fileHead(true) + said + failureLines);
    QCOMPARE(QDir(run.archiveFolder()).entryList(QDir::Files | QDir::System | QDir::Hidden), QStringList());
    QVERIFY(run.ts.opener.opened.isEmpty());
    QCOMPARE(snapshot(run.outside), outsideBefore);
}

// What changes a file's status but not its bytes (permissions, a second name,
// its times set to what they are), or a Finder `.DS_Store` that appears, while
// 7za packs: the bytes packed are compared with those on the disk, and the run
// is ready when they agree. Bytes rewritten after 7za read them, the time put
// back as a sync tool does, still fail the run.
void ArchiveIntegrityTest::statusChangedWhileSevenZipRuns_data()
{
    QTest::addColumn<QByteArray>("change");
    // Made once the real 7za has packed, rather than as it starts.
    QTest::addColumn<bool>("afterPacking");
    // The failure's line under its head; none: the run is ready.
    QTest::addColumn<QString>("line");

    const QByteArray ship = "\"$KORVO_PROJECT/objects/ship.lwo\"";
    QTest::newRow("permissions changed") << "chmod 600 " + ship << false << QString();
    QTest::newRow("permissions changed after packing") << "chmod 640 " + ship << true << QString();
    QTest::newRow("a second name made for it")
        << "ln " + ship + " \"$KORVO_BASE/../ship copy.lwo\"" << true << QString();
    QTest::newRow("its times set to what they are") << "touch -r " + ship + " " + ship << true << QString();
    QTest::newRow("Finder's file appears at the top")
        << QByteArray("echo finder > \"$KORVO_PROJECT/.DS_Store\"") << false << QString();
    QTest::newRow("Finder's file appears in a folder")
        << QByteArray("echo finder > \"$KORVO_PROJECT/images/.DS_Store\"") << true << QString();
    QTest::newRow("bytes rewritten after packing, the time put back")
        << "touch -r " + ship + " \"$KORVO_BASE/stamp\" && head -c 4000 /dev/zero 1<> " + ship +
               " && touch -r \"$KORVO_BASE/stamp\" " + ship
        << true << QStringLiteral("   changed: objects/ship.lwo");
}

void ArchiveIntegrityTest::statusChangedWhileSevenZipRuns()
{
    QFETCH(QByteArray, change);
    QFETCH(bool, afterPacking);
    QFETCH(QString, line);

    HostileFixture run;
    QVERIFY(run.ready);
    const QByteArray project = QFile::encodeName(run.project.chopped(1));
    const QByteArray sevenZip = QFile::encodeName(sevenZipProgram());
    const QByteArray step =
        afterPacking ? "'" + sevenZip + "' \"$@\"; status=$?; " + change + "; exit $status" : change;
    QVERIFY(installStandIn(run, "KORVO_BASE='" + QFile::encodeName(run.base()) + "'; KORVO_PROJECT='" + project +
                                    "'\nif [ \"$1\" = a ] && [ ! -e \"$KORVO_BASE/changed\" ]; then : > "
                                    "\"$KORVO_BASE/changed\"; " +
                                    step + "; fi"));

    run.expectQuestion(Answer::Yes);
    if (!line.isEmpty())
        run.expectFailureBox();
    ArchiveBuilder::buildArchive(*run.ts.session, run.project, scene, run.profile());

    KORVO_VERIFY_SCRIPT(run.ts.windows);
    QVERIFY(QFileInfo::exists(run.base() + QStringLiteral("/changed")));
    if (line.isEmpty()) {
        QVERIFY2(run.boxLines().contains(QStringLiteral("Your project is now ready to render!")),
                 qPrintable(run.boxLines().join(u'\n')));
        // Finder's file went into the archive or not, as 7za found it.
        QMap<QString, qint64> archived = withoutLogSize(archivedSizes(run.archive(archiveName)));
        archived.remove(QStringLiteral(".DS_Store"));
        archived.remove(QStringLiteral("images/.DS_Store"));
        QCOMPARE(archived, run.expectedSizes(true));
        QCOMPARE(extract(run.archive(archiveName), QStringLiteral("objects/ship.lwo")),
                 readFile(run.project + QStringLiteral("objects/ship.lwo")));
        return;
    }
    const QStringList said{QStringLiteral("The project changed on disk while 7za was packing it, so the archive may "
                                          "not hold it as it is:"),
                           line, QString()};
    QCOMPARE(normalised(run.boxLines()), boxHead(true) + said + failureLines);
    QCOMPARE(QDir(run.archiveFolder()).entryList(QDir::Files | QDir::System | QDir::Hidden), QStringList());
}

// Packed by an ordinary user, who reads only what the permissions let them: a
// file whose permissions are taken away once 7za has packed it cannot be
// compared with what was packed, and the log says so, not that it changed.
void ArchiveIntegrityTest::permissionsTakenWhileSevenZipRuns_data()
{
    QTest::addColumn<QString>("entry");

    QTest::newRow("a file") << QStringLiteral("objects/ship.lwo");
    QTest::newRow("its folder") << QStringLiteral("objects");
}

void ArchiveIntegrityTest::permissionsTakenWhileSevenZipRuns()
{
    QFETCH(QString, entry);
    if (::geteuid() != 0)
        QSKIP("Only the superuser can become another user for a while");
    HostileFixture run;
    QVERIFY(run.ready);
    const QByteArray project = QFile::encodeName(run.project.chopped(1));
    QVERIFY(installStandIn(
        run, "KORVO_BASE='" + QFile::encodeName(run.base()) +
                 "'\nif [ \"$1\" = a ] && [ ! -e \"$KORVO_BASE/changed\" ]; then : > \"$KORVO_BASE/changed\"; '" +
                 QFile::encodeName(sevenZipProgram()) + "' \"$@\"; status=$?; chmod 000 '" + project + "/" +
                 QFile::encodeName(entry) + "'; exit $status; fi"));
    const AnotherUser user(QFileInfo(run.base()).path());
    QVERIFY(user.owns());

    run.expectQuestion(Answer::Yes);
    run.expectFailureBox();
    {
        const AnotherUser::During during(user);
        QVERIFY(during.active());
        ArchiveBuilder::buildArchive(*run.ts.session, run.project, scene, run.profile());
    }

    KORVO_VERIFY_SCRIPT(run.ts.windows);
    QVERIFY(QFileInfo::exists(run.base() + QStringLiteral("/changed")));
    const QStringList said{QStringLiteral("The project changed on disk while 7za was packing it, so the archive may "
                                          "not hold it as it is:"),
                           u"   " + entry + u": its permissions changed, and it can no longer be read", QString()};
    QCOMPARE(normalised(run.boxLines()), boxHead(true) + said + failureLines);
    QCOMPARE(QDir(run.archiveFolder()).entryList(QDir::Files | QDir::System | QDir::Hidden), QStringList());
}

// A 7za that writes nothing for longer than the stall limit (4 s in tests):
// one busy on the processor, or waiting on a disk that answers late, works and
// is waited for; only one that does nothing at all is stopped, and the log says
// that it gave no reason rather than end on a colon.
void ArchiveIntegrityTest::silentSevenZip_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QStringList>("said");

    QTest::newRow("busy on the processor")
        << QByteArray("end=$(($(date +%s) + 6)); while [ \"$(date +%s)\" -lt \"$end\" ]; do :; done") << QStringList();
    QTest::newRow("waiting on its disk") << "exec '" + QByteArray(KORVO_DISK_WAIT) + "' 6000 '" +
                                                QFile::encodeName(sevenZipProgram()) + "' \"$@\""
                                         << QStringList();
    QTest::newRow("waiting on its disk in a second thread")
        << "exec '" + QByteArray(KORVO_DISK_WAIT) + "' --second-thread 6000 '" + QFile::encodeName(sevenZipProgram()) +
               "' \"$@\""
        << QStringList();
    QTest::newRow("doing nothing") << QByteArray("sleep 6")
                                   << QStringList{QStringLiteral("7za stopped working (no processor time, nothing "
                                                                 "read or written) and was stopped:"),
                                                  QStringLiteral("   7za gave no reason."), QString()};
}

void ArchiveIntegrityTest::silentSevenZip()
{
    QFETCH(QByteArray, before);
    QFETCH(QStringList, said);

    HostileFixture run;
    QVERIFY(run.ready);
    QVERIFY(installStandIn(run, "KORVO_BASE='" + QFile::encodeName(run.base()) +
                                    "'\nif [ \"$1\" = a ] && [ ! -e \"$KORVO_BASE/changed\" ]; then : > "
                                    "\"$KORVO_BASE/changed\"; " +
                                    before + "; fi"));

    run.expectQuestion(Answer::Yes);
    if (!said.isEmpty())
        run.expectFailureBox();
    ArchiveBuilder::buildArchive(*run.ts.session, run.project, scene, run.profile());

    KORVO_VERIFY_SCRIPT(run.ts.windows);
    QVERIFY(QFileInfo::exists(run.base() + QStringLiteral("/changed")));
    if (said.isEmpty()) {
        QVERIFY2(run.boxLines().contains(QStringLiteral("Your project is now ready to render!")),
                 qPrintable(run.boxLines().join(u'\n')));
        QCOMPARE(withoutLogSize(archivedSizes(run.archive(archiveName))), run.expectedSizes(true));
        return;
    }
    QCOMPARE(normalised(run.boxLines()), boxHead(true) + said + failureLines);
    QCOMPARE(QDir(run.archiveFolder()).entryList(QDir::Files | QDir::System | QDir::Hidden), QStringList());
}

// A named pipe made in the project as 7za starts its walk: the zip run opens it
// and waits for a writer for ever, ignoring SIGTERM. It is stopped once it does
// no work, and the run fails under either answer; nothing is called ready.
void ArchiveIntegrityTest::pipeMadeWhileSevenZipRuns_data()
{
    QTest::addColumn<Answer>("compression");
    QTest::addColumn<QString>("said");

    QTest::newRow("7z, maximum compression")
        << Answer::Yes
        << QStringLiteral(
               "The project changed on disk while 7za was packing it, so the archive may not hold it as it is:");
    QTest::newRow("zip, maximum speed")
        << Answer::No
        << QStringLiteral("7za stopped working (no processor time, nothing read or written) and was stopped:");
}

void ArchiveIntegrityTest::pipeMadeWhileSevenZipRuns()
{
    QFETCH(Answer, compression);
    QFETCH(QString, said);

    HostileFixture run;
    QVERIFY(run.ready);
    const QByteArray project = QFile::encodeName(run.project.chopped(1));
    QVERIFY(installStandIn(run, "KORVO_BASE='" + QFile::encodeName(run.base()) + "'; KORVO_PROJECT='" + project +
                                    "'\n[ \"$1\" = a ] && [ ! -e \"$KORVO_BASE/changed\" ] && { : > "
                                    "\"$KORVO_BASE/changed\"; mkfifo \"$KORVO_PROJECT/images/pipe\"; }"));
    const QMap<QString, QByteArray> outsideBefore = snapshot(run.outside);

    run.expectQuestion(compression);
    run.expectFailureBox();
    ArchiveBuilder::buildArchive(*run.ts.session, run.project, scene, run.profile());

    KORVO_VERIFY_SCRIPT(run.ts.windows);
    QVERIFY(QFileInfo::exists(run.base() + QStringLiteral("/changed")));
    QVERIFY2(run.boxLines().contains(said), qPrintable(run.boxLines().join(u'\n')));
    QVERIFY(!run.boxLines().contains(QStringLiteral("Your project is now ready to render!")));
    QCOMPARE(QDir(run.archiveFolder()).entryList(QDir::Files | QDir::System | QDir::Hidden), QStringList());
    QVERIFY(run.ts.opener.opened.isEmpty());
    QCOMPARE(snapshot(run.outside), outsideBefore);
    // No 7za is left waiting on the pipe.
    QVERIFY(!sevenZipRunsFor(sevenZipProgram(), run.base()));
}

// A file added from outside the project changes while 7za packs: the archive is not sent on.
void ArchiveIntegrityTest::additionChangedWhileSevenZipRuns_data()
{
    QTest::addColumn<QByteArray>("change");
    // False where 7za itself fails on the change, before the walk after it could name it.
    QTest::addColumn<bool>("named");
    // The line under the head, "%1" the added file.
    QTest::addColumn<QString>("line");

    const QString changed = QStringLiteral("   changed: %1");
    QTest::newRow("grows") << QByteArray("echo more >> \"$KORVO_ADDED\"") << true << changed;
    QTest::newRow("removed") << QByteArray("rm \"$KORVO_ADDED\"") << false << changed;
    QTest::newRow("turned into a link into the base directory")
        << QByteArray("rm \"$KORVO_ADDED\" && ln -s \"$KORVO_BASE/KORVObinder.ini\" \"$KORVO_ADDED\"") << true
        << changed;
    QTest::newRow("replaced by another file of its size, its time kept")
        << QByteArray("printf sun > \"$KORVO_ADDED.new\" && touch -r \"$KORVO_ADDED\" \"$KORVO_ADDED.new\" && "
                      "mv \"$KORVO_ADDED.new\" \"$KORVO_ADDED\"")
        << true << QStringLiteral("   %1: it was replaced by another file");
}

void ArchiveIntegrityTest::additionChangedWhileSevenZipRuns()
{
    QFETCH(QByteArray, change);
    QFETCH(bool, named);
    QFETCH(QString, line);

    HostileFixture run;
    QVERIFY(run.ready);
    QVERIFY(writeFile(run.base() + QStringLiteral("/KORVObinder.ini"), "login and password"));
    const QString added = run.outside + QStringLiteral("library/sky.png");
    QVERIFY(writeFile(added, "sky"));
    OutsideFiles::Additions additions;
    additions.folder = QStringLiteral("KORVObinder_outside_files");
    const QString archiveName = additions.folder + added;
    additions.files.append({added, archiveName, 3, added, QStringLiteral("scenes/ship.lws"), judged(added)});
    QVERIFY(installStandIn(
        run, "KORVO_BASE='" + QFile::encodeName(run.base()) + "'; KORVO_ADDED='" + QFile::encodeName(added) +
                 "'\n[ \"$1\" = a ] && [ ! -e \"$KORVO_BASE/changed\" ] && { : > \"$KORVO_BASE/changed\"; " + change +
                 "; }"));

    run.expectQuestion(Answer::Yes);
    run.expectFailureBox();
    ArchiveBuilder::buildArchive(*run.ts.session, run.project, scene, run.profile(), {{}, additions, nullptr});

    KORVO_VERIFY_SCRIPT(run.ts.windows);
    // The additions are listed after the header, as every run that adds files from outside lists them.
    const QStringList listed{QStringLiteral("Copies of files outside the project added to the archive:"),
                             QStringLiteral("   ") + added + QStringLiteral(" as ") + archiveName,
                             QStringLiteral("Rewritten in the archive to name them there:"), QString()};
    const QStringList head = boxHead(true).first(3) + listed + boxHead(true).sliced(3);
    const QStringList said{QStringLiteral("The project changed on disk while 7za was packing it, so the archive may "
                                          "not hold it as it is:"),
                           line.arg(added), QString()};
    if (named)
        QCOMPARE(normalised(run.boxLines()), head + said + failureLines);
    QCOMPARE(QDir(run.archiveFolder()).entryList(QDir::Files | QDir::System | QDir::Hidden), QStringList());
    QVERIFY(run.ts.opener.opened.isEmpty());
    // The scratch folder's links are gone; what they pointed to is not.
    QVERIFY(!QFileInfo::exists(run.base() + QStringLiteral("/temp/additions")));
    QCOMPARE(readFile(run.base() + QStringLiteral("/KORVObinder.ini")), QByteArray("login and password"));
}

// A link planted at the scratch folder's name, to a folder that holds one named
// like the additions: what it points to stays, and the additions reach the archive.
void ArchiveIntegrityTest::additionsBehindLinkedScratchFolder()
{
    HostileFixture run;
    QVERIFY(run.ready);
    QVERIFY(run.ts.installSevenZip());
    const QString precious = run.outside + QStringLiteral("mine/additions/precious.txt");
    QVERIFY(writeFile(precious, "precious"));
    QVERIFY(QFile::link(run.outside + QStringLiteral("mine"), run.base() + QStringLiteral("/temp")));
    // Packed like the project: what does not compress is stored.
    const QString added = run.outside + QStringLiteral("library/sky.exr");
    const QByteArray sky = incompressible(300 * 1024, 7);
    QVERIFY(writeFile(added, sky));
    OutsideFiles::Additions additions;
    additions.folder = QStringLiteral("KORVObinder_outside_files");
    additions.files.append(
        {added, additions.folder + added, sky.size(), added, QStringLiteral("scenes/ship.lws"), judged(added)});

    run.expectQuestion(Answer::Yes);
    ArchiveBuilder::buildArchive(*run.ts.session, run.project, scene, run.profile(), {{}, additions, nullptr});

    KORVO_VERIFY_SCRIPT(run.ts.windows);
    QCOMPARE(readFile(precious), QByteArray("precious"));
    QCOMPARE(extract(run.archive(archiveName), additions.folder + added), sky);
    QCOMPARE(methods(run.archive(archiveName)).value(additions.folder + added), QStringLiteral("Copy"));
    QVERIFY(!QFileInfo(run.base() + QStringLiteral("/temp")).isSymLink());
}

// An object whose clip lies in a form too large to read whole: the rewriter
// splices the new name where the reader found it, streaming the rest, so the
// copy names the file where the farm has it.
void ArchiveIntegrityTest::clipInALargeFormRenamed()
{
    HostileFixture run;
    QVERIFY(run.ready);
    QVERIFY(run.ts.installSevenZip());
    const QString added = run.outside + QStringLiteral("library/sky.png");
    QVERIFY(writeFile(added, "sky"));
    namespace Lw = LightwaveFixture;
    const QByteArray filler = Lw::chunk("FILL", QByteArray(17 * 1024 * 1024, '\0'));
    const QByteArray surface =
        Lw::form("SURF", filler + Lw::form("CLIP", Lw::clipDataForm("STIL", Lw::string(added.toUtf8()))));
    QVERIFY(writeFile(run.project + QStringLiteral("objects/big.lwo"), Lw::object3(surface)));
    OutsideFiles::Additions additions;
    additions.folder = QStringLiteral("KORVObinder_outside_files");
    additions.files.append(
        {added, additions.folder + added, 3, added, QStringLiteral("objects/big.lwo"), judged(added)});
    additions.rewritten.append({run.project + QStringLiteral("objects/big.lwo"),
                                QStringLiteral("objects/big.lwo"),
                                false,
                                {{added, additions.folder + added}}});

    run.expectQuestion(Answer::Yes);
    ArchiveBuilder::buildArchive(*run.ts.session, run.project, scene, run.profile(),
                                 {{}, additions, LightwaveCopies::write});

    KORVO_VERIFY_SCRIPT(run.ts.windows);
    QVERIFY(run.boxLines().contains(QStringLiteral("Your project is now ready to render!")));
    const QByteArray copy = extract(run.archive(archiveName), QStringLiteral("objects/big.lwo"));
    const QByteArray expected = Lw::object3(Lw::form(
        "SURF", filler + Lw::form("CLIP", Lw::clipDataForm("STIL", Lw::string((additions.folder + added).toUtf8())))));
    QVERIFY(copy == expected);
    QCOMPARE(extract(run.archive(archiveName), additions.folder + added), QByteArray("sky"));
}

// A name its sub-chunk's 16-bit length cannot hold stays as it is; the copy
// would name the file where the farm does not have it, so the read-back of the
// copy fails the preparation rather than send it.
void ArchiveIntegrityTest::copyThatKeepsAnOldName()
{
    HostileFixture run;
    QVERIFY(run.ready);
    QVERIFY(run.ts.installSevenZip());
    const QString added = run.outside + QStringLiteral("library/sky.png");
    QVERIFY(writeFile(added, "sky"));
    QVERIFY(writeFile(run.project + QStringLiteral("objects/still.lwo"),
                      LightwaveFixture::objectWithStills({added.toUtf8()})));
    OutsideFiles::Additions additions;
    additions.folder = QStringLiteral("KORVObinder_outside_files");
    additions.files.append(
        {added, additions.folder + added, 3, added, QStringLiteral("objects/still.lwo"), judged(added)});
    additions.rewritten.append({run.project + QStringLiteral("objects/still.lwo"),
                                QStringLiteral("objects/still.lwo"),
                                false,
                                {{added, additions.folder + QString(70000, u'x')}}});

    run.expectQuestion(Answer::Yes);
    run.expectFailureBox();
    ArchiveBuilder::buildArchive(*run.ts.session, run.project, scene, run.profile(),
                                 {{}, additions, LightwaveCopies::write});

    KORVO_VERIFY_SCRIPT(run.ts.windows);
    QVERIFY(run.boxLines().contains(
        QStringLiteral("The archive's copy of objects/still.lwo could not be prepared in the program's temp folder.")));
    QCOMPARE(QDir(run.archiveFolder()).entryList(QDir::Files | QDir::System | QDir::Hidden), QStringList());
    QVERIFY(run.ts.opener.opened.isEmpty());
}

// A second program preparing in the same base directory finds the first one's
// lock: it says so and deletes nothing, and the first one ends with its whole archive.
void ArchiveIntegrityTest::secondPreparationWaits()
{
    HostileFixture run;
    QVERIFY(run.ready);
    QVERIFY(run.ts.installSevenZip());
    QVERIFY(run.addSlowScene());
    QVERIFY(writeFile(run.base() + QStringLiteral("/ERROR_KORVObinder.log"), "an earlier failure\n"));

    QProcess first;
    QVERIFY(run.startPreparationChild(first));
    const QString partial = run.archive(maximumPartial);
    QVERIFY(HostileFixture::partialBegun(first, partial));
    const QByteArray firstLog = readFile(run.base() + QStringLiteral("/KORVObinder.log"));

    run.ts.windows.expectMessage(errorTitle,
                                 QStringLiteral("Another KORVObinder is preparing a project. Please wait until it has "
                                                "finished."),
                                 Buttons::Ok);
    ArchiveBuilder::buildArchive(*run.ts.session, run.project, scene, run.profile());
    KORVO_VERIFY_SCRIPT(run.ts.windows);
    QVERIFY(run.boxLines().isEmpty());
    QVERIFY(QFileInfo(partial).size() > 0);
    QVERIFY(readFile(run.base() + QStringLiteral("/KORVObinder.log")).startsWith(firstLog));
    QCOMPARE(readFile(run.base() + QStringLiteral("/ERROR_KORVObinder.log")), QByteArray("an earlier failure\n"));
    QVERIFY(run.ts.opener.opened.isEmpty());
    for (int gadget : busyGadgets + keptGadgets)
        QVERIFY(run.ts.windows.isEnabled(gadget));

    QVERIFY(first.waitForFinished(120000));
    QCOMPARE(first.exitStatus(), QProcess::NormalExit);
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(withoutLogSize(archivedSizes(run.archive(archiveName))), run.expectedSizes(true));
}

// Whatever is planted at the lock file's name (a pipe, a folder, a file the
// user cannot open), two programs never prepare at once: the second says so
// and deletes nothing, and the first ends with its whole archive.
void ArchiveIntegrityTest::lockNamePlanted_data()
{
    QTest::addColumn<QString>("planted");
    QTest::addColumn<QString>("user");

    QTest::newRow("named pipe") << QStringLiteral("pipe") << QString();
    QTest::newRow("folder") << QStringLiteral("folder") << QString();
    QTest::newRow("file the user cannot open") << QStringLiteral("unreadable") << QStringLiteral("65534");
}

void ArchiveIntegrityTest::lockNamePlanted()
{
    QFETCH(QString, planted);
    QFETCH(QString, user);

    HostileFixture run;
    QVERIFY(run.ready);
    QVERIFY(run.ts.installSevenZip());
    QVERIFY(run.addSlowScene());
    const QString lock = run.base() + QStringLiteral("/KORVObinder.lock");
    if (planted == u"pipe")
        QVERIFY(::mkfifo(QFile::encodeName(lock).constData(), 0666) == 0);
    else if (planted == u"folder")
        QVERIFY(QDir().mkpath(lock + QStringLiteral("/inside")));
    else
        QVERIFY(writeFile(lock, "") && QFile::setPermissions(lock, QFileDevice::Permissions()));
    if (!user.isEmpty()) {
        // Everything of the run open to the other user, but the planted file.
        QCOMPARE(QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("a+rwX"),
                                                             run.ts.scratch() + QStringLiteral("/..")}),
                 0);
        QVERIFY(QFile::setPermissions(lock, QFileDevice::Permissions()));
    }

    QProcess first;
    QVERIFY(run.startPreparationChild(first, user));
    const QString partial = run.archive(maximumPartial);
    QVERIFY(HostileFixture::partialBegun(first, partial));
    QProcess second;
    QVERIFY(run.startPreparationChild(second, user, QStringLiteral("waits")));
    QVERIFY(second.waitForFinished(120000));
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(first.waitForFinished(120000));
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(withoutLogSize(archivedSizes(run.archive(archiveName))), run.expectedSizes(true));
}

// A base directory the user cannot open (no read permission on it) cannot be
// locked: the preparation stops with its box, never a run without the lock,
// and nothing of the base directory or the project is deleted or written.
void ArchiveIntegrityTest::baseDirectoryCannotBeOpened()
{
    HostileFixture run;
    QVERIFY(run.ready);
    QVERIFY(run.ts.installSevenZip());
    QVERIFY(writeFile(run.archive(QStringLiteral("other.vul")), "another customer's archive"));
    QCOMPARE(QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("a+rwX"),
                                                         run.ts.scratch() + QStringLiteral("/..")}),
             0);
    const QMap<QString, QByteArray> baseBefore = snapshot(run.base());
    const QMap<QString, QByteArray> projectBefore = snapshot(run.project);
    // Written and passed through by anyone, listed and opened by no one but the superuser.
    QVERIFY(QFile::setPermissions(run.base(), QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                  QFileDevice::WriteOther | QFileDevice::ExeOther));
    const auto restore = qScopeGuard([&] {
        QFile::setPermissions(run.base(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });

    QProcess child;
    QVERIFY(run.startPreparationChild(child, QStringLiteral("65534"), QStringLiteral("unlocked")));
    QVERIFY(child.waitForFinished(120000));
    QCOMPARE(child.exitCode(), 0);
    QVERIFY(
        QFile::setPermissions(run.base(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QCOMPARE(snapshot(run.base()), baseBefore);
    QCOMPARE(snapshot(run.project), projectBefore);
}

// The log addition keeps the window alive, and the archive folder opens on the
// final archive, log included.
void ArchiveIntegrityTest::shownWhenFinal()
{
    HostileFixture run;
    QVERIFY(run.ready);
    QVERIFY(run.ts.installSevenZip());
    // The log addition says it has begun, then waits for a sign that the window was kept alive meanwhile.
    const QString adding = run.ts.scratch() + QStringLiteral("/adding the log");
    const QString go = run.ts.scratch() + QStringLiteral("/window kept alive");
    QVERIFY(installStandIn(run, "for argument in \"$@\"; do case \"$argument\" in */KORVObinder.log) : > '" +
                                    QFile::encodeName(adding) + "'; i=0; while [ ! -e '" + QFile::encodeName(go) +
                                    "' ]; do i=$((i+1)); [ $i -gt 2000 ] && exit 1; sleep 0.01; done;; esac; done"));

    ObservedRun observed(run);
    const QString ready = QStringLiteral("Your project is now ready to render!");
    bool readyBeforeFinal = false;
    observed.windows.duringWait = [&] {
        if (QFileInfo::exists(adding) && !QFileInfo::exists(go)) {
            // The box tells nothing of the success while the archive is not final.
            readyBeforeFinal = observed.windows.lines(Gadget::LogBox).contains(ready);
            (void)writeFile(go, "yes");
        }
    };
    QMap<QString, qint64> shownArchive;
    observed.opener.onOpen = [&] { shownArchive = archivedSizes(run.archive(archiveName)); };
    observed.expectQuestion(Answer::Yes);
    ArchiveBuilder::buildArchive(observed.session, run.project, scene, run.profile());

    KORVO_VERIFY_SCRIPT(observed.windows);
    QVERIFY(QFileInfo::exists(go));
    QVERIFY(!readyBeforeFinal);
    QVERIFY(observed.windows.lines(Gadget::LogBox).contains(ready));
    QCOMPARE(withoutLogSize(shownArchive), run.expectedSizes(true));
    QVERIFY(!QFileInfo::exists(run.base() + QStringLiteral("/KORVObinder.log")));
}

QTEST_MAIN(ArchiveIntegrityTest)
#include "tst_archive_integrity.moc"
