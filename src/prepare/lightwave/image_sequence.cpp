/*
 * Reads frame numbers out of file names and writes them back, and finds the gaps in a sequence.
 * frameName is the writer. frameOf and readingsOf parse names, and writtenWith checks a reading
 * against a digit count. gaps sorts and deduplicates the frame numbers, then asks missingRuns for
 * the absent ones.
 */
#include "image_sequence.h"

#include <QStringList>
#include <algorithm>

namespace ImageSequence {

namespace {

// More digits than this cannot be a frame number of a sequence of at most maximumFrames.
constexpr qsizetype maximumDigits = 18;

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

QString frameName(const QString &prefix, qint64 number, int digits, const QString &suffix)
{
    // The sign is added after the padding, so -7 with 3 digits gives "-007" rather than "00-7".
    QString text = QString::number(number < 0 ? -number : number).rightJustified(digits, u'0');
    if (number < 0)
        text.prepend(u'-');
    return prefix + text + suffix;
}

std::optional<Frame> frameOf(QStringView base, QStringView fileName)
{
    if (!fileName.startsWith(base))
        return std::nullopt;
    const QStringView rest = fileName.sliced(base.size());
    qsizetype digits = 0;
    while (digits < rest.size() && isAsciiDigit(rest[digits]))
        ++digits;
    // Eighteen digits always fit a qint64, so toLongLong cannot overflow.
    if (digits == 0 || digits > maximumDigits)
        return std::nullopt;
    return Frame{rest.first(digits).toLongLong(), int(digits), rest.sliced(digits).toString()};
}

QList<Reading> readingsOf(QStringView name)
{
    QList<Reading> readings;
    qsizetype position = 0;
    while (position < name.size()) {
        if (!isAsciiDigit(name[position])) {
            ++position;
            continue;
        }
        qsizetype end = position;
        while (end < name.size() && isAsciiDigit(name[end]))
            ++end;
        const QString suffix = name.sliced(end).toString();
        // Each start gives one split of the digit run. For "a0012b" the readings are "a"+0012
        // (width 4, padded), "a0"+012 (padded), "a00"+12 and "a001"+2, each with suffix "b".
        for (qsizetype start = std::max(position, end - maximumDigits); start < end; ++start) {
            const int width = int(end - start);
            const qint64 number = name.sliced(start, width).toLongLong();
            const bool padded = name[start] == u'0' && width > 1;
            readings.append({name.first(start).toString(), suffix, number, width, padded});
            // frameName writes a negative number as "-" and its padded digits.
            if (start == position && start > 0 && name[start - 1] == u'-')
                readings.append({name.first(start - 1).toString(), suffix, -number, width, padded});
        }
        position = end;
    }
    return readings;
}

bool writtenWith(const Reading &reading, int digits)
{
    // rightJustified pads but never truncates. A padded number therefore matches only its exact
    // width, while "12" is written as "12" for digits 1 or 2.
    return reading.padded ? digits == reading.width : digits <= reading.width;
}

Gaps gaps(const QList<Frame> &found)
{
    Gaps result;
    if (found.isEmpty())
        return result;
    const auto [lowest, highest] = std::minmax_element(
        found.cbegin(), found.cend(), [](const Frame &a, const Frame &b) { return a.number < b.number; });
    // A span that is too long returns before any frame is listed.
    if (highest->number - lowest->number >= maximumFrames) {
        result.tooLong = true;
        return result;
    }
    QList<qint64> present;
    present.reserve(found.size());
    for (const Frame &frame : found)
        present.append(frame.number);
    std::sort(present.begin(), present.end());
    // Duplicate numbers are removed here because missingRuns expects each number once.
    present.erase(std::unique(present.begin(), present.end()), present.end());
    result.missing = missingRuns(present, lowest->number, highest->number);
    result.digits = lowest->digits;
    result.suffix = lowest->suffix;
    return result;
}

QList<Run> missingRuns(const QList<qint64> &present, qint64 first, qint64 last)
{
    QList<Run> runs;
    qint64 next = first;
    // Numbers below `first` are skipped. With present {3,4,7}, first 2 and last 9, the runs are
    // (2,2), (5,6) and (8,9).
    for (auto number = std::lower_bound(present.cbegin(), present.cend(), first);
         number != present.cend() && *number <= last; ++number) {
        if (*number > next)
            runs.append({next, *number - 1});
        next = *number + 1;
    }
    if (next <= last)
        runs.append({next, last});
    return runs;
}

} // namespace ImageSequence
