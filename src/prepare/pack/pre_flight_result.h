#pragma once

#include "archive_additions.h"
#include "prepare/plan/outside_files.h"
#include "prepare/plan/pre_flight_findings.h"

namespace PreFlight {

// What a pre-flight hands on to the packing: what its questions showed and
// the user went on with (the log shows it, pre_flight_log), the files the
// archive receives from outside the project, and how its application's files
// are copied to name them there.
struct Result
{
    PreFlightFindings findings;
    OutsideFiles::Additions additions;
    ArchiveAdditions::CopyWriter writeCopy = nullptr;
};

} // namespace PreFlight
