#pragma once

#include <QtGlobal>

// Where one preparation's time went, filled in as it runs when asked for:
// what the benchmark prints beside its totals, so that the next gap shows.
struct JobTimes
{
    // The project walked as 7za is about to read it.
    qint64 walkMilliseconds = 0;
    // The files judged into the stored and the compressed set.
    qint64 setsMilliseconds = 0;
    // 7za's runs that pack the sets.
    qint64 compressionMilliseconds = 0;
    // 7za adding the log, the project walked again meanwhile (counted on its own below).
    qint64 logMilliseconds = 0;
    qint64 walkAfterMilliseconds = 0;
    // The archive listed and compared with the project, changed files' bytes read again.
    qint64 checkMilliseconds = 0;
    // Every wait on a running 7za, and the processor time the program itself used meanwhile
    // (the work done while 7za adds the log not counted).
    qint64 waitingMilliseconds = 0;
    qint64 waitingProcessorMicroseconds = 0;
};
