#pragma once

#include "sevenzip_wait.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>

// The two 7-Zip console programs the base directory may hold differ on
// symbolic links: p7zip's 7za (Debian's too, whose 7-Zip 26 keeps p7zip's
// banner line and switches) stores a link as a link unless given "-l"; 7-Zip 21
// and later (Homebrew's 7zz, installed as 7za where p7zip is not offered) packs
// what a link points to unless given "-snl", and refuses "-l".
enum class SevenZipKind
{
    // Cannot be started at all, or does not answer.
    NotStarted,
    // Its banner names neither kind: links might reach the farm as links.
    Unknown,
    NeedsLinkSwitch,
    FollowsLinks,
};

// Tells the kind from what 7za prints when started without arguments.
SevenZipKind sevenZipKindOfBanner(QByteArrayView banner);

// Starts the 7za once without arguments and reads its banner, the window kept
// alive meanwhile; a 7za that has not ended within a few seconds is stopped.
SevenZipKind readSevenZipKind(const QString &sevenZip, const QString &workingDirectory, const JobWatch &watch);

// The switches every run of a 7za of that kind gets, so that it packs what links
// point to; nothing for the kinds that must not run.
std::optional<QStringList> linkSwitches(SevenZipKind kind);
