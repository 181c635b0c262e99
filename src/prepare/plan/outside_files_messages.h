#pragma once

#include <QString>
#include <QStringView>

// The texts of the question about files outside the project and of its log lines, in one place.
namespace OutsideFilesMessages {

inline constexpr QStringView title = u"Files outside the project";
inline constexpr QStringView head = u"These files lie outside the project directory, so the farm will not find them:";
inline QString totalSize(const QString &megabytes)
{
    return u"Total size: " + megabytes + u" MB";
}
inline constexpr QStringView question =
    u"Add copies of them to the archive, so that the farm finds them? Your own files stay as they are.";

// The log, box and file: what the archive holds beyond the project.
inline constexpr QStringView addedHead = u"Copies of files outside the project added to the archive:";
inline QString added(const QString &source, const QString &archiveName)
{
    return u"   " + source + u" as " + archiveName;
}
inline constexpr QStringView rewrittenHead = u"Rewritten in the archive to name them there:";
inline QString rewritten(const QString &archiveName)
{
    return u"   " + archiveName;
}

} // namespace OutsideFilesMessages
