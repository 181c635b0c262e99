#include "files.h"

#include <QByteArrayList>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::Files {

namespace {

// A byte that is no part of valid UTF-8 stands in the text as a lone low
// surrogate (U+DC80 to U+DCFF), which no valid text holds, and goes back to
// the system as that byte: a folder named in Latin-1 is reached, not lost.
// Everything else converts as QFile does, which QProcess uses too.
constexpr char16_t escapedByte = 0xDC00;

bool isEscapedByte(char16_t unit)
{
    return unit >= escapedByte + 0x80 && unit <= escapedByte + 0xFF;
}

// The length of the valid UTF-8 sequence at `at`, 0 when it is none.
qsizetype utf8Length(const QByteArray &bytes, qsizetype at)
{
    const auto lead = quint8(bytes.at(at));
    const qsizetype length = lead < 0x80                    ? 1
                             : lead >= 0xC2 && lead <= 0xDF ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 0;
    if (length == 0 || at + length > bytes.size())
        return 0;
    for (qsizetype i = 1; i < length; ++i) {
        if ((quint8(bytes.at(at + i)) & 0xC0) != 0x80)
            return 0;
    }
    const auto second = quint8(bytes.at(at + std::min<qsizetype>(1, length - 1)));
    // No overlong forms, no surrogates, nothing past U+10FFFF.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

} // namespace

QByteArray systemPath(const QString &path)
{
    QByteArray bytes;
    bytes.reserve(path.size());
    qsizetype start = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t unit = path.at(i).unicode();
        if (!isEscapedByte(unit) || (i > 0 && path.at(i - 1).isHighSurrogate()))
            continue;
        bytes += QFile::encodeName(path.sliced(start, i - start));
        bytes += char(unit - escapedByte);
        start = i + 1;
    }
    bytes += QFile::encodeName(path.sliced(start));
    return bytes;
}

QString fromSystemPath(const QByteArray &path)
{
    QString text;
    text.reserve(path.size());
    qsizetype start = 0;
    for (qsizetype i = 0; i < path.size();) {
        const qsizetype length = utf8Length(path, i);
        if (length > 0) {
            i += length;
            continue;
        }
        text += QFile::decodeName(path.sliced(start, i - start));
        text += QChar(char16_t(escapedByte + quint8(path.at(i))));
        start = ++i;
    }
    text += QFile::decodeName(path.sliced(start));
    return text;
}

QString currentDirectory()
{
    char path[PATH_MAX];
    return ::getcwd(path, sizeof path) ? fromSystemPath(QByteArray(path)) : QString();
}

namespace {

bool entryExistsAt(const QByteArray &path)
{
    struct stat info;
    return ::lstat(path.constData(), &info) == 0;
}

// Qt's wildcard conversion takes "[!...]" for a negated class but would leave a
// "[" without its "]" an invalid expression that matches nothing; here such a
// "[" stands for itself, and "[^...]" negates too, as in the shell.
QString shellWildcard(const QString &pattern)
{
    QString result;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != u'[') {
            result += pattern[i];
            continue;
        }
        qsizetype first = i + 1;
        const bool negated = first < pattern.size() && (pattern[first] == u'!' || pattern[first] == u'^');
        if (negated)
            ++first;
        // A "]" right after the opening belongs to the class.
        const qsizetype close = pattern.indexOf(u']', first + 1);
        if (first >= pattern.size() || close < 0) {
            result += QStringLiteral("[[]");
            continue;
        }
        result += (negated ? QStringLiteral("[!") : QStringLiteral("[")) + pattern.mid(first, close - first + 1);
        i = close;
    }
    return result;
}

// A shell pattern matched against whole names, case-sensitively; "*" also
// matches a leading ".", "*.*" stands for every entry (those without a dot
// too), and nothing matches an empty pattern.
class NameFilter
{
public:
    explicit NameFilter(const QString &pattern)
        : m_everyEntry(pattern == QLatin1String("*.*"))
        , m_expression(QRegularExpression::fromWildcard(shellWildcard(pattern), Qt::CaseSensitive))
    {}

    bool matches(const QString &name) const { return m_everyEntry || m_expression.match(name).hasMatch(); }

private:
    bool m_everyEntry;
    QRegularExpression m_expression;
};

// Copies a regular file into a new temporary file beside `target`, with the
// permissions of the original. Returns the temporary path, empty on failure.
QByteArray copyBeside(const QByteArray &source, const QByteArray &target)
{
    struct stat info;
    if (::stat(source.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    QFile input;
    const int reading = ::open(source.constData(), O_RDONLY | O_CLOEXEC);
    if (reading < 0)
        return {};
    if (!input.open(reading, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(reading);
        return {};
    }
    QByteArray temporary = target + ".XXXXXX";
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0)
        return {};
    QFile output;
    bool written = output.open(descriptor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
    while (written && !input.atEnd()) {
        const QByteArray chunk = input.read(1 << 20);
        written = !chunk.isEmpty() && output.write(chunk) == chunk.size();
    }
    written = written && output.flush() && ::fchmod(descriptor, info.st_mode & 07777) == 0;
    output.close();
    if (!written) {
        ::unlink(temporary.constData());
        return {};
    }
    return temporary;
}

// The fallback for a rename across volumes.
bool copyAndDelete(const QByteArray &from, const QByteArray &to, bool replace)
{
    const QByteArray copy = copyBeside(from, to);
    if (copy.isEmpty())
        return false;
    if (replace) {
        // The original goes first, so that a failure leaves an older file of the
        // new name untouched.
        if (::unlink(from.constData()) != 0) {
            ::unlink(copy.constData());
            return false;
        }
        // A rename inside one directory hardly fails; should it, the data stays in the copy.
        return ::rename(copy.constData(), to.constData()) == 0;
    }
    // link() refuses an existing name atomically.
    const bool placed = ::link(copy.constData(), to.constData()) == 0;
    ::unlink(copy.constData());
    if (!placed)
        return false;
    if (::unlink(from.constData()) != 0) {
        ::unlink(to.constData());
        return false;
    }
    return true;
}

// 0 on success, else -1 with errno set; EINVAL, ENOSYS or ENOTSUP when the
// system or the file system offers no exclusive rename.
int exclusiveRename(const QByteArray &from, const QByteArray &to)
{
#if defined(__APPLE__)
    return ::renamex_np(from.constData(), to.constData(), RENAME_EXCL);
#elif defined(__linux__) && defined(RENAME_NOREPLACE)
    return ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
#else
    errno = ENOSYS;
    return -1;
#endif
}

} // namespace

qint64 fileSize(const QString &path)
{
    struct stat info;
    if (::stat(systemPath(path).constData(), &info) != 0)
        return Missing;
    if (S_ISDIR(info.st_mode))
        return IsDirectory;
    return info.st_size;
}

bool isDirectory(const QString &path)
{
    return fileSize(path) == IsDirectory;
}

QString canonicalPath(const QString &path)
{
    char resolved[PATH_MAX];
    if (!::realpath(systemPath(path).constData(), resolved))
        return {};
    return fromSystemPath(QByteArray(resolved));
}

bool entryExists(const QString &path)
{
    return entryExistsAt(systemPath(path));
}

bool createDirectory(const QString &path)
{
    return ::mkdir(systemPath(path).constData(), 0700) == 0;
}

void deleteDirectory(const QString &path, const QString &pattern)
{
    const QByteArray directoryPath = systemPath(path);
    // Opened without following a link, and emptied through that descriptor, so
    // a link planted at the name, even between two steps, is never emptied through.
    const int descriptor = ::open(directoryPath.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        if (errno == ELOOP || errno == ENOTDIR)
            ::unlink(directoryPath.constData());
        return;
    }
    DIR *directory = ::fdopendir(descriptor);
    if (!directory) {
        ::close(descriptor);
        return;
    }
    const NameFilter filter(pattern);
    QByteArrayList doomed;
    while (const dirent *entry = ::readdir(directory)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        if (!filter.matches(fromSystemPath(name)))
            continue;
        struct stat info;
        if (::fstatat(descriptor, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(info.st_mode))
            doomed.append(name);
    }
    for (const QByteArray &name : std::as_const(doomed))
        ::unlinkat(descriptor, name.constData(), 0);
    ::closedir(directory);
    // Fails, as it should, while anything is left inside, or when a link has taken the directory's place.
    ::rmdir(directoryPath.constData());
}

bool isSameRegularFile(const QString &path, const FileIdentity &identity)
{
    struct stat info;
    return identity.valid && ::lstat(systemPath(path).constData(), &info) == 0 && S_ISREG(info.st_mode) &&
           FileIdentity{quint64(info.st_dev), quint64(info.st_ino), true} == identity;
}

bool listDirectory(const QString &path, const QString &pattern, QList<DirectoryEntry> &entries)
{
    const QByteArray directoryPath = systemPath(path);
    DIR *directory = ::opendir(directoryPath.constData());
    if (!directory)
        return false;
    const NameFilter filter(pattern);
    while (const dirent *entry = ::readdir(directory)) {
        const QByteArray rawName(entry->d_name);
        if (rawName == "." || rawName == "..")
            continue;
        const QString name = fromSystemPath(rawName);
        if (!filter.matches(name))
            continue;
        bool directoryEntry = false;
#ifdef _DIRENT_HAVE_D_TYPE
        if (entry->d_type != DT_UNKNOWN) {
            directoryEntry = entry->d_type == DT_DIR;
        } else
#endif
        {
            struct stat info;
            const QByteArray full = directoryPath + '/' + rawName;
            directoryEntry = ::lstat(full.constData(), &info) == 0 && S_ISDIR(info.st_mode);
        }
        entries.append({name, directoryEntry});
    }
    ::closedir(directory);
    return true;
}

bool renameFile(const QString &from, const QString &to)
{
    const QByteArray source = systemPath(from);
    const QByteArray target = systemPath(to);
    if (::rename(source.constData(), target.constData()) == 0)
        return true;
    return errno == EXDEV && copyAndDelete(source, target, true);
}

bool renameFileNoReplace(const QString &from, const QString &to)
{
    const QByteArray source = systemPath(from);
    const QByteArray target = systemPath(to);
    if (entryExistsAt(target))
        return false;
    if (exclusiveRename(source, target) == 0)
        return true;
    switch (errno) {
    case EXDEV:
        return copyAndDelete(source, target, false);
    case EINVAL:
    case ENOSYS:
    case ENOTSUP:
        // No exclusive rename here: the check above has to do.
        return !entryExistsAt(target) && ::rename(source.constData(), target.constData()) == 0;
    default:
        return false;
    }
}

bool deleteFile(const QString &path)
{
    return ::unlink(systemPath(path).constData()) == 0;
}

} // namespace Platform::Files
