#include "archive_listing.h"

#include <QByteArray>

namespace {

constexpr QByteArrayView entriesStart = "----------";
constexpr QByteArrayView pathKey = "Path = ";
constexpr QByteArrayView sizeKey = "Size = ";
constexpr QByteArrayView folderKey = "Folder = ";
constexpr QByteArrayView attributesKey = "Attributes = ";
// Every property line is "Key = value"; a line of a name continues until one comes.
constexpr QByteArrayView keySeparator = " = ";

struct Entry
{
    QByteArray path;
    qint64 size = -1;
    bool folder = false;
};

// A "Key = value" line whose key is one word or two, as 7za's property names are.
bool isPropertyLine(QByteArrayView line)
{
    const qsizetype separator = line.indexOf(keySeparator);
    if (separator <= 0)
        return false;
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
    return ok && size >= 0 ? size : -1;
}

} // namespace

QList<ListedFile> parseArchiveListing(QByteArrayView listing)
{
    QList<ListedFile> files;
    Entry entry;
    bool inEntries = false;
    bool inPath = false;
    bool haveEntry = false;
    auto finish = [&] {
        if (haveEntry && !entry.folder)
            files.append({QString::fromUtf8(entry.path), entry.size});
        entry = Entry();
        haveEntry = false;
    };
    qsizetype position = 0;
    while (position < listing.size()) {
        qsizetype end = listing.indexOf('\n', position);
        if (end < 0)
            end = listing.size();
        const QByteArrayView line = listing.sliced(position, end - position);
        position = end + 1;
        if (!inEntries) {
            inEntries = line == entriesStart;
            continue;
        }
        if (line.startsWith(pathKey)) {
            finish();
            entry.path = line.sliced(pathKey.size()).toByteArray();
            haveEntry = true;
            inPath = true;
        } else if (inPath && !line.isEmpty() && !isPropertyLine(line)) {
            entry.path += '\n' + line.toByteArray();
        } else {
            inPath = false;
            if (line.startsWith(sizeKey))
                entry.size = sizeOf(line.sliced(sizeKey.size()));
            else if (line.startsWith(folderKey))
                entry.folder = entry.folder || line.sliced(folderKey.size()) == "+";
            else if (line.startsWith(attributesKey))
                entry.folder = entry.folder || line.sliced(attributesKey.size()).startsWith('D');
        }
    }
    finish();
    return files;
}
