#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QFile;
class QIODevice;

// Files and directories. Paths are plain text, converted to UTF-8 for the
// system and never normalised.
namespace Platform::Files {

// The bytes a path is handed to the system as, and the text of the bytes the
// system gives: UTF-8, a byte that is no part of valid UTF-8 kept as a lone
// surrogate (U+DC80 to U+DCFF) and given back as that byte, so that a path is
// taken whole as the system gives it (a folder named in Latin-1). For valid
// UTF-8 this is QFile::encodeName, which QProcess gives a started program.
QByteArray systemPath(const QString &path);
QString fromSystemPath(const QByteArray &path);

// The process's working directory as the system gives it; empty when the
// system cannot tell (deeper than its path limit, or removed).
QString currentDirectory();

constexpr qint64 Missing = -1;
constexpr qint64 IsDirectory = -2;

// Follows symbolic links: -1 when nothing is there (or it cannot be examined),
// -2 for a directory, else the size in bytes.
[[nodiscard]] qint64 fileSize(const QString &path);

[[nodiscard]] bool isDirectory(const QString &path);

// The absolute path with every symbolic link, "." and ".." resolved; empty when
// nothing is there or it cannot be examined.
QString canonicalPath(const QString &path);

// True when anything at all is there: a file, a directory, a link (a dangling one too).
[[nodiscard]] bool entryExists(const QString &path);

// Not recursive; the new directory gets permissions 0700.
[[nodiscard]] bool createDirectory(const QString &path);

// Deletes the plain files directly inside `path` whose names match `pattern`
// (see listDirectory), leaves sub-directories alone, and removes the directory
// itself when that empties it. Never follows a link: when `path` itself is a
// link or no directory, that entry alone is removed, never what it points to.
void deleteDirectory(const QString &path, const QString &pattern);

// Which file a name stood for when it was made: device and inode.
struct FileIdentity
{
    quint64 device = 0;
    quint64 inode = 0;
    bool valid = false;

    bool operator==(const FileIdentity &) const = default;
};

// True when `path` itself (a link is not followed) is a regular file and the one of `identity`.
[[nodiscard]] bool isSameRegularFile(const QString &path, const FileIdentity &identity);

struct DirectoryEntry
{
    QString name;
    // True only when the entry itself is a directory: a symbolic link is never one.
    bool isDirectory = false;
};

// Shell wildcards matched case-sensitively against the entry name; "*" also
// matches a leading "." and "*.*" stands for every entry. "." and ".." are never
// delivered. Returns false when `path` cannot be opened as a directory.
[[nodiscard]] bool listDirectory(const QString &path, const QString &pattern, QList<DirectoryEntry> &entries);

// Renames, replacing a file of the new name; where the system cannot rename in
// place (another volume), copies and deletes the original, and when the original
// cannot be deleted removes the copy again and fails.
[[nodiscard]] bool renameFile(const QString &from, const QString &to);

// Like renameFile, but fails without touching anything when something (a file,
// a directory, a link) already exists under the new name.
[[nodiscard]] bool renameFileNoReplace(const QString &from, const QString &to);

[[nodiscard]] bool deleteFile(const QString &path);

// Reads a UTF-8 text file line by line: a line feed, a carriage return, the pair
// of both, or a zero byte ends a line. Reading past the end gives empty lines.
class TextFileReader
{
public:
    [[nodiscard]] bool open(const QString &path);
    bool atEnd() const;
    QString readLine();

private:
    QByteArray m_data;
    qsizetype m_position = 0;
};

// Writes a UTF-8 text file line by line, each line ended by one line feed, no
// byte order mark. Whatever lies at the path (an older file, a link) is removed
// first and never followed; the file is made anew. Writes to a closed writer
// have no effect. Once a write falls short, later writes are dropped and
// finish() reports it, so a full disk never passes for a whole file.
class TextFileWriter
{
public:
    TextFileWriter();
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter &) = delete;
    TextFileWriter &operator=(const TextFileWriter &) = delete;

    [[nodiscard]] bool create(const QString &path);
    bool isOpen() const;
    void writeLine(const QString &line);
    // Closes the file; true when every line reached it.
    [[nodiscard]] bool finish();
    // The file the last create() made; not valid when it made none.
    FileIdentity identity() const;

private:
    std::unique_ptr<QFile> m_file;
    bool m_sound = false;
    FileIdentity m_identity;
};

// Writes a binary file piece by piece. Whatever lies at the path (an older
// file, a link) is removed first and never followed; the file is made anew.
// Once a write falls short, later writes are dropped and finish() reports it,
// so a disk that fills up mid-way never passes for a complete file.
class BinaryFileWriter
{
public:
    BinaryFileWriter();
    ~BinaryFileWriter();
    BinaryFileWriter(const BinaryFileWriter &) = delete;
    BinaryFileWriter &operator=(const BinaryFileWriter &) = delete;

    [[nodiscard]] bool create(const QString &path);
    // Writes to `descriptor`, a new file open for writing, and closes it when
    // done; false (and nothing to write to) for -1.
    [[nodiscard]] bool adopt(int descriptor);
    bool isOpen() const;
    void write(const char *bytes, qint64 count);
    // Closes the file; true when every byte reached it.
    [[nodiscard]] bool finish();

private:
    std::unique_ptr<QFile> m_file;
    bool m_sound = false;
};

// Opens a regular file (a link to one too) for reading, with seeking; null when
// nothing readable is there or it is anything else: a directory, a named pipe, a device.
std::unique_ptr<QIODevice> openForReading(const QString &path);
// The same for a descriptor opened without blocking, which it takes over (-1 gives null).
std::unique_ptr<QIODevice> openDescriptorForReading(int descriptor);

// True when the regular file at `path` (a link followed) begins with `bytes`;
// only that many bytes are read, and nothing that could block is opened.
[[nodiscard]] bool beginsWith(const QString &path, QByteArrayView bytes);

// Bytes free for the user on the volume that holds `directory`, -1 when it cannot be examined.
[[nodiscard]] qint64 freeSpace(const QString &directory);

// Writes the whole file to the temporary file `path` + ".tmp" and renames it
// over `path` only when everything has been written, so a failure never leaves
// a half written file. Whatever lies at the temporary name (a leftover, a link)
// is removed first, never followed; the temporary file is owner-only from the
// start. Where the folder refuses the temporary file, an existing, writable
// `path` is rewritten in place instead. The file gets `permissions` (as for
// chmod) also when an older file had wider ones; a link at `path` is replaced,
// never written through. The file it replaces is emptied when other names
// still link it, so nothing it held outlives it under another name.
[[nodiscard]] bool writeTextFileAtomically(const QString &path, const QStringList &lines, int permissions = 0600);

} // namespace Platform::Files
