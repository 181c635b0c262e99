#include "sequence_plan.h"

#include "prepare/lightwave/lightwave_file_reference.h"

#include <algorithm>

namespace MissingFiles {

SequencePlan::SequencePlan(FileFacts &facts, OutsideFiles::Collector *outside, MissingList &missing)
    : m_facts(facts)
    , m_outside(outside)
    , m_missing(missing)
{}

// Where frames named so lie: in the project, else outside it when outside
// files are added; none when neither.
std::optional<SequencePlan::Place> SequencePlan::framePlace(const QString &written)
{
    const std::optional<WrittenPaths::Place> place = m_facts.resolve(written);
    if (!place || (!place->inProject && !m_outside))
        return std::nullopt;
    return Place{place->folder, place->name, !place->inProject};
}

SequencePlan::FrameAt SequencePlan::frameAt(const QString &name, const Naming &naming)
{
    const std::optional<WrittenPaths::Place> place = m_facts.resolve(name);
    if (!place)
        return FrameAt::Nowhere;
    if (place->inProject)
        return m_facts.isPlainFile(place->path()) ? FrameAt::Project : FrameAt::Nowhere;
    const std::optional<OutsideFiles::OutsideFile> file = m_outside ? m_facts.outsideFile(*place) : std::nullopt;
    if (!file)
        return FrameAt::Nowhere;
    m_outside->addFrame({file->place.folder, {}}, *file, name, naming.shown);
    return FrameAt::Outside;
}

QList<qint64> SequencePlan::addOutsideRange(const FrameSet &set, const ImageSequence::Range &frames,
                                            const QString &namedIn)
{
    const FileFacts::OutsideNumbers &outside = m_facts.outsideNumbers(set);
    const auto from = std::lower_bound(outside.numbers.cbegin(), outside.numbers.cend(), frames.first);
    const auto to = std::upper_bound(from, outside.numbers.cend(), frames.last);
    QList<ImageSequence::Run> &added = m_addedRanges[&outside];
    const bool addedBefore = std::any_of(added.cbegin(), added.cend(), [&](const auto &run) {
        return run.first <= frames.first && frames.last <= run.second;
    });
    if (from != to && !addedBefore) {
        for (auto number = from; number != to; ++number) {
            m_outside->addFrame({set.folder, set.namePrefix}, outside.files.at(number - outside.numbers.cbegin()),
                                ImageSequence::frameName(frames.prefix, *number, frames.digits, frames.suffix),
                                namedIn);
        }
        added.append({frames.first, frames.last});
    }
    return QList<qint64>(from, to);
}

void SequencePlan::addOutsideMarked(const FrameSet &set, const QString &base, const QString &namedIn)
{
    const FileFacts::OutsideMarked &outside = m_facts.outsideMarked(set);
    if (m_addedMarked.contains(&outside))
        return;
    for (qsizetype i = 0; i < outside.files.size(); ++i) {
        const ImageSequence::Frame &frame = outside.frames.at(i);
        m_outside->addFrame({set.folder, set.namePrefix}, outside.files.at(i),
                            ImageSequence::frameName(base, frame.number, frame.digits, frame.suffix), namedIn);
    }
    m_addedMarked.insert(&outside);
}

void SequencePlan::checkRange(const ImageSequence::Range &frames, const Naming &naming)
{
    const FrameKey key{frames.prefix, frames.digits, frames.suffix};
    const QString firstName = ImageSequence::frameName(frames.prefix, frames.first, frames.digits, frames.suffix);
    const std::optional<Place> place = framePlace(firstName);
    if (!place) {
        m_missing.addFrames(key, frames.first, frames.last, naming.shown);
        return;
    }
    // A suffix with a folder in it puts each frame in a folder of its own
    // (LightWave writes none such): each is looked at alone.
    if (frames.suffix.contains(u'/') || frames.suffix.contains(u'\\')) {
        checkFrameByFrame(frames, naming);
        return;
    }
    // The name before the number, as the first frame's name in the folder has it.
    const qsizetype numberAndSuffix = ImageSequence::frameName({}, frames.first, frames.digits, frames.suffix).size();
    const FrameSet set{place->folder, place->name.chopped(numberAndSuffix), frames.digits, frames.suffix};
    QList<qint64> present;
    if (place->outside) {
        // Outside the project, a frame counts once a regular file of it may be added.
        present = addOutsideRange(set, frames, naming.shown);
        if (!present.isEmpty())
            m_outside->renameSequence(naming.path, frames.prefix, {set.folder, set.namePrefix}, set.namePrefix);
    } else {
        present = m_facts.folders().numbersOf(set, frames.first, frames.last);
    }
    for (const auto &[first, last] : ImageSequence::missingRuns(present, frames.first, frames.last))
        m_missing.addFrames(key, first, last, naming.shown);
}

// Each frame of the range looked at alone; the sequence renamed by where
// its prefix leads when a frame of it comes from outside.
void SequencePlan::checkFrameByFrame(const ImageSequence::Range &frames, const Naming &naming)
{
    const FrameKey key{frames.prefix, frames.digits, frames.suffix};
    bool anyOutside = false;
    for (qint64 number = frames.first; number <= frames.last; ++number) {
        m_facts.keepAlive();
        const QString name = ImageSequence::frameName(frames.prefix, number, frames.digits, frames.suffix);
        const FrameAt at = frameAt(name, naming);
        if (at == FrameAt::Nowhere)
            m_missing.addFrames(key, number, number, naming.shown);
        anyOutside = anyOutside || at == FrameAt::Outside;
    }
    const std::optional<WrittenPaths::Place> prefix = anyOutside ? m_facts.resolve(frames.prefix) : std::nullopt;
    if (prefix)
        m_outside->renameSequence(naming.path, frames.prefix, {prefix->folder, {}}, prefix->name);
}

// Without a frame, or spread wider than a sequence can be, the sequence is
// listed by its written name; else each frame missing between its lowest
// and its highest.
void SequencePlan::checkMarked(const QString &written, const Naming &naming)
{
    const QString &namedIn = naming.shown;
    const QString base = written.chopped(LightwaveFiles::sequenceMarker.size());
    const std::optional<Place> place = framePlace(base);
    const bool outside = place && place->outside;
    const FrameSet set = place ? FrameSet{place->folder, place->name, 0, {}} : FrameSet{};
    // Outside the project only regular files count; they are added once the frames make a sequence.
    const QList<ImageSequence::Frame> frames = !place    ? QList<ImageSequence::Frame>()
                                               : outside ? m_facts.outsideMarked(set).frames
                                                         : m_facts.folders().framesOf(set.folder, set.namePrefix);
    const ImageSequence::Gaps gaps = ImageSequence::gaps(frames);
    if (frames.isEmpty() || gaps.tooLong) {
        m_missing.addFile({written, namedIn, false, {}});
        return;
    }
    if (outside) {
        addOutsideMarked(set, base, namedIn);
        m_outside->renameSequence(naming.path, written, {place->folder, place->name},
                                  place->name + LightwaveFiles::sequenceMarker);
    }
    for (const auto &[first, last] : gaps.missing)
        m_missing.addFrames({base, gaps.digits, gaps.suffix}, first, last, namedIn);
}

void SequencePlan::checkTiles(const QString &written, const ImageSequence::Range &tiles, const Naming &naming)
{
    const std::optional<Place> place = framePlace(written);
    // The tile and the suffix lie in the last part of the name, which the place keeps as written.
    const qsizetype tileAndSuffix = written.size() - tiles.prefix.size();
    FrameSet set;
    QList<qint64> present;
    if (place && place->name.size() >= tileAndSuffix) {
        // The name before the tile, as the name in the folder has it.
        set = {place->folder, place->name.chopped(tileAndSuffix), tiles.digits, tiles.suffix};
        present = place->outside ? addOutsideRange(set, tiles, naming.shown)
                                 : m_facts.folders().numbersOf(set, tiles.first, tiles.last);
    }
    if (present.isEmpty()) {
        m_missing.addFile({written, naming.shown, false, {}});
        return;
    }
    if (place->outside)
        m_outside->renameSequence(naming.path, written, {set.folder, set.namePrefix}, place->name);
    // A set's absent tiles are noted once, however many names lead to it; counted, not walked.
    if (m_notedTileSets.contains(set))
        return;
    m_notedTileSets.insert(set);
    for (const auto &[first, last] : ImageSequence::missingRuns(present, present.constFirst(), present.constLast())) {
        for (qint64 tile = first; tile <= last && m_absentTiles.first.size() < listedAtMost; ++tile) {
            m_absentTiles.first.append(
                {ImageSequence::frameName(tiles.prefix, tile, tiles.digits, tiles.suffix), naming.shown, false, {}});
        }
        m_absentTiles.total += last - first + 1;
    }
}

} // namespace MissingFiles
