#pragma once

#include "base/application_profile.h"

#include <QString>
#include <optional>

// Why a project is refused before anything is asked about it: where it lies
// against the base directory, its layout and its scene count. The window shows
// each as the invalid-project box; the check without a window reports it.
namespace LayoutRefusals {

// The box's text and the folder shown beside it.
struct Refusal
{
    QString text;
    QString folder;
};

// The scene files at the top of the scene folder.
struct SceneScan
{
    int count = 0;
    // The entry counted last; used only when it is the one.
    QString sceneName;
};

// Packing the program's own folder, or a project inside it, would pack the
// archives being written, or lose the project's files to the scratch clean-up.
std::optional<Refusal> placement(const QString &projectDirectory, const QString &baseDirectory);

// The scene folder the profile asks for, and its required file.
std::optional<Refusal> layout(const QString &projectDirectory, const ApplicationProfile *profile);

// The top level of the scene folder only; directories never count, nor do
// the referenced scenes of an application that keeps them beside the main one.
SceneScan scanScenes(const QString &sceneFolder, const ApplicationProfile *profile);

// Exactly one scene.
std::optional<Refusal> sceneCount(const SceneScan &scan, const QString &sceneFolder, const ApplicationProfile *profile);

} // namespace LayoutRefusals
