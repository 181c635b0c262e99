/*
 * Lays out, in a folder of the scratch directory, what the archive receives beyond the project,
 * and checks it against what the plan judged. `stage` empties the folder, writes the rewritten
 * scenes and objects through the application's writer, then links each remaining outside file.
 * After a walk of that folder, `replacedSource` compares device and inode with the judged
 * identity. `sourceOf` maps an entry back to its file on disk for the failure report, and `remove`
 * deletes the folder.
 */
#include "archive_additions.h"

#include "platform/file_links.h"
#include "platform/files.h"
#include "platform/folder_writer.h"

#include <QHash>
#include <QSet>

namespace Files = Platform::Files;

namespace ArchiveAdditions {

std::optional<Failure> stage(const OutsideFiles::Additions &additions, CopyWriter writeCopy,
                             const QString &scratchDirectory)
{
    using Kind = Failure::Kind;
    // Starting from nothing means no copy or link from an earlier run can stay beside this run's
    // entries.
    remove(scratchDirectory);
    const QString path = scratchDirectory + u'/' + folderName;
    Files::FolderWriter folder;
    if (!Files::createDirectories(path) || !folder.open(path))
        return Failure{Kind::NotWritten, path, {}};
    // The identity each outside file had when the plan judged it, keyed by source; a rewritten
    // source with no entry here is only checked for having vanished.
    QHash<QString, Files::FileIdentity> judged;
    for (const OutsideFiles::AddedFile &file : additions.files)
        judged.insert(file.source, file.identity);
    // Each file is asked what it is now: a file swapped while a question
    // waited (for a hard link to the program's settings) is not the one judged.
    const auto changed = [&](const QString &source) -> std::optional<Kind> {
        const Files::RegularFile now = Files::regularFile(source);
        // A negative size stands for a source that is gone or is no longer a regular file.
        if (now.size < 0)
            return Kind::SourceVanished;
        const auto planned = judged.constFind(source);
        if (planned != judged.cend() && !(now.identity == *planned))
            return Kind::SourceReplaced;
        return std::nullopt;
    };
    QSet<QString> copied;
    // Rewritten copies come first so that their sources land in `copied`; a file that is both
    // rewritten and added is then written once, as the copy, never also as a link.
    for (const OutsideFiles::RewrittenFile &file : additions.rewritten) {
        const QStringList parts = file.archiveName.split(u'/');
        if (!Files::FolderWriter::isSafe(parts))
            return Failure{Kind::NameLeavesFolder, file.archiveName, {}};
        if (const std::optional<Kind> change = changed(file.source))
            return Failure{*change, file.archiveName, file.source};
        // A missing writer counts as a failed write.
        if (!writeCopy || !writeCopy(file, folder, parts))
            return Failure{Kind::NotWritten, file.archiveName, {}};
        copied.insert(file.source);
    }
    // The first failure ends the staging; what was already written stays until `remove`.
    for (const OutsideFiles::AddedFile &file : additions.files) {
        if (copied.contains(file.source))
            continue;
        const QStringList parts = file.archiveName.split(u'/');
        if (!Files::FolderWriter::isSafe(parts))
            return Failure{Kind::NameLeavesFolder, file.archiveName, {}};
        if (const std::optional<Kind> change = changed(file.source))
            return Failure{*change, file.archiveName, file.source};
        if (!folder.createLink(parts, file.source))
            return Failure{Kind::NotWritten, file.archiveName, {}};
    }
    return std::nullopt;
}

std::optional<QString> replacedSource(const OutsideFiles::Additions &additions, const QList<Files::TreeFile> &walked)
{
    QSet<QString> rewritten;
    for (const OutsideFiles::RewrittenFile &file : additions.rewritten)
        rewritten.insert(file.source);
    QHash<QString, const OutsideFiles::AddedFile *> byArchiveName;
    for (const OutsideFiles::AddedFile &file : additions.files) {
        // Rewritten copies are new files, so their device and inode differ from the source anyway;
        // only the links are compared.
        if (!rewritten.contains(file.source))
            byArchiveName.insert(file.archiveName, &file);
    }
    for (const Files::TreeFile &file : walked) {
        // Walked entries that no link stands for, such as rewritten copies, find nothing here and
        // are skipped.
        const OutsideFiles::AddedFile *added = byArchiveName.value(file.relativePath);
        if (added && (file.stamp.device != added->identity.device || file.stamp.inode != added->identity.inode))
            return added->source;
    }
    return std::nullopt;
}

QString sourceOf(const OutsideFiles::Additions &additions, const QString &archiveName)
{
    for (const OutsideFiles::RewrittenFile &file : additions.rewritten) {
        if (file.archiveName == archiveName)
            return file.source;
    }
    for (const OutsideFiles::AddedFile &file : additions.files) {
        if (file.archiveName == archiveName)
            return file.source;
    }
    return archiveName;
}

void remove(const QString &scratchDirectory)
{
    Files::deleteTree(scratchDirectory, folderName.toString());
}

} // namespace ArchiveAdditions
