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

// The sums of count · log2(count) are kept in whole units of 2^-24 bits, from
// a table for the counts a judged file's byte values have: the test then costs
// two logarithms a file instead of one a byte value, and the loop over the
// counts does no floating-point arithmetic, which some processors slow down
// many times over after a library left their vector registers dirty.
constexpr int fractionBits = 24;
constexpr qint64 tabledCounts = 4096;

qint64 countTimesLog(qint64 count)
{
    return std::llround(double(count) * std::log2(double(count)) * double(qint64{1} << fractionBits));
}

const std::array<qint64, tabledCounts> &countTimesLogTable()
{
    static const std::array<qint64, tabledCounts> table = [] {
        std::array<qint64, tabledCounts> values{};
        for (qint64 count = 2; count < tabledCounts; ++count)
            values[size_t(count)] = countTimesLog(count);
        return values;
    }();
    return table;
}

// Whether `total` values with these counts carry at least `bits` a value:
// total · log2(total) − Σ count · log2(count) ≥ bits · total.
bool spreadsAtLeast(const std::array<qint64, 256> &counts, qsizetype total, double bits)
{
    const std::array<qint64, tabledCounts> &table = countTimesLogTable();
    qint64 sum = 0;
    for (const qint64 count : counts)
        sum += count < tabledCounts ? table[size_t(count)] : countTimesLog(count);
    const double values = double(total);
    return values * std::log2(values) - double(sum) / double(qint64{1} << fractionBits) >= bits * values;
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
    return spreadsAtLeast(values, bytes.size(), expected) && spreadsAtLeast(steps, bytes.size() - 1, expected);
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
