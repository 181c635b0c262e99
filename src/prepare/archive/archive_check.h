#pragma once

#include "archive_comparison.h"
#include "archive_listing.h"
#include "sevenzip_wait.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

// An archive read back with `7za l -slt` and compared with what it should hold.
struct ArchiveCheck
{
    // False when 7za could not list it: then it is no archive 7za can read.
    bool listed = false;
    QList<ArchiveDifference> differences;
    // The CRC-32 the archive holds for each file asked about.
    QHash<QString, quint32> checksums;

    bool whole() const { return listed && differences.isEmpty(); }
};

// `checksumsOf`: the files whose CRC-32 the check keeps.
ArchiveCheck checkArchive(const QString &sevenZip, const QString &archive, const QList<ListedFile> &expected,
                          const JobWatch &watch, const QSet<QString> &checksumsOf = {});
