#pragma once

#include "prepare/disk/file_facts.h"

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
    // The file the plan judged: what lies at `source` later must still be it.
    Platform::Files::FileIdentity identity;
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

// The frames of one sequence or tile set outside the project: the real folder
// they lie in and the part of their names there before the number. They keep
// their names in the archive, side by side in one folder.
struct Sequence
{
    QString folder;
    QString namePrefix;
};

// The form in which a Mac's file system compares names: decomposed, letter
// case folded. Two archive names alike in it unpack into one file there.
QString macFolded(const QString &name);

// Collects the additions as the plan goes through the trace; take() gives each
// file its archive name once, from the real folder it lies in, keyed by what
// the file is (device and inode). It asks the disk nothing: what it is handed
// was judged by the file facts.
class Collector
{
public:
    // The archive's folder of additions is the first free at the project's top;
    // a project file is rewritten where it lies, `sceneFile` as the scene.
    Collector(FileFacts &facts, const QString &sceneFile);

    // The file, written `written` in the file at `namingPath` (shown as `namedIn`).
    // Two names of one file are one addition.
    void addFile(const OutsideFile &file, const QString &written, const QString &namingPath, const QString &namedIn);

    // A frame of `sequence`, written `written`; its name in the archive is its
    // name in its folder, so that it keeps its place in the sequence. Each
    // frame is added once, and a frame also named as a still is one addition.
    void addFrame(const Sequence &sequence, const OutsideFile &file, const QString &written, const QString &namedIn);

    // The file at `namingPath` writes `written` (a sequence's prefix or marker,
    // a tile set's name) for the frames of `sequence`, named `nameInFolder` in
    // their folder.
    void renameSequence(const QString &namingPath, const QString &written, const Sequence &sequence,
                        const QString &nameInFolder);

    // The archive names given out: the frames first, each sequence in a folder
    // where none of its names is taken, then the other files, numbered where
    // a Mac would unpack two into one.
    Additions take();

private:
    using Identity = QPair<quint64, quint64>;

    struct Added
    {
        OutsideFile file;
        QString written;
        QString namedIn;
        // The sequence of a frame; -1 for a file named as such.
        qsizetype sequence = -1;
    };
    struct SequenceFrames
    {
        Sequence sequence;
        QList<qsizetype> frames;
        QSet<Identity> members;
        // Below the additions' folder, once placed.
        QString archiveFolder;
    };
    // A name a rewritten copy replaces: by an added file's identity, or by a
    // sequence and the name in its folder.
    struct Rename
    {
        qsizetype rewritten = 0;
        QString written;
        Identity file;
        qsizetype sequence = -1;
        QString nameInFolder;
    };

    qsizetype sequenceIndex(const Sequence &sequence);
    void rewrite(const QString &namingPath, Rename rename);
    // The place of a real folder below the additions' folder.
    QString originOf(const QString &realFolder) const;
    // The archive path below the additions' folder for the path `desired`,
    // distinct from every other as a Mac compares names: the later one numbered.
    QString claim(const QString &desired, bool isFile, const QString &holder);
    QString claimFolder(const QString &desired);
    void placeSequence(SequenceFrames &frames);
    bool fitsIn(const QString &archiveFolder, const SequenceFrames &frames) const;

    QString m_projectText;
    QString m_projectDirectory;
    QString m_volumes;
    QString m_sceneFile;
    Additions m_additions;
    QList<Added> m_added;
    QHash<Identity, qsizetype> m_addedFiles;
    QList<SequenceFrames> m_sequences;
    QHash<QString, qsizetype> m_sequenceIndex;
    QList<Rename> m_renames;
    QHash<QString, qsizetype> m_rewrittenIndex;
    // Archive paths given out, by their Mac-folded form, with what holds each.
    QHash<QString, QString> m_claimed;
    QHash<QString, QString> m_claimedFor;
    // The archive name of each file, by what it is; what each added file's path is.
    QHash<Identity, QString> m_archiveNames;
    QHash<QString, Identity> m_identities;
};

} // namespace OutsideFiles
