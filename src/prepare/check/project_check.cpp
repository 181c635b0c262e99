#include "project_check.h"

#include "base/session.h"
#include "check_messages.h"
#include "layout_refusals.h"
#include "platform/desktop_opener.h"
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

namespace {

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

// Tells the user what is wrong and shows the folder in question; false when it is.
bool accepted(Session &session, const std::optional<LayoutRefusals::Refusal> &refusal)
{
    if (!refusal)
        return true;
    Boxes::show(session.windows, {ScopeMessages::invalidProjectTitle(session.applicationName()), refusal->text});
    session.opener.open(refusal->folder);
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
    if (projectDirectory.isEmpty() ||
        !accepted(session, LayoutRefusals::placement(projectDirectory, session.context.baseDirectory)) ||
        !accepted(session, LayoutRefusals::layout(projectDirectory, session.application)))
        return;

    const QString sceneFolder = ProjectLayout::sceneFolder(projectDirectory, session.application);
    const LayoutRefusals::SceneScan scan = LayoutRefusals::scanScenes(sceneFolder, session.application);
    if (!accepted(session, LayoutRefusals::sceneCount(scan, sceneFolder, session.application)))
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
