#pragma once

#include "platform/app_context.h"

#include <QStringList>
#include <QTextStream>

// `KORVObinder --check PROJECT_DIRECTORY [--json]`: the checks of "Prepare
// project" for a pipeline or a support desk, without a window and without
// changing anything. No GUI application object is made for it.
namespace CheckCommand {

// The exit statuses; 64 is the BSD convention for a usage error.
enum Status : int
{
    NothingToReport = 0,
    Findings = 1,
    Refused = 2,
    UsageError = 64,
    // The report could not be written (74 is the BSD convention for an I/O error).
    OutputError = 74,
};

// Whether the command line asks for this rather than the window: an option
// that is not one of the window's (Qt's own, with one dash or two, and what
// macOS adds at a launch), which start the window as before.
bool wanted(const QStringList &arguments);

// Says on `err` that the report could not be written; returns OutputError.
int notWritten(QTextStream &err);

// Parses `arguments` (the program's name first), checks, prints the report
// to `out` and what went wrong with the command line to `err`.
int run(const QStringList &arguments, const Platform::AppContext &context, QTextStream &out, QTextStream &err);

} // namespace CheckCommand
