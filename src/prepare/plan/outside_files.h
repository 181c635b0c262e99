#pragma once

#include "prepare/trace/file_facts.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>

// Files a scene or its objects load from outside the project directory that
// exist on this computer. The farm receives copies of them inside the archive,
// in one folder at its top, and copies of the scene and objects that name them
// by their new names; the customer's own files are never changed.
namespace OutsideFiles {

// The folder at the top of the archive; a project entry of the name makes it
// the first free of "<name>_2", "<name>_3", ...
inline constexpr QStringView folderName = u"KORVObinder_outside_files";

// One file the archive receives a copy of.
struct AddedFile
{
    // Absolute, on this computer.
    QString source;
    // Below the archive's top, "/"-separated.
    QString archiveName;
    qint64 size = 0;
    // As the naming file writes it, and that file as the missing-files box names it.
    QString written;
    QString namedIn;
};

// A scene or object whose copy in the archive names outside files by their new names.
struct RewrittenFile
{
    QString source;
    QString archiveName;
    bool isScene = false;
    // Each name, as the readers read it, that the copy replaces, with the name it writes instead.
    QHash<QString, QString> newNames;
};

// What a preparation adds to the archive; empty when every file lies in the project.
struct Additions
{
    QString folder;
    QList<AddedFile> files;
    QList<RewrittenFile> rewritten;

    bool isEmpty() const { return files.isEmpty(); }
    qint64 totalSize() const;
};

using OutsideFile = FileFacts::OutsideFile;

// Collects the additions as the plan goes through the trace, and gives each
// its archive name once, from the real folder it lies in. It asks the disk
// nothing: what it is handed was judged by the file facts.
class Collector
{
public:
    // The archive's folder of additions is the first free at the project's top;
    // a project file is rewritten where it lies, `sceneFile` as the scene.
    Collector(FileFacts &facts, const QString &sceneFile);

    // The file, written `written` in the file at `namingPath` (shown as `namedIn`).
    // Two names of one file are one addition.
    void addFile(const OutsideFile &file, const QString &written, const QString &namingPath, const QString &namedIn);

    // A frame of a sequence, written `written`; its name in the archive keeps
    // the frame's place in the sequence. Each frame is added once.
    void addFrame(const OutsideFile &file, const QString &written, const QString &namedIn);

    // The file at `namingPath` writes a sequence as `key` (its prefix or marker),
    // whose frames lie in `folder`, the part of the name in that folder being `nameInFolder`.
    void renameSequence(const QString &namingPath, const QString &key, const QString &folder,
                        const QString &nameInFolder);

    Additions take();

private:
    // The place of a real folder below the additions' folder, before and after it is claimed.
    QString originOf(const QString &realFolder) const;
    QString archiveFolder(const QString &realFolder);
    // The archive path below the additions' folder for the path `desired`,
    // distinct from every other with letter case ignored (macOS and Windows
    // would unpack two such into one): the later one numbered.
    QString claim(const QString &desired, bool isFile);
    void rename(const QString &namingPath, const QString &written, const QString &newName);

    QString m_projectText;
    QString m_projectDirectory;
    QString m_volumes;
    QString m_sceneFile;
    Additions m_additions;
    // Archive paths given out, by their letters case-folded, with the path each stands for.
    QHash<QString, QString> m_claimed;
    QHash<QString, QString> m_claimedFor;
    QHash<QPair<quint64, quint64>, QString> m_addedFiles;
    QSet<QString> m_addedFrames;
    // The archive name of each added file by where it lies: an outside object's copy is rewritten there.
    QHash<QString, QString> m_archiveNames;
    QHash<QString, qsizetype> m_rewrittenIndex;
};

} // namespace OutsideFiles
