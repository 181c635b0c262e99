#include "files.h"
#include "fresh_file.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Whole text files: read at once and split at any line end, written in UTF-8
// with line feeds.
namespace Platform::Files {

bool TextFileReader::open(const QString &path)
{
    m_data.clear();
    m_position = 0;
    // A regular file only: a folder at the name is no file, and a pipe would wait for ever.
    const std::unique_ptr<QIODevice> file = openForReading(path);
    if (!file)
        return false;
    m_data = file->readAll();
    return true;
}

bool TextFileReader::atEnd() const
{
    return m_position >= m_data.size();
}

QString TextFileReader::readLine()
{
    const qsizetype start = m_position;
    qsizetype end = start;
    while (end < m_data.size() && m_data[end] != '\n' && m_data[end] != '\r' && m_data[end] != '\0')
        ++end;
    m_position = end;
    if (end < m_data.size()) {
        const bool pair = m_data[end] == '\r' && end + 1 < m_data.size() && m_data[end + 1] == '\n';
        m_position += pair ? 2 : 1;
    }
    return QString::fromUtf8(m_data.constData() + start, end - start);
}

TextFileWriter::TextFileWriter() = default;
TextFileWriter::~TextFileWriter() = default;

bool TextFileWriter::create(const QString &path)
{
    m_file = std::make_unique<QFile>();
    m_sound = false;
    m_identity = {};
    const QByteArray name = systemPath(path);
    const int descriptor = createFresh(name, 0666);
    if (descriptor < 0)
        return false;
    struct stat info;
    if (::fstat(descriptor, &info) != 0 ||
        !m_file->open(descriptor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return false;
    }
    m_identity = {quint64(info.st_dev), quint64(info.st_ino), true};
    m_sound = true;
    return true;
}

FileIdentity TextFileWriter::identity() const
{
    return m_identity;
}

bool TextFileWriter::isOpen() const
{
    return m_file && m_file->isOpen();
}

void TextFileWriter::writeLine(const QString &line)
{
    if (!isOpen() || !m_sound)
        return;
    const QByteArray bytes = line.toUtf8() + '\n';
    m_sound = m_file->write(bytes) == bytes.size();
}

bool TextFileWriter::finish()
{
    if (!isOpen())
        return false;
    m_sound = m_sound && m_file->flush();
    m_file->close();
    return m_sound;
}

namespace {

constexpr char temporarySuffix[] = ".tmp";

bool writeAll(int descriptor, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t count = ::write(descriptor, bytes.constData() + done, size_t(bytes.size() - done));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        done += count;
    }
    return true;
}

// Made anew like every file the program writes (the leftover of a save that
// was killed goes first). The file starts owner-only, as its content may be a password.
int createTemporary(const QByteArray &temporary, bool &directoryLocked)
{
    const int descriptor = createFresh(temporary, S_IRUSR | S_IWUSR);
    if (descriptor < 0)
        directoryLocked = errno == EACCES || errno == EPERM;
    return descriptor;
}

// The file the rename is about to replace, open for writing when it is a
// regular file of ours; -1 when there is none or it cannot be written.
int openReplaced(const QByteArray &target)
{
    const int descriptor = ::open(target.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return -1;
    struct stat info;
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

// Once renamed over, the old file lives on only under names that are not the
// settings' own (a hard link someone made): it is emptied, so that what it
// held (a password) does not stay readable there as a file of its own.
void emptyIfLinkedElsewhere(int descriptor)
{
    if (descriptor < 0)
        return;
    struct stat info;
    if (::fstat(descriptor, &info) == 0 && info.st_nlink > 0 && ::ftruncate(descriptor, 0) == 0)
        (void)::fsync(descriptor);
    ::close(descriptor);
}

bool writeThroughTemporary(const QByteArray &target, const QByteArray &temporary, int descriptor,
                           const QByteArray &content, mode_t permissions)
{
    const bool written =
        writeAll(descriptor, content) && ::fchmod(descriptor, permissions) == 0 && ::fsync(descriptor) == 0;
    const bool closed = ::close(descriptor) == 0;
    const int replaced = written && closed ? openReplaced(target) : -1;
    // rename() replaces whatever has the final name, a link too, without following it.
    if (written && closed && ::rename(temporary.constData(), target.constData()) == 0) {
        emptyIfLinkedElsewhere(replaced);
        return true;
    }
    if (replaced >= 0)
        ::close(replaced);
    ::unlink(temporary.constData());
    return false;
}

// For a file that may be written in a folder that may not: the file itself is
// emptied and rewritten. Its mode is narrowed before anything is lost, so a
// file of another owner is left as it is.
bool rewriteInPlace(const QByteArray &target, const QByteArray &content, mode_t permissions)
{
    const int descriptor = ::open(target.constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat info;
    const bool written = ::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) &&
                         ::fchmod(descriptor, permissions) == 0 && ::ftruncate(descriptor, 0) == 0 &&
                         writeAll(descriptor, content) && ::fsync(descriptor) == 0;
    return ::close(descriptor) == 0 && written;
}

} // namespace

bool writeTextFileAtomically(const QString &path, const QStringList &lines, int permissions)
{
    QByteArray content;
    for (const QString &line : lines)
        content += line.toUtf8() + '\n';
    const QByteArray target = systemPath(path);
    // One fixed name, so that a save killed half-way leaves at most this one
    // file, which the next save replaces.
    const QByteArray temporary = target + temporarySuffix;
    const auto mode = static_cast<mode_t>(permissions);

    bool directoryLocked = false;
    const int descriptor = createTemporary(temporary, directoryLocked);
    if (descriptor >= 0)
        return writeThroughTemporary(target, temporary, descriptor, content, mode);
    return directoryLocked && rewriteInPlace(target, content, mode);
}

} // namespace Platform::Files
