/*
 * Gathers the files a scene names outside the project so they can be packed: each gets an archive
 * name under a new folder at the top of the project, and each file that names them gets the set of
 * written names to rewrite. A Collector is built once per scene; outsidePath decides whether a
 * written name is collected, add records the file and the file that names it, and take, called
 * last, completes the archive names of naming files outside the project and moves the Additions
 * out.
 */
#include "outside_files.h"

#include "lightwave/lightwave_file_reference.h"
#include "platform/files.h"
#include "written_paths.h"

#include <QDir>

namespace Files = Platform::Files;

namespace OutsideFiles {

namespace {

// More would mean a project that holds nothing but such folders.
constexpr int maximumFolderTries = 1000;

// The first free folder name at the top of the project, letter case ignored
// (macOS volumes ignore it).
QString chooseFolder(const QString &projectDirectory)
{
    // A listing that fails leaves no entries, and the plain folder name is then taken.
    QList<Files::DirectoryEntry> entries;
    (void)Files::listDirectory(projectDirectory, QStringLiteral("*"), entries);
    QSet<QString> taken;
    for (const Files::DirectoryEntry &entry : entries)
        taken.insert(entry.name.toCaseFolded());
    QString name = folderName.toString();
    // Tries folderName, then folderName_2, folderName_3 and so on against the case-folded entries,
    // so an entry that differs only in letter case takes the name too.
    for (int number = 2; taken.contains(name.toCaseFolded()) && number < maximumFolderTries; ++number)
        name = folderName + u'_' + QString::number(number);
    return name;
}

} // namespace

qint64 Additions::totalSize() const
{
    qint64 total = 0;
    for (const AddedFile &file : files)
        total += file.size;
    return total;
}

QString Additions::newName(const QString &written) const
{
    const QStringView marker = LightwaveFiles::sequenceMarker;
    // The sequence marker stays at the end, outside what origin is given, so the archive name
    // still marks a sequence.
    if (written.endsWith(marker))
        return folder + u'/' + WrittenPaths::origin(projectDirectory, written.chopped(marker.size())) + marker;
    return folder + u'/' + WrittenPaths::origin(projectDirectory, written);
}

// The base directory is held canonical, like the link targets it is compared with in outsidePath.
Collector::Collector(const QString &projectDirectory, const QString &volumesFolder, const QString &baseDirectory,
                     const QString &sceneFile)
    : m_volumesFolder(volumesFolder)
    , m_baseDirectory(Files::canonicalPath(baseDirectory))
    , m_sceneFile(sceneFile)
{
    // Cleaned once so the prefix tests in outsidePath and add compare one spelling of the project
    // directory.
    m_additions.projectDirectory = QDir::cleanPath(projectDirectory);
    m_additions.folder = chooseFolder(projectDirectory);
}

std::optional<QString> Collector::outsidePath(const QString &written) const
{
    const QString path = WrittenPaths::onComputer(m_additions.projectDirectory, m_volumesFolder, written);
    // An empty path cannot be placed on this computer; neither it nor a path in the project is
    // collected.
    if (path.isEmpty() || WrittenPaths::isInside(path, m_additions.projectDirectory))
        return std::nullopt;
    // Where a link leads counts: a link outside into the base directory is refused too.
    const QString real = Files::canonicalPath(path);
    // An empty base directory, where canonicalPath found nothing, switches this check off.
    if (!m_baseDirectory.isEmpty() && (WrittenPaths::isInside(path, m_baseDirectory) ||
                                       (!real.isEmpty() && WrittenPaths::isInside(real, m_baseDirectory))))
        return std::nullopt;
    return path;
}

void Collector::add(const QString &source, const QString &written, qint64 size, const QString &namingPath,
                    const QString &namedIn, const QString &key)
{
    const QString archiveName = m_additions.newName(written);
    // Two written names that lead to the same archive name add the file once.
    if (!m_archiveNames.contains(archiveName)) {
        m_archiveNames.insert(archiveName);
        m_additions.files.append({source, archiveName, size, written, namedIn});
    }
    // One RewrittenFile per naming file; its index lets later references add their keys to that
    // same entry.
    if (!m_rewrittenIndex.contains(namingPath)) {
        m_rewrittenIndex.insert(namingPath, m_additions.rewritten.size());
        const QString project = m_additions.projectDirectory + u'/';
        // An outside object is rewritten where its copy goes.
        const QString namingArchiveName = namingPath.startsWith(project) ? namingPath.mid(project.size()) : QString();
        m_additions.rewritten.append({namingPath, namingArchiveName, namingPath == m_sceneFile, {}});
    }
    m_additions.rewritten[m_rewrittenIndex.value(namingPath)].names.insert(key);
}

Additions Collector::take()
{
    // The archive names of outside objects are known once they are added themselves.
    for (RewrittenFile &file : m_additions.rewritten) {
        // Naming files inside the project already received their archive name in add.
        if (!file.archiveName.isEmpty())
            continue;
        // A naming file with no added copy keeps an empty archive name.
        for (const AddedFile &added : std::as_const(m_additions.files)) {
            if (added.source == file.source) {
                file.archiveName = added.archiveName;
                break;
            }
        }
    }
    // The collector's additions are moved out, so take must be its last call.
    return std::move(m_additions);
}

} // namespace OutsideFiles
