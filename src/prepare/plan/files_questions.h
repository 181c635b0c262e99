#pragma once

#include "missing_files.h"
#include "outside_files.h"
#include "pre_flight_findings.h"

#include <QLocale>
#include <QString>
#include <QStringList>

struct Session;

// The two questions of the missing-files check.
namespace MissingFiles {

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
// (no box then) or the user answers Yes; `accepted` then receives the missing
// files and the absent tiles.
bool confirm(Session &session, const LightwaveTrace::Trace &trace, FileFacts &facts, PreFlightFindings &accepted,
             OutsideFiles::Additions &additions);

} // namespace MissingFiles
