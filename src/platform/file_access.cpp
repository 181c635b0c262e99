#include "file_access.h"

#include "files.h"
#include "paths.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __linux__
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/vfs.h>
#else
#include <cstring>
#include <sys/mount.h>
#endif

namespace Platform::Files {

bool mayRead(int folder, const char *path, bool isFolder)
{
    if (::geteuid() == 0)
        return true;
    return ::faccessat(folder, path, isFolder ? R_OK | X_OK : R_OK, AT_EACCESS) == 0;
}

bool mayRead(const QString &path, bool isFolder)
{
    return mayRead(AT_FDCWD, systemPath(path).constData(), isFolder);
}

namespace {

// Immutable or append-only: not even the superuser renames it.
bool lockedAgainstChanges(const QByteArray &path, const struct stat &info)
{
#ifdef __linux__
    (void)info;
    const int descriptor = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    int flags = 0;
    const bool locked =
        ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0 && (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0;
    ::close(descriptor);
    return locked;
#else
    (void)path;
    return (info.st_flags & (UF_IMMUTABLE | SF_IMMUTABLE | UF_APPEND | SF_APPEND)) != 0;
#endif
}

} // namespace

bool mayRename(const QString &folder, const QString &name)
{
    const QByteArray folderPath = systemPath(folder);
    const QByteArray entryPath = systemPath(Paths::join(folder, name));
    struct stat folderInfo;
    struct stat entryInfo;
    if (::stat(folderPath.constData(), &folderInfo) != 0 || ::lstat(entryPath.constData(), &entryInfo) != 0)
        return false;
    // Asked also of the superuser: a read-only volume refuses everyone.
    if (::faccessat(AT_FDCWD, folderPath.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return false;
    const uid_t user = ::geteuid();
    if ((folderInfo.st_mode & S_ISVTX) && user != 0 && user != folderInfo.st_uid && user != entryInfo.st_uid)
        return false;
    return !lockedAgainstChanges(entryPath, entryInfo) && !lockedAgainstChanges(folderPath, folderInfo);
}

bool pathTooLong(const QString &path)
{
    struct stat info;
    return ::stat(systemPath(path).constData(), &info) != 0 && errno == ENAMETOOLONG;
}

bool barredByPermission(const QString &path)
{
    struct stat info;
    return ::stat(systemPath(path).constData(), &info) != 0 && errno == EACCES;
}

bool onSystemFileSystem(const QString &resolved)
{
    return onSystemFileSystem(systemPath(resolved));
}

bool onSystemFileSystem(const QByteArray &resolved)
{
    // /dev holds the devices and, on Linux, the memory of running programs
    // (/dev/shm); its file system is an ordinary tmpfs there, so the path tells.
    for (const QByteArray &top : {QByteArrayLiteral("/proc"), QByteArrayLiteral("/sys"), QByteArrayLiteral("/dev")}) {
        if (Paths::isInside(resolved, top))
            return true;
    }
#ifdef __linux__
    struct statfs info;
    if (::statfs(resolved.constData(), &info) != 0)
        return false;
    switch (static_cast<unsigned long>(info.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case DEVPTS_SUPER_MAGIC:
    case EFIVARFS_MAGIC:
    case PSTOREFS_MAGIC:
    case BPF_FS_MAGIC:
        return true;
    default:
        return false;
    }
#else
    struct statfs info;
    return ::statfs(resolved.constData(), &info) == 0 && std::strcmp(info.f_fstypename, "devfs") == 0;
#endif
}

} // namespace Platform::Files
