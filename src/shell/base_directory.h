#pragma once

#include <QStringView>

// The names of the files and folders directly in the base directory, each
// appended to it by plain concatenation. The checklists are named in the
// application profiles.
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

} // namespace BaseDirectory
