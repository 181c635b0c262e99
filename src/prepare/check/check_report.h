#pragma once

#include "prepare/plan/outside_files.h"
#include "prepare/plan/pre_flight_findings.h"
#include "prepare/scope/project_scope.h"
#include "scene_name.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What the check of a project finds before anything is packed, as data: the
// window's boxes, the text of the check without a window and its JSON all read
// this one value.
struct CheckReport
{
    // Why the project would be refused, in the order the checks run.
    enum class Refusal
    {
        // The folder is not there, or cannot be read.
        Folder,
        Placement,
        Layout,
        SceneCount,
        Links,
        // The scene could not be renamed: a file of its new name is there.
        Rename,
        Requirements,
        Entries,
        // Another preparation holds the base directory's lock.
        AnotherPreparation,
    };

    struct Refused
    {
        Refusal kind = Refusal::Folder;
        // The box's title and text, and the folder the window shows beside it.
        QString title;
        QString text;
        QString folder;
        // For Links and Entries: each entry the archive cannot take in.
        QList<ProjectScope::Problem> entries;
    };

    enum class Verdict
    {
        // The window would go straight to the compression question.
        Ready,
        // The window would ask or tell something before packing.
        Findings,
        Refused,
    };

    QString projectDirectory;
    // As it is on the disk; empty when the check stopped before the scene was found.
    QString sceneName;
    std::optional<Refused> refused;
    // Each rename the scene's name needs, in order; the last one's `to` is its new name.
    QList<SceneName::Rename> renames;
    // Copies of files outside the project the archive would receive.
    OutsideFiles::Additions outside;
    // The missing files, the render problems and the absent tiles; the last
    // are told by no box, only the log names them.
    PreFlightFindings found;

    Verdict verdict() const
    {
        if (refused)
            return Verdict::Refused;
        if (!renames.isEmpty() || !outside.isEmpty() || found.missing.total > 0 || !found.render.isEmpty())
            return Verdict::Findings;
        return Verdict::Ready;
    }
};
