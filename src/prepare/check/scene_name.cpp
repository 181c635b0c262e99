#include "scene_name.h"

#include "base/session.h"
#include "base/text_helpers.h"
#include "check_messages.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/window_system.h"
#include "prepare/scope/farm_name_length.h"
#include "project_layout.h"

namespace {

// Renames within the scene folder, never over an existing entry; on failure the
// user is told which file could not be renamed and why, and the caller stops.
bool renameScene(Session &session, const QString &folderPrefix, const QString &from, const QString &to)
{
    if (Platform::Files::renameFileNoReplace(folderPrefix + from, folderPrefix + to))
        return true;
    const QString folder = Platform::Paths::withoutTrailingSlash(folderPrefix);
    const QString text = Platform::Files::entryExists(folderPrefix + to)
                             ? CheckMessages::renameTargetTaken(from, to, folder)
                             : CheckMessages::renameFailed(from, to, folder);
    Boxes::show(session.windows, {Boxes::errorTitle, text});
    return false;
}

} // namespace

namespace SceneName {

QString withoutText(const QString &name, QStringView text)
{
    return QString(name).remove(text.toString());
}

QString withUnderscores(const QString &name)
{
    return QString(name).replace(u' ', u'_');
}

QString withoutExtraDots(const QString &name, QStringView extension)
{
    QString result = name;
    result.remove(extension.toString(), Qt::CaseInsensitive);
    result.replace(u'.', u'_');
    return result + extension.toString().toLower();
}

QString shortened(const QString &name, QStringView extension)
{
    if (textBefore(name, QStringLiteral(".")).size() <= FarmName::maximumBaseLength)
        return {};
    return leftWithoutSplitPair(name, FarmName::maximumBaseLength) + extension.toString().toLower();
}

bool normalise(Session &session, const QString &projectDirectory, const ApplicationProfile &profile, QString &sceneName)
{
    const QString prefix = ProjectLayout::sceneFolderPrefix(projectDirectory, profile);

    // Text an application adds to the name of its own accord (Terragen's " (gathered)").
    if (!profile.removedSceneText.isEmpty()) {
        const QString newName = withoutText(sceneName, profile.removedSceneText);
        if (newName != sceneName) {
            if (!renameScene(session, prefix, sceneName, newName))
                return false;
            sceneName = newName;
        }
    }

    // These two renames inform: the file has its new name before the box shows.
    if (sceneName.contains(u' ')) {
        const QString newName = withUnderscores(sceneName);
        if (!renameScene(session, prefix, sceneName, newName))
            return false;
        sceneName = newName;
        Boxes::show(session.windows, CheckMessages::spacesReplaced);
    }

    if (sceneName.count(u'.') > 1) {
        const QString newName = withoutExtraDots(sceneName, profile.sceneExtension);
        if (!renameScene(session, prefix, sceneName, newName))
            return false;
        sceneName = newName;
        Boxes::show(session.windows, CheckMessages::extraDotsReplaced);
    }

    // The shortening asks first. The archive's name, cut to the same length,
    // is the same from the long name as from the short one.
    const QString shortName = shortened(sceneName, profile.sceneExtension);
    if (!shortName.isEmpty()) {
        if (!Boxes::askYes(session.windows,
                           {CheckMessages::nameTooLongTitle, CheckMessages::nameTooLongText(shortName)}))
            return false;
        if (!renameScene(session, prefix, sceneName, shortName))
            return false;
        sceneName = shortName;
    }
    return true;
}

} // namespace SceneName
