#include "written_paths.h"

#include "platform/files.h"
#include "platform/paths.h"

#include <QDir>

namespace Files = Platform::Files;
namespace Paths = Platform::Paths;

namespace WrittenPaths {

namespace {

// Cleaned, ".." at the root dropped as the system drops it, with the "/" at
// the end that a frame prefix may carry.
QString cleaned(const QString &path)
{
    QString clean = QDir::cleanPath(path);
    while (clean == u"/.." || clean.startsWith(u"/../"))
        clean = clean.size() == 3 ? QStringLiteral("/") : clean.mid(3);
    if (path.endsWith(u'/') && !clean.endsWith(u'/'))
        clean += u'/';
    return clean;
}

bool isWindowsPath(const QString &written)
{
    const bool drive = written.size() >= 3 && written[0].isLetter() && written[0].unicode() < 0x80 &&
                       written[1] == u':' && (written[2] == u'\\' || written[2] == u'/');
    return drive || written.startsWith(u"\\\\") || written.startsWith(u"//");
}

// The name joined to where it counts from, nothing resolved or cleaned; empty
// when it leads nowhere.
QString joined(const QString &projectDirectory, const QString &volumesFolder, const QString &written)
{
    if (written.isEmpty() || isWindowsPath(written))
        return {};
    if (isVolumePath(written)) {
        if (volumesFolder.isEmpty())
            return {};
        const qsizetype colon = written.indexOf(u':');
        return volumesFolder + u'/' + written.left(colon) + u'/' + written.mid(colon + 1);
    }
    if (written.startsWith(u'/'))
        return written;
    if (!written.contains(u'\\'))
        return projectDirectory + u'/' + written;
    return projectDirectory + u'/' + QString(written).replace(u'\\', u'/');
}

} // namespace

bool isVolumePath(const QString &written)
{
    const qsizetype colon = written.indexOf(u':');
    if (colon <= 0)
        return false;
    const qsizetype slash = written.indexOf(u'/');
    return slash < 0 || colon < slash;
}

QString onComputer(const QString &projectDirectory, const QString &volumesFolder, const QString &written)
{
    const QString path = joined(QDir::cleanPath(projectDirectory), QDir::cleanPath(volumesFolder), written);
    return path.isEmpty() ? QString() : cleaned(path);
}

Place::Place(const QString &folder, const QString &name, bool inProject)
    : folder(folder)
    , name(name)
    , inProject(inProject)
    , m_path(name.isEmpty() ? folder : Paths::join(folder, name))
{}

Resolver::Resolver(const QString &projectDirectory, const QString &volumesFolder)
    : m_projectText(QDir::cleanPath(projectDirectory))
    , m_volumesText(volumesFolder.isEmpty() ? QString() : QDir::cleanPath(volumesFolder))
    , m_project(Files::canonicalPath(projectDirectory))
    , m_volumes(volumesFolder.isEmpty() ? QString() : Files::canonicalPath(volumesFolder))
{}

std::optional<Place> Resolver::resolve(const QString &written)
{
    // The system would read a name only up to a zero character: another file than the one written.
    const QString path = written.contains(QChar(0)) ? QString() : joined(m_projectText, m_volumesText, written);
    if (path.isEmpty())
        return std::nullopt;
    const qsizetype slash = path.lastIndexOf(u'/');
    QString folderText = slash == 0 ? QStringLiteral("/") : path.left(slash);
    QString name = path.mid(slash + 1);
    // A name that ends in "." or ".." names a folder, never a file in one.
    if (name == u"." || name == u"..") {
        folderText = path;
        name.clear();
    }
    auto known = m_folders.constFind(folderText);
    if (known == m_folders.cend()) {
        known = m_folders.insert(folderText, Files::canonicalPath(folderText));
        ++m_foldersResolved;
    }
    if (known->isEmpty())
        return std::nullopt;
    Place place{*known, name, false};
    place.inProject = !isVolumePath(written) && !m_project.isEmpty() && Paths::isInside(place.path(), m_project);
    return place;
}

} // namespace WrittenPaths
