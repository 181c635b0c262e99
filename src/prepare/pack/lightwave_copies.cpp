#include "lightwave_copies.h"

#include "platform/files.h"
#include "platform/folder_writer.h"
#include "prepare/lightwave/lightwave_object_clips.h"
#include "prepare/lightwave/lightwave_scene_files.h"
#include "prepare/lightwave/object_rewriter.h"
#include "prepare/lightwave/scene_rewriter.h"

#include <QIODevice>
#include <algorithm>

namespace Files = Platform::Files;

namespace LightwaveCopies {

namespace {

// Scenes are text of some kilobytes; one that claims more is no scene to copy.
constexpr qint64 maximumSceneSize = qint64{256} * 1024 * 1024;

// The copy read back as the check reads it: none of the names it was to replace may be left.
bool namesReplaced(const OutsideFiles::RewrittenFile &file, QIODevice *copy)
{
    if (!copy)
        return false;
    LightwaveFiles::References references;
    if (file.isScene) {
        references = LightwaveSceneFiles::read(*copy);
    } else {
        LightwaveObjectClips::Result result = LightwaveObjectClips::read(*copy);
        if (!result.readable)
            return false;
        references = std::move(result.files);
    }
    return std::none_of(references.cbegin(), references.cend(), [&](const LightwaveFiles::Reference &reference) {
        return file.newNames.contains(reference.kind == LightwaveFiles::Kind::FrameRange ? reference.frames.prefix
                                                                                         : reference.path);
    });
}

} // namespace

bool write(const OutsideFiles::RewrittenFile &file, const Files::FolderWriter &folder, const QStringList &parts)
{
    const auto renamed = [&](const QString &written) -> std::optional<QString> {
        const auto name = file.newNames.constFind(written);
        if (name == file.newNames.cend())
            return std::nullopt;
        return *name;
    };
    const std::unique_ptr<QIODevice> source = Files::openForReading(file.source);
    Files::BinaryFileWriter writer;
    if (!source || !folder.createFile(parts, writer))
        return false;
    if (file.isScene) {
        if (source->size() > maximumSceneSize)
            return false;
        const QByteArray scene = SceneRewriter::rewrite(source->readAll(), renamed).scene;
        writer.write(scene.constData(), scene.size());
        return writer.finish() && namesReplaced(file, folder.openForReading(parts).get());
    }
    const ObjectRewriter::Result result = ObjectRewriter::rewrite(*source, renamed, [&](QByteArrayView bytes) {
        writer.write(bytes.data(), bytes.size());
        return writer.isOpen();
    });
    // A name the rewriter could not reach (a 16-bit length too short for the
    // new name, a form larger than it reads whole) would leave the farm
    // looking for the file where it is not.
    return writer.finish() && result.written && namesReplaced(file, folder.openForReading(parts).get());
}

} // namespace LightwaveCopies
