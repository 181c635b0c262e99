#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

// Image sequences: numbered frames of one name. A clip's ISEQ (LWO2 and LWO3)
// names its range; the older " (sequence)" marker after a name names none, and
// the frames found beside it stand for the range. A sequence is complete when
// every frame from its first to its last exists.
namespace ImageSequence {

// A sequence longer than this (over nine hours at 30 frames a second) is no
// sequence LightWave plays; its frames are not listed one by one.
inline constexpr qint64 maximumFrames = 1000000;

// The frames of a named range: the prefix, the frame number padded with zeros
// to `digits`, the suffix.
struct Range
{
    QString prefix;
    QString suffix;
    int digits = 0;
    int first = 0;
    int last = 0;

    friend bool operator==(const Range &, const Range &) = default;
};

// The file name of one frame; a negative number keeps its sign before the padding.
QString frameName(const QString &prefix, qint64 number, int digits, const QString &suffix);

// A file name read as a frame of the sequence whose names start with `base`:
// the base, the frame number's digits, then a suffix that does not start with a digit.
struct Frame
{
    qint64 number = 0;
    int digits = 0;
    QString suffix;
};
std::optional<Frame> frameOf(QStringView base, QStringView fileName);

struct Gaps
{
    // The frames span more than maximumFrames.
    bool tooLong = false;
    // The frames missing between the lowest and the highest found, lowest
    // first, named as `writtenBase` plus the number in the lowest frame's
    // digits and suffix.
    QStringList missing;
};
Gaps gaps(const QString &writtenBase, const QList<Frame> &found);

} // namespace ImageSequence
