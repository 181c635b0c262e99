#pragma once

#include <QByteArrayView>
#include <QString>

// Whether a file's content is worth compressing, judged cheaply: a small file
// by how evenly its bytes spread, a larger one by a sample from its middle
// compressed fast, never by reading it whole. Images, video and packed data (PNG, JPEG,
// compressed EXR or TIFF) do not shrink, and compressing them only costs time.
namespace Compressibility {

// Files from this size on are judged by a sample; smaller ones by all they hold.
inline constexpr qint64 smallestSampledFile = qint64{256} * 1024;
inline constexpr qint64 sampleSize = qint64{64} * 1024;
// Below this, a file costs 7za next to nothing and zlib's own overhead would
// blur the verdict: it goes with the compressed set unread.
inline constexpr qint64 smallestJudgedFile = 1024;

// True when zlib at its fastest level takes the sample below 97% of its size.
// 7za's LZMA does better than that on what zlib shrinks at all (a TGA of a
// photograph: zlib 0.83 to 0.96, LZMA 0.78), and no better on what zlib cannot shrink.
bool compresses(QByteArrayView sample);

// True when the bytes, and the differences between neighbours, spread over all
// 256 values as evenly as random bytes of that length do: what zlib would not
// shrink either, told some thirty times faster. Smooth data (a ramp, an image
// row) and text fail on one of the two.
bool looksRandom(QByteArrayView bytes);

enum class Verdict
{
    Compress,
    Store,
    // The file could not be read: it stays with 7za's own walk, which reports it.
    Unreadable,
};

Verdict judgeFile(const QString &path, qint64 size);

} // namespace Compressibility
