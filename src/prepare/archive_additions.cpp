#include "archive_additions.h"

#include "lightwave/lightwave_object_clips.h"
#include "lightwave/lightwave_scene_files.h"
#include "lightwave/object_rewriter.h"
#include "lightwave/scene_rewriter.h"
#include "platform/file_links.h"
#include "platform/files.h"

#include <QIODevice>
#include <algorithm>

namespace Files = Platform::Files;

namespace ArchiveAdditions {

namespace {

// Scenes are text of some kilobytes; one that claims more is no scene to copy.
constexpr qint64 maximumSceneSize = qint64{256} * 1024 * 1024;

bool makeParent(const QString &path)
{
    return Files::createDirectories(path.left(path.lastIndexOf(u'/')));
}

// The copy read back as the check reads it: none of the names it was to replace may be left.
bool namesReplaced(const OutsideFiles::RewrittenFile &file, const QString &copy)
{
    const std::unique_ptr<QIODevice> device = Files::openForReading(copy);
    if (!device)
        return false;
    LightwaveFiles::References references;
    if (file.isScene) {
        references = LightwaveSceneFiles::read(*device);
    } else {
        LightwaveObjectClips::Result result = LightwaveObjectClips::read(*device);
        if (!result.readable)
            return false;
        references = std::move(result.files);
    }
    return std::none_of(references.cbegin(), references.cend(), [&](const LightwaveFiles::Reference &reference) {
        return file.names.contains(reference.kind == LightwaveFiles::Kind::FrameRange ? reference.frames.prefix
                                                                                      : reference.path);
    });
}

bool writeCopy(const OutsideFiles::Additions &additions, const OutsideFiles::RewrittenFile &file, const QString &target)
{
    const auto renamed = [&](const QString &written) -> std::optional<QString> {
        if (!file.names.contains(written))
            return std::nullopt;
        return additions.newName(written);
    };
    const std::unique_ptr<QIODevice> source = Files::openForReading(file.source);
    Files::BinaryFileWriter writer;
    if (!source || !makeParent(target) || !writer.create(target))
        return false;
    if (file.isScene) {
        if (source->size() > maximumSceneSize)
            return false;
        const QByteArray scene = SceneRewriter::rewrite(source->readAll(), renamed).scene;
        writer.write(scene.constData(), scene.size());
        return writer.finish() && namesReplaced(file, target);
    }
    const ObjectRewriter::Result result = ObjectRewriter::rewrite(*source, renamed, [&](QByteArrayView bytes) {
        writer.write(bytes.data(), bytes.size());
        return writer.isOpen();
    });
    // A name the rewriter could not reach (a 16-bit length too short for the
    // new name, a form larger than it reads whole) would leave the farm
    // looking for the file where it is not.
    return writer.finish() && result.written && namesReplaced(file, target);
}

} // namespace

std::optional<QString> stage(const OutsideFiles::Additions &additions, const QString &scratchDirectory)
{
    remove(scratchDirectory);
    const QString folder = scratchDirectory + u'/' + folderName;
    if (!Files::createDirectories(folder))
        return folder;
    QSet<QString> copied;
    for (const OutsideFiles::RewrittenFile &file : additions.rewritten) {
        if (!writeCopy(additions, file, folder + u'/' + file.archiveName))
            return file.archiveName;
        copied.insert(file.source);
    }
    for (const OutsideFiles::AddedFile &file : additions.files) {
        if (copied.contains(file.source))
            continue;
        const QString link = folder + u'/' + file.archiveName;
        if (!makeParent(link) || !Files::createLink(file.source, link))
            return file.archiveName;
    }
    return std::nullopt;
}

void remove(const QString &scratchDirectory)
{
    Files::deleteTree(scratchDirectory, folderName.toString());
}

} // namespace ArchiveAdditions
