#pragma once

#include <QString>
#include <QStringView>

// The texts of the check for files the farm would not find, in one place.
namespace MissingFilesMessages {

inline constexpr QStringView title = u"Missing files";
inline constexpr QStringView question = u"The farm will not find these files. Continue anyway?";

inline QString namedIn(const QString &path, const QString &namingFile)
{
    return path + u" (named in " + namingFile + u')';
}
inline QString cannotBeRead(const QString &path)
{
    return path + u" (cannot be read)";
}
// In the log file only: why each unreadable file could not be read.
inline constexpr QStringView unreadableHead = u"Why some files cannot be read:";
inline QString whyUnreadable(const QString &path, const QString &reason)
{
    return u"   " + path + u": " + reason;
}
// In the log file only: why a file that is there cannot go to the farm.
inline constexpr QStringView noPermission = u"it cannot be read with your permissions";
inline constexpr QStringView folderBarred = u"a folder on its way cannot be opened with your permissions";
inline constexpr QStringView systemFile =
    u"it is one of the computer's own system files (/proc, /sys, /dev), not a file to send";
inline constexpr QStringView holdsSettings = u"it holds KORVObinder's settings, with your farm login and password";
// In the log file only: the tiles absent inside UDIM sets.
inline constexpr QStringView absentTilesHead = u"Tiles of UDIM sets that are not there (LightWave renders them black):";
inline QString andMore(qsizetype count)
{
    return u"and " + QString::number(count) + u" more";
}

} // namespace MissingFilesMessages
