#pragma once

#include "archive_comparison.h"
#include "archive_listing.h"
#include "sevenzip_wait.h"

#include <QList>
#include <QString>

// An archive read back with `7za l -slt` and compared with what it should hold.
struct ArchiveCheck
{
    // False when 7za could not list it: then it is no archive 7za can read.
    bool listed = false;
    QList<ArchiveDifference> differences;

    bool whole() const { return listed && differences.isEmpty(); }
};

ArchiveCheck checkArchive(const QString &sevenZip, const QString &archive, const QList<ListedFile> &expected,
                          const JobWatch &watch);
