/*
 * Parses the output of `7za l -slt` into the files it lists. Text, whole or in pieces, goes
 * through feed, which cuts it into lines for line. line skips everything up to the entries
 * separator, starts an entry at each "Path = " line, joins the continuation lines of a name, and
 * records the size, CRC and folder flags of the current entry. finishEntry runs at each new path
 * and from finish; it appends the entry unless it is a folder, and keeps its checksum when that
 * path was asked for. finish must come last: it flushes an unended line and the pending entry, and
 * it leaves the file list empty.
 */
#include "archive_listing.h"

#include <QByteArray>
#include <utility>

namespace {

constexpr QByteArrayView entriesStart = "----------";
constexpr QByteArrayView pathKey = "Path = ";
constexpr QByteArrayView sizeKey = "Size = ";
constexpr QByteArrayView folderKey = "Folder = ";
constexpr QByteArrayView attributesKey = "Attributes = ";
constexpr QByteArrayView checksumKey = "CRC = ";
// Every property line is "Key = value"; a line of a name continues until one comes.
constexpr QByteArrayView keySeparator = " = ";

// A "Key = value" line whose key is one word or two, as 7za's property names are.
bool isPropertyLine(QByteArrayView line)
{
    const qsizetype separator = line.indexOf(keySeparator);
    // With no separator, or with one at the very start (an empty key), the line is not a property
    // line.
    if (separator <= 0)
        return false;
    // Only letters and spaces may come before " = ": "Size = 12" qualifies, while a name line such
    // as "dir/x = y" stays part of the name because of its "/".
    for (const char character : line.first(separator)) {
        const bool letter = (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z');
        if (!letter && character != ' ')
            return false;
    }
    return true;
}

qint64 sizeOf(QByteArrayView value)
{
    bool ok = false;
    const qint64 size = value.toLongLong(&ok);
    // A value that is not a number, or is negative, gives -1.
    return ok && size >= 0 ? size : -1;
}

// 7za writes a CRC-32 as eight hexadecimal digits, none for an empty file.
std::optional<quint32> checksumOf(QByteArrayView value)
{
    // An empty value counts as 0, the CRC-32 of no bytes.
    if (value.isEmpty())
        return quint32{0};
    bool ok = false;
    const uint checksum = value.toUInt(&ok, 16);
    // More than eight digits is refused even when toUInt accepted it, as with leading zeros.
    if (!ok || value.size() > 8)
        return std::nullopt;
    return quint32(checksum);
}

} // namespace

QList<ListedFile> parseArchiveListing(QByteArrayView listing)
{
    ArchiveListingReader reader;
    reader.feed(listing);
    return reader.finish();
}

void ArchiveListingReader::feed(QByteArrayView piece)
{
    qsizetype position = 0;
    while (position < piece.size()) {
        const qsizetype end = piece.indexOf('\n', position);
        // With no line feed left, the rest waits in m_partialLine for the next piece.
        if (end < 0) {
            m_partialLine += piece.sliced(position);
            return;
        }
        // A line lying wholly inside this piece is passed as a view without copying; one begun in
        // an earlier piece is completed in the buffer first.
        if (m_partialLine.isEmpty()) {
            line(piece.sliced(position, end - position));
        } else {
            m_partialLine += piece.sliced(position, end - position);
            line(m_partialLine);
            m_partialLine.clear();
        }
        position = end + 1;
    }
}

QList<ListedFile> ArchiveListingReader::finish()
{
    // The last line, unended.
    if (!m_partialLine.isEmpty()) {
        line(m_partialLine);
        m_partialLine.clear();
    }
    finishEntry();
    return std::exchange(m_files, {});
}

void ArchiveListingReader::finishEntry()
{
    // A folder, or anything seen before the first path, adds nothing.
    if (m_haveEntry && !m_folder) {
        m_files.append({QString::fromUtf8(m_path), m_size});
        // The key is the UTF-8-decoded path, the same string the file list holds.
        if (m_checksum && !m_checksumsWanted.isEmpty() && m_checksumsWanted.contains(m_files.constLast().path))
            m_checksums.insert(m_files.constLast().path, *m_checksum);
    }
    m_path.clear();
    m_size = -1;
    m_checksum.reset();
    m_folder = false;
    m_haveEntry = false;
}

void ArchiveListingReader::line(QByteArrayView line)
{
    if (!m_inEntries) {
        // Only a line exactly equal to the separator opens the entries.
        m_inEntries = line == entriesStart;
        return;
    }
    if (line.startsWith(pathKey)) {
        // The previous entry is closed before the new path overwrites its state.
        finishEntry();
        m_path = line.sliced(pathKey.size()).toByteArray();
        m_haveEntry = true;
        m_inPath = true;
    } else if (m_inPath && !line.isEmpty() && !isPropertyLine(line)) {
        m_path += '\n' + line.toByteArray();
    } else {
        // A blank or property line ends the name, so later lines can no longer extend it.
        m_inPath = false;
        if (line.startsWith(sizeKey))
            m_size = sizeOf(line.sliced(sizeKey.size()));
        else if (line.startsWith(checksumKey))
            m_checksum = checksumOf(line.sliced(checksumKey.size()));
        else if (line.startsWith(folderKey))
            m_folder = m_folder || line.sliced(folderKey.size()) == "+";
        else if (line.startsWith(attributesKey))
            m_folder = m_folder || line.sliced(attributesKey.size()).startsWith('D');
    }
}
