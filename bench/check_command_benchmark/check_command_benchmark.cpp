// What the check without a window costs over a whole project: the example
// project with `count` small files added (a thousand a folder), checked by the
// real program; files of 16 bytes, and up to 100,000 files also of 1 KiB (of a
// settings file's size, so the walk reads the first line of each), beside `find PROJECT -printf '%s\n'`, which stats
// every file as the check's walk does. Each run is a child process; its time is the wall clock, its memory the peak
// resident size the system reports for it. The memory per file is the peak above the example project's alone, divided
// by the files. Goals: at most three times find's time, at most 300 bytes a file.
//
//   check_command_benchmark [files ...]   (default 100000 1000000; 3 rounds each)

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr int rounds = 3;
constexpr int filesPerFolder = 1000;

struct ChildRun
{
    double seconds = 0;
    long peakKiB = 0;
    int status = -1;
};

// Runs the program with its output thrown away; its own resource use from wait4.
ChildRun runChild(const QList<QByteArray> &arguments)
{
    QList<char *> argv;
    for (const QByteArray &argument : arguments)
        argv.append(const_cast<char *>(argument.constData()));
    argv.append(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ChildRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, argv.first(), &actions, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return run;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakKiB = usage.ru_maxrss;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

bool copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    const QDir source(from);
    for (const QString &name : source.entryList(QDir::Files)) {
        if (!QFile::copy(from + u'/' + name, to + u'/' + name))
            return false;
    }
    for (const QString &name : source.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!copyTree(from + u'/' + name, to + u'/' + name))
            return false;
    }
    return true;
}

// The example project and `count` files of `bytes` bytes below "cache/".
bool writeProject(const QString &directory, int count, int bytes = 16)
{
    if (!copyTree(QStringLiteral(KORVO_EXAMPLES_DIRECTORY "/lightwave_project"), directory))
        return false;
    const QByteArray content(bytes, 'x');
    for (int index = 0; index < count; ++index) {
        const QString folder = directory + QStringLiteral("/cache/d%1").arg(index / filesPerFolder, 4, 10, QChar(u'0'));
        if (index % filesPerFolder == 0 && !QDir().mkpath(folder))
            return false;
        QFile file(folder + QStringLiteral("/f%1.bin").arg(index % filesPerFolder, 4, 10, QChar(u'0')));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return false;
    }
    return true;
}

ChildRun checkRun(const QString &project)
{
    return runChild({QByteArray(KORVO_PROGRAM), "--check", QFile::encodeName(project)});
}

ChildRun findRun(const QString &project)
{
    return runChild({"/usr/bin/find", QFile::encodeName(project), "-printf", "%s\\n"});
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

QByteArray load()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray("unknown");
}

} // namespace

int main(int argc, char **argv)
{
    QList<int> counts;
    for (int index = 1; index < argc; ++index)
        counts.append(QByteArray(argv[index]).toInt());
    if (counts.isEmpty())
        counts = {100000, 1000000};

    QTemporaryDir root;
    const QString empty = root.path() + QStringLiteral("/example");
    if (!writeProject(empty, 0))
        return 1;
    const ChildRun alone = checkRun(empty);
    std::printf("the example project alone: %.3f s, peak %ld KiB, status %d\n", alone.seconds, alone.peakKiB,
                alone.status);

    QList<std::pair<int, int>> runs;
    for (const int count : std::as_const(counts)) {
        runs.append({count, 16});
        if (count <= 100000)
            runs.append({count, 1024});
    }
    for (const auto &[count, bytes] : std::as_const(runs)) {
        const QString project = root.path() + QStringLiteral("/files%1_%2").arg(count).arg(bytes);
        std::printf("\n== %d files of %d bytes; writing them\n", count, bytes);
        std::fflush(stdout);
        if (!writeProject(project, count, bytes))
            return 1;
        // One unmeasured run of each, so that both find the tree in the cache.
        (void)findRun(project);
        (void)checkRun(project);
        QList<double> checkSeconds;
        QList<double> findSeconds;
        long peak = 0;
        for (int round = 0; round < rounds; ++round) {
            const ChildRun found = findRun(project);
            const ChildRun checked = checkRun(project);
            std::printf("round %d: check %.3f s (status %d), find %.3f s, check peak %ld KiB; load %s\n", round + 1,
                        checked.seconds, checked.status, found.seconds, checked.peakKiB, load().constData());
            checkSeconds.append(checked.seconds);
            findSeconds.append(found.seconds);
            peak = std::max(peak, checked.peakKiB);
        }
        const double check = median(checkSeconds);
        const double find = median(findSeconds);
        std::printf("%d files of %d bytes: check %.2f s, find %.2f s: %.2f times find's (goal: at most 3); peak %ld "
                    "KiB, %.0f bytes a file above the example project's %ld KiB (goal: at most 300), %.0f in all\n",
                    count, bytes, check, find, check / find, peak, double(peak - alone.peakKiB) * 1024.0 / count,
                    alone.peakKiB, double(peak) * 1024.0 / count);
        std::fflush(stdout);
        QDir(project).removeRecursively();
    }
    return 0;
}
