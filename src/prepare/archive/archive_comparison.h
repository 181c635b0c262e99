#pragma once

#include "archive_listing.h"

#include <QList>
#include <QString>

// Where an archive's listing and the files it should hold part.
struct ArchiveDifference
{
    enum class Kind
    {
        // On disk, not in the archive.
        Missing,
        // In both, with another size in the archive.
        OtherSize,
        // In the archive, not on disk (or once more than on disk).
        Unexpected,
    };

    Kind kind = Kind::Missing;
    QString path;

    friend bool operator==(const ArchiveDifference &, const ArchiveDifference &) = default;
};

// Every difference between what the archive should hold and what its listing
// shows, in the order of the paths. A line feed in a name is listed by
// 7-Zip as "_", so the two are taken as one.
QList<ArchiveDifference> compareWithListing(QList<ListedFile> expected, QList<ListedFile> listed);
