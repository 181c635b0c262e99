#include "files.h"
#include "fresh_file.h"

#include <QFile>
#include <QStorageInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::Files {

BinaryFileWriter::BinaryFileWriter() = default;
BinaryFileWriter::~BinaryFileWriter() = default;

std::unique_ptr<QIODevice> openForReading(const QString &path)
{
    // Opened without blocking and checked on the open descriptor: a named pipe
    // would otherwise wait for a writer for ever, and a device (a link to
    // /dev/zero) never ends.
    return openDescriptorForReading(::open(systemPath(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
}

std::unique_ptr<QIODevice> openDescriptorForReading(int descriptor)
{
    if (descriptor < 0)
        return nullptr;
    struct stat info;
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) ||
        ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(descriptor);
        return nullptr;
    }
    auto file = std::make_unique<QFile>();
    if (!file->open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return nullptr;
    }
    return file;
}

bool BinaryFileWriter::create(const QString &path)
{
    return adopt(createFresh(systemPath(path), 0666));
}

bool BinaryFileWriter::adopt(int descriptor)
{
    m_file = std::make_unique<QFile>();
    m_sound = false;
    if (descriptor < 0)
        return false;
    m_sound = m_file->open(descriptor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
    if (!m_sound)
        ::close(descriptor);
    return m_sound;
}

bool BinaryFileWriter::isOpen() const
{
    return m_file && m_file->isOpen();
}

void BinaryFileWriter::write(const char *bytes, qint64 count)
{
    if (m_sound && count > 0)
        m_sound = m_file->write(bytes, count) == count;
}

bool BinaryFileWriter::finish()
{
    if (!isOpen())
        return false;
    m_sound = m_sound && m_file->flush();
    m_file->close();
    return m_sound;
}

bool beginsWith(const QString &path, QByteArrayView bytes)
{
    const int descriptor = ::open(systemPath(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    QByteArray head(bytes.size(), Qt::Uninitialized);
    qsizetype done = 0;
    struct stat info;
    if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode)) {
        while (done < head.size()) {
            const ssize_t count = ::pread(descriptor, head.data() + done, size_t(head.size() - done), done);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                break;
            done += count;
        }
    }
    ::close(descriptor);
    return done == head.size() && QByteArrayView(head) == bytes;
}

qint64 freeSpace(const QString &directory)
{
    const QStorageInfo storage(directory);
    return storage.isValid() ? storage.bytesAvailable() : -1;
}

} // namespace Platform::Files
