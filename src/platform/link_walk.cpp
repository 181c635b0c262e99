#include "link_walk.h"

#include "files.h"
#include "paths.h"

#include <QByteArrayList>
#include <QHash>
#include <QList>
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

class Walk
{
public:
    explicit Walk(const std::function<bool(const FollowedLink &)> &visit)
        : m_visit(visit)
    {}

    // `path` is the directory's path below the root, empty for the root itself.
    void enter(const QByteArray &directory, const Identity &identity, const QString &path)
    {
        m_entered.insert(identity, path);
        m_open.append({directory, identity});
        const QString prefix = path.isEmpty() ? QString() : QString(path + u'/');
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
        const QByteArray full = Paths::join(directory, name);
        struct stat info;
        if (::lstat(full.constData(), &info) != 0)
            return;
        if (S_ISLNK(info.st_mode)) {
            link(full, path);
        } else if (S_ISDIR(info.st_mode)) {
            const Identity identity = identityOf(info);
            if (isOpen(identity))
                report(path, fromSystemPath(full), FollowedLink::Kind::Loop);
            else if (m_entered.contains(identity))
                reachedAgain(path, full, identity);
            else
                enter(full, identity, path);
        }
    }

    void link(const QByteArray &full, const QString &path)
    {
        struct stat info;
        if (::stat(full.constData(), &info) != 0) {
            if (errno == ELOOP)
                report(path, QString(), FollowedLink::Kind::Loop);
            else if (errno == ENOENT || errno == ENOTDIR)
                report(path, QString(), FollowedLink::Kind::PointsNowhere);
            return;
        }
        char resolved[PATH_MAX];
        if (!::realpath(full.constData(), resolved))
            return;
        const QByteArray target(resolved);
        if (!S_ISDIR(info.st_mode)) {
            report(path, fromSystemPath(target), FollowedLink::Kind::File);
            return;
        }
        // Following it would come back to this link, or to one that led here, again and again.
        const Identity identity = identityOf(info);
        if (isOpen(identity) || std::any_of(m_open.cbegin(), m_open.cend(), [&](const OpenDirectory &open) {
                return Paths::isInside(open.path, target);
            })) {
            report(path, fromSystemPath(target), FollowedLink::Kind::Loop);
            return;
        }
        // Entering it again would read it twice, and every second way below it
        // twice as often: links two by two on each level would take for ever.
        if (m_entered.contains(identity)) {
            reachedAgain(path, target, identity);
            return;
        }
        if (report(path, fromSystemPath(target), FollowedLink::Kind::Directory))
            enter(target, identity, path);
    }

    void reachedAgain(const QString &path, const QByteArray &directory, const Identity &identity)
    {
        char resolved[PATH_MAX];
        const QByteArray target = ::realpath(directory.constData(), resolved) ? QByteArray(resolved) : directory;
        m_visit({path, fromSystemPath(target), FollowedLink::Kind::ReachedAgain, m_entered.value(identity)});
    }

    bool report(const QString &path, const QString &target, FollowedLink::Kind kind)
    {
        return m_visit({path, target, kind, {}});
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
    // Every directory entered, with the path it was first entered under.
    QHash<Identity, QString> m_entered;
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
