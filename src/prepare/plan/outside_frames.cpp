/*
 * Hands the frames of image sequences outside the project to the collector, each set of frames at
 * most once. Both methods ask the facts for the set's list of outside files and remember what was
 * added by that list's address, so another clip or marker naming the same sequence adds nothing
 * again.
 */
#include "outside_frames.h"

#include <algorithm>

OutsideFrames::OutsideFrames(OutsideFiles::Collector &collector, FileFacts &facts)
    : m_collector(collector)
    , m_facts(facts)
{}

QList<qint64> OutsideFrames::addRange(const FrameSet &set, const ImageSequence::Range &frames, const QString &namedIn)
{
    const FileFacts::OutsideNumbers &outside = m_facts.outsideNumbers(set);
    // The facts' numbers must be sorted for these searches: for numbers {1, 2, 5, 9} and a range 2
    // to 6, `from` points at 2 and `to` at 9, giving {2, 5}.
    const auto from = std::lower_bound(outside.numbers.cbegin(), outside.numbers.cend(), frames.first);
    const auto to = std::upper_bound(from, outside.numbers.cend(), frames.last);
    QList<ImageSequence::Run> &added = m_addedRanges[&outside];
    // Only a stored run that covers the whole range counts; a range that only overlaps one adds
    // its frames again, and the collector takes each frame once.
    const bool addedBefore = std::any_of(added.cbegin(), added.cend(), [&](const auto &run) {
        return run.first <= frames.first && frames.last <= run.second;
    });
    if (from != to && !addedBefore) {
        for (auto number = from; number != to; ++number) {
            m_collector.addFrame({set.folder, set.namePrefix}, outside.files.at(number - outside.numbers.cbegin()),
                                 ImageSequence::frameName(frames.prefix, *number, frames.digits, frames.suffix),
                                 namedIn);
        }
        added.append({frames.first, frames.last});
    }
    // The present numbers are returned even when they were added before, so the caller can still
    // tell which frames of the range are absent.
    return QList<qint64>(from, to);
}

void OutsideFrames::addMarked(const FrameSet &set, const QString &base, const QString &namedIn)
{
    const FileFacts::OutsideMarked &outside = m_facts.outsideMarked(set);
    if (m_addedMarked.contains(&outside))
        return;
    // `files` and `frames` run side by side: entry i of each is the same frame.
    for (qsizetype i = 0; i < outside.files.size(); ++i) {
        const ImageSequence::Frame &frame = outside.frames.at(i);
        m_collector.addFrame({set.folder, set.namePrefix}, outside.files.at(i),
                             ImageSequence::frameName(base, frame.number, frame.digits, frame.suffix), namedIn);
    }
    m_addedMarked.insert(&outside);
}
