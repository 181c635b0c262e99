#pragma once

#include <QString>
#include <QStringView>

// The texts of a project that cannot be packed as it is: the refusal box's
// title, and its lines for the links and entries the archive cannot take in.
namespace ScopeMessages {

inline QString invalidProjectTitle(QStringView application)
{
    return u"Error: not a valid " + application.toString() + u" project!";
}

// Links the archive cannot take in whole: the first few, one a line, then how many more.
inline constexpr qsizetype linkProblemsShown = 5;
inline constexpr QStringView linkProblemsHead =
    u"Some links in your project directory cannot be packed, so the farm would receive an incomplete project:";
inline constexpr QStringView linkPointsNowhere = u"%1: points nowhere";
inline constexpr QStringView linkLoops = u"%1: leads back into itself";
inline constexpr QStringView linkIntoBaseDirectory = u"%1: leads into the KORVObinder directory";
inline constexpr QStringView hardLinkToProgramFile = u"%1: a hard link to one of the KORVObinder directory's own files";
inline constexpr QStringView copyOfSettings =
    u"%1: a copy of KORVObinder's settings, which hold your farm login and password";
// %1 the link to change, %2 the other path of the folder, %3 the folder both are.
inline constexpr QStringView linkReachesFolderAgain =
    u"%1: the same folder as %2 (%3), which the farm would receive twice";
inline constexpr QStringView linkProblemsMore = u"and %1 more";
inline constexpr QStringView linkProblemsTail =
    u"Please replace these links by what they should point to, or remove them, then prepare the project again.";

// Entries that are no file or folder, or whose names an archive cannot carry; the
// box takes this head and tail as soon as one of them is among the problems.
inline constexpr QStringView entryProblemsHead =
    u"Some entries in your project directory cannot be packed, so the farm would receive an incomplete project:";
inline constexpr QStringView entryIsPipe = u"%1: a named pipe, not a file";
inline constexpr QStringView entryIsSocket = u"%1: a socket, not a file";
inline constexpr QStringView entryIsDevice = u"%1: a device file, not a file";
inline constexpr QStringView entryNameNotUtf8 = u"%1: a name that is not valid UTF-8";
inline constexpr QStringView entryIsSystemFile =
    u"%1: leads to the computer's own system files, not to a file of the project";
inline constexpr QStringView entryUnreadable = u"%1: cannot be read with your permissions, so the farm cannot get it";
inline constexpr QStringView entryUnreadableFolder =
    u"%1: a folder that cannot be opened with your permissions, so the farm cannot get what it holds";
inline constexpr QStringView entryProblemsTail =
    u"Please remove these entries, rename them or replace them by what they should be, then prepare the project "
    u"again.";

} // namespace ScopeMessages
