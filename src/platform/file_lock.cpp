#include "file_lock.h"

#include "files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::Files {

namespace {

int openLockFile(const QByteArray &name)
{
    return ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
}

} // namespace

FileLock::~FileLock()
{
    // Closing the descriptor lets go of the lock.
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

FileLock::Outcome FileLock::takeFolder(const QString &folder)
{
    const int descriptor = ::open(systemPath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return Outcome::Unavailable;
    return lock(descriptor);
}

bool FileLock::folderHeldElsewhere(const QString &folder)
{
    const int descriptor = ::open(systemPath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool held = ::flock(descriptor, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    // Closing lets go of the shared lock taken here.
    ::close(descriptor);
    return held;
}

FileLock::Outcome FileLock::takeFolderSoon(const QString &folder)
{
    constexpr int tries = 10;
    constexpr useconds_t interval = 20 * 1000;
    Outcome outcome = takeFolder(folder);
    for (int tried = 1; outcome == Outcome::HeldElsewhere && tried < tries; ++tried) {
        ::usleep(interval);
        outcome = takeFolder(folder);
    }
    return outcome;
}

FileLock::Outcome FileLock::lock(int descriptor)
{
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(descriptor);
        return held ? Outcome::HeldElsewhere : Outcome::Unavailable;
    }
    m_descriptor = descriptor;
    return Outcome::Taken;
}

FileLock::Outcome FileLock::take(const QString &path)
{
    const QByteArray name = systemPath(path);
    int descriptor = openLockFile(name);
    // A link at the name is not ours to follow: it goes, and the file is made anew.
    struct stat info;
    if (descriptor < 0 && ::lstat(name.constData(), &info) == 0 && S_ISLNK(info.st_mode) &&
        ::unlink(name.constData()) == 0)
        descriptor = openLockFile(name);
    if (descriptor < 0)
        return Outcome::Unavailable;
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        return Outcome::Unavailable;
    }
    return lock(descriptor);
}

} // namespace Platform::Files
