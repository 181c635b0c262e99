#include "project_check.h"

#include "base/session.h"
#include "check_messages.h"
#include "platform/desktop_opener.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/window_system.h"
#include "pre_flight.h"
#include "prepare/pack/archive_builder.h"
#include "prepare/scope/project_refusal.h"
#include "prepare/scope/project_scope.h"
#include "prepare/scope/scope_messages.h"
#include "project_layout.h"
#include "scene_name.h"

#include <QList>
#include <QStringList>

namespace Files = Platform::Files;

namespace {

struct SceneScan
{
    int count = 0;
    // The entry counted last; used only when it is the one.
    QString sceneName;
};

// The checklist opens on the first press of the run only, however that press ends.
void openChecklistOnce(Session &session)
{
    if (session.checklistShown)
        return;
    if (session.application)
        session.opener.open(session.context.baseDirectory + session.application->checklistFile.toString());
    session.checklistShown = true;
}

bool confirmDisclaimer(Session &session)
{
    if (Boxes::askYes(session.windows,
                      {CheckMessages::disclaimerTitle, CheckMessages::disclaimerText(session.applicationName())}))
        return true;
    Boxes::show(session.windows, CheckMessages::verificationNeeded);
    return false;
}

// The chosen directory, ending in "/", or an empty text when the user cancels.
// It becomes the chooser's next starting point at once, whatever the checks say.
QString chooseProjectDirectory(Session &session)
{
    QString directory = Platform::Paths::withTrailingSlash(session.windows.chooseDirectory(
        CheckMessages::directoryChooserTitle.toString(), session.settings.lastDirectory));
    if (directory.isEmpty())
        return {};
    session.settings.lastDirectory = directory;
    return directory;
}

// Tells the user what is wrong and shows the folder in question.
void rejectProject(Session &session, const QString &text, const QString &folderToShow)
{
    Boxes::show(session.windows, {ScopeMessages::invalidProjectTitle(session.applicationName()), text});
    session.opener.open(folderToShow);
}

// Packing the program's own folder, or a project inside it, would pack the
// archives being written, or lose the project's files to the scratch clean-up.
bool placementIsValid(Session &session, const QString &projectDirectory)
{
    const QString &base = session.context.baseDirectory;
    QStringView text;
    switch (ProjectScope::placement(projectDirectory, base)) {
    case ProjectScope::Placement::Apart:
        return true;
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
    rejectProject(session, text.toString().arg(base), projectDirectory);
    return false;
}

bool layoutIsValid(Session &session, const QString &projectDirectory)
{
    const ApplicationProfile *profile = session.application;
    if (!profile)
        return true;
    if (profile->inScenesSubdirectory) {
        QList<Files::DirectoryEntry> entries;
        if (!Files::listDirectory(ProjectLayout::sceneFolder(projectDirectory, profile),
                                  ProjectLayout::everyEntry.toString(), entries)) {
            rejectProject(session, CheckMessages::noScenesSubdirectory.toString(), projectDirectory);
            return false;
        }
    }
    if (!profile->requiredFile.isEmpty() &&
        Files::fileSize(projectDirectory + profile->requiredFile.toString()) == Files::Missing) {
        rejectProject(session, CheckMessages::missingRequiredFile(profile->requiredFile), projectDirectory);
        return false;
    }
    return true;
}

// The top level of the scene folder only; directories never count, nor do
// the referenced scenes of an application that keeps them beside the main one.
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

bool sceneCountIsValid(Session &session, const SceneScan &scan, const QString &sceneFolder)
{
    if (scan.count == 1)
        return true;
    const ApplicationProfile *profile = session.application;
    const QStringView extension = profile ? profile->sceneExtension : QStringView();
    const bool inScenes = profile && profile->inScenesSubdirectory;
    rejectProject(session,
                  scan.count == 0 ? CheckMessages::noScene(extension, inScenes)
                                  : CheckMessages::severalScenes(extension, inScenes),
                  sceneFolder);
    return false;
}

// Links that lead nowhere, round in circles, into the program's own folder or a
// second time into one folder: 7za would stop, run round, pack the program's
// own files or read a folder twice. The other problems wait for oddEntriesAreRefused.
bool linksArePackable(Session &session, const QString &projectDirectory,
                      const ProjectScope::ProjectDescription &description)
{
    QList<ProjectScope::Problem> links = description.problems;
    links.removeIf([](const ProjectScope::Problem &problem) { return !ProjectScope::isLinkProblem(problem); });
    if (links.isEmpty())
        return true;
    ProjectRefusal::show(session, projectDirectory, links);
    return false;
}

// Pipes, sockets, devices and names that are no UTF-8, which 7za would pack as
// empty files or not at all: refused once the questions about the project are
// answered (the missing-files check names such files first), before anything is written.
bool oddEntriesAreRefused(Session &session, const QString &projectDirectory,
                          const ProjectScope::ProjectDescription &description)
{
    if (description.packable())
        return false;
    ProjectRefusal::show(session, projectDirectory, description.problems);
    return true;
}

} // namespace

namespace ProjectCheck {

void prepareProject(Session &session)
{
    openChecklistOnce(session);
    if (!confirmDisclaimer(session))
        return;

    const QString projectDirectory = chooseProjectDirectory(session);
    if (projectDirectory.isEmpty() || !placementIsValid(session, projectDirectory) ||
        !layoutIsValid(session, projectDirectory))
        return;

    const QString sceneFolder = ProjectLayout::sceneFolder(projectDirectory, session.application);
    const SceneScan scan = scanScenes(sceneFolder, session.application);
    if (!sceneCountIsValid(session, scan, sceneFolder))
        return;
    const ProjectScope::ProjectDescription description =
        ProjectScope::describe(projectDirectory, session.context.baseDirectory);
    if (!linksArePackable(session, projectDirectory, description))
        return;

    // One scene was found, so there is a current application.
    const ApplicationProfile &profile = *session.application;
    QString sceneName = scan.sceneName;
    if (!SceneName::normalise(session, projectDirectory, profile, sceneName))
        return;
    PreFlight::Result preFlight;
    if (!PreFlight::run(profile.preFlight, session, projectDirectory,
                        ProjectLayout::sceneFolderPrefix(projectDirectory, profile) + sceneName, preFlight))
        return;
    if (oddEntriesAreRefused(session, projectDirectory, description))
        return;
    ArchiveBuilder::buildArchive(session, projectDirectory, sceneName, profile, preFlight);
}

} // namespace ProjectCheck
