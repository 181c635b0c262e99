#pragma once

#include "platform/process.h"
#include "prepare/archive/archive_check.h"
#include "prepare/archive/compression_level.h"
#include "prepare/scope/project_scope.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <variant>

// What one archive-building run came to, kept typed until the report turns it
// into log lines and the one box (archive_report.h).
namespace ArchiveOutcome {

// There is no 7za in the base directory.
struct SevenZipMissing
{
};

// Its banner names no kind the program knows: links might reach the farm as links.
struct SevenZipUnknown
{
};

// It cannot be started, or does not answer.
struct SevenZipNotStarted
{
};

// Walked as 7za was about to read it, the project could not be packed whole.
struct ProjectRefused
{
    QString projectDirectory;
    QList<ProjectScope::Problem> problems;
};

// A copy of the files from outside the project could not be written for 7za,
// or its name would have led out of the scratch folder and nothing was written.
struct AdditionNotWritten
{
    QString archiveName;
    bool nameLeavesFolder = false;
};

// A file from outside the project was gone before 7za started.
struct AdditionVanished
{
    QString source;
};

// Another file lay at the place of one from outside the project before 7za
// started than the one judged when the question was asked.
struct AdditionReplaced
{
    QString source;
};

// 7za ended with an error, or was stopped; its archive misses what it could not read.
struct SevenZipFailed
{
    Platform::ProcessResult result;
};

// 7za ended well and wrote nothing.
struct NothingWritten
{
};

// Walked again once 7za had finished, the project was not the one 7za was given.
struct ProjectChanged
{
    enum class Seen
    {
        // Its bytes, size or times changed, or it appeared or went.
        Changed,
        // Another file lies at its place.
        Replaced,
        // Only its status changed, and it can no longer be read to compare its bytes.
        Unreadable,
    };
    // As the disk names it: below the project, or where a file from outside lies.
    QString entry;
    Seen seen = Seen::Changed;
};

// The archive does not hold what it should.
struct ArchiveNotWhole
{
    ArchiveCheck check;
};

// The whole archive could not take its name.
struct NotRenamed
{
};

// 7za has written the project under the partial name.
struct Packed
{
    CompressionLevel level = CompressionLevel::Maximum;
    QString partialName;
    QStringList linkSwitches;
    // The project as it was walked right before 7za read it.
    ProjectScope::ProjectDescription project;
    // The files added from outside the project, where they were laid out and as
    // they were walked right before 7za read them; no folder when there are none.
    QString additionsFolder;
    ProjectScope::ProjectDescription additions;
    qint64 elapsedMilliseconds = 0;
};

// The archive is whole and final.
struct Ready
{
    bool logAdded = false;
};

// Every way a run fails. The report visits each without a catch-all: a new
// failure does not compile until it has its box and its lines.
using Failure = std::variant<SevenZipMissing, SevenZipUnknown, SevenZipNotStarted, ProjectRefused, AdditionNotWritten,
                             AdditionVanished, AdditionReplaced, SevenZipFailed, NothingWritten, ProjectChanged,
                             ArchiveNotWhole, NotRenamed>;

// Where packing ends: the archive written under its partial name, or a failure.
using Packing = std::variant<Packed, Failure>;

// Where a run ends: the archive whole and final, or a failure.
using Final = std::variant<Ready, Failure>;

} // namespace ArchiveOutcome
