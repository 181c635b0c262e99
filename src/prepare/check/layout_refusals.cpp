#include "layout_refusals.h"

#include "check_messages.h"
#include "platform/files.h"
#include "prepare/scope/project_scope.h"
#include "project_layout.h"

#include <QList>

namespace Files = Platform::Files;

namespace LayoutRefusals {

std::optional<Refusal> placement(const QString &projectDirectory, const QString &baseDirectory)
{
    QStringView text;
    switch (ProjectScope::placement(projectDirectory, baseDirectory)) {
    case ProjectScope::Placement::Apart:
        return std::nullopt;
    case ProjectScope::Placement::IsBaseDirectory:
        text = CheckMessages::projectIsBaseDirectory;
        break;
    case ProjectScope::Placement::InsideBaseDirectory:
        text = CheckMessages::projectInsideBaseDirectory;
        break;
    case ProjectScope::Placement::HoldsBaseDirectory:
        text = CheckMessages::projectHoldsBaseDirectory;
        break;
    }
    return Refusal{text.toString().arg(baseDirectory), projectDirectory};
}

std::optional<Refusal> layout(const QString &projectDirectory, const ApplicationProfile *profile)
{
    if (!profile)
        return std::nullopt;
    if (profile->inScenesSubdirectory) {
        QList<Files::DirectoryEntry> entries;
        if (!Files::listDirectory(ProjectLayout::sceneFolder(projectDirectory, profile),
                                  ProjectLayout::everyEntry.toString(), entries))
            return Refusal{CheckMessages::noScenesSubdirectory.toString(), projectDirectory};
    }
    if (!profile->requiredFile.isEmpty() &&
        Files::fileSize(projectDirectory + profile->requiredFile.toString()) == Files::Missing)
        return Refusal{CheckMessages::missingRequiredFile(profile->requiredFile), projectDirectory};
    return std::nullopt;
}

SceneScan scanScenes(const QString &sceneFolder, const ApplicationProfile *profile)
{
    SceneScan scan;
    if (!profile)
        return scan;
    // A folder that cannot be listed holds no scene, which the count reports.
    QList<Files::DirectoryEntry> entries;
    (void)Files::listDirectory(sceneFolder, profile->scenePattern.toString(), entries);
    const QStringView references = profile->ignoredScenePrefix;
    for (const Files::DirectoryEntry &entry : std::as_const(entries)) {
        if (entry.isDirectory)
            continue;
        if (!references.isEmpty() && entry.name.startsWith(references))
            continue;
        ++scan.count;
        scan.sceneName = entry.name;
    }
    return scan;
}

std::optional<Refusal> sceneCount(const SceneScan &scan, const QString &sceneFolder, const ApplicationProfile *profile)
{
    if (scan.count == 1)
        return std::nullopt;
    const QStringView extension = profile ? profile->sceneExtension : QStringView();
    const bool inScenes = profile && profile->inScenesSubdirectory;
    return Refusal{scan.count == 0 ? CheckMessages::noScene(extension, inScenes)
                                   : CheckMessages::severalScenes(extension, inScenes),
                   sceneFolder};
}

} // namespace LayoutRefusals
