#pragma once

#include "pre_flight_result.h"
#include "prepare/archive/job_times.h"

#include <QString>
#include <QStringList>

struct ApplicationProfile;
struct Session;

namespace ArchiveBuilder {

// The scene name without its extension (wherever it occurs, case ignored), blanks
// and dots as "_", cut to its first 20 UTF-16 code units (19 when the 20th
// would be the first half of a surrogate pair).
QString archiveBaseName(const QString &sceneName, QStringView sceneExtension);

// baseDirectory/archive/<base name><archive extension of the profile>.
QString archivePath(const QString &baseDirectory, const QString &sceneName, const ApplicationProfile &profile);

// Packs the checked project into baseDirectory/archive with 7za and reports the
// outcome through the preparation log. What the pre-flight found goes into the
// log box and file right after the start header (what the checks told the
// user), and what only the file keeps after it (pre_flight_log); its additions go to the
// archive's top beside the project. Where its time went goes to `times` when given.
void buildArchive(Session &session, const QString &projectDirectory, const QString &sceneName,
                  const ApplicationProfile &profile, const PreFlight::Result &preFlight = {},
                  JobTimes *times = nullptr);

} // namespace ArchiveBuilder
