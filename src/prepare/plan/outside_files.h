#pragma once

#include "platform/files.h"
#include "written_paths.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>
#include <optional>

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

// A regular file outside the project that may be added.
struct OutsideFile
{
    // Where the name leads: the real folder and the name in it.
    WrittenPaths::Place place;
    qint64 size = 0;
    Platform::Files::FileIdentity identity;
};

// Collects the additions while the missing-files check reads the project, and
// gives each its archive name once, from the real folder it lies in.
class Collector
{
public:
    Collector(const QString &projectDirectory, const QString &volumesFolder, const QString &baseDirectory,
              const QString &sceneFile);

    const QString &volumesFolder() const { return m_volumesFolder; }

    // The regular file at `place` when a copy of it may be added: never a file
    // of the project, never one of the program's base directory (its settings
    // hold the login), reached by a link or a hard link or not. Judged once a place.
    std::optional<OutsideFile> judge(const WrittenPaths::Place &place);
    // The same for a frame, not remembered: the check judges each sequence's frames once.
    std::optional<OutsideFile> judgeFrame(const WrittenPaths::Place &place);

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

    // How many files are added so far.
    qsizetype addedCount() const { return m_additions.files.size(); }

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
    bool isProgramFile(const QString &real, const Platform::Files::FileIdentity &identity, quint64 names);

    QString m_volumesFolder;
    QString m_projectText;
    QString m_projectDirectory;
    QString m_baseDirectory;
    QString m_volumes;
    QString m_sceneFile;
    Additions m_additions;
    QHash<QString, std::optional<OutsideFile>> m_judged;
    // Archive paths given out, by their letters case-folded, with the path each stands for.
    QHash<QString, QString> m_claimed;
    QHash<QString, QString> m_claimedFor;
    QHash<QPair<quint64, quint64>, QString> m_addedFiles;
    QSet<QString> m_addedFrames;
    // The archive name of each added file by where it lies: an outside object's copy is rewritten there.
    QHash<QString, QString> m_archiveNames;
    QHash<QString, qsizetype> m_rewrittenIndex;
    std::optional<QSet<QPair<quint64, quint64>>> m_programFiles;
};

} // namespace OutsideFiles
