#include "frame_folders.h"

#include "platform/files.h"

#include <algorithm>

namespace Files = Platform::Files;

namespace {

bool isPlainFile(const QString &path)
{
    return Files::fileSize(path) >= 0;
}

} // namespace

QList<qint64> FrameFolders::numbersOf(const FrameSet &set, qint64 first, qint64 last)
{
    const QString &folder = set.folder;
    const QString &suffix = set.suffix;
    QList<qint64> numbers;
    // frameName writes a negative number as "-" and its digits.
    for (const bool negative : {false, true}) {
        if ((negative && first >= 0) || (!negative && last < 0))
            continue;
        const QString prefix = negative ? set.namePrefix + u'-' : set.namePrefix;
        for (const QString &name : namesStartingWith(folder, prefix)) {
            const std::optional<ImageSequence::Frame> frame = ImageSequence::frameOf(prefix, name);
            if (!frame || frame->suffix != suffix)
                continue;
            const ImageSequence::Reading written{prefix, suffix, frame->number, frame->digits,
                                                 name[prefix.size()] == u'0' && frame->digits > 1};
            const qint64 number = negative ? -frame->number : frame->number;
            // The range first: only its frames are looked up on the disk.
            if (number < first || number > last || !ImageSequence::writtenWith(written, set.digits) ||
                (negative && number == 0) || !isPlainFile(folder + u'/' + name))
                continue;
            numbers.append(number);
        }
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

QList<ImageSequence::Frame> FrameFolders::framesOf(const QString &folder, const QString &base)
{
    const QString key = folder + u'\n' + base;
    auto known = m_frames.constFind(key);
    if (known == m_frames.cend())
        known = m_frames.insert(key, allFramesOf(folder, base));
    return *known;
}

QList<ImageSequence::Frame> FrameFolders::allFramesOf(const QString &folder, const QString &base)
{
    ++m_frameSetsGathered;
    QList<ImageSequence::Frame> frames;
    for (const QString &name : namesStartingWith(folder, base)) {
        std::optional<ImageSequence::Frame> frame = ImageSequence::frameOf(base, name);
        if (frame && isPlainFile(folder + u'/' + name))
            frames.append(std::move(*frame));
    }
    return frames;
}

QStringList FrameFolders::namesStartingWith(const QString &folder, const QString &prefix)
{
    auto listing = m_listings.find(folder);
    if (listing == m_listings.end()) {
        // A folder that cannot be listed holds no frame.
        QList<Files::DirectoryEntry> entries;
        (void)Files::listDirectory(folder, QStringLiteral("*.*"), entries);
        ++m_listingsMade;
        QStringList names;
        for (const Files::DirectoryEntry &entry : std::as_const(entries)) {
            if (!entry.isDirectory)
                names.append(entry.name);
        }
        std::sort(names.begin(), names.end());
        listing = m_listings.insert(folder, names);
    }
    const QStringList &names = *listing;
    QStringList found;
    for (auto name = std::lower_bound(names.cbegin(), names.cend(), prefix);
         name != names.cend() && name->startsWith(prefix); ++name)
        found.append(*name);
    return found;
}
