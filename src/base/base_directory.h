#pragma once

#include <QStringView>

// The names of the files and folders the program owns in its base directory,
// each appended to it (or to the archive's path) by plain concatenation. The
// checklists are named in the application profiles.
namespace BaseDirectory {

inline constexpr QStringView settingsFile = u"/KORVObinder.ini";
inline constexpr QStringView sevenZip = u"/7za";
inline constexpr QStringView archiveFolder = u"/archive";
inline constexpr QStringView scratchFolder = u"/temp";
inline constexpr QStringView logFile = u"/KORVObinder.log";
inline constexpr QStringView errorLogFile = u"/ERROR_KORVObinder.log";
inline constexpr QStringView guideFile = u"/KORVObinder_Mac.pdf";
inline constexpr QStringView localServerMarker = u"/KorvoLocalbox.txt";
inline constexpr QStringView updateArchive = u"/KORVObinder_Mac.zip";
// Held by the program that is preparing a project, so that a second one waits.
inline constexpr QStringView lockFile = u"/KORVObinder.lock";

// Every plain file directly inside the scratch directory ("*.*" stands for every entry).
inline constexpr QStringView scratchPattern = u"*.*";
// The stored set's names, in the scratch directory.
inline constexpr QStringView storedListFile = u"/stored_files.txt";
// The archive while it is written and checked, before the format's own suffix
// (7za picks the format from it); renamed to the archive's name only when whole.
inline constexpr QStringView partialSuffix = u".korvo-partial";
// Where older versions had 7za write under maximum speed: a leftover of theirs
// is removed like a partial archive.
inline constexpr QStringView formerSpeedSuffix = u".zip";

} // namespace BaseDirectory
