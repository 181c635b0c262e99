#pragma once

#include "shell/boxes.h"

#include <QStringView>

// Every name, switch and text of archive building and its log, in one place.
namespace ArchiveMessages {

using Boxes::Message;

inline constexpr Message compressionQuestion{u"Compression level", u"Maximum compression? (if No, maximum speed)"};
inline constexpr Message sevenZipMissing{
    Boxes::errorTitle,
    u"7za has not been found in the KORVObinder directory!\nYou will have to compress the files manually."};
inline constexpr Message compressionFailed{Boxes::errorTitle, u"An error occurred during the compression!"};

// Start header.
inline constexpr QStringView versionPrefix = u"KORVObinder v";
inline constexpr QStringView datePrefix = u"Date: ";
inline constexpr QStringView dateFormat = u"yyyy-MM-dd";
inline constexpr QStringView hourPrefix = u" - Hour: ";
inline constexpr QStringView hourFormat = u"hh:mm:ss";
inline constexpr QStringView gathering = u"KORVObinder is gathering all files in the project directory...";

// Compressing notice: the box asks for patience, the file does not.
inline constexpr QStringView compressingBox = u"KORVObinder is compressing the project (please wait)...";
inline constexpr QStringView compressingFile = u"KORVObinder is compressing the project...";

// Success report.
inline constexpr QStringView compressedPrefix = u"The project has been successfully compressed in ";
inline constexpr QStringView compressedSuffix = u" seconds.";
inline constexpr QStringView preparedBoxPrefix = u"Project prepared in ";
inline constexpr QStringView preparedFilePrefix = u"The project has been prepared in ";
inline constexpr QStringView preparedSuffix = u"/archive.";
inline constexpr QStringView projectNamePrefix = u"Project name: ";
inline constexpr QStringView archiveSizePrefix = u"Project archive size: ";
inline constexpr QStringView archiveSizeSuffix = u" MB";
inline constexpr QStringView readyToRender = u"Your project is now ready to render!";

// Failure report.
inline constexpr QStringView failureHeadline = u"An error occurred during the compression:";
inline constexpr QStringView failureNotPrepared = u"   the project HAS NOT BEEN prepared sucessfully!";

// After a success, when the log could not be added to the archive; the second
// sentence only when the log file could be kept under the error log's name.
inline constexpr QStringView logNotAdded = u"The log file could not be added to the archive.";
inline constexpr QStringView logKeptAs = u" It is kept as %1.";

// Why 7za failed, written above what it printed on its error output.
inline constexpr QStringView sevenZipExitCode = u"7za ended with exit code %1:";
inline constexpr QStringView sevenZipStopped = u"7za was stopped before the end of the compression:";

// Every plain file directly inside the scratch directory ("*.*" stands for every entry).
inline constexpr QStringView scratchPattern = u"*.*";
// The name 7za writes under when maximum speed was chosen: it picks the zip format from it.
inline constexpr QStringView speedSuffix = u".zip";

// 7za's command and switches.
inline constexpr QStringView addCommand = u"a";
inline constexpr QStringView maximumLevelSwitch = u"-mx=5";
inline constexpr QStringView maximumSpeedSwitch = u"-mx1";
inline constexpr QStringView recurseSwitch = u"-r";
// p7zip's: pack what a symbolic link points to, not the link.
inline constexpr QStringView followLinksSwitch = u"-l";
// The files that do not compress go in stored, with the level switch of their format.
inline constexpr QStringView storedLevelSwitch = u"-mx=0";
inline constexpr QStringView storedSpeedSwitch = u"-mx0";
// List files are UTF-8; "@" names a list of files, "-xr-@" a list of exact
// paths to leave out of the walk.
inline constexpr QStringView listCharsetSwitch = u"-scsUTF-8";
inline constexpr QStringView listPrefix = u"@";
inline constexpr QStringView excludeListPrefix = u"-xr-@";
// Percentages on the standard output, which carries nothing else.
inline constexpr QStringView progressSwitch = u"-bsp1";
inline constexpr QStringView quietOutputSwitch = u"-bso0";
// The stored set's names, in the scratch directory.
inline constexpr QStringView storedListFile = u"/stored_files.txt";
// 7za writes an archive it adds to anew under this suffix, then renames it;
// a run that fails leaves the part it has written there.
inline constexpr QStringView rewriteSuffix = u".tmp";

} // namespace ArchiveMessages
