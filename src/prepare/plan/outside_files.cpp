#include "outside_files.h"

#include "platform/paths.h"

#include <QCryptographicHash>
#include <algorithm>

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

// The first free folder name at the top of the project, as a Mac compares names.
QString chooseFolder(const QSet<QString> &taken)
{
    QString name = folderName.toString();
    for (int number = 2; taken.contains(macFolded(name)) && number < maximumFolderTries; ++number)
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

QString identityHolder(const Platform::Files::FileIdentity &identity)
{
    return QStringLiteral("file:%1:%2").arg(identity.device).arg(identity.inode);
}

} // namespace

QString macFolded(const QString &name)
{
    return name.normalized(QString::NormalizationForm_D).toCaseFolded();
}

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

QString Collector::claim(const QString &desired, bool isFile, const QString &holder)
{
    const auto known = m_claimedFor.constFind(desired);
    if (known != m_claimedFor.cend())
        return *known;
    const qsizetype slash = desired.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QString() : claimFolder(desired.left(slash));
    const QString name = desired.mid(slash + 1);
    QString candidate = joined(folder, name);
    // One file is claimed once (take() gives each identity one name), so a
    // name held already is another's.
    for (int number = 2; m_claimed.contains(macFolded(candidate)); ++number)
        candidate = joined(folder, numbered(name, number, isFile));
    m_claimed.insert(macFolded(candidate), holder);
    m_claimedFor.insert(desired, candidate);
    return candidate;
}

QString Collector::claimFolder(const QString &desired)
{
    return desired.isEmpty() ? QString() : claim(desired, false, u"folder:" + desired);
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

void Collector::addFile(const OutsideFile &file, const QString &written, const QString &namingPath,
                        const QString &namedIn)
{
    const Identity identity = keyOf(file.identity);
    if (!m_addedFiles.contains(identity)) {
        m_addedFiles.insert(identity, m_added.size());
        m_added.append({file, written, namedIn, -1});
    }
    m_identities.insert(file.place.path(), identity);
    rewrite(namingPath, {0, written, identity, -1, {}});
}

qsizetype Collector::sequenceIndex(const Sequence &sequence)
{
    const QString key = sequence.folder + u'\n' + sequence.namePrefix;
    auto known = m_sequenceIndex.constFind(key);
    if (known == m_sequenceIndex.cend()) {
        known = m_sequenceIndex.insert(key, m_sequences.size());
        m_sequences.append({sequence, {}, {}, {}});
    }
    return *known;
}

void Collector::addFrame(const Sequence &sequence, const OutsideFile &file, const QString &written,
                         const QString &namedIn)
{
    const qsizetype index = sequenceIndex(sequence);
    SequenceFrames &frames = m_sequences[index];
    const Identity identity = keyOf(file.identity);
    if (frames.members.contains(identity))
        return;
    frames.members.insert(identity);
    frames.frames.append(m_added.size());
    m_added.append({file, written, namedIn, index});
    m_identities.insert(file.place.path(), identity);
}

void Collector::renameSequence(const QString &namingPath, const QString &written, const Sequence &sequence,
                               const QString &nameInFolder)
{
    rewrite(namingPath, {0, written, {}, sequenceIndex(sequence), nameInFolder});
}

void Collector::rewrite(const QString &namingPath, Rename rename)
{
    auto index = m_rewrittenIndex.constFind(namingPath);
    if (index == m_rewrittenIndex.cend()) {
        // A file of the project is rewritten where it lies in the project; an
        // outside object where its copy goes, known once the names are given out.
        QString archiveName;
        if (Paths::isInside(namingPath, m_projectDirectory))
            archiveName = namingPath.mid(m_projectDirectory.size() + 1);
        else if (namingPath.startsWith(m_projectText))
            archiveName = namingPath.mid(m_projectText.size());
        index = m_rewrittenIndex.insert(namingPath, m_additions.rewritten.size());
        m_additions.rewritten.append({namingPath, archiveName, namingPath == m_sceneFile, {}});
    }
    rename.rewritten = *index;
    m_renames.append(std::move(rename));
}

bool Collector::fitsIn(const QString &archiveFolder, const SequenceFrames &frames) const
{
    return std::all_of(frames.frames.cbegin(), frames.frames.cend(), [&](qsizetype index) {
        const Added &frame = m_added.at(index);
        const auto taken = m_claimed.constFind(macFolded(joined(archiveFolder, frame.file.place.name)));
        return taken == m_claimed.cend() || *taken == identityHolder(frame.file.identity);
    });
}

void Collector::placeSequence(SequenceFrames &frames)
{
    QString folder = claimFolder(originOf(frames.sequence.folder));
    // Another sequence, or a file of another letter case, holds a name of this
    // one there: the whole sequence moves to a folder of its own beside it.
    if (!fitsIn(folder, frames)) {
        const qsizetype slash = folder.lastIndexOf(u'/');
        const QString parent = slash < 0 ? QString() : folder.left(slash);
        const QString name = folder.isEmpty() ? QStringLiteral("root") : folder.mid(slash + 1);
        for (int number = 2;; ++number) {
            const QString candidate = joined(parent, numbered(name, number, false));
            if (!m_claimed.contains(macFolded(candidate)) && fitsIn(candidate, frames)) {
                m_claimed.insert(macFolded(candidate), u"sequence:" + candidate);
                folder = candidate;
                break;
            }
        }
    }
    frames.archiveFolder = folder;
    for (const qsizetype index : std::as_const(frames.frames)) {
        const Added &frame = m_added.at(index);
        const QString path = joined(folder, frame.file.place.name);
        m_claimed.insert(macFolded(path), identityHolder(frame.file.identity));
        const Identity identity = keyOf(frame.file.identity);
        if (!m_archiveNames.contains(identity))
            m_archiveNames.insert(identity, m_additions.folder + u'/' + path);
    }
}

Additions Collector::take()
{
    // Frames first: a frame's name must stay the sequence's; a file named as
    // such can be numbered around them.
    for (SequenceFrames &frames : m_sequences)
        placeSequence(frames);
    for (const Added &added : std::as_const(m_added)) {
        const Identity identity = keyOf(added.file.identity);
        if (added.sequence < 0 && !m_archiveNames.contains(identity)) {
            const QString desired = joined(originOf(added.file.place.folder), added.file.place.name);
            m_archiveNames.insert(identity, m_additions.folder + u'/' +
                                                claim(desired, true, identityHolder(added.file.identity)));
        }
    }
    QSet<QString> listed;
    for (const Added &added : std::as_const(m_added)) {
        const QString archiveName =
            added.sequence < 0 ? m_archiveNames.value(keyOf(added.file.identity))
                               : m_additions.folder + u'/' +
                                     joined(m_sequences.at(added.sequence).archiveFolder, added.file.place.name);
        if (listed.contains(archiveName))
            continue;
        listed.insert(archiveName);
        m_additions.files.append(
            {added.file.place.path(), archiveName, added.file.size, added.written, added.namedIn, added.file.identity});
    }
    for (RewrittenFile &file : m_additions.rewritten) {
        if (file.archiveName.isEmpty())
            file.archiveName = m_archiveNames.value(m_identities.value(file.source));
    }
    for (const Rename &rename : std::as_const(m_renames)) {
        const QString newName = rename.sequence < 0
                                    ? m_archiveNames.value(rename.file)
                                    : m_additions.folder + u'/' +
                                          joined(m_sequences.at(rename.sequence).archiveFolder, rename.nameInFolder);
        m_additions.rewritten[rename.rewritten].newNames.insert(rename.written, newName);
    }
    return std::move(m_additions);
}

} // namespace OutsideFiles
