#include "sevenzip_kind.h"

#include "sevenzip_switches.h"

#include <QRegularExpression>

namespace {

// The first major version of 7-Zip that runs on Linux and macOS by itself.
constexpr int firstFollowingVersion = 21;

// Enough for the banner and the usage text after it; a program that prints on
// and on is no 7za.
constexpr qsizetype bannerLimit = qsizetype{64} * 1024;

// A 7za prints its banner at once; one that has not ended by then never answers.
constexpr int bannerTimeLimitMilliseconds = 5000;

} // namespace

SevenZipKind sevenZipKindOfBanner(QByteArrayView banner)
{
    const QString text = QString::fromUtf8(banner.first(std::min(banner.size(), bannerLimit)));
    // "p7zip Version 16.02 (locale=...": p7zip, or Debian's 7-Zip that keeps its switches.
    static const QRegularExpression p7zip(QStringLiteral("^p7zip Version \\d+\\.\\d+"),
                                          QRegularExpression::MultilineOption);
    if (p7zip.match(text).hasMatch())
        return SevenZipKind::NeedsLinkSwitch;
    // "7-Zip (z) 23.01 (x64) : Copyright (c) 1999-2023 Igor Pavlov".
    static const QRegularExpression sevenZip(QStringLiteral("^7-Zip (?:\\([a-z]\\) )?(?:\\[\\d+\\] )?(\\d+)\\.\\d+ "),
                                             QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = sevenZip.match(text);
    if (match.hasMatch() && match.captured(1).toInt() >= firstFollowingVersion)
        return SevenZipKind::FollowsLinks;
    return SevenZipKind::Unknown;
}

SevenZipKind readSevenZipKind(const QString &sevenZip, const QString &workingDirectory, const JobWatch &watch)
{
    QByteArray banner;
    const Platform::ProcessResult result = runSevenZip({.program = sevenZip,
                                                        .arguments = {},
                                                        .workingDirectory = workingDirectory,
                                                        .output =
                                                            [&](const QByteArray &output) {
                                                                if (banner.size() < bannerLimit)
                                                                    banner += output;
                                                            },
                                                        .timeLimitMilliseconds = bannerTimeLimitMilliseconds},
                                                       watch);
    if (!result.started || result.timedOut)
        return SevenZipKind::NotStarted;
    return sevenZipKindOfBanner(banner);
}

std::optional<QStringList> linkSwitches(SevenZipKind kind)
{
    switch (kind) {
    case SevenZipKind::NeedsLinkSwitch:
        return QStringList{SevenZipSwitches::followLinksSwitch.toString()};
    case SevenZipKind::FollowsLinks:
        return QStringList{};
    case SevenZipKind::NotStarted:
    case SevenZipKind::Unknown:
        break;
    }
    return std::nullopt;
}
