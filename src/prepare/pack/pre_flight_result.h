#pragma once

#include "archive_additions.h"
#include "prepare/plan/files_questions.h"
#include "prepare/plan/outside_files.h"

namespace PreFlight {

// What a pre-flight hands on to the packing: the lines the log shows of it,
// the files the archive receives from outside the project, and how its
// application's files are copied to name them there.
struct Result
{
    MissingFiles::LogNotes notes;
    OutsideFiles::Additions additions;
    ArchiveAdditions::CopyWriter writeCopy = nullptr;
};

} // namespace PreFlight
