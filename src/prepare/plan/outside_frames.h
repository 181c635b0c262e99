#pragma once

#include "outside_files.h"
#include "prepare/disk/file_facts.h"
#include "prepare/lightwave/image_sequence.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

// The frames of image sequences in folders outside the project that go into
// the archive. The facts judge each frame once per check, however many clips
// or markers name its sequence; each is added once: the cost follows the
// files in the folder, never the number of names.
class OutsideFrames
{
public:
    OutsideFrames(OutsideFiles::Collector &collector, FileFacts &facts);

    // The numbers from the range's first to its last of the set's frames that
    // may be added, each added under its name in the range, `namedIn` naming it.
    QList<qint64> addRange(const FrameSet &set, const ImageSequence::Range &frames, const QString &namedIn);

    // Adds the frames beside an older sequence marker (the set's name before
    // the numbers is the marker's in its folder), named after `base` as written.
    void addMarked(const FrameSet &set, const QString &base, const QString &namedIn);

private:
    OutsideFiles::Collector &m_collector;
    FileFacts &m_facts;
    // The ranges whose frames were added already, by the facts' list they come from.
    QHash<const FileFacts::OutsideNumbers *, QList<ImageSequence::Run>> m_addedRanges;
    QSet<const FileFacts::OutsideMarked *> m_addedMarked;
};
