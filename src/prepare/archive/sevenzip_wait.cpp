#include "sevenzip_wait.h"

#include "platform/clock.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>

namespace {

// How often the work of 7za is looked at: reading it costs a few small files of
// the system per thread of 7za, and the stall limit is counted in tens of seconds.
constexpr int activitySampleMilliseconds = 1000;

std::optional<quint64> workOf(const Platform::ChildProcess &process)
{
    const std::optional<Platform::ProcessActivity> activity = process.activity();
    return activity ? std::optional<quint64>(activity->work) : std::nullopt;
}

// Tells a stuck 7za from a slow one: any output, processor time or byte read
// or written is work, and only a 7za that does none for the whole limit is stuck.
class StallWatch
{
public:
    StallWatch(const Platform::ChildProcess &process, int limitMilliseconds)
        : m_process(process)
        , m_limitMilliseconds(limitMilliseconds)
        , m_work(workOf(process))
    {
        m_sinceWork.start();
        m_sinceSample.start();
    }

    void noteOutput() { m_sinceWork.restart(); }

    bool isStuck()
    {
        if (m_limitMilliseconds == noTimeLimit || m_sinceSample.elapsed() < activitySampleMilliseconds)
            return false;
        m_sinceSample.restart();
        const std::optional<Platform::ProcessActivity> activity = m_process.activity();
        // Where the system does not tell, nothing is ever called stuck; a
        // disk that answers late is waited for, not given up on.
        if (!activity || !m_work || activity->work != *m_work || activity->waitingOnDisk) {
            m_work = activity ? std::optional<quint64>(activity->work) : std::nullopt;
            m_sinceWork.restart();
            return false;
        }
        return m_sinceWork.elapsed() >= m_limitMilliseconds;
    }

private:
    const Platform::ChildProcess &m_process;
    const int m_limitMilliseconds;
    std::optional<quint64> m_work;
    QElapsedTimer m_sinceWork;
    QElapsedTimer m_sinceSample;
};

} // namespace

Platform::ProcessResult runSevenZip(const SevenZipCall &call, const JobWatch &watch)
{
    const qint64 startMilliseconds = Platform::milliseconds();
    const qint64 startProcessor = Platform::threadProcessorMicroseconds();
    qint64 ownWorkProcessor = 0;
    const QDeadlineTimer deadline(call.timeLimitMilliseconds);
    Platform::ChildProcess process;
    if (!process.start(call.program, call.arguments, call.workingDirectory,
                       call.output ? Platform::ChildOutput::Read : Platform::ChildOutput::Discarded, call.environment))
        return process.result();
    StallWatch stall(process, call.stallLimitMilliseconds);
    if (call.meanwhile) {
        const qint64 before = Platform::threadProcessorMicroseconds();
        call.meanwhile();
        ownWorkProcessor = Platform::threadProcessorMicroseconds() - before;
    }
    auto follow = [&] {
        if (!call.output)
            return;
        const QByteArray output = process.takeOutput();
        if (!output.isEmpty())
            stall.noteOutput();
        call.output(output);
    };
    // Sleeps on the process and its output between repaints; what the user clicks meanwhile is thrown away.
    while (!process.waitForOutputOrEnd(sevenZipRepaintIntervalMilliseconds)) {
        follow();
        if (watch.keepWindowAlive)
            watch.keepWindowAlive();
        if (deadline.hasExpired() || stall.isStuck()) {
            process.stop();
            break;
        }
    }
    follow();
    if (watch.times) {
        watch.times->waitingMilliseconds += Platform::milliseconds() - startMilliseconds;
        watch.times->waitingProcessorMicroseconds +=
            Platform::threadProcessorMicroseconds() - startProcessor - ownWorkProcessor;
    }
    return process.result();
}
