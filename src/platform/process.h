#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QProcess;

// Starting programs. Arguments always go as a list: never through a shell and
// never as one string split at blanks.
namespace Platform {

[[nodiscard]] bool startDetached(const QString &program, const QStringList &arguments,
                                 const QString &workingDirectory = {});

struct ProcessResult
{
    bool started = false;
    // True when the program ended by itself (not through a signal) with status 0.
    bool succeeded = false;
    int exitCode = -1;
    bool crashed = false;
    // Stopped by its caller for taking too long.
    bool timedOut = false;
    QByteArray errorOutput;
};

// Starts the program and blocks until it has ended. Standard output is thrown away.
[[nodiscard]] ProcessResult runAndWait(const QString &program, const QStringList &arguments,
                                       const QString &workingDirectory);

// What a running program does, as the system counts it.
struct ProcessActivity
{
    // Grows whenever the program works: its processor time (and its ended
    // children's) and the bytes it has read and written.
    quint64 work = 0;
    // A thread of it waits on a disk in the system (uninterruptible sleep): an
    // external disk spinning up, a network volume coming back. Slow, not stuck.
    bool waitingOnDisk = false;
};

// What becomes of a child's standard output.
enum class ChildOutput
{
    Discarded,
    Read,
};

// A started child process with a handle that is polled. Standard output is
// thrown away unless asked for, the error output is collected.
class ChildProcess
{
public:
    ChildProcess();
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    // `environment` ("NAME=value" each) is set on top of this program's own.
    [[nodiscard]] bool start(const QString &program, const QStringList &arguments, const QString &workingDirectory,
                             ChildOutput output = ChildOutput::Discarded, const QStringList &environment = {});
    // Sleeps until the process has ended or `milliseconds` have passed, without
    // spinning; returns true when the process has ended.
    [[nodiscard]] bool waitForEnd(int milliseconds);
    // Like waitForEnd, but also wakes up as soon as the process writes to its
    // standard output (when that is read).
    [[nodiscard]] bool waitForOutputOrEnd(int milliseconds);
    // The standard output written since the last call; empty when it is discarded.
    [[nodiscard]] QByteArray takeOutput();
    // What the running program does; none where the system does not tell,
    // or once it has ended.
    [[nodiscard]] std::optional<ProcessActivity> activity() const;
    // Ends the program at once and waits for its end; its result is then timedOut.
    void stop();
    [[nodiscard]] ProcessResult result() const;

private:
    std::unique_ptr<QProcess> m_process;
    bool m_started = false;
    bool m_stopped = false;
};

} // namespace Platform
