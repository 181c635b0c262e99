#include "outside_files.h"

#include "platform/paths.h"

#include <QCryptographicHash>

namespace Paths = Platform::Paths;

namespace OutsideFiles {

namespace {

// More would mean a project that holds nothing but such folders.
constexpr int maximumFolderTries = 1000;

// A folder's place in the archive is its path, up to this many bytes; a longer
// one keeps its last parts, up to longTail bytes, in a folder of its own.
constexpr qsizetype longestOrigin = 512;
constexpr qsizetype longTail = 256;
constexpr QStringView longFolder = u"long_paths";

// The first free folder name at the top of the project, letter case ignored.
QString chooseFolder(const QSet<QString> &taken)
{
    QString name = folderName.toString();
    for (int number = 2; taken.contains(name.toCaseFolded()) && number < maximumFolderTries; ++number)
        name = folderName + u'_' + QString::number(number);
    return name;
}

// "a.png" as "a_2.png"; a folder, or a name without an extension, as "a_2".
QString numbered(const QString &name, int number, bool isFile)
{
    const qsizetype dot = isFile ? name.lastIndexOf(u'.') : -1;
    const QString mark = u'_' + QString::number(number);
    return dot > 0 ? QString(name.left(dot) + mark + name.mid(dot)) : QString(name + mark);
}

QString joined(const QString &folder, const QString &name)
{
    return folder.isEmpty() ? name : folder + u'/' + name;
}

QPair<quint64, quint64> keyOf(const Platform::Files::FileIdentity &identity)
{
    return {identity.device, identity.inode};
}

} // namespace

qint64 Additions::totalSize() const
{
    qint64 total = 0;
    for (const AddedFile &file : files)
        total += file.size;
    return total;
}

Collector::Collector(FileFacts &facts, const QString &sceneFile)
    : m_projectText(facts.projectText())
    , m_projectDirectory(facts.project())
    , m_volumes(facts.volumes())
    , m_sceneFile(sceneFile)
{
    m_additions.folder = chooseFolder(facts.topNames());
}

QString Collector::claim(const QString &desired, bool isFile)
{
    const auto known = m_claimedFor.constFind(desired);
    if (known != m_claimedFor.cend())
        return *known;
    const qsizetype slash = desired.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QString() : claim(desired.left(slash), false);
    const QString name = desired.mid(slash + 1);
    QString candidate = joined(folder, name);
    for (int number = 2; m_claimed.contains(candidate.toCaseFolded()); ++number)
        candidate = joined(folder, numbered(name, number, isFile));
    m_claimed.insert(candidate.toCaseFolded(), desired);
    m_claimedFor.insert(desired, candidate);
    return candidate;
}

QString Collector::originOf(const QString &realFolder) const
{
    // Where the file lies keeps files of the same name from different places apart.
    QString origin = !m_volumes.isEmpty() && Paths::isInside(realFolder, m_volumes)
                         ? QString(u"Volumes" + realFolder.mid(m_volumes.size()))
                         : realFolder.mid(1);
    if (origin.toUtf8().size() <= longestOrigin)
        return origin;
    // The scratch folder's path to the copy, and 7za's, would outgrow the
    // system's limit: the folder's last parts stay, beneath a digest of the whole.
    const QStringList parts = origin.split(u'/');
    QString tail = parts.constLast();
    for (qsizetype i = parts.size() - 2; i >= 0 && (parts.at(i) + u'/' + tail).toUtf8().size() <= longTail; --i)
        tail = parts.at(i) + u'/' + tail;
    const QByteArray digest = QCryptographicHash::hash(realFolder.toUtf8(), QCryptographicHash::Sha256).toHex();
    return longFolder + u'/' + QString::fromLatin1(digest.left(16)) + u'/' + tail;
}

QString Collector::archiveFolder(const QString &realFolder)
{
    const QString origin = originOf(realFolder);
    return origin.isEmpty() ? QString() : claim(origin, false);
}

void Collector::addFile(const OutsideFile &file, const QString &written, const QString &namingPath,
                        const QString &namedIn)
{
    QString &archiveName = m_addedFiles[keyOf(file.identity)];
    if (archiveName.isEmpty()) {
        archiveName = m_additions.folder + u'/' + claim(joined(originOf(file.place.folder), file.place.name), true);
        m_additions.files.append({file.place.path(), archiveName, file.size, written, namedIn});
        m_archiveNames.insert(file.place.path(), archiveName);
    }
    rename(namingPath, written, archiveName);
}

void Collector::addFrame(const OutsideFile &file, const QString &written, const QString &namedIn)
{
    // Not numbered: the frame's name must stay the sequence's.
    const QString archiveName = m_additions.folder + u'/' + joined(archiveFolder(file.place.folder), file.place.name);
    if (m_addedFrames.contains(archiveName))
        return;
    m_addedFrames.insert(archiveName);
    m_additions.files.append({file.place.path(), archiveName, file.size, written, namedIn});
}

void Collector::renameSequence(const QString &namingPath, const QString &key, const QString &folder,
                               const QString &nameInFolder)
{
    const QString inFolder = archiveFolder(folder);
    rename(namingPath, key, m_additions.folder + u'/' + joined(inFolder, nameInFolder));
}

void Collector::rename(const QString &namingPath, const QString &written, const QString &newName)
{
    auto index = m_rewrittenIndex.constFind(namingPath);
    if (index == m_rewrittenIndex.cend()) {
        // A file of the project is rewritten where it lies in the project; an outside object where its copy goes.
        QString archiveName = m_archiveNames.value(namingPath);
        if (Paths::isInside(namingPath, m_projectDirectory))
            archiveName = namingPath.mid(m_projectDirectory.size() + 1);
        else if (namingPath.startsWith(m_projectText))
            archiveName = namingPath.mid(m_projectText.size());
        index = m_rewrittenIndex.insert(namingPath, m_additions.rewritten.size());
        m_additions.rewritten.append({namingPath, archiveName, namingPath == m_sceneFile, {}});
    }
    m_additions.rewritten[*index].newNames.insert(written, newName);
}

Additions Collector::take()
{
    return std::move(m_additions);
}

} // namespace OutsideFiles
