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

QList<Rename> renames(const QString &sceneName, const ApplicationProfile &profile)
{
    QList<Rename> steps;
    QString name = sceneName;
    const auto step = [&steps, &name](const QString &newName, Reason reason) {
        steps.append({name, newName, reason});
        name = newName;
    };
    if (!profile.removedSceneText.isEmpty()) {
        const QString newName = withoutText(name, profile.removedSceneText);
        if (newName != name)
            step(newName, Reason::ApplicationText);
    }
    if (name.contains(u' '))
        step(withUnderscores(name), Reason::Blanks);
    if (name.count(u'.') > 1)
        step(withoutExtraDots(name, profile.sceneExtension), Reason::ExtraDots);
    // The archive's name, cut to the same length, is the same from the long
    // name as from the short one.
    const QString shortName = shortened(name, profile.sceneExtension);
    if (!shortName.isEmpty())
        step(shortName, Reason::TooLong);
    return steps;
}

bool normalise(Session &session, const QString &projectDirectory, const ApplicationProfile &profile, QString &sceneName)
{
    const QString prefix = ProjectLayout::sceneFolderPrefix(projectDirectory, profile);
    for (const Rename &rename : renames(sceneName, profile)) {
        // The shortening asks first; the renames of blanks and dots inform,
        // the file having its new name before the box shows.
        if (rename.reason == Reason::TooLong &&
            !Boxes::askYes(session.windows,
                           {CheckMessages::nameTooLongTitle, CheckMessages::nameTooLongText(rename.to)}))
            return false;
        if (!renameScene(session, prefix, rename.from, rename.to))
            return false;
        sceneName = rename.to;
        if (rename.reason == Reason::Blanks)
            Boxes::show(session.windows, CheckMessages::spacesReplaced);
        else if (rename.reason == Reason::ExtraDots)
            Boxes::show(session.windows, CheckMessages::extraDotsReplaced);
    }
    return true;
}

} // namespace SceneName
