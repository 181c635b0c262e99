#include "archive_check.h"

#include "sevenzip_switches.h"

namespace Switch = SevenZipSwitches;

ArchiveCheck checkArchive(const QString &sevenZip, const QString &archive, const QList<ListedFile> &expected,
                          const JobWatch &watch)
{
    QByteArray listing;
    const Platform::ProcessResult result =
        runSevenZip(sevenZip, {Switch::listCommand.toString(), Switch::technicalListingSwitch.toString(), archive}, {},
                    watch, [&](const QByteArray &output) { listing += output; });
    ArchiveCheck check;
    check.listed = result.succeeded;
    if (check.listed)
        check.differences = compareWithListing(expected, parseArchiveListing(listing));
    return check;
}
