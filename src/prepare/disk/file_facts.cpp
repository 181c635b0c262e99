#include "file_facts.h"

#include "base/settings_file_head.h"
#include "platform/file_access.h"
#include "platform/file_links.h"
#include "platform/paths.h"
#include "prepare/archive/sevenzip_wait.h"

#include <QDir>
#include <limits>

namespace Files = Platform::Files;
namespace Paths = Platform::Paths;

namespace {

QPair<quint64, quint64> keyOf(const Files::FileIdentity &identity)
{
    return {identity.device, identity.inode};
}

} // namespace

FileFacts::FileFacts(const Places &places, const std::function<void()> &keepAlive)
    : m_projectText(Paths::withTrailingSlash(QDir::cleanPath(places.projectDirectory)))
    , m_projectDirectory(places.projectDirectory)
    , m_baseDirectory(places.baseDirectory.isEmpty() ? QString() : Files::canonicalPath(places.baseDirectory))
    , m_resolver(places.projectDirectory, places.volumesFolder)
    , m_keepAlive(keepAlive)
{}

bool FileFacts::isPlainFile(const QString &path)
{
    return !path.isEmpty() && Files::fileSize(path) >= 0;
}

std::optional<FileFacts::OutsideFile> FileFacts::outsideFile(const WrittenPaths::Place &place)
{
    const QString &path = place.path();
    auto known = m_outsideFiles.constFind(path);
    if (known == m_outsideFiles.cend())
        known = m_outsideFiles.insert(path, judge(place));
    return *known;
}

std::optional<FileFacts::OutsideFile> FileFacts::judge(const WrittenPaths::Place &place)
{
    if (place.inProject || place.name.isEmpty())
        return std::nullopt;
    ++m_filesJudged;
    // The last part may be a link too: where it leads counts.
    const QString &path = place.path();
    const QString real = Files::canonicalPath(path);
    const Files::RegularFile regular = Files::regularFile(path);
    if (regular.size < 0 || real.isEmpty() || isProgramFile(real, regular.identity, regular.names))
        return std::nullopt;
    const Unsendable why = Files::onSystemFileSystem(real)                       ? Unsendable::SystemFile
                           : !Files::mayRead(real, false)                        ? Unsendable::NoPermission
                           : SettingsFileHead::holdsSettings(real, regular.size) ? Unsendable::Settings
                                                                                 : Unsendable::No;
    if (why != Unsendable::No) {
        m_unsendable.insert(path, why);
        return std::nullopt;
    }
    return OutsideFile{place, regular.size, regular.identity};
}

FileFacts::Unsendable FileFacts::whyUnsendable(const WrittenPaths::Place &place)
{
    if (place.name.isEmpty())
        return Unsendable::No;
    if (place.inProject)
        return Files::barredByPermission(place.path()) ? Unsendable::FolderBarred : Unsendable::No;
    (void)outsideFile(place);
    return m_unsendable.value(place.path(), Unsendable::No);
}

bool FileFacts::isProgramFile(const QString &real, const Files::FileIdentity &identity, quint64 names)
{
    if (m_baseDirectory.isEmpty())
        return false;
    if (Paths::isInside(real, m_baseDirectory))
        return true;
    // A hard link elsewhere is the program's file by another name: the settings' login would reach the farm.
    if (names < 2)
        return false;
    if (!m_programFiles) {
        m_programFiles.emplace();
        for (const Files::FileIdentity &file : Files::regularFilesBelow(m_baseDirectory))
            m_programFiles->insert(keyOf(file));
    }
    return m_programFiles->contains(keyOf(identity));
}

const FileFacts::OutsideNumbers &FileFacts::outsideNumbers(const FrameSet &set)
{
    const auto known = m_outsideNumbers.find(set);
    if (known != m_outsideNumbers.end())
        return known->second;
    OutsideNumbers found;
    const qint64 lowest = std::numeric_limits<qint64>::min();
    const qint64 highest = std::numeric_limits<qint64>::max();
    for (const qint64 number : m_folders.numbersOf(set, lowest, highest)) {
        keepAlive();
        const QString name = ImageSequence::frameName(set.namePrefix, number, set.digits, set.suffix);
        // Each frame once: a frame is never asked for alone.
        if (std::optional<OutsideFile> file = judge({set.folder, name, false})) {
            found.numbers.append(number);
            found.files.append(std::move(*file));
        }
    }
    return m_outsideNumbers.emplace(set, std::move(found)).first->second;
}

const FileFacts::OutsideMarked &FileFacts::outsideMarked(const FrameSet &set)
{
    const auto known = m_outsideMarked.find(set);
    if (known != m_outsideMarked.end())
        return known->second;
    OutsideMarked found;
    for (const ImageSequence::Frame &frame : m_folders.framesOf(set.folder, set.namePrefix)) {
        keepAlive();
        const QString name = ImageSequence::frameName(set.namePrefix, frame.number, frame.digits, frame.suffix);
        if (std::optional<OutsideFile> file = judge({set.folder, name, false})) {
            found.frames.append(frame);
            found.files.append(std::move(*file));
        }
    }
    return m_outsideMarked.emplace(set, std::move(found)).first->second;
}

bool FileFacts::isInProject(const QString &path) const
{
    return !project().isEmpty() && Paths::isInside(path, project());
}

QString FileFacts::relative(const QString &path) const
{
    if (path.startsWith(m_projectText))
        return path.mid(m_projectText.size());
    return isInProject(path) ? path.mid(project().size() + 1) : path;
}

const QSet<QString> &FileFacts::topNames()
{
    if (m_topNames)
        return *m_topNames;
    QList<Files::DirectoryEntry> entries;
    (void)Files::listDirectory(m_projectDirectory, QStringLiteral("*"), entries);
    QSet<QString> names;
    for (const Files::DirectoryEntry &entry : entries)
        names.insert(entry.name.toCaseFolded());
    return m_topNames.emplace(std::move(names));
}

FileFacts::Questions FileFacts::questions() const
{
    return {m_filesJudged, m_folders.listingsMade(), m_resolver.foldersResolved(), m_folders.frameSetsGathered()};
}

void FileFacts::keepAlive()
{
    if (!m_keepAlive || (m_sinceRepaint.isValid() && m_sinceRepaint.elapsed() < repaintIntervalMilliseconds))
        return;
    m_keepAlive();
    m_sinceRepaint.start();
}
