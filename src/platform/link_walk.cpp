#include "link_walk.h"

#include "files.h"

#include <QByteArrayList>
#include <QList>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>

namespace Platform::Files {

namespace {

using Identity = std::pair<quint64, quint64>;

Identity identityOf(const struct stat &info)
{
    return {quint64(info.st_dev), quint64(info.st_ino)};
}

QByteArray childPath(const QByteArray &directory, const QByteArray &name)
{
    return directory.endsWith('/') ? QByteArray(directory + name) : QByteArray(directory + '/' + name);
}

// True when `directory` is `ancestor` or lies below it; both canonical.
bool holds(const QByteArray &ancestor, const QByteArray &directory)
{
    return directory == ancestor || ancestor == "/" || directory.startsWith(QByteArray(ancestor + '/'));
}

class Walk
{
public:
    explicit Walk(const std::function<bool(const FollowedLink &)> &visit)
        : m_visit(visit)
    {}

    void enter(const QByteArray &directory, const Identity &identity, const QString &prefix)
    {
        m_visited.insert(identity);
        m_open.append({directory, identity});
        for (const QByteArray &name : names(directory))
            entry(directory, name, prefix + fromSystemPath(name));
        m_open.removeLast();
    }

private:
    // The names in the directory that may be a directory or a link, in byte order.
    static QByteArrayList names(const QByteArray &directory)
    {
        QByteArrayList result;
        DIR *listing = ::opendir(directory.constData());
        if (!listing)
            return result;
        while (const dirent *entry = ::readdir(listing)) {
            const QByteArray name(entry->d_name);
#ifdef _DIRENT_HAVE_D_TYPE
            if (entry->d_type != DT_UNKNOWN && entry->d_type != DT_DIR && entry->d_type != DT_LNK)
                continue;
#endif
            if (name != "." && name != "..")
                result.append(name);
        }
        ::closedir(listing);
        std::sort(result.begin(), result.end());
        return result;
    }

    void entry(const QByteArray &directory, const QByteArray &name, const QString &path)
    {
        const QByteArray full = childPath(directory, name);
        struct stat info;
        if (::lstat(full.constData(), &info) != 0)
            return;
        if (S_ISLNK(info.st_mode)) {
            link(full, path);
        } else if (S_ISDIR(info.st_mode)) {
            const Identity identity = identityOf(info);
            if (isOpen(identity))
                m_visit({path, fromSystemPath(full), FollowedLink::Kind::Loop});
            else if (!m_visited.contains(identity))
                enter(full, identity, path + u'/');
        }
    }

    void link(const QByteArray &full, const QString &path)
    {
        struct stat info;
        if (::stat(full.constData(), &info) != 0) {
            if (errno == ELOOP)
                m_visit({path, {}, FollowedLink::Kind::Loop});
            else if (errno == ENOENT || errno == ENOTDIR)
                m_visit({path, {}, FollowedLink::Kind::PointsNowhere});
            return;
        }
        char resolved[PATH_MAX];
        if (!::realpath(full.constData(), resolved))
            return;
        const QByteArray target(resolved);
        if (!S_ISDIR(info.st_mode)) {
            m_visit({path, fromSystemPath(target), FollowedLink::Kind::File});
            return;
        }
        // Following it would come back to this link, or to one that led here, again and again.
        const Identity identity = identityOf(info);
        if (isOpen(identity) || std::any_of(m_open.cbegin(), m_open.cend(),
                                            [&](const OpenDirectory &open) { return holds(target, open.path); })) {
            m_visit({path, fromSystemPath(target), FollowedLink::Kind::Loop});
            return;
        }
        if (m_visit({path, fromSystemPath(target), FollowedLink::Kind::Directory}) && !m_visited.contains(identity))
            enter(target, identity, path + u'/');
    }

    struct OpenDirectory
    {
        QByteArray path;
        Identity identity;
    };

    bool isOpen(const Identity &identity) const
    {
        return std::any_of(m_open.cbegin(), m_open.cend(),
                           [&](const OpenDirectory &open) { return open.identity == identity; });
    }

    const std::function<bool(const FollowedLink &)> &m_visit;
    QSet<Identity> m_visited;
    // The directories entered and not yet left, innermost last, with their canonical paths.
    QList<OpenDirectory> m_open;
};

} // namespace

void walkFollowingLinks(const QString &root, const std::function<bool(const FollowedLink &)> &visit)
{
    char resolved[PATH_MAX];
    if (!::realpath(systemPath(root).constData(), resolved))
        return;
    const QByteArray directory(resolved);
    struct stat info;
    if (::stat(directory.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return;
    Walk(visit).enter(directory, identityOf(info), {});
}

} // namespace Platform::Files
