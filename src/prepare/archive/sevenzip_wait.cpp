#include "sevenzip_wait.h"

#include <QDeadlineTimer>

Platform::ProcessResult runSevenZip(const SevenZipCall &call, const JobWatch &watch)
{
    const QDeadlineTimer deadline(call.timeLimitMilliseconds);
    Platform::ChildProcess process;
    if (!process.start(call.program, call.arguments, call.workingDirectory,
                       call.output ? Platform::ChildOutput::Read : Platform::ChildOutput::Discarded, call.environment))
        return process.result();
    if (call.meanwhile)
        call.meanwhile();
    auto follow = [&] {
        if (call.output)
            call.output(process.takeOutput());
    };
    // Sleeps on the process and its output between repaints; what the user clicks meanwhile is thrown away.
    while (!process.waitForOutputOrEnd(repaintIntervalMilliseconds)) {
        follow();
        if (watch.keepWindowAlive)
            watch.keepWindowAlive();
        if (deadline.hasExpired()) {
            process.stop();
            break;
        }
    }
    follow();
    return process.result();
}
