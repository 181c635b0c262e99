#pragma once

#include "job_times.h"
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
    // How long a 7za that packs, adds or lists may do no work at all before it is stopped.
    int stallLimitMilliseconds = -1;
    // Where the job's time goes, when asked for.
    JobTimes *times = nullptr;
};

// How long one wait on 7za, or on other work of a preparation, lasts at most
// before the window is repainted: short enough for a window that stays alive,
// long enough to leave the processors to the work. Output from 7za ends the wait earlier.
inline constexpr int repaintIntervalMilliseconds = 25;

// The same while 7za works: the window shows a progress bar that moves a few
// times a second, and every wait that ends costs the program processor time
// that 7za's threads could use (on a two-core Mac, they do).
inline constexpr int sevenZipRepaintIntervalMilliseconds = 50;

inline constexpr int noTimeLimit = -1;

// One run of 7za.
struct SevenZipCall
{
    QString program = {};
    QStringList arguments = {};
    QString workingDirectory = {};
    // Receives what 7za writes on its standard output, piece by piece.
    std::function<void(const QByteArray &)> output = {};
    // A 7za still running after this long is stopped, its result `timedOut`.
    int timeLimitMilliseconds = noTimeLimit;
    // A 7za that writes nothing, uses no processor time and reads and writes
    // no byte for this long is stuck (on a named pipe it opened, a disk that no
    // longer answers) and is stopped, its result `timedOut`. Slow work never
    // stops: a slow disk still reads, a large file still takes processor time.
    int stallLimitMilliseconds = noTimeLimit;
    // Set in 7za's environment, "NAME=value" each.
    QStringList environment = {};
    // Work of the program's own, done once while 7za runs.
    std::function<void()> meanwhile = {};
};

// Runs 7za to its end, the window kept alive between its outputs. A program
// that cannot be started gives a result whose `started` is false.
Platform::ProcessResult runSevenZip(const SevenZipCall &call, const JobWatch &watch);
