#include "archive_additions.h"

#include "platform/file_links.h"
#include "platform/files.h"
#include "platform/folder_writer.h"

namespace Files = Platform::Files;

namespace ArchiveAdditions {

std::optional<Failure> stage(const OutsideFiles::Additions &additions, CopyWriter writeCopy,
                             const QString &scratchDirectory)
{
    using Kind = Failure::Kind;
    remove(scratchDirectory);
    const QString path = scratchDirectory + u'/' + folderName;
    Files::FolderWriter folder;
    if (!Files::createDirectories(path) || !folder.open(path))
        return Failure{Kind::NotWritten, path, {}};
    QSet<QString> copied;
    for (const OutsideFiles::RewrittenFile &file : additions.rewritten) {
        const QStringList parts = file.archiveName.split(u'/');
        if (!Files::FolderWriter::isSafe(parts))
            return Failure{Kind::NameLeavesFolder, file.archiveName, {}};
        if (Files::regularFileSize(file.source) < 0)
            return Failure{Kind::SourceVanished, file.archiveName, file.source};
        if (!writeCopy || !writeCopy(file, folder, parts))
            return Failure{Kind::NotWritten, file.archiveName, {}};
        copied.insert(file.source);
    }
    for (const OutsideFiles::AddedFile &file : additions.files) {
        if (copied.contains(file.source))
            continue;
        const QStringList parts = file.archiveName.split(u'/');
        if (!Files::FolderWriter::isSafe(parts))
            return Failure{Kind::NameLeavesFolder, file.archiveName, {}};
        if (Files::regularFileSize(file.source) < 0)
            return Failure{Kind::SourceVanished, file.archiveName, file.source};
        if (!folder.createLink(parts, file.source))
            return Failure{Kind::NotWritten, file.archiveName, {}};
    }
    return std::nullopt;
}

void remove(const QString &scratchDirectory)
{
    Files::deleteTree(scratchDirectory, folderName.toString());
}

} // namespace ArchiveAdditions
