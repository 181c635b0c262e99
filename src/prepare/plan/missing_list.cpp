/*
 * Counts missing files and sequence frames without keeping frames one by one. Frame ranges are
 * merged into runs per FrameKey. A file named in full is counted once by path, and is also
 * recorded by how its name reads as a frame, so a frame in a run and the same name written out are
 * counted once, whichever comes first. Only the first shownAtMost entries are kept for display,
 * while the total goes on counting.
 */
#include "missing_list.h"

#include "prepare/lightwave/image_sequence.h"

#include <algorithm>

MissingList::MissingList(qsizetype shownAtMost)
    : m_shownAtMost(shownAtMost)
{}

void MissingList::addFile(const MissingFile &file)
{
    if (m_files.contains(file.path))
        return;
    const QList<ImageSequence::Reading> readings = ImageSequence::readingsOf(file.path);
    for (const ImageSequence::Reading &reading : readings) {
        // A name that is already covered by a counted run with the same prefix, suffix and digit
        // width is that frame, so it is not counted a second time.
        for (const int digits : m_runDigits.value({reading.prefix, reading.suffix})) {
            if (ImageSequence::writtenWith(reading, digits) &&
                isCountedFrame({reading.prefix, digits, reading.suffix}, reading.number))
                return;
        }
    }
    m_files.insert(file.path);
    ++m_total;
    show(file);
    for (const ImageSequence::Reading &reading : readings)
        m_fileReadings[{reading.prefix, reading.suffix}].append(reading);
}

void MissingList::addFrames(const FrameKey &key, qint64 first, qint64 last, const QString &namedIn)
{
    if (last < first)
        return;
    // Numbers of names written out in full that read as this sequence's frames; they come off the
    // count and are not shown again.
    QSet<qint64> namedInFull;
    for (const ImageSequence::Reading &reading : m_fileReadings.value({key.prefix, key.suffix})) {
        if (ImageSequence::writtenWith(reading, key.digits))
            namedInFull.insert(reading.number);
    }
    QMap<qint64, qint64> &runs = m_runs[key];
    // The parts of first..last not counted yet, between the runs counted before.
    QList<std::pair<qint64, qint64>> fresh;
    qint64 next = first;
    auto run = runs.upperBound(first);
    // Starts at the run that holds first, if any: with runs 1..5 and 10..12, adding 3..11 starts
    // at 1..5, moves next to 6, leaves 6..9 fresh and ends with next at 13.
    if (run != runs.begin() && std::prev(run).value() >= first)
        --run;
    for (; run != runs.end() && run.key() <= last; ++run) {
        if (run.key() > next)
            fresh.append({next, run.key() - 1});
        next = std::max(next, run.value() + 1);
    }
    if (next <= last)
        fresh.append({next, last});

    for (const std::pair<qint64, qint64> &part : fresh) {
        // Plain names: clang before 16 lets no lambda capture a structured binding.
        const qint64 from = part.first;
        const qint64 to = part.second;
        const auto alreadyCounted = std::count_if(namedInFull.cbegin(), namedInFull.cend(),
                                                  [&](qint64 number) { return number >= from && number <= to; });
        m_total += to - from + 1 - qint64(alreadyCounted);
        // Frames are shown in number order only while room is left; the count above covers them
        // all.
        for (qint64 number = from; number <= to && m_shown.size() < m_shownAtMost; ++number) {
            if (!namedInFull.contains(number))
                show({ImageSequence::frameName(key.prefix, number, key.digits, key.suffix), namedIn, false, {}});
        }
    }
    // One run from the lowest to the highest number that first..last touches.
    qint64 from = first;
    qint64 to = last;
    auto touched = runs.upperBound(first);
    // Runs that overlap or merely adjoin first..last merge too, so 1..2 plus 3..4 become 1..4, and
    // the example above leaves one run 1..12.
    if (touched != runs.begin() && std::prev(touched).value() >= first - 1)
        --touched;
    while (touched != runs.end() && touched.key() <= last + 1) {
        from = std::min(from, touched.key());
        to = std::max(to, touched.value());
        touched = runs.erase(touched);
    }
    runs.insert(from, to);
    m_runDigits[{key.prefix, key.suffix}].insert(key.digits);
}

bool MissingList::isCountedFrame(const FrameKey &key, qint64 number) const
{
    const auto runs = m_runs.constFind(key);
    if (runs == m_runs.cend())
        return false;
    // Only the run starting at or below `number` can hold it.
    auto run = runs->upperBound(number);
    if (run == runs->cbegin())
        return false;
    --run;
    return run.value() >= number;
}

void MissingList::show(const MissingFile &file)
{
    if (m_shown.size() < m_shownAtMost)
        m_shown.append(file);
}
