#pragma once

#include "pre_flight_result.h"

#include <QStringList>

// The one place that writes what a pre-flight found into the preparation log,
// right after its start header.
namespace PreFlightLog {

// In the box and the file: the additions from outside the project, the
// missing files and the render problems the user went on with, each block
// ending in an empty line.
QStringList lines(const PreFlight::Result &result);

// In the file only: why files could not be read, and the absent tiles of UDIM sets.
QStringList fileLines(const PreFlight::Result &result);

} // namespace PreFlightLog
