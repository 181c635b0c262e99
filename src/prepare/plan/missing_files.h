#pragma once

#include "missing_list.h"
#include "outside_files.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

struct Session;

// Before a LightWave project is packed: every file that its scene and the
// objects the scene loads name must lie inside the project directory, because
// the farm receives nothing else.
namespace MissingFiles {

// The box lists this many files at most; the rest are counted.
inline constexpr qsizetype listedAtMost = 10;

// What the check found: the first files in the order first named, each once,
// and how many are missing in all.
struct Findings
{
    QList<MissingFile> first;
    qint64 total = 0;
};

// What is missing when the copies of the files found outside the project are
// added, and when they are not (those files missing then, and nothing that an
// object from outside names).
struct BothFindings
{
    Findings withCopies;
    Findings withoutCopies;
};

// The absolute path inside the project directory that a path written in a
// scene or object leads to, whether a file is there or not; an empty text when
// it leads elsewhere. A relative path is taken from the project directory
// (LightWave's content directory), with "\" as a separator too. A Windows drive
// or network path ("C:\", "C:/", "\\server") and LightWave's own "volume:path"
// form always lead elsewhere, as does an absolute path outside the project.
QString pathInProject(const QString &projectDirectory, const QString &written);

// Every file the scene file (a path inside the project) and the objects it
// loads name that is not in the project, each once in the order first named;
// an image sequence by each frame it lacks; an object that cannot be read is
// listed as such. The first `listedAtMost` are kept, the rest counted, so the
// check costs what the project holds on disk, not what its files claim.
// `keepAlive` is called between the steps of the check, so that the window
// stays painted. With `outside`, a file found on this computer outside the
// project is not missing but collected there, an object among them read too.
Findings find(const QString &projectDirectory, const QString &sceneFile, const std::function<void()> &keepAlive = {},
              OutsideFiles::Collector *outside = nullptr);
// The same, the project read once for both answers to the question about outside files.
BothFindings findBoth(const QString &projectDirectory, const QString &sceneFile, const std::function<void()> &keepAlive,
                      OutsideFiles::Collector *outside);

// The lines the box and the log show: at most `listedAtMost` files, then "and N more".
QStringList listLines(const Findings &findings);

} // namespace MissingFiles
