#pragma once

#include "platform/process.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// What the window needs while 7za works: the job itself knows no window.
struct JobWatch
{
    // Handles what the user did meanwhile (thrown away) and repaints the window.
    std::function<void()> keepWindowAlive;
    // Moves the progress bar, 0 to progressMaximum.
    std::function<void(int)> showProgress;
    int progressMaximum = 100;
};

inline constexpr int noTimeLimit = -1;

// Runs 7za to its end, the window kept alive between its outputs; `output`
// receives what it writes on its standard output, piece by piece. A program
// that cannot be started gives a result whose `started` is false; one still
// running after `timeLimitMilliseconds` is stopped, its result `timedOut`.
Platform::ProcessResult runSevenZip(const QString &sevenZip, const QStringList &arguments,
                                    const QString &workingDirectory, const JobWatch &watch,
                                    const std::function<void(const QByteArray &)> &output = {},
                                    int timeLimitMilliseconds = noTimeLimit);
