#include "compressibility.h"

#include "platform/files.h"

#include <QByteArray>
#include <QIODevice>
#include <array>
#include <cmath>
#include <memory>

namespace Compressibility {

namespace {

constexpr int fastestLevel = 1;
// qCompress puts the uncompressed size in front of zlib's stream.
constexpr qsizetype sizePrefix = 4;
constexpr qsizetype keptPercent = 97;
// Random bytes of length n fall short of 8 bits a byte by about 255 / (2 n ln 2);
// the margin keeps random files of a kilobyte on the stored side.
constexpr double randomMargin = 0.1;

double bitsPerByte(const std::array<qint64, 256> &counts, qsizetype total)
{
    double bits = 0;
    for (const qint64 count : counts) {
        if (count == 0)
            continue;
        const double share = double(count) / double(total);
        bits -= share * std::log2(share);
    }
    return bits;
}

} // namespace

bool compresses(QByteArrayView sample)
{
    if (sample.isEmpty())
        return true;
    const QByteArray packed =
        qCompress(reinterpret_cast<const uchar *>(sample.data()), qsizetype(sample.size()), fastestLevel);
    return (packed.size() - sizePrefix) * 100 < sample.size() * keptPercent;
}

bool looksRandom(QByteArrayView bytes)
{
    if (bytes.size() < 2)
        return false;
    std::array<qint64, 256> values{};
    std::array<qint64, 256> steps{};
    uchar previous = uchar(bytes.front());
    ++values[previous];
    for (const char byte : bytes.sliced(1)) {
        const uchar value = uchar(byte);
        ++values[value];
        ++steps[uchar(value - previous)];
        previous = value;
    }
    const double expected = 8.0 - 255.0 / (2.0 * double(bytes.size()) * std::log(2.0)) - randomMargin;
    return bitsPerByte(values, bytes.size()) >= expected && bitsPerByte(steps, bytes.size() - 1) >= expected;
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
    if (whole)
        return looksRandom(sample) ? Verdict::Store : Verdict::Compress;
    return compresses(sample) ? Verdict::Compress : Verdict::Store;
}

} // namespace Compressibility
