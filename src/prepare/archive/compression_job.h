#pragma once

#include "platform/process.h"

#include <QString>
#include <QStringList>

class PreparationLog;
struct Session;

// The compression of one preparation: splits the project into what 7za
// stores and what it compresses, runs 7za once per set into the same archive,
// keeps the window painted between reads of 7za's progress and moves the
// progress bar along with it across the runs.
struct CompressionJob
{
    QString sevenZip;
    QString projectDirectory;
    // The archive as 7za writes it: its extension chooses the format.
    QString writtenName;
    bool maximumCompression = true;
    // Switches every run of 7za gets.
    QStringList extraSwitches;
    // Where the stored set's list file goes for the job's time.
    QString listFile;
};

struct CompressionOutcome
{
    // False when 7za could not be started at all: then there was nothing to wait for.
    bool started = false;
    // Of the last run: the first one that failed, or the last of all.
    Platform::ProcessResult result;
};

CompressionOutcome runCompressionJob(Session &session, PreparationLog &log, const CompressionJob &job);
