#include "file_tree.h"

#include "paths.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace Platform::Files {

QList<TreeFile> regularFilesBelow(const QString &directory)
{
    QList<TreeFile> files;
    const QString root = Paths::withTrailingSlash(directory);
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // Follows a link: only what ends in a regular file counts, never a pipe or a device.
        const QFileInfo info = it.fileInfo();
        if (!info.isFile())
            continue;
        files.append({info.filePath().mid(root.size()), info.size()});
    }
    return files;
}

QByteArray readPiece(const QString &path, qint64 offset, qint64 count)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset))
        return {};
    return file.read(count);
}

} // namespace Platform::Files
