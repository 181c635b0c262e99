#include "tree_description.h"

#include "file_access.h"
#include "files.h"
#include "paths.h"

#include <QHash>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace Platform::Files {

namespace {

using Identity = std::pair<quint64, quint64>;

Identity identityOf(const struct stat &info)
{
    return {quint64(info.st_dev), quint64(info.st_ino)};
}

qint64 nanoseconds(const struct timespec &time)
{
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

FileStamp stampOf(const struct stat &info)
{
#ifdef __APPLE__
    return {nanoseconds(info.st_mtimespec), nanoseconds(info.st_ctimespec), quint64(info.st_dev), quint64(info.st_ino)};
#else
    return {nanoseconds(info.st_mtim), nanoseconds(info.st_ctim), quint64(info.st_dev), quint64(info.st_ino)};
#endif
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool isUtf8(const QByteArray &name)
{
    const auto *byte = reinterpret_cast<const uchar *>(name.constData());
    const auto *end = byte + name.size();
    while (byte < end) {
        const uchar lead = *byte++;
        if (lead < 0x80)
            continue;
        int following = 0;
        char32_t point = 0;
        char32_t smallest = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            following = 1;
            point = lead & 0x1F;
            smallest = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            following = 2;
            point = lead & 0x0F;
            smallest = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            following = 3;
            point = lead & 0x07;
            smallest = 0x10000;
        } else {
            return false;
        }
        if (end - byte < following)
            return false;
        for (int i = 0; i < following; ++i, ++byte) {
            if ((*byte & 0xC0) != 0x80)
                return false;
            point = (point << 6) | (*byte & 0x3F);
        }
        if (point < smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return false;
    }
    return true;
}

// What a name that is neither a file nor a directory stands for; nullopt for those two.
std::optional<OddEntry::Kind> oddKind(mode_t mode)
{
    if (S_ISFIFO(mode))
        return OddEntry::Kind::Pipe;
    if (S_ISSOCK(mode))
        return OddEntry::Kind::Socket;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return OddEntry::Kind::Device;
    return std::nullopt;
}

class Walk
{
public:
    explicit Walk(const std::function<bool(const FollowedLink &)> &follow)
        : m_follow(follow)
    {}

    // `path` is the directory's path below the root, empty for the root itself;
    // `throughLink` tells whether a link on the way led there.
    void enter(const QByteArray &directory, const Identity &identity, const QString &path, bool throughLink)
    {
        m_entered.insert(identity, {path, throughLink});
        m_open.append({directory, identity});
        const QString prefix = path.isEmpty() ? QString() : QString(path + u'/');
        for (const Entry &found : entries(directory)) {
            // A name that is no UTF-8 is shown, never entered: its bad bytes as U+FFFD.
            const QString name = isUtf8(found.name) ? fromSystemPath(found.name) : QString::fromUtf8(found.name);
            entry(directory, found, prefix + name, throughLink);
        }
        m_open.removeLast();
    }

    TreeDescription take() { return std::move(m_description); }

private:
    struct Entry
    {
        QByteArray name;
        struct stat info;
    };

    // The entries of the directory in byte order of their names, each with what
    // it is itself (a link not followed), looked at through the open directory.
    static QList<Entry> entries(const QByteArray &directory)
    {
        QList<Entry> result;
        DIR *listing = ::opendir(directory.constData());
        if (!listing)
            return result;
        const int descriptor = ::dirfd(listing);
        while (const dirent *entry = ::readdir(listing)) {
            const char *name = entry->d_name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                continue;
            Entry found{QByteArray(name), {}};
            if (::fstatat(descriptor, name, &found.info, AT_SYMLINK_NOFOLLOW) == 0)
                result.append(std::move(found));
        }
        ::closedir(listing);
        std::sort(result.begin(), result.end(),
                  [](const Entry &left, const Entry &right) { return left.name < right.name; });
        return result;
    }

    void entry(const QByteArray &directory, const Entry &found, const QString &path, bool throughLink)
    {
        const struct stat &info = found.info;
        if (!isUtf8(found.name)) {
            m_description.oddEntries.append({path, OddEntry::Kind::NameNotUtf8});
            return;
        }
        const QByteArray full = Paths::join(directory, found.name);
        if (S_ISREG(info.st_mode)) {
            file(full, path, info);
            return;
        }
        if (S_ISLNK(info.st_mode)) {
            link(full, path);
        } else if (S_ISDIR(info.st_mode)) {
            const Identity identity = identityOf(info);
            if (isOpen(identity))
                report(path, fromSystemPath(full), FollowedLink::Kind::Loop);
            else if (m_entered.contains(identity))
                reachedAgain(path, full, identity, throughLink);
            else
                folder(full, identity, path, throughLink);
        } else if (const std::optional<OddEntry::Kind> kind = oddKind(info.st_mode)) {
            m_description.oddEntries.append({path, *kind});
        }
    }

    void file(const QByteArray &full, const QString &path, const struct stat &info)
    {
        if (mayRead(AT_FDCWD, full.constData(), false))
            m_description.files.append({path, qint64(info.st_size), stampOf(info)});
        else
            m_description.oddEntries.append({path, OddEntry::Kind::Unreadable});
    }

    void folder(const QByteArray &full, const Identity &identity, const QString &path, bool throughLink)
    {
        m_description.folders.append(path);
        if (mayRead(AT_FDCWD, full.constData(), true))
            enter(full, identity, path, throughLink);
        else
            m_description.oddEntries.append({path, OddEntry::Kind::UnreadableFolder});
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
        // Never entered or packed, a device aside (which stays a device).
        if (!oddKind(info.st_mode) && onSystemFileSystem(target)) {
            const auto kind = S_ISDIR(info.st_mode) ? FollowedLink::Kind::Directory : FollowedLink::Kind::File;
            if (report(path, fromSystemPath(target), kind))
                m_description.oddEntries.append({path, OddEntry::Kind::SystemFile});
            return;
        }
        if (!S_ISDIR(info.st_mode)) {
            if (!report(path, fromSystemPath(target), FollowedLink::Kind::File))
                return;
            if (S_ISREG(info.st_mode))
                file(full, path, info);
            else if (const std::optional<OddEntry::Kind> kind = oddKind(info.st_mode))
                m_description.oddEntries.append({path, *kind});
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
            reachedAgain(path, target, identity, true);
            return;
        }
        if (report(path, fromSystemPath(target), FollowedLink::Kind::Directory))
            folder(target, identity, path, true);
    }

    // The link is the entry to change: a real folder of the tree met after a
    // link led into it names that link, never the folder.
    void reachedAgain(const QString &path, const QByteArray &directory, const Identity &identity, bool throughLink)
    {
        char resolved[PATH_MAX];
        const QByteArray target = ::realpath(directory.constData(), resolved) ? QByteArray(resolved) : directory;
        const Entered first = m_entered.value(identity);
        const bool realFolderSecond = !throughLink && first.throughLink;
        const FollowedLink link{realFolderSecond ? first.path : path, fromSystemPath(target),
                                FollowedLink::Kind::ReachedAgain, realFolderSecond ? path : first.path};
        m_description.links.append(link);
        (void)m_follow(link);
    }

    bool report(const QString &path, const QString &target, FollowedLink::Kind kind)
    {
        const FollowedLink link{path, target, kind, {}};
        m_description.links.append(link);
        return m_follow(link);
    }

    struct OpenDirectory
    {
        QByteArray path;
        Identity identity;
    };

    struct Entered
    {
        QString path;
        bool throughLink = false;
    };

    bool isOpen(const Identity &identity) const
    {
        return std::any_of(m_open.cbegin(), m_open.cend(),
                           [&](const OpenDirectory &open) { return open.identity == identity; });
    }

    const std::function<bool(const FollowedLink &)> &m_follow;
    TreeDescription m_description;
    // Every directory entered, with the path it was first entered under.
    QHash<Identity, Entered> m_entered;
    // The directories entered and not yet left, innermost last, with their canonical paths.
    QList<OpenDirectory> m_open;
};

} // namespace

TreeDescription describeTree(const QString &root, const std::function<bool(const FollowedLink &)> &follow)
{
    char resolved[PATH_MAX];
    if (!::realpath(systemPath(root).constData(), resolved))
        return {};
    const QByteArray directory(resolved);
    struct stat info;
    if (::stat(directory.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return {};
    Walk walk(follow);
    walk.enter(directory, identityOf(info), {}, false);
    return walk.take();
}

} // namespace Platform::Files
