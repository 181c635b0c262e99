#pragma once

#include "missing_files_findings.h"
#include "render_problems.h"

#include <QList>
#include <QStringList>

// What a pre-flight finds in the files a project's scene loads and in its
// render settings, as data until one place shows it: the window's log
// (prepare/pack/pre_flight_log) of what the user went on with, or the report
// of the check without a window.
struct PreFlightFindings
{
    // The files the farm will not find.
    MissingFiles::Findings missing;
    // What would waste the farm's render, and the box's summary of the settings.
    QList<RenderProblems::Problem> render;
    QStringList renderSummary;
    // Tiles absent from UDIM sets: no box tells of them, only the log file.
    MissingFiles::Findings absentTiles;
};
