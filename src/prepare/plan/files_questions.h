#pragma once

#include "missing_files.h"
#include "outside_files.h"

#include <QLocale>
#include <QString>
#include <QStringList>

struct Session;

// The two questions of the missing-files check and what the log shows of them.
namespace MissingFiles {

// What the log shows of the check after its start header: `lines` in the box
// and the file, `fileLines` (why files could not be read) in the file only.
struct LogNotes
{
    QStringList lines;
    QStringList fileLines;
};

// The box's lines about the files outside the project, before its question:
// the first files and where each is named, their total size.
QStringList outsideFilesLines(const OutsideFiles::Additions &additions, const QLocale &locale);

// What the log shows of the additions: each file with its name in the archive,
// each rewritten copy, then an empty line.
QStringList additionLines(const OutsideFiles::Additions &additions);

// Plans the traced project, the disk asked through `facts`. First asks
// whether copies of the files found outside the project go into the archive
// (no box when there are none); `additions` receives them on Yes. Then
// asks whether to go on when files are missing. True when nothing is missing
// (no box then) or the user answers Yes; `notes` then receives what the log
// must show (nothing when every file lies in the project).
bool confirm(Session &session, const LightwaveTrace::Trace &trace, FileFacts &facts, LogNotes &notes,
             OutsideFiles::Additions &additions);

} // namespace MissingFiles
