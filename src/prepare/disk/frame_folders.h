#pragma once

#include "prepare/lightwave/image_sequence.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The frames of one sequence or tile set as they lie in one real folder:
// each named there `namePrefix`, its number padded with zeros to `digits`
// (ImageSequence::frameName), then `suffix`. Frames beside an older marker
// have no digits or suffix of their own: only the folder and the name
// before their numbers tell their set.
struct FrameSet
{
    QString folder;
    QString namePrefix;
    int digits = 0;
    QString suffix;

    friend bool operator==(const FrameSet &, const FrameSet &) = default;
};

inline size_t qHash(const FrameSet &set, size_t seed = 0)
{
    return qHashMulti(seed, set.folder, set.namePrefix, set.digits, set.suffix);
}

// For the standard containers that keep what they hold where it is.
struct FrameSetHash
{
    size_t operator()(const FrameSet &set) const { return qHash(set); }
};

// The folders the missing-files check looks into for the frames of image
// sequences, each listed once per check however many sequences name it. A
// lookup takes the names that start with its prefix from the sorted listing,
// so its cost follows the files there, never the range a sequence claims; the
// frames beside a marker are looked at once, however many markers name them.
class FrameFolders
{
public:
    // The numbers from `first` to `last`, sorted and each once, of the set's plain files.
    QList<qint64> numbersOf(const FrameSet &set, qint64 first, qint64 last);

    // The plain files in `folder` read as frames of `base`: the base, digits, and a
    // suffix that does not start with a digit.
    QList<ImageSequence::Frame> framesOf(const QString &folder, const QString &base);

    // How many folders were listed: what a check costs follows it.
    qint64 listingsMade() const { return m_listingsMade; }
    // How many times a set's frames were gathered from a listing.
    qint64 frameSetsGathered() const { return m_frameSetsGathered; }

private:
    QList<ImageSequence::Frame> allFramesOf(const QString &folder, const QString &base);
    // The names in the folder (sub-folders left out) that start with `prefix`.
    QStringList namesStartingWith(const QString &folder, const QString &prefix);

    QHash<QString, QStringList> m_listings;
    QHash<QString, QList<ImageSequence::Frame>> m_frames;
    qint64 m_listingsMade = 0;
    qint64 m_frameSetsGathered = 0;
};
