#pragma once

#include "base/boxes.h"

#include <QStringView>

// Every name and text of archive building and its log, in one place; 7za's
// own switches are in archive/sevenzip_switches.h.
namespace ArchiveMessages {

using Boxes::Message;

inline constexpr Message compressionQuestion{u"Compression level", u"Maximum compression? (if No, maximum speed)"};
inline constexpr Message sevenZipMissing{
    Boxes::errorTitle,
    u"7za has not been found in the KORVObinder directory!\nYou will have to compress the files manually."};
inline constexpr Message compressionFailed{Boxes::errorTitle, u"An error occurred during the compression!"};
inline constexpr Message anotherPreparation{
    Boxes::errorTitle, u"Another KORVObinder is preparing a project. Please wait until it has finished."};
inline constexpr Message notLocked{
    Boxes::errorTitle, u"KORVObinder cannot open its own directory to make sure that no other KORVObinder prepares a "
                       u"project at the same time. Please check the permissions of the KORVObinder directory."};
inline constexpr Message sevenZipUnknown{
    Boxes::errorTitle,
    u"The 7za in the KORVObinder directory is of a kind KORVObinder does not know: it might send links instead of "
    u"the files they point to.\nPlease put back the 7za that came with KORVObinder."};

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
// 7za did no work at all for the stall limit (a named pipe it waits on) and was stopped.
inline constexpr QStringView sevenZipStalled =
    u"7za stopped working (no processor time, nothing read or written) and was stopped:";
// After that line, when 7za wrote nothing on its error output.
inline constexpr QStringView sevenZipGaveNoReason = u"   7za gave no reason.";

// Why the archive was not sent on: 7za could not run, or what it wrote is not whole.
inline constexpr QStringView sevenZipNotStarted = u"7za could not be started.";
inline constexpr QStringView archiveNotReadable = u"The archive written by 7za could not be read back.";
inline constexpr QStringView archiveDiffers = u"The archive written by 7za does not hold the project as it is on disk:";
inline constexpr QStringView differenceMissing = u"   missing: %1";
inline constexpr QStringView differenceOtherSize = u"   another size: %1";
inline constexpr QStringView differenceUnexpected = u"   not in the project: %1";
inline constexpr QStringView differencesMore = u"   and %1 more";
// The project walked again once 7za has finished is not the one it was given.
inline constexpr QStringView projectChanged =
    u"The project changed on disk while 7za was packing it, so the archive may not hold it as it is:";
inline constexpr QStringView changedEntry = u"   changed: %1";
inline constexpr QStringView replacedEntry = u"   %1: it was replaced by another file";
inline constexpr QStringView unreadableEntry = u"   %1: its permissions changed, and it can no longer be read";
// The copies of the files from outside the project could not be laid out for 7za.
inline constexpr QStringView additionNotWritten =
    u"The archive's copy of %1 could not be prepared in the program's temp folder.";
inline constexpr QStringView additionLeavesFolder =
    u"The archive's copy of %1 would lie outside the program's temp folder, so nothing was written for it.";
// A file from outside the project was deleted or replaced between the question and 7za.
inline constexpr QStringView additionVanished =
    u"The file %1, to be added to the archive from outside the project, is no longer there.";
inline constexpr QStringView additionReplaced =
    u"The file %1, to be added to the archive from outside the project, was replaced by another file before 7za "
    u"started.";
// How many differences the log names; the first show what went wrong.
inline constexpr qsizetype differencesShown = 10;

} // namespace ArchiveMessages
