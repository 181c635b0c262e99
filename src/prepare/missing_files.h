#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct Session;

// Before a LightWave project is packed: every file that its scene and the
// objects the scene loads name must lie inside the project directory, because
// the farm receives nothing else.
namespace MissingFiles {

// The box lists this many files at most; the rest are counted.
inline constexpr qsizetype listedAtMost = 10;

struct MissingFile
{
    // As written in the naming file; a missing frame of an image sequence by
    // its file name, built from what is written.
    QString path;
    // The scene or object that names it, relative to the project directory.
    QString namedIn;
    // The file is there but could not be read (a corrupt object, an unreadable scene).
    bool unreadable = false;
    // For an unreadable file: why, for the log file.
    QString reason;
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
// listed as such.
QList<MissingFile> find(const QString &projectDirectory, const QString &sceneFile);

// The lines the box and the log show: at most `listedAtMost` files, then "and N more".
QStringList listLines(const QList<MissingFile> &missing);

// What the log shows of the check after its start header: `lines` in the box
// and the file, `fileLines` (why files could not be read) in the file only.
struct LogNotes
{
    QStringList lines;
    QStringList fileLines;
};

// Asks whether to go on when files are missing. True when nothing is missing
// (no box then) or the user answers Yes; `notes` then receives what the log
// must show (nothing when nothing is missing).
bool confirm(Session &session, const QString &projectDirectory, const QString &sceneFile, LogNotes &notes);

} // namespace MissingFiles
