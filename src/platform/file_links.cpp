#include "file_links.h"

#include "files.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::Files {

namespace {

int removeEntry(const char *path, const struct stat *, int type, struct FTW *)
{
    // Errors are passed over: what cannot be removed is removed by the next run.
    if (type == FTW_DP)
        ::rmdir(path);
    else
        ::unlink(path);
    return 0;
}

// nftw passes no context; the walk runs on the calling thread and is not re-entered.
thread_local QList<FileIdentity> *walkedFiles = nullptr;

int noteRegularFile(const char *, const struct stat *info, int type, struct FTW *)
{
    if (type == FTW_F && S_ISREG(info->st_mode))
        walkedFiles->append({quint64(info->st_dev), quint64(info->st_ino), true});
    return 0;
}

} // namespace

RegularFile regularFile(const QString &path)
{
    struct stat info;
    if (::stat(systemPath(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    return {info.st_size, {quint64(info.st_dev), quint64(info.st_ino), true}, quint64(info.st_nlink)};
}

QList<FileIdentity> regularFilesBelow(const QString &folder)
{
    QList<FileIdentity> files;
    walkedFiles = &files;
    constexpr int openFolders = 32;
    ::nftw(systemPath(folder).constData(), noteRegularFile, openFolders, FTW_PHYS);
    walkedFiles = nullptr;
    return files;
}

qint64 regularFileSize(const QString &path)
{
    struct stat info;
    if (::stat(systemPath(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    return info.st_size;
}

bool createLink(const QString &target, const QString &link)
{
    return ::symlink(systemPath(target).constData(), systemPath(link).constData()) == 0;
}

bool createDirectories(const QString &path)
{
    const QByteArray bytes = systemPath(path);
    for (qsizetype slash = bytes.indexOf('/', 1); slash > 0; slash = bytes.indexOf('/', slash + 1))
        ::mkdir(bytes.left(slash).constData(), 0700);
    ::mkdir(bytes.constData(), 0700);
    struct stat info;
    return ::lstat(bytes.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

void deleteRegularFiles(const QString &folder, const QString &pattern)
{
    const int descriptor = ::open(systemPath(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return;
    DIR *listing = ::fdopendir(descriptor);
    if (!listing) {
        ::close(descriptor);
        return;
    }
    const QByteArray wildcard = systemPath(pattern);
    while (const dirent *entry = ::readdir(listing)) {
        struct stat info;
        if (::fnmatch(wildcard.constData(), entry->d_name, 0) == 0 &&
            ::fstatat(descriptor, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            ::unlinkat(descriptor, entry->d_name, 0); // what cannot be removed is tried again next time
    }
    ::closedir(listing);
}

void deleteTree(const QString &parent, const QString &name)
{
    struct stat info;
    if (::lstat(systemPath(parent).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return;
    const QByteArray bytes = systemPath(parent + u'/' + name);
    if (::lstat(bytes.constData(), &info) != 0)
        return;
    if (!S_ISDIR(info.st_mode)) {
        ::unlink(bytes.constData());
        return;
    }
    // FTW_PHYS: links are entries of their own, never followed; FTW_DEPTH: folders after their content.
    constexpr int openFolders = 32;
    ::nftw(bytes.constData(), removeEntry, openFolders, FTW_PHYS | FTW_DEPTH);
}

} // namespace Platform::Files
