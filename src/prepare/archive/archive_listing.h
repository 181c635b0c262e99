#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

// One file in an archive as `7za l -slt` lists it.
struct ListedFile
{
    QString path;
    qint64 size = 0;

    friend bool operator==(const ListedFile &, const ListedFile &) = default;
};

// The files (not the folders) of a `7za l -slt` listing: the entries after the
// "----------" line, each a "Path = " line followed by its properties. A path
// that runs over several lines (a name with a line break, as older 7za print
// it) is joined back with line feeds; a blank line ends it. An entry without a readable size counts
// as size -1, so that it never matches a file. Reads any bytes.
QList<ListedFile> parseArchiveListing(QByteArrayView listing);

// The same, read piece by piece as 7za writes it, so that the reading goes on
// while 7za lists; pieces may end anywhere, inside a line too.
class ArchiveListingReader
{
public:
    // The CRC-32 of these files is kept as well (an empty file's is 0).
    void keepChecksumsOf(const QSet<QString> &paths) { m_checksumsWanted = paths; }

    void feed(QByteArrayView piece);
    QList<ListedFile> finish();
    // The checksums kept, of the files the listing gives one for.
    const QHash<QString, quint32> &checksums() const { return m_checksums; }

private:
    void line(QByteArrayView line);
    void finishEntry();

    QByteArray m_partialLine;
    QList<ListedFile> m_files;
    QByteArray m_path;
    qint64 m_size = -1;
    std::optional<quint32> m_checksum;
    bool m_folder = false;
    bool m_inEntries = false;
    bool m_inPath = false;
    bool m_haveEntry = false;
    QSet<QString> m_checksumsWanted;
    QHash<QString, quint32> m_checksums;
};
