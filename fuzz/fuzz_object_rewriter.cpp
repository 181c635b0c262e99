// Any bytes as a LightWave object to rewrite, every name given a longer one
// (or, by the first byte, every other name kept): an object the reader reads
// is copied, and the copy reads back with the new names in the same order.

#include "prepare/lightwave/lightwave_object_clips.h"
#include "prepare/lightwave/object_rewriter.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

LightwaveObjectClips::Result read(QByteArray &bytes)
{
    QBuffer object(&bytes);
    object.open(QIODevice::ReadOnly);
    return LightwaveObjectClips::read(object);
}

QString nameOf(const LightwaveFiles::Reference &reference)
{
    return reference.kind == LightwaveFiles::Kind::FrameRange ? reference.frames.prefix : reference.path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const bool keepSome = size > 0 && (data[0] & 1);
    const auto renamed = [&](const QString &written) -> std::optional<QString> {
        if (keepSome && (qHash(written) & 1))
            return std::nullopt;
        return QStringLiteral("R/") + written;
    };

    QBuffer object(&bytes);
    object.open(QIODevice::ReadOnly);
    QByteArray copy;
    const ObjectRewriter::Result result = ObjectRewriter::rewrite(object, renamed, [&](QByteArrayView piece) {
        copy += piece;
        return true;
    });
    const LightwaveObjectClips::Result original = read(bytes);
    if (!original.readable)
        return 0;
    const LightwaveObjectClips::Result again = read(copy);
    if (!result.written || !again.readable || again.files.size() != original.files.size())
        std::abort();
    for (qsizetype i = 0; i < original.files.size(); ++i) {
        const QString name = nameOf(original.files[i]);
        if (nameOf(again.files[i]) != renamed(name).value_or(name) || again.files[i].kind != original.files[i].kind)
            std::abort();
    }
    return 0;
}
