#pragma once

#include "compression_level.h"

#include <QList>
#include <QString>
#include <QStringList>

struct ArchiveSets;

// The 7za runs that write a project into its archive. The first walks the
// project and compresses everything but the stored set; the second, when
// there is a stored set, adds it uncompressed to the same archive. Compressing
// first keeps the rewrite of the second run small: 7za copies the archive it
// adds to, and the compressed part is the small one.
struct CompressionRun
{
    QStringList arguments;
    // The run's share of the job's time, for the progress bar.
    qint64 weight = 0;
};

// `writtenName` is the archive's name as 7za writes it (its extension chooses
// the format); `listFile` names the file that holds the stored set's names.
QList<CompressionRun> compressionRuns(const QString &writtenName, CompressionLevel level, const ArchiveSets &sets,
                                      const QString &listFile);
