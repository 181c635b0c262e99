#pragma once

#include "missing_files_findings.h"
#include "outside_files.h"
#include "prepare/disk/file_facts.h"
#include "prepare/lightwave/lightwave_trace.h"

#include <QList>
#include <QString>
#include <QStringList>

// Before a LightWave project is packed: every file that its scene and the
// objects the scene loads name must lie inside the project directory, because
// the farm receives nothing else.
namespace MissingFiles {

// Whether copies of the files found outside the project go into the archive:
// the answer to the question about them.
enum class Copies
{
    Added,
    Left,
};

// What a preparation does with the files its project names: what is missing,
// and what the archive receives from outside the project.
struct Plan
{
    Findings missing;
    OutsideFiles::Additions additions;
    // Tiles of UDIM sets absent between the lowest and the highest there: no
    // file is missing (LightWave renders them black), but the log names them.
    Findings absentTiles;
};

// What the project's scene (a path inside the project) names, read once: the
// scene, and each object it loads that is found, in the project or outside it
// where a copy of it may be added.
LightwaveTrace::Trace trace(FileFacts &facts, const QString &sceneFile);

// Every file the traced scene and objects name that is not in the project,
// each once in the order first named; an image sequence by each frame it
// lacks; an object that cannot be read as such. The first `listedAtMost` are
// kept, the rest counted, so the plan costs what the project holds on disk,
// not what its files claim. With Copies::Added, a file found outside the
// project that may be added is not missing but added, and what an object
// among them names counts too. The disk is asked only through `facts`: a
// second plan, for the other answer, reads nothing again.
Plan plan(const LightwaveTrace::Trace &trace, FileFacts &facts, Copies copies);

// What a check that adds no copies finds: the project traced and planned with Copies::Left.
Findings find(const QString &projectDirectory, const QString &sceneFile);

// The lines the box and the log show: at most `listedAtMost` files, then
// "and N more", each line after `indent`.
QStringList listLines(const Findings &findings, QStringView indent = {});

} // namespace MissingFiles
