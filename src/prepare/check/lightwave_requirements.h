#pragma once

#include <QString>
#include <QStringView>

struct Session;

// The LightWave rules checked before a LightWave project is packed: the radiosity
// cache directory named for the project's version, and the plug-in configuration
// file that matches its version and bitness when the project brings plug-ins.
namespace LightwaveRequirements {

// The error's text when the radiosity directory has the other version's name;
// empty when not.
QStringView misnamedRadiosity(const QString &projectDirectory, bool version10);

// Whether the project brings plug-ins, which call for a configuration file.
bool holdsPlugins(const QString &projectDirectory);

// The error's text when the plug-in configuration file that the version and
// bitness call for is missing; empty when it is there.
QStringView missingConfiguration(const QString &projectDirectory, bool version10, bool bit64);

// Asks for the version (and the bitness when plug-ins are present) and looks at
// the project directory; false, after the error box, when a rule is not met.
// Nothing on disk is changed.
bool check(Session &session, const QString &projectDirectory);

} // namespace LightwaveRequirements
