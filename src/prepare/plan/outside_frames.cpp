#include "outside_frames.h"

#include <algorithm>
#include <limits>

OutsideFrames::OutsideFrames(OutsideFiles::Collector &collector, FrameFolders &folders,
                             const std::function<void()> &keepAlive)
    : m_collector(collector)
    , m_folders(folders)
    , m_keepAlive(keepAlive)
{}

OutsideFrames::Numbered &OutsideFrames::numbered(const QString &folder, const QString &namePrefix, int digits,
                                                 const QString &suffix)
{
    const QString key = folder + u'\n' + namePrefix + u'\n' + QString::number(digits) + u'\n' + suffix;
    auto known = m_numbered.find(key);
    if (known != m_numbered.end())
        return *known;
    Numbered found;
    const qint64 lowest = std::numeric_limits<qint64>::min();
    const qint64 highest = std::numeric_limits<qint64>::max();
    for (const qint64 number : m_folders.numbersOf(folder, namePrefix, digits, suffix, lowest, highest)) {
        if (m_keepAlive)
            m_keepAlive();
        const QString name = ImageSequence::frameName(namePrefix, number, digits, suffix);
        if (std::optional<OutsideFiles::OutsideFile> file = m_collector.judgeFrame({folder, name, false})) {
            found.numbers.append(number);
            found.files.append(std::move(*file));
        }
    }
    return *m_numbered.emplace(key, std::move(found));
}

QList<qint64> OutsideFrames::addRange(const QString &folder, const QString &namePrefix,
                                      const ImageSequence::Range &frames, const QString &namedIn)
{
    Numbered &outside = numbered(folder, namePrefix, frames.digits, frames.suffix);
    const auto from = std::lower_bound(outside.numbers.cbegin(), outside.numbers.cend(), frames.first);
    const auto to = std::upper_bound(from, outside.numbers.cend(), frames.last);
    const bool addedBefore = std::any_of(outside.added.cbegin(), outside.added.cend(), [&](const auto &run) {
        return run.first <= frames.first && frames.last <= run.second;
    });
    if (from != to && !addedBefore) {
        for (auto number = from; number != to; ++number) {
            m_collector.addFrame(outside.files.at(number - outside.numbers.cbegin()),
                                 ImageSequence::frameName(frames.prefix, *number, frames.digits, frames.suffix),
                                 namedIn);
        }
        outside.added.append({frames.first, frames.last});
    }
    return QList<qint64>(from, to);
}

OutsideFrames::Marked &OutsideFrames::marked(const QString &folder, const QString &nameInFolder)
{
    const QString key = folder + u'\n' + nameInFolder;
    auto known = m_marked.find(key);
    if (known != m_marked.end())
        return *known;
    Marked found;
    for (const ImageSequence::Frame &frame : m_folders.framesOf(folder, nameInFolder)) {
        if (m_keepAlive)
            m_keepAlive();
        const QString name = ImageSequence::frameName(nameInFolder, frame.number, frame.digits, frame.suffix);
        if (std::optional<OutsideFiles::OutsideFile> file = m_collector.judgeFrame({folder, name, false})) {
            found.frames.append(frame);
            found.files.append(std::move(*file));
        }
    }
    return *m_marked.emplace(key, std::move(found));
}

QList<ImageSequence::Frame> OutsideFrames::markedFrames(const QString &folder, const QString &nameInFolder)
{
    return marked(folder, nameInFolder).frames;
}

void OutsideFrames::addMarked(const QString &folder, const QString &nameInFolder, const QString &base,
                              const QString &namedIn)
{
    Marked &outside = marked(folder, nameInFolder);
    for (qsizetype i = 0; !outside.added && i < outside.files.size(); ++i) {
        const ImageSequence::Frame &frame = outside.frames.at(i);
        m_collector.addFrame(outside.files.at(i),
                             ImageSequence::frameName(base, frame.number, frame.digits, frame.suffix), namedIn);
    }
    outside.added = true;
}
