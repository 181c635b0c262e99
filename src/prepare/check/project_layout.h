#pragma once

#include "base/application_profile.h"

#include <QString>
#include <QStringView>

// The folders the farm expects in a project; the per-application names are in
// the profile. Paths are plain concatenations; `projectDirectory` always ends in "/".
namespace ProjectLayout {

inline constexpr QStringView scenesSubdirectory = u"scenes";
inline constexpr QStringView everyEntry = u"*.*";

// The scene folder as it is listed and shown in the file manager ("scenes"
// without a trailing "/"); without a profile, the project directory itself.
inline QString sceneFolder(const QString &projectDirectory, const ApplicationProfile *profile)
{
    return profile && profile->inScenesSubdirectory ? projectDirectory + scenesSubdirectory.toString()
                                                    : projectDirectory;
}

// The prefix a scene file name is appended to.
inline QString sceneFolderPrefix(const QString &projectDirectory, const ApplicationProfile &profile)
{
    return profile.inScenesSubdirectory ? projectDirectory + scenesSubdirectory.toString() + u'/' : projectDirectory;
}

} // namespace ProjectLayout
