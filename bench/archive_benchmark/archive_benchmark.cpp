// How long the main job takes against what 7za alone needs. On three generated
// projects (texture-heavy, many small files, one large file) it times, rounds
// alternating in their order:
//   - the whole job: ArchiveBuilder::buildArchive with the answer Yes, the log addition included;
//   - bare: `7za a <archive> -mx=5 -r` of the whole folder;
//   - ideal: `7za a -mx=5` of the compressible files alone, plus `7za a -mx=0` of the
//     rest, plus one plain copy of the resulting archives (the log addition
//     rewrites the archive once);
//   - floor: the ideal with 7za's own addition of a log to a copy of the job's
//     archive in place of the plain copy. The log names the size of the archive without
//     it, so the archive is written whole twice, and 7za compresses its list of
//     entries each time: on many small files, that list is most of the cost.
// It unpacks the job's archive with `7za x`, compares the tree byte for byte
// with the project, and prints the processor time the waiting program used
// while 7za ran (its own thread's, counted in every wait on 7za), the number of
// progress bar values shown before the end, and the split of the job: the
// walk, the sets, the compression, the log addition, the check.
//
//   archive_benchmark [texture MB [large file MB [small files [rounds]]]]
//   (default 1024 MB, 2048 MB, 20000 files, 2 rounds)
//
// With --check, it times instead the archive check (the walk of the project,
// `7za l -slt` and the comparison) on the job's archive of many small files,
// against the whole job, which runs the check twice (before and after the log):
//   archive_benchmark --check [small files [rounds]]   (default 100000 files, 2 rounds)

#include "prepare/archive/archive_check.h"
#include "prepare/archive/archive_sets.h"
#include "prepare/archive/sevenzip_kind.h"
#include "prepare/pack/archive_builder.h"
#include "prepare/scope/project_scope.h"
#include "project_generator.h"
#include "recording_opener.h"
#include "scripted_window_system.h"
#include "shell/main_window.h"
#include "test_session.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr qint64 megabyte = 1024 * 1024;

double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

QString load()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(file.readAll()).section(u' ', 0, 2);
}

// What the waiting program did between the answer to the compression question
// and the filled progress bar.
class TimingWindowSystem : public ScriptedWindowSystem
{
public:
    void setProgress(int gadget, int value) override
    {
        ScriptedWindowSystem::setProgress(gadget, value);
        if (value < MainWindow::ProgressMaximum) {
            ++valuesBelowMaximum;
            return;
        }
        endWall = clock.elapsed();
        endProcessor = processorSeconds();
    }

    QElapsedTimer clock;
    qint64 startWall = 0;
    qint64 endWall = 0;
    double startProcessor = 0;
    double endProcessor = 0;
    int valuesBelowMaximum = 0;
};

struct Timing
{
    qint64 wall = 0;
    qint64 size = 0;
    // Ideal only: the plain copy within `wall`.
    qint64 copy = 0;
    // Job only.
    qint64 compressionWall = 0;
    double compressionProcessor = 0;
    int progressValues = 0;
    // Where the job's time went; its waits on 7za and the program's processor time meanwhile.
    JobTimes split;
};

void run7za(const QString &sevenZip, const QStringList &arguments, const QString &directory)
{
    QProcess process;
    process.setWorkingDirectory(directory);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(sevenZip, arguments);
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        qFatal("7za %s failed: %s", qPrintable(arguments.join(u' ')), process.readAllStandardError().constData());
}

void writeList(const QString &path, const QStringList &names)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    for (const QString &name : names)
        file.write(name.toUtf8() + '\n');
}

Timing runBare(const QString &sevenZip, const GeneratedProject &project, const QString &archive)
{
    QFile::remove(archive);
    ::sync();
    QElapsedTimer clock;
    clock.start();
    run7za(sevenZip, {QStringLiteral("a"), archive, QStringLiteral("-mx=5"), QStringLiteral("-r")}, project.directory);
    Timing timing;
    timing.wall = clock.elapsed();
    timing.size = QFileInfo(archive).size();
    return timing;
}

Timing runIdeal(const QString &sevenZip, const GeneratedProject &project, const QString &folder)
{
    const QString compressed = folder + QStringLiteral("/ideal_compressed.7z");
    const QString stored = folder + QStringLiteral("/ideal_stored.7z");
    for (const QString &name :
         QStringList{compressed, stored, compressed + QStringLiteral(".copy"), stored + QStringLiteral(".copy")})
        QFile::remove(name);
    writeList(folder + QStringLiteral("/compressible.txt"), project.compressible);
    writeList(folder + QStringLiteral("/incompressible.txt"), project.incompressible);
    ::sync();
    QElapsedTimer clock;
    clock.start();
    run7za(sevenZip,
           {QStringLiteral("a"), compressed, QStringLiteral("-mx=5"), QStringLiteral("-scsUTF-8"),
            QStringLiteral("@") + folder + QStringLiteral("/compressible.txt")},
           project.directory);
    if (!project.incompressible.isEmpty())
        run7za(sevenZip,
               {QStringLiteral("a"), stored, QStringLiteral("-mx=0"), QStringLiteral("-scsUTF-8"),
                QStringLiteral("@") + folder + QStringLiteral("/incompressible.txt")},
               project.directory);
    const qint64 copyStart = clock.elapsed();
    QFile::copy(compressed, compressed + QStringLiteral(".copy"));
    if (!project.incompressible.isEmpty())
        QFile::copy(stored, stored + QStringLiteral(".copy"));
    Timing timing;
    timing.wall = clock.elapsed();
    timing.copy = timing.wall - copyStart;
    timing.size = QFileInfo(compressed).size() + QFileInfo(stored).size();
    return timing;
}

// 7za adding a log of the job's size to a copy of the job's archive, as the job adds its log.
qint64 runLogAddition(const QString &sevenZip, const QString &jobArchive, const QString &folder)
{
    const QString archive = folder + QStringLiteral("/with_log.7z");
    const QString log = folder + QStringLiteral("/floor.log");
    QFile::remove(archive);
    QFile::copy(jobArchive, archive);
    QFile file(log);
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(600, 'l')) != 600)
        qFatal("cannot write %s", qPrintable(log));
    file.close();
    ::sync();
    QElapsedTimer clock;
    clock.start();
    run7za(sevenZip, {QStringLiteral("a"), archive, log, QStringLiteral("-mx=5")}, folder);
    const qint64 elapsed = clock.elapsed();
    QFile::remove(archive);
    return elapsed;
}

Timing runJob(const QString &base, const GeneratedProject &project)
{
    ::sync();
    TimingWindowSystem windows;
    RecordingOpener opener;
    Session session(testContext(base), windows, opener);
    session.application = profileByName(u"Lightwave");
    MainWindow::open(session, 0, QSize());
    windows.clock.start();
    windows.expectMessage(QStringLiteral("Compression level"),
                          QStringLiteral("Maximum compression? (if No, maximum speed)"), Platform::Buttons::YesNo,
                          Platform::Answer::Yes, [&windows] {
                              windows.startWall = windows.clock.elapsed();
                              windows.startProcessor = processorSeconds();
                          });
    QElapsedTimer clock;
    clock.start();
    Timing timing;
    ArchiveBuilder::buildArchive(session, project.directory, QStringLiteral("shot_0.lws"), *session.application, {},
                                 &timing.split);
    timing.wall = clock.elapsed();
    const QString archive = base + QStringLiteral("/archive/shot_0.vul");
    timing.size = QFileInfo(archive).size();
    const QString problems = windows.problems();
    if (!problems.isEmpty() || timing.size <= 0)
        qFatal("the preparation did not end in an archive: %s", qPrintable(problems));
    timing.compressionWall = windows.endWall - windows.startWall;
    timing.compressionProcessor = windows.endProcessor - windows.startProcessor;
    timing.progressValues = windows.valuesBelowMaximum;
    return timing;
}

bool sameBytes(const QString &left, const QString &right)
{
    QFile a(left);
    QFile b(right);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.size() != b.size())
        return false;
    while (!a.atEnd()) {
        if (a.read(megabyte) != b.read(megabyte))
            return false;
    }
    return true;
}

QStringList entries(const QString &directory)
{
    QStringList paths;
    QDirIterator it(directory, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.append(it.next().mid(directory.size()));
    paths.sort();
    return paths;
}

// Unpacks the archive with 7za and compares the tree with the project and its log.
QString unpackedDifference(const QString &sevenZip, const QString &archive, const GeneratedProject &project,
                           const QString &folder)
{
    const QString unpacked = folder + QStringLiteral("/unpacked/");
    QDir(unpacked).removeRecursively();
    run7za(sevenZip, {QStringLiteral("x"), QStringLiteral("-o") + unpacked, archive}, folder);
    QStringList expected = entries(project.directory);
    expected.append(QStringLiteral("KORVObinder.log"));
    expected.sort();
    const QStringList found = entries(unpacked);
    QString difference;
    if (found != expected)
        difference = QStringLiteral("the entries differ");
    for (const QString &path : std::as_const(expected)) {
        const QFileInfo info(project.directory + path);
        if (info.isFile() && !sameBytes(project.directory + path, unpacked + path))
            difference += QStringLiteral(" %1 differs;").arg(path);
    }
    QDir(unpacked).removeRecursively();
    return difference.isEmpty() ? QStringLiteral("identical") : difference;
}

struct Limits
{
    double jobToIdeal = 0;
    double jobToBare = 0;
    double sizeToBare = 0;
};

void measure(const QString &sevenZip, const QString &base, const QString &folder, const GeneratedProject &project,
             int rounds, const Limits &limits)
{
    std::printf("\n== %s: %.1f MB, %lld files (%lld that compress); load %s\n", qPrintable(project.name),
                double(project.bytes) / megabyte, qint64(project.compressible.size() + project.incompressible.size()),
                qint64(project.compressible.size()), qPrintable(load()));
    const ArchiveSets sets =
        splitProject(project.directory, ProjectScope::describe(project.directory, base).tree.files);
    std::printf("the program stores %lld files (%.1f MB) and compresses %.1f MB\n", qint64(sets.stored.size()),
                double(sets.storedBytes) / megabyte, double(sets.compressedBytes) / megabyte);
    const QString bareArchive = folder + QStringLiteral("/bare.7z");
    Timing job;
    Timing bare;
    Timing ideal;
    qint64 floor = 0;
    for (int round = 0; round < rounds; ++round) {
        Timing j;
        Timing b;
        Timing i;
        // The order turns every round, so that no kind of run always comes first.
        for (int step = 0; step < 3; ++step) {
            switch ((step + round) % 3) {
            case 0:
                j = runJob(base, project);
                break;
            case 1:
                b = runBare(sevenZip, project, bareArchive);
                break;
            default:
                i = runIdeal(sevenZip, project, folder);
                break;
            }
        }
        const qint64 f =
            i.wall - i.copy + runLogAddition(sevenZip, base + QStringLiteral("/archive/shot_0.vul"), folder);
        const JobTimes &split = j.split;
        std::printf("round %d: job %.2f s (compression %.2f s, program CPU %.3f s of which %.3f s while 7za ran; "
                    "%d bar values below full); bare %.2f s; ideal %.2f s; floor %.2f s; load %s\n",
                    round + 1, j.wall / 1000.0, j.compressionWall / 1000.0, j.compressionProcessor,
                    split.waitingProcessorMicroseconds / 1e6, j.progressValues, b.wall / 1000.0, i.wall / 1000.0,
                    f / 1000.0, qPrintable(load()));
        std::printf("  split of the job: walk %.2f s, sets %.2f s, compression %.2f s, log addition %.2f s (the walk "
                    "after 7za %.2f s within it), check %.2f s, the rest %.2f s\n",
                    split.walkMilliseconds / 1000.0, split.setsMilliseconds / 1000.0,
                    split.compressionMilliseconds / 1000.0, split.logMilliseconds / 1000.0,
                    split.walkAfterMilliseconds / 1000.0, split.checkMilliseconds / 1000.0,
                    (j.wall - split.walkMilliseconds - split.setsMilliseconds - split.compressionMilliseconds -
                     split.logMilliseconds - split.checkMilliseconds) /
                        1000.0);
        job.wall += j.wall;
        job.compressionWall += j.compressionWall;
        job.compressionProcessor += j.compressionProcessor;
        job.split.waitingMilliseconds += j.split.waitingMilliseconds;
        job.split.waitingProcessorMicroseconds += j.split.waitingProcessorMicroseconds;
        job.size = j.size;
        bare.wall += b.wall;
        bare.size = b.size;
        ideal.wall += i.wall;
        ideal.size = i.size;
        floor += f;
    }
    const double toIdeal = double(job.wall) / double(ideal.wall);
    const double toBare = double(job.wall) / double(bare.wall);
    const double size = double(job.size) / double(bare.size);
    std::printf("job / ideal %.3f%s; job / floor %.3f; job / bare %.3f%s; size job %lld B / bare %lld B = %.4f%s\n",
                toIdeal,
                limits.jobToIdeal > 0 ? qPrintable(QStringLiteral(" (goal <= %1)").arg(limits.jobToIdeal)) : "",
                double(job.wall) / double(floor), toBare,
                limits.jobToBare > 0 ? qPrintable(QStringLiteral(" (goal <= %1)").arg(limits.jobToBare)) : "", job.size,
                bare.size, size,
                limits.sizeToBare > 0 ? qPrintable(QStringLiteral(" (goal <= %1)").arg(limits.sizeToBare)) : "");
    std::printf("program's CPU while 7za ran: %.3f s over %.2f s = %.3f %% (goal < 1 %%); with the split of the "
                "project: %.3f s over %.2f s = %.3f %%\n",
                job.split.waitingProcessorMicroseconds / 1e6, job.split.waitingMilliseconds / 1000.0,
                100.0 * (job.split.waitingProcessorMicroseconds / 1e6) / (job.split.waitingMilliseconds / 1000.0),
                job.compressionProcessor, job.compressionWall / 1000.0,
                100.0 * job.compressionProcessor / (job.compressionWall / 1000.0));
    std::printf(
        "unpacked with 7za x: %s\n",
        qPrintable(unpackedDifference(sevenZip, base + QStringLiteral("/archive/shot_0.vul"), project, folder)));
    std::fflush(stdout);
}

// What the archive check adds to the job: the walk after 7za, which the job
// makes while 7za adds the log (timed as the log addition with the walk minus
// the log addition alone), and the listing and comparison, after it.
void measureCheck(const QString &base, const GeneratedProject &project, int rounds)
{
    std::printf("\n== archive check: %s, %.1f MB, %lld files; load %s\n", qPrintable(project.name),
                double(project.bytes) / megabyte, qint64(project.compressible.size() + project.incompressible.size()),
                qPrintable(load()));
    const QString sevenZip = base + QStringLiteral("/7za");
    const QString archive = base + QStringLiteral("/archive/shot_0.vul");
    const QString logPath = base + QStringLiteral("/KORVObinder.log");
    qint64 jobTotal = 0;
    qint64 checkTotal = 0;
    for (int round = 0; round < rounds; ++round) {
        const Timing job = runJob(base, project);
        // A log of the job's size in place of the one the job added and removed.
        QFile log(logPath);
        if (!log.open(QIODevice::WriteOnly) || log.write(QByteArray(600, 'l')) != 600)
            std::printf("the log stand-in could not be written\n");
        log.close();
        const SevenZipCall addLog{.program = sevenZip,
                                  .arguments =
                                      QStringList{QStringLiteral("a"), archive, logPath, QStringLiteral("-mx=5")} +
                                      linkSwitches(readSevenZipKind(sevenZip, base, {})).value_or(QStringList()),
                                  .workingDirectory = base};
        QElapsedTimer clock;
        clock.start();
        (void)runSevenZip(addLog, {});
        const qint64 alone = clock.restart();
        QList<ListedFile> expected;
        qint64 walked = 0;
        SevenZipCall withWalk = addLog;
        withWalk.meanwhile = [&] {
            QElapsedTimer walkClock;
            walkClock.start();
            for (const Platform::Files::TreeFile &file : ProjectScope::describe(project.directory, base).tree.files)
                expected.append({file.relativePath, file.size});
            walked = walkClock.elapsed();
        };
        (void)runSevenZip(withWalk, {});
        const qint64 together = clock.restart();
        expected.append({QStringLiteral("KORVObinder.log"), QFileInfo(logPath).size()});
        const ArchiveCheck check = checkArchive(sevenZip, archive, expected, {});
        const qint64 listed = clock.elapsed();
        const qint64 walkCost = std::max<qint64>(0, together - alone);
        std::printf("round %d: job %.2f s; the check adds %.3f s: the walk %.3f s (%.3f s alone, beside a log "
                    "addition of %.3f s), listing and comparison %.3f s; %s; load %s\n",
                    round + 1, job.wall / 1000.0, (walkCost + listed) / 1000.0, walkCost / 1000.0, walked / 1000.0,
                    alone / 1000.0, listed / 1000.0, check.whole() ? "archive whole" : "ARCHIVE DIFFERS",
                    qPrintable(load()));
        jobTotal += job.wall;
        checkTotal += walkCost + listed;
    }
    std::printf("the job's one check: %.2f s of %.2f s = %.2f %% of the job (goal: at most 3 %%)\n",
                checkTotal / 1000.0 / rounds, jobTotal / 1000.0 / rounds,
                100.0 * double(checkTotal) / double(jobTotal));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform lets Qt write the PNGs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const bool checkOnly = argc > 1 && QByteArray(argv[1]) == "--check";
    if (checkOnly) {
        --argc;
        ++argv;
    }
    const qint64 textureMegabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1024;
    const qint64 largeMegabytes = argc > 2 ? QByteArray(argv[2]).toLongLong() : 2048;
    const int smallFiles = argc > 3 ? QByteArray(argv[3]).toInt() : 20000;
    const int rounds = argc > 4 ? QByteArray(argv[4]).toInt() : 2;

    QTemporaryDir root;
    const QString base = root.path() + QStringLiteral("/KORVObinder");
    const QString folder = root.path() + QStringLiteral("/work");
    const QString sevenZip = base + QStringLiteral("/7za");
    QDir().mkpath(base + QStringLiteral("/archive"));
    QDir().mkpath(folder);
    QFile::copy(QStringLiteral(KORVO_BENCH_7ZA), sevenZip);
    QFile::setPermissions(sevenZip, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    std::printf("7za: %s; %d round(s) per project; processors online: %ld\n", KORVO_BENCH_7ZA, rounds,
                sysconf(_SC_NPROCESSORS_ONLN));

    if (checkOnly) {
        const int files = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
        measureCheck(base, smallFilesProject(root.path(), files), argc > 2 ? QByteArray(argv[2]).toInt() : 2);
        return 0;
    }
    measure(sevenZip, base, folder, textureHeavyProject(root.path(), textureMegabytes), rounds, {1.10, 0, 1.01});
    measure(sevenZip, base, folder, smallFilesProject(root.path(), smallFiles), rounds, {0, 1.10, 1.01});
    measure(sevenZip, base, folder, oneLargeFileProject(root.path(), largeMegabytes), rounds, {0, 0.1, 0});
    return 0;
}
