// Any bytes as a LightWave object: the reader ends, and says why exactly when
// it gives up.

#include "prepare/lightwave/lightwave_object_clips.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer object(&bytes);
    object.open(QIODevice::ReadOnly);
    const LightwaveObjectClips::Result result = LightwaveObjectClips::read(object);
    if (result.readable == !result.problem.isEmpty())
        std::abort();
    return 0;
}
