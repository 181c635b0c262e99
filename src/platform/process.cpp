#include "process.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <algorithm>

#ifdef __APPLE__
#include <libproc.h>
#endif

namespace Platform {

bool startDetached(const QString &program, const QStringList &arguments, const QString &workingDirectory)
{
    return QProcess::startDetached(program, arguments, workingDirectory);
}

ProcessResult runAndWait(const QString &program, const QStringList &arguments, const QString &workingDirectory)
{
    ChildProcess child;
    if (child.start(program, arguments, workingDirectory))
        (void)child.waitForEnd(-1); // without a limit it returns only when the program has ended
    return child.result();
}

ChildProcess::ChildProcess()
    : m_process(std::make_unique<QProcess>())
{}

ChildProcess::~ChildProcess()
{
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(-1);
    }
}

bool ChildProcess::start(const QString &program, const QStringList &arguments, const QString &workingDirectory,
                         ChildOutput output, const QStringList &environment)
{
    if (!environment.isEmpty()) {
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        for (const QString &variable : environment)
            variables.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
        m_process->setProcessEnvironment(variables);
    }
    // QProcess hands the program and each argument to the system through
    // QFile::encodeName, the conversion of Files::systemPath for valid UTF-8:
    // a name given here and the same name given to Files are the same file.
    m_process->setProgram(program);
    m_process->setArguments(arguments);
    m_process->setWorkingDirectory(workingDirectory);
    // Nothing to read from: a program that asks a question gets end of input instead of hanging.
    m_process->setStandardInputFile(QProcess::nullDevice());
    if (output == ChildOutput::Discarded)
        m_process->setStandardOutputFile(QProcess::nullDevice());
    // The error output is only peeked at, which keeps result() free of side effects;
    // waiting for output waits on the standard output.
    m_process->setReadChannel(output == ChildOutput::Read ? QProcess::StandardOutput : QProcess::StandardError);
    m_process->start(QIODevice::ReadOnly);
    m_started = m_process->waitForStarted(-1);
    return m_started;
}

bool ChildProcess::waitForEnd(int milliseconds)
{
    if (!m_started || m_process->state() == QProcess::NotRunning)
        return true;
    // Blocks in the system until the child ends, reading its error output meanwhile.
    return m_process->waitForFinished(milliseconds);
}

bool ChildProcess::waitForOutputOrEnd(int milliseconds)
{
    if (!m_started || m_process->state() == QProcess::NotRunning)
        return true;
    const QDeadlineTimer deadline(milliseconds);
    // Blocks in the system on both output pipes and the child's end.
    if (m_process->waitForReadyRead(milliseconds))
        return false;
    if (m_process->state() == QProcess::NotRunning)
        return true;
    // A program that has closed its output but runs on would wake us at once: sleep on its end instead.
    return m_process->waitForFinished(int(deadline.remainingTime()));
}

QByteArray ChildProcess::takeOutput()
{
    return m_process->readAllStandardOutput();
}

namespace {

#ifdef __APPLE__
// macOS tells no thread's disk wait to another process: only the counters count.
std::optional<ProcessActivity> activityOf(qint64 pid)
{
    rusage_info_v2 usage{};
    if (::proc_pid_rusage(int(pid), RUSAGE_INFO_V2, reinterpret_cast<rusage_info_t *>(&usage)) != 0)
        return std::nullopt;
    return ProcessActivity{usage.ri_user_time + usage.ri_system_time + usage.ri_child_user_time +
                               usage.ri_child_system_time + usage.ri_diskio_bytesread + usage.ri_diskio_byteswritten,
                           false};
}
#else
QByteArray procFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The fields of a stat line after the name in parentheses, which may hold anything: read from its last ")".
QList<QByteArray> statFields(const QByteArray &stat)
{
    const qsizetype nameEnd = stat.lastIndexOf(')');
    return nameEnd < 0 ? QList<QByteArray>() : stat.mid(nameEnd + 2).split(' ');
}

// Any thread in uninterruptible sleep ("D"): 7za reads with several threads,
// and the one that waits on the disk is seldom the first.
bool waitsOnDisk(const QString &process)
{
    const QStringList threads = QDir(process + QStringLiteral("/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return std::any_of(threads.cbegin(), threads.cend(), [&](const QString &thread) {
        const QList<QByteArray> fields =
            statFields(procFile(process + QStringLiteral("/task/") + thread + QStringLiteral("/stat")));
        return !fields.isEmpty() && fields.constFirst() == "D";
    });
}

std::optional<ProcessActivity> activityOf(qint64 pid)
{
    const QString process = QStringLiteral("/proc/%1").arg(pid);
    const QList<QByteArray> fields = statFields(procFile(process + QStringLiteral("/stat")));
    // utime, stime, cutime and cstime: fields 14 to 17 of the line, 11 to 14 after the name.
    constexpr qsizetype firstTime = 11;
    constexpr qsizetype lastTime = 14;
    if (fields.size() <= lastTime)
        return std::nullopt;
    ProcessActivity activity;
    for (qsizetype field = firstTime; field <= lastTime; ++field)
        activity.work += fields.at(field).toULongLong();
    // What it read and wrote, by any means: a slow disk moves this while the processor rests.
    for (const QByteArray &line : procFile(process + QStringLiteral("/io")).split('\n')) {
        if (line.startsWith("rchar: ") || line.startsWith("wchar: "))
            activity.work += line.mid(7).toULongLong();
    }
    activity.waitingOnDisk = waitsOnDisk(process);
    return activity;
}
#endif

} // namespace

std::optional<ProcessActivity> ChildProcess::activity() const
{
    if (!m_started || m_process->state() == QProcess::NotRunning)
        return std::nullopt;
    return activityOf(m_process->processId());
}

void ChildProcess::stop()
{
    if (!m_started || m_process->state() == QProcess::NotRunning)
        return;
    m_process->kill();
    m_process->waitForFinished(-1);
    m_stopped = true;
}

ProcessResult ChildProcess::result() const
{
    ProcessResult result;
    result.started = m_started;
    result.timedOut = m_stopped;
    if (!m_started)
        return result;
    const QProcess::ProcessChannel channel = m_process->readChannel();
    m_process->setReadChannel(QProcess::StandardError);
    result.errorOutput = m_process->peek(m_process->bytesAvailable());
    m_process->setReadChannel(channel);
    if (m_process->state() != QProcess::NotRunning)
        return result;
    result.crashed = m_process->exitStatus() == QProcess::CrashExit;
    if (!result.crashed)
        result.exitCode = m_process->exitCode();
    result.succeeded = !result.crashed && result.exitCode == 0;
    return result;
}

} // namespace Platform
