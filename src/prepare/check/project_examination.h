#pragma once

#include "base/application_profile.h"
#include "check_report.h"
#include "platform/app_context.h"

#include <QString>

// The checks "Prepare project" runs, in its order, without a window and
// without changing anything: the scene that would be renamed is reported with
// its new name, nothing is written anywhere.
namespace ProjectExamination {

// The answers the window's questions would be given; the defaults are what a
// current project answers.
struct Answers
{
    // LightWave 10 or later; No is 9.6.
    bool version10 = true;
    bool bit64 = true;
    // Copies of the files found outside the project go into the archive.
    bool addOutsideFiles = true;
};

// Checks the project for `profile`; the base directory, its volumes folder
// and locale come from `context`. Stops at the first refusal, as the window does.
CheckReport examine(const QString &projectDirectory, const ApplicationProfile &profile, const Answers &answers,
                    const Platform::AppContext &context);

} // namespace ProjectExamination
