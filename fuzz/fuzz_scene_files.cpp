// Any bytes as a LightWave scene: read as a stream, and as one line.

#include "prepare/lightwave/lightwave_scene_files.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer scene(&bytes);
    scene.open(QIODevice::ReadOnly);
    LightwaveSceneFiles::read(scene);
    LightwaveSceneFiles::lineReferences(bytes);
    return 0;
}
