#include "compressibility.h"

#include "platform/file_tree.h"

#include <QByteArray>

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
    if (size < smallestSampledFile)
        return Verdict::Compress;
    const QByteArray sample = Platform::Files::readPiece(path, (size - sampleSize) / 2, sampleSize);
    if (sample.size() != sampleSize)
        return Verdict::Unreadable;
    return compresses(sample) ? Verdict::Compress : Verdict::Store;
}

} // namespace Compressibility
