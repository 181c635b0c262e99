#include "archive_check.h"

#include "sevenzip_switches.h"

namespace Switch = SevenZipSwitches;

namespace {

// 7za's listing converts every entry's time to local time, and the C library
// looks at the system's time zone file for each one unless told the zone: a
// hundred thousand entries cost it half a second. The times are not read here.
const QString listingTimeZone = QStringLiteral("TZ=UTC");

} // namespace

ArchiveCheck checkArchive(const QString &sevenZip, const QString &archive, const QList<ListedFile> &expected,
                          const JobWatch &watch, const QSet<QString> &checksumsOf)
{
    ArchiveListingReader reader;
    reader.keepChecksumsOf(checksumsOf);
    const Platform::ProcessResult result =
        runSevenZip({.program = sevenZip,
                     .arguments = {Switch::listCommand.toString(), Switch::technicalListingSwitch.toString(), archive},
                     .workingDirectory = {},
                     .output = [&](const QByteArray &output) { reader.feed(output); },
                     .stallLimitMilliseconds = watch.stallLimitMilliseconds,
                     .environment = {listingTimeZone}},
                    watch);
    ArchiveCheck check;
    check.listed = result.succeeded;
    if (check.listed) {
        check.differences = compareWithListing(expected, reader.finish());
        check.checksums = reader.checksums();
    }
    return check;
}
