#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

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
