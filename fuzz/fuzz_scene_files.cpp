// Any bytes as a LightWave scene: read as a stream, and as one line; then
// rewritten with every name made longer, the copy reads back with the new
// names in the same order (unless a longer name pushes a line past the length
// the reader reads).

#include "prepare/lightwave/lightwave_scene_files.h"
#include "prepare/lightwave/scene_rewriter.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

LightwaveFiles::References read(QByteArray &bytes)
{
    QBuffer scene(&bytes);
    scene.open(QIODevice::ReadOnly);
    return LightwaveSceneFiles::read(scene);
}

qsizetype longestLine(QByteArrayView bytes)
{
    qsizetype longest = 0;
    qsizetype length = 0;
    for (const char c : bytes) {
        length = c == '\n' || c == '\r' ? 0 : length + 1;
        longest = std::max(longest, length);
    }
    return longest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const LightwaveFiles::References original = read(bytes);
    LightwaveSceneFiles::lineReferences(bytes);

    const auto renamed = [](const QString &written) -> std::optional<QString> { return u"R/" + written; };
    QByteArray copy = SceneRewriter::rewrite(bytes, renamed).scene;
    if (longestLine(copy) > LightwaveSceneFiles::maximumLineLength ||
        original.size() >= LightwaveSceneFiles::maximumReferences)
        return 0;
    const LightwaveFiles::References again = read(copy);
    if (again.size() != original.size())
        std::abort();
    for (qsizetype i = 0; i < original.size(); ++i) {
        if (again[i].path != *renamed(original[i].path) || again[i].kind != original[i].kind)
            std::abort();
    }
    return 0;
}
