// Any bytes as a LightWave scene, read for its render settings as the scene
// reader passes its lines on, then judged and summed up (for the sanitizers:
// the summary has no property that any settings could break); and as an
// arbitrary frame range, whose runs come out sorted, apart and each in order.

#include "prepare/lightwave/lightwave_scene_files.h"
#include "prepare/lightwave/render_settings.h"
#include "prepare/plan/render_problems.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer scene(&bytes);
    scene.open(QIODevice::ReadOnly);
    RenderSettings::Reader reader;
    (void)LightwaveSceneFiles::read(scene, [&](QByteArrayView line) { reader.addLine(line); });
    const RenderSettings::Settings &settings = reader.settings();
    (void)RenderProblems::judge(settings);
    (void)RenderProblems::summary(settings);

    const QList<QPair<qint64, qint64>> runs = RenderSettings::arbitraryFrames(bytes);
    for (qsizetype i = 0; i < runs.size(); ++i) {
        if (runs[i].first > runs[i].second || (i > 0 && runs[i - 1].second + 1 >= runs[i].first))
            std::abort();
    }
    return 0;
}
