#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>
#include <utility>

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

// One way a name reads as a frame of a sequence: the text before the number,
// the number, the text after it.
struct Reading
{
    QString prefix;
    QString suffix;
    qint64 number = 0;
    // The digits as written, and whether they start with a padding zero.
    int width = 0;
    bool padded = false;
};

// Every way `name` reads as a frame: each run of digits (with a "-" before it
// also as a sign), split before each of its last 18 digits, so that whatever
// prefix, digits and suffix frameName was given, one reading holds them. The
// suffix never starts with a digit.
QList<Reading> readingsOf(QStringView name);

// True when frameName, given `digits`, writes the reading's number as it is written.
bool writtenWith(const Reading &reading, int digits);

// Numbers from `first` to `last`, both in.
using Run = std::pair<qint64, qint64>;

struct Gaps
{
    // The frames span more than maximumFrames.
    bool tooLong = false;
    // The frames missing between the lowest and the highest found, as runs, lowest first.
    QList<Run> missing;
    // How they are named: in the lowest frame's digits, with its suffix.
    int digits = 0;
    QString suffix;
};
Gaps gaps(const QList<Frame> &found);

// The runs of numbers from `first` to `last` that `present` (sorted, each once) lacks.
QList<Run> missingRuns(const QList<qint64> &present, qint64 first, qint64 last);

} // namespace ImageSequence
