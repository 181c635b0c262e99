#pragma once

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
    // The names, as the readers read them, that the copy replaces.
    QSet<QString> names;
};

// What a preparation adds to the archive; empty when every file lies in the project.
struct Additions
{
    QString projectDirectory;
    QString folder;
    QList<AddedFile> files;
    QList<RewrittenFile> rewritten;

    bool isEmpty() const { return files.isEmpty(); }
    qint64 totalSize() const;
    // The name that a rewritten copy writes for `written`, one of its `names`.
    QString newName(const QString &written) const;
};

// Collects the additions while the missing-files check reads the project.
class Collector
{
public:
    Collector(const QString &projectDirectory, const QString &volumesFolder, const QString &baseDirectory,
              const QString &sceneFile);

    // Where on this computer a name outside the project leads, when a copy of
    // what is there may be added: never into the program's base directory
    // (its settings hold the login), never into the project, never a Windows path.
    std::optional<QString> outsidePath(const QString &written) const;

    // The file at `source`, written `written` in the file at `namingPath`
    // (shown as `namedIn`), which writes it as `key` (a frame's sequence by its
    // prefix or marker).
    void add(const QString &source, const QString &written, qint64 size, const QString &namingPath,
             const QString &namedIn, const QString &key);

    Additions take();

private:
    QString m_volumesFolder;
    QString m_baseDirectory;
    QString m_sceneFile;
    Additions m_additions;
    QSet<QString> m_archiveNames;
    QHash<QString, qsizetype> m_rewrittenIndex;
};

} // namespace OutsideFiles
