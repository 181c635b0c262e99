// Any bytes as a LightWave object.

#include "prepare/lightwave/lightwave_object_clips.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer object(&bytes);
    object.open(QIODevice::ReadOnly);
    LightwaveObjectClips::read(object);
    return 0;
}
