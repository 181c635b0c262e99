/*
 * Builds a Trace by reading the scene through the opener and passing each of its lines to a
 * render-settings reader while the scene's file references are collected. It then opens each
 * object the scene names, in the order of first mention, and reads that object's clip names. The
 * scene's entry is always the first in `files`, whether or not it could be read. `objects` maps
 * each object path to its entry's index in `files`.
 */
#include "lightwave_trace.h"

#include "lightwave_object_clips.h"
#include "lightwave_scene_files.h"
#include "reader_problems.h"

namespace LightwaveTrace {

const NamingFile *Trace::object(const QString &path) const
{
    const auto index = objects.constFind(path);
    return index == objects.cend() ? nullptr : &files.at(*index);
}

Trace trace(const QString &sceneFile, const Opener &open, const ObjectFile &objectFile,
            const std::function<void()> &keepAlive)
{
    Trace traced;
    NamingFile scene{sceneFile, {}, true, {}, {}};
    const std::unique_ptr<QIODevice> sceneDevice = open(sceneFile);
    if (sceneDevice) {
        RenderSettings::Reader render;
        scene.references =
            LightwaveSceneFiles::read(*sceneDevice, [&render](QByteArrayView line) { render.addLine(line); });
        traced.render = render.settings();
    } else {
        // A scene that cannot be opened keeps no references and leaves `render` at its default, so
        // the loop below reads no objects.
        scene = {sceneFile, {}, false, ReaderProblems::notReadable.toString(), {}};
    }
    traced.files.append(scene);

    // The scene's own list: the trace's grows below.
    for (const LightwaveFiles::Reference &reference : std::as_const(scene.references)) {
        if (reference.kind != LightwaveFiles::Kind::Object)
            continue;
        const QString path = objectFile(reference.path);
        // When two written names lead objectFile to one path, that file is read once, and only the
        // first written name is recorded.
        if (path.isEmpty() || traced.objects.contains(path))
            continue;
        // The index is taken just before this object's entry is appended, so it points at that
        // entry. Recording it first means a later mention is skipped whether or not the object
        // reads.
        traced.objects.insert(path, traced.files.size());
        if (keepAlive)
            keepAlive();
        const std::unique_ptr<QIODevice> device = open(path);
        LightwaveObjectClips::Result clips =
            device ? LightwaveObjectClips::read(*device) : LightwaveObjectClips::Result{};
        if (!clips.readable) {
            traced.files.append(
                {path, reference.path, false, device ? clips.problem : ReaderProblems::notReadable.toString(), {}});
            continue;
        }
        traced.files.append({path, reference.path, true, {}, std::move(clips.files)});
    }
    return traced;
}

} // namespace LightwaveTrace
