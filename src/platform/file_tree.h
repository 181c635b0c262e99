#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A directory tree's files and pieces of their contents, for looking at a
// project before it is packed.
namespace Platform::Files {

struct TreeFile
{
    // Below the walked directory, "/"-separated, without a leading "/".
    QString relativePath;
    qint64 size = 0;
};

// Every regular file below `directory`, hidden ones included, and every
// symbolic link to one, with the size of the file it points to. Links to
// directories are not followed.
QList<TreeFile> regularFilesBelow(const QString &directory);

// Up to `count` bytes of the file from `offset` on; empty when it cannot be read.
QByteArray readPiece(const QString &path, qint64 offset, qint64 count);

} // namespace Platform::Files
