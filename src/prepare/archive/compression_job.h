#pragma once

#include "compression_level.h"
#include "platform/process.h"
#include "platform/tree_description.h"
#include "sevenzip_wait.h"

#include <QString>
#include <QStringList>

// The compression of one preparation: splits each folder into what 7za
// stores and what it compresses, runs 7za once per set into the same archive,
// keeps the window painted between reads of 7za's progress and moves the
// progress bar along with it across the runs.
// A folder whose content goes to the archive's top, with its files as its description lists them.
struct JobFolder
{
    QString directory;
    QList<Platform::Files::TreeFile> files;
};

struct CompressionJob
{
    QString sevenZip;
    // The project first, then what is added beside it; one progress bar across all.
    QList<JobFolder> folders;
    // The archive as 7za writes it: its extension chooses the format.
    QString writtenName;
    CompressionLevel level = CompressionLevel::Maximum;
    // Switches every run of 7za gets.
    QStringList extraSwitches;
    // Where the stored set's list file goes for the job's time.
    QString listFile;
};

// Of the last run: the first one that failed, or the last of all. Its
// `started` is false when a run could not be started.
Platform::ProcessResult runCompressionJob(const CompressionJob &job, const JobWatch &watch);
