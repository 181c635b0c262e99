/*
 * Lists the project's files recursively, following links, with "/"-separated paths relative to the
 * project. `open` holds the canonical paths of the folders being walked now, from the project
 * down, so a link back to one of them is skipped instead of walked forever.
 */
#include "project_walk.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QStringList>

namespace {

void collect(const QString &directory, const QString &prefix, QStringList &open, QList<ListedFile> &files)
{
    QDirIterator it(directory, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        // QFileInfo follows a link for what it is and its size.
        const QFileInfo info = it.fileInfo();
        const QString path = prefix + info.fileName();
        if (info.isDir()) {
            const QString canonical = info.canonicalFilePath();
            // An empty canonical path, as for a broken link, is skipped; because the folder is
            // removed again after its walk, a folder reached through two sibling links is walked
            // both times.
            if (canonical.isEmpty() || open.contains(canonical))
                continue;
            open.append(canonical);
            collect(info.filePath(), path + u'/', open, files);
            open.removeLast();
        } else if (info.isFile()) {
            files.append({path, info.size()});
        }
    }
}

} // namespace

QList<ListedFile> filesAsSevenZipReads(const QString &projectDirectory)
{
    QList<ListedFile> files;
    QStringList open{QFileInfo(projectDirectory).canonicalFilePath()};
    collect(projectDirectory, {}, open, files);
    return files;
}
