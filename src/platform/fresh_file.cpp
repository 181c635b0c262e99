#include "fresh_file.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace Platform::Files {

int createFresh(const QByteArray &name, mode_t mode)
{
    if (::unlink(name.constData()) != 0 && errno != ENOENT)
        return -1;
    return createNew(name, mode);
}

int createNew(const QByteArray &name, mode_t mode)
{
    return ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

} // namespace Platform::Files
