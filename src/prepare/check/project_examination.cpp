/*
 * Runs the checks of "Prepare project" without a window and without changing anything, recording
 * the first refusal in a CheckReport instead of showing a box. examine takes the steps in the
 * window's order: readable folder, placement, layout, scene count, links, scene renames, then for
 * LightWave the requirements and the trace, and last the odd entries and the lock. Each refusedFor
 * helper fills report.refused through refuse and returns true, so examine returns the report at
 * once. Answers stand in for what the user would click, and the trace fills report.outside and
 * report.found.
 */
#include "project_examination.h"

#include "base/boxes.h"
#include "check_messages.h"
#include "layout_refusals.h"
#include "lightwave_requirements.h"
#include "platform/file_access.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "prepare/pack/archive_messages.h"
#include "prepare/plan/missing_files.h"
#include "prepare/scope/project_refusal.h"
#include "prepare/scope/scope_messages.h"
#include "project_layout.h"

namespace Files = Platform::Files;

namespace ProjectExamination {

namespace {

using Refusal = CheckReport::Refusal;

void refuse(CheckReport &report, Refusal kind, const QString &title, const QString &text, const QString &folder,
            const QList<ProjectScope::Problem> &entries = {})
{
    report.refused = CheckReport::Refused{kind, title, text, folder, entries};
}

// False when LayoutRefusals found nothing, leaving the report untouched; otherwise the refusal's
// text and folder go under the profile's invalid-project title.
bool refusedForLayout(CheckReport &report, Refusal kind, const ApplicationProfile &profile,
                      const std::optional<LayoutRefusals::Refusal> &refusal)
{
    if (!refusal)
        return false;
    refuse(report, kind, ScopeMessages::invalidProjectTitle(profile.name), refusal->text, refusal->folder);
    return true;
}

// The window renames step by step and stops where a name is taken or the
// disk refuses the rename; nothing is renamed here, so each new name is looked
// for as it would be then, and the folder asked whether it would let it be.
bool refusedForRename(CheckReport &report, const QString &sceneFolderPrefix)
{
    const QString folder = Platform::Paths::withoutTrailingSlash(sceneFolderPrefix);
    // The file on disk still has its first name, which is why every step asks about
    // renames.constFirst().from; for "a b.lws" becoming "a_b.lws", the step fails when "a_b.lws"
    // already exists in the folder.
    for (const SceneName::Rename &rename : std::as_const(report.renames)) {
        QString text;
        if (Files::entryExists(sceneFolderPrefix + rename.to))
            text = CheckMessages::renameTargetTaken(rename.from, rename.to, folder);
        else if (!Files::mayRename(folder, report.renames.constFirst().from))
            text = CheckMessages::renameFailed(rename.from, rename.to, folder);
        if (text.isEmpty())
            continue;
        refuse(report, Refusal::Rename, Boxes::errorTitle.toString(), text, folder);
        return true;
    }
    return false;
}

// The radiosity name comes first; the configuration file is only looked at when that passes and
// the project holds plug-ins, so at most one of the two texts is reported.
bool refusedForRequirements(CheckReport &report, const QString &projectDirectory, const Answers &answers)
{
    QStringView text = LightwaveRequirements::misnamedRadiosity(projectDirectory, answers.version10);
    if (text.isEmpty() && LightwaveRequirements::holdsPlugins(projectDirectory))
        text = LightwaveRequirements::missingConfiguration(projectDirectory, answers.version10, answers.bit64);
    if (text.isEmpty())
        return false;
    refuse(report, Refusal::Requirements, Boxes::errorTitle.toString(), text.toString(), projectDirectory);
    return true;
}

// The files the scene and its objects load, and its render settings.
void traceLightwave(CheckReport &report, const QString &sceneFile, const Answers &answers,
                    const Platform::AppContext &context)
{
    // No callback is passed here, as there is no window to keep painted during the trace.
    FileFacts facts({report.projectDirectory, context.volumesFolder, context.baseDirectory});
    const LightwaveTrace::Trace trace = MissingFiles::trace(facts, sceneFile);
    // addOutsideFiles picks between adding copies of outside files to the archive and leaving them
    // out, as the window's question would.
    MissingFiles::Plan plan = MissingFiles::plan(
        trace, facts, answers.addOutsideFiles ? MissingFiles::Copies::Added : MissingFiles::Copies::Left);
    report.outside = std::move(plan.additions);
    report.found.missing = std::move(plan.missing);
    report.found.absentTiles = std::move(plan.absentTiles);
    report.found.render = RenderProblems::problems(trace.render);
    // The summary is only built when there is at least one render problem.
    if (!report.found.render.isEmpty())
        report.found.renderSummary = RenderProblems::summary(trace.render);
}

} // namespace

CheckReport examine(const QString &projectDirectory, const ApplicationProfile &profile, const Answers &answers,
                    const Platform::AppContext &context)
{
    CheckReport report;
    report.projectDirectory = projectDirectory;
    const QString title = ScopeMessages::invalidProjectTitle(profile.name);
    if (!Files::isDirectory(projectDirectory) || !Files::mayRead(projectDirectory, true)) {
        const QString folder = Platform::Paths::withoutTrailingSlash(projectDirectory);
        // A path too long for the system gets its own text; any other failure to open or read the
        // folder is reported as not readable.
        refuse(report, Refusal::Folder, title,
               Files::pathTooLong(projectDirectory) ? CheckMessages::folderPathTooLong(folder)
                                                    : CheckMessages::folderNotReadable(folder),
               projectDirectory);
        return report;
    }
    // The placement against the base directory is checked before the layout, and the second call
    // is skipped when the first refuses.
    if (refusedForLayout(report, Refusal::Placement, profile,
                         LayoutRefusals::placement(projectDirectory, context.baseDirectory)) ||
        refusedForLayout(report, Refusal::Layout, profile, LayoutRefusals::layout(projectDirectory, &profile)))
        return report;

    const QString sceneFolder = ProjectLayout::sceneFolder(projectDirectory, &profile);
    const LayoutRefusals::SceneScan scan = LayoutRefusals::scanScenes(sceneFolder, &profile);
    if (refusedForLayout(report, Refusal::SceneCount, profile, LayoutRefusals::sceneCount(scan, sceneFolder, &profile)))
        return report;
    // The scene name is recorded only once exactly one scene was found.
    report.sceneName = scan.sceneName;

    const ProjectScope::ProjectDescription description =
        ProjectScope::describe(projectDirectory, context.baseDirectory);
    // Only link problems refuse here; pipes, sockets, devices and non-UTF-8 names wait until after
    // the trace, as in the window.
    QList<ProjectScope::Problem> links = description.problems;
    links.removeIf([](const ProjectScope::Problem &problem) { return !ProjectScope::isLinkProblem(problem); });
    if (!links.isEmpty()) {
        refuse(report, Refusal::Links, title, ProjectRefusal::text(links), projectDirectory, links);
        return report;
    }

    const QString prefix = ProjectLayout::sceneFolderPrefix(projectDirectory, profile);
    report.renames = SceneName::renames(scan.sceneName, profile);
    if (refusedForRename(report, prefix))
        return report;
    // The requirements and the trace apply only to the LightWave pre-flight; other profiles go
    // straight to the entry check.
    if (profile.preFlight == PreFlight::Kind::Lightwave) {
        if (refusedForRequirements(report, projectDirectory, answers))
            return report;
        traceLightwave(report, prefix + scan.sceneName, answers, context);
    }
    // The lock is only looked at when the entries are packable, so a report holds one refusal at
    // most.
    if (!description.packable()) {
        refuse(report, Refusal::Entries, title, ProjectRefusal::text(description.problems), projectDirectory,
               description.problems);
    } else if (Files::FileLock::folderHeldElsewhere(context.baseDirectory)) {
        // What the window meets next, as it takes the lock to pack.
        refuse(report, Refusal::AnotherPreparation, ArchiveMessages::anotherPreparation.title.toString(),
               ArchiveMessages::anotherPreparation.text.toString(), context.baseDirectory);
    }
    // When every step passes, no refusal is set and the report carries the renames, the scene name
    // and, for LightWave, what the trace found.
    return report;
}

} // namespace ProjectExamination
