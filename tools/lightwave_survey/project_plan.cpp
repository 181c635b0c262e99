/*
 * Prints a dry run of preparing a project. It traces the scene once against the project, volumes
 * and base folders, then plans twice from that same trace: once with outside files copied in and
 * once without. It prints the copies with their archive names, each rewritten copy's name changes,
 * and the missing files under both plans.
 */
#include "project_plan.h"

#include "prepare/plan/missing_files.h"

#include <cstdio>

namespace {

void printMissing(const char *heading, const MissingFiles::Findings &findings)
{
    std::printf("%s: %lld\n", heading, static_cast<long long>(findings.total));
    for (const QString &line : MissingFiles::listLines(findings))
        std::printf("    %s\n", qPrintable(line));
}

} // namespace

void printProjectPlan(const QString &projectDirectory, const QString &sceneFile, const QString &volumesFolder,
                      const QString &baseDirectory)
{
    // volumesFolder and baseDirectory arrive empty when the command line leaves them out.
    FileFacts facts({projectDirectory, volumesFolder, baseDirectory});
    const LightwaveTrace::Trace traced = MissingFiles::trace(facts, sceneFile);
    const MissingFiles::Plan withCopies = MissingFiles::plan(traced, facts, MissingFiles::Copies::Added);
    const OutsideFiles::Additions &additions = withCopies.additions;
    std::printf("added from outside the project: %lld files, %lld bytes\n",
                static_cast<long long>(additions.files.size()), static_cast<long long>(additions.totalSize()));
    for (const OutsideFiles::AddedFile &file : additions.files)
        std::printf("    %s as %s\n", qPrintable(file.source), qPrintable(file.archiveName));
    std::printf("rewritten in the archive: %lld\n", static_cast<long long>(additions.rewritten.size()));
    for (const OutsideFiles::RewrittenFile &file : additions.rewritten) {
        std::printf("    %s (%s)\n", qPrintable(file.archiveName), file.isScene ? "scene" : "object");
        // The names are sorted so each rewritten copy lists them in a fixed order.
        QStringList written = file.newNames.keys();
        written.sort();
        for (const QString &name : std::as_const(written))
            std::printf("        %s -> %s\n", qPrintable(name), qPrintable(file.newNames.value(name)));
    }
    printMissing("missing with the copies", withCopies.missing);
    // The Left plan reuses the same trace and facts, so only the copying choice differs between
    // the two listings.
    printMissing("missing without them", MissingFiles::plan(traced, facts, MissingFiles::Copies::Left).missing);
}
