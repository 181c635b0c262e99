#include "compressibility.h"

#include "platform/files.h"

#include <QByteArray>
#include <QIODevice>
#include <memory>

namespace Compressibility {

namespace {

constexpr int fastestLevel = 1;
// qCompress puts the uncompressed size in front of zlib's stream.
constexpr qsizetype sizePrefix = 4;
constexpr qsizetype keptPercent = 97;

} // namespace

bool compresses(QByteArrayView sample)
{
    if (sample.isEmpty())
        return true;
    const QByteArray packed =
        qCompress(reinterpret_cast<const uchar *>(sample.data()), qsizetype(sample.size()), fastestLevel);
    return (packed.size() - sizePrefix) * 100 < sample.size() * keptPercent;
}

Verdict judgeFile(const QString &path, qint64 size)
{
    if (size < smallestJudgedFile)
        return Verdict::Compress;
    const bool whole = size < smallestSampledFile;
    const qint64 count = whole ? size : sampleSize;
    const std::unique_ptr<QIODevice> file = Platform::Files::openForReading(path);
    if (!file || (!whole && !file->seek((size - sampleSize) / 2)))
        return Verdict::Unreadable;
    const QByteArray sample = file->read(count);
    if (sample.size() != count)
        return Verdict::Unreadable;
    return compresses(sample) ? Verdict::Compress : Verdict::Store;
}

} // namespace Compressibility
