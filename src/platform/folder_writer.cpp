#include "folder_writer.h"

#include "files.h"

#include <QIODevice>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::Files {

namespace {

constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

} // namespace

FolderWriter::FolderWriter() = default;

FolderWriter::~FolderWriter()
{
    if (m_folder >= 0)
        ::close(m_folder);
}

bool FolderWriter::open(const QString &folder)
{
    if (m_folder >= 0)
        ::close(m_folder);
    m_folder = ::open(systemPath(folder).constData(), folderFlags);
    return m_folder >= 0;
}

bool FolderWriter::isSafe(const QStringList &parts)
{
    for (const QString &part : parts) {
        if (part.isEmpty() || part == u"." || part == u".." || part.contains(u'/') || part.contains(QChar(0)))
            return false;
    }
    return !parts.isEmpty();
}

int FolderWriter::parentOf(const QStringList &parts, bool create) const
{
    if (m_folder < 0 || !isSafe(parts))
        return -1;
    int folder = ::dup(m_folder);
    for (qsizetype i = 0; folder >= 0 && i + 1 < parts.size(); ++i) {
        const QByteArray name = systemPath(parts.at(i));
        if (create)
            ::mkdirat(folder, name.constData(), 0700); // an existing folder is used as it is
        const int next = ::openat(folder, name.constData(), folderFlags);
        ::close(folder);
        folder = next;
    }
    return folder;
}

bool FolderWriter::createFile(const QStringList &parts, BinaryFileWriter &writer) const
{
    const int parent = parentOf(parts, true);
    if (parent < 0)
        return false;
    const int descriptor = ::openat(parent, systemPath(parts.constLast()).constData(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    ::close(parent);
    return descriptor >= 0 && writer.adopt(descriptor);
}

bool FolderWriter::createLink(const QStringList &parts, const QString &target) const
{
    const int parent = parentOf(parts, true);
    if (parent < 0)
        return false;
    const bool made =
        ::symlinkat(systemPath(target).constData(), parent, systemPath(parts.constLast()).constData()) == 0;
    ::close(parent);
    return made;
}

std::unique_ptr<QIODevice> FolderWriter::openForReading(const QStringList &parts) const
{
    const int parent = parentOf(parts, false);
    if (parent < 0)
        return nullptr;
    const int descriptor =
        ::openat(parent, systemPath(parts.constLast()).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    ::close(parent);
    return openDescriptorForReading(descriptor);
}

} // namespace Platform::Files
