#pragma once

#include "archive_outcome.h"

#include <QStringList>

class PreparationLog;
struct Session;

// The one place where the outcome of archive building becomes what the user
// sees: the lines of the log box and file, the one box, the archive folder on
// the desktop.
namespace ArchiveReport {

// Written into the log file before the log is added to the archive; the box
// shows it only once the outcome is Ready.
void writeSuccess(PreparationLog &log, const ArchiveOutcome::Packed &packed, const QString &archivePath);

// Reports a final outcome (anything but Packed).
void report(Session &session, PreparationLog &log, const ArchiveOutcome::Final &outcome);

// The failure: `lines` say why, then the failure report, the error log and the compression error box.
void reportFailure(Session &session, PreparationLog &log, const QStringList &lines);

// The archive is final: the success in the box and the archive folder on the desktop.
void showReady(Session &session, PreparationLog &log);

// Another program holds the base directory's lock: the one box, nothing else.
void reportAnotherPreparation(Session &session);
// The base directory cannot be locked: nothing is deleted or started.
void reportNotLocked(Session &session);

} // namespace ArchiveReport
