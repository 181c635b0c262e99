#pragma once

#include <QHash>
#include <QString>
#include <optional>

// Where a path written in a LightWave scene or object leads on this computer.
// A relative path counts from the project directory (LightWave's content
// directory), with "\" as a separator too; LightWave's own "volume:path" form
// names a file on a mounted volume; a Windows drive or network path ("C:\",
// "C:/", "\\server") leads nowhere here.
namespace WrittenPaths {

// "volume:path/file": a colon before any "/".
bool isVolumePath(const QString &written);

// The absolute, cleaned path the name leads to as text, ".." never above the
// root: a volume path below `volumesFolder`; empty for a Windows path or an
// empty name. A name that ends in "/" (the prefix of numbered frames) keeps it.
QString onComputer(const QString &projectDirectory, const QString &volumesFolder, const QString &written);

// A written name resolved to the place on the disk it leads to: the real
// folder (every link and ".." resolved as the system resolves them) and the
// last part of the name as written.
struct Place
{
    Place(const QString &folder, const QString &name, bool inProject = false);

    QString folder;
    QString name;
    // The place is the project directory or lies below it.
    bool inProject = false;

    // The folder and the name joined, once: the check asks for it often.
    const QString &path() const { return m_path; }

private:
    QString m_path;
};

// Resolves written names the way the system opens them: each link before the
// ".." that follows it, ".." never above the root. Each folder is resolved once.
class Resolver
{
public:
    Resolver(const QString &projectDirectory, const QString &volumesFolder);

    // None when the name leads nowhere on this computer: a Windows path, a
    // volume without a volumes folder, a folder that is not there, a name with
    // a zero character. A volume
    // path never counts as in the project: LightWave on the farm cannot follow it.
    std::optional<Place> resolve(const QString &written);

    // The real project directory and volumes folder; empty when not there.
    const QString &project() const { return m_project; }
    const QString &volumes() const { return m_volumes; }

    // How many folders were asked of the system: what a check costs follows it.
    qint64 foldersResolved() const { return m_foldersResolved; }

private:
    QString m_projectText;
    QString m_volumesText;
    QString m_project;
    QString m_volumes;
    QHash<QString, QString> m_folders;
    qint64 m_foldersResolved = 0;
};

} // namespace WrittenPaths
