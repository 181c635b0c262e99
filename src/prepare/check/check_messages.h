#pragma once

#include "base/boxes.h"

#include <QString>
#include <QStringView>

// Every title and text shown while a project is checked, its scene renamed and
// its LightWave requirements looked at, in one place.
namespace CheckMessages {

using Boxes::Message;

// --- project check ---------------------------------------------------------

inline constexpr QStringView disclaimerTitle = u"Disclaimer";
inline QString disclaimerText(QStringView application)
{
    return u"I have prepared this project following the KORVO for " + application.toString() +
           u" PDF user guide instructions";
}
inline constexpr Message verificationNeeded{u"Warning: verification needed!",
                                            u"Then please do it before sending your project :)"};

inline constexpr QStringView directoryChooserTitle = u"Select the main path of your project";

inline constexpr QStringView noScenesSubdirectory = u"There is no 'scenes' subdirectory in your project directory!";
inline QString missingRequiredFile(QStringView file)
{
    return u"The '" + file.toString() + u"' file is missing in your project directory!";
}

inline QString noScene(QStringView extension, bool inScenesSubdirectory)
{
    return u"There is no " + extension.toString() +
           (inScenesSubdirectory ? u" scene in the 'scenes' subdirectory!" : u" scene in the project directory!");
}
// The lone apostrophe before "project" is the wording users know.
inline QString severalScenes(QStringView extension, bool inScenesSubdirectory)
{
    return u"There are several " + extension.toString() +
           (inScenesSubdirectory ? u" scenes in the 'scenes' subdirectory!" : u" scenes in the 'project directory!");
}

// Where the project lies against the base directory; %1 is the base directory.
inline constexpr QStringView projectIsBaseDirectory =
    u"The project directory is the KORVObinder directory (%1), where the program keeps its own files and writes "
    u"the archives. Please choose your project's own directory.";
inline constexpr QStringView projectInsideBaseDirectory =
    u"The project directory lies inside the KORVObinder directory (%1), where the program writes and clears its "
    u"archives and scratch files. Please move your project out of it, then prepare it again.";
inline constexpr QStringView projectHoldsBaseDirectory =
    u"The project directory holds the KORVObinder directory (%1): its archive would take in the program's own "
    u"files and the archive being written. Please choose your project's own directory.";

// The check without a window is handed a path that no chooser vouched for.
inline QString folderNotReadable(const QString &folder)
{
    return u"The project directory " + folder + u" is not there, or cannot be read.";
}
// Past the system's limit no program opens a folder by its path, 7za included.
inline QString folderPathTooLong(const QString &folder)
{
    return u"The path of the project directory " + folder +
           u" is longer than the system accepts. Please move the project to a shorter path.";
}

// --- scene name --------------------------------------------------------------

inline constexpr Message spacesReplaced{u"Error: unauthorized space(s) in scene name",
                                        u"The space(s) have been replaced by '_' in your scene name"};
inline constexpr Message extraDotsReplaced{
    u"Error: extra dots in scene name",
    u"The extra dot(s) have been replaced by '_' in your scene name (only the extension dot is authorized)"};

inline constexpr QStringView nameTooLongTitle = u"Error: name too long";
inline QString nameTooLongText(const QString &shortenedName)
{
    return u"Your scene will be renamed to '" + shortenedName + u"' (to prevent command-line length problems)";
}

inline QString renameTargetTaken(const QString &oldName, const QString &newName, const QString &folder)
{
    return u"The scene file '" + oldName + u"' cannot be renamed to '" + newName +
           u"': a file or folder of that name already exists in " + folder +
           u". Please rename or remove one of them, then prepare the project again.";
}
inline QString renameFailed(const QString &oldName, const QString &newName, const QString &folder)
{
    return u"The scene file '" + oldName + u"' could not be renamed to '" + newName + u"' in " + folder +
           u". Please check that the folder can be written to, then prepare the project again.";
}

// --- LightWave requirements -------------------------------------------------

inline constexpr Message versionQuestion{u"Lightwave version", u"Is it a Lightwave 10, 11, 2015 or 2018 project?"};
inline constexpr Message bitnessQuestion{u"Lightwave compilation", u"Is it a 64-bit project?"};

inline constexpr QStringView radiosityForVersion10 =
    u"The radiosity directory must be called 'radiosity' with Lightwave version >= 10, please correct it.";
inline constexpr QStringView radiosityForVersion9 =
    u"The radiosity directory must be called 'radiositycache' with Lightwave 9.6, please correct it.";

inline constexpr QStringView missingConfig10Bit64 = u"Your LWEXT*-64.CFG file is needed in your project directory.";
inline constexpr QStringView missingConfig10Bit32 =
    u"The LWEXT10.CFG or LWEXT11.CFG file is needed in your project directory.";
inline constexpr QStringView missingConfig9Bit64 = u"The LWEXT9-64.CFG file is needed in your project directory.";
inline constexpr QStringView missingConfig9Bit32 = u"The LWEXT9.CFG file is needed in your project directory.";

} // namespace CheckMessages
