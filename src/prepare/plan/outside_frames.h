#pragma once

#include "frame_folders.h"
#include "outside_files.h"
#include "prepare/lightwave/image_sequence.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>

// The frames of image sequences in folders outside the project that may be
// added to the archive. Each frame is judged once per check, however many
// clips or markers name its sequence, and added once: the cost follows the
// files in the folder, never the number of names.
class OutsideFrames
{
public:
    OutsideFrames(OutsideFiles::Collector &collector, FrameFolders &folders, const std::function<void()> &keepAlive);

    // The numbers from the range's first to its last of the frames in the real
    // `folder` that may be added (the names there start with `namePrefix`),
    // each added under its name in the range, `namedIn` naming it.
    QList<qint64> addRange(const QString &folder, const QString &namePrefix, const ImageSequence::Range &frames,
                           const QString &namedIn);

    // The frames beside an older sequence marker, `base` as written, whose name
    // in the real `folder` is `nameInFolder`, that may be added.
    QList<ImageSequence::Frame> markedFrames(const QString &folder, const QString &nameInFolder);
    // Adds them, named after `base`: once the frames make a sequence.
    void addMarked(const QString &folder, const QString &nameInFolder, const QString &base, const QString &namedIn);

private:
    struct Numbered
    {
        QList<qint64> numbers;
        QList<OutsideFiles::OutsideFile> files;
        // The ranges whose frames were added already.
        QList<ImageSequence::Run> added;
    };
    struct Marked
    {
        QList<ImageSequence::Frame> frames;
        QList<OutsideFiles::OutsideFile> files;
        bool added = false;
    };

    Numbered &numbered(const QString &folder, const QString &namePrefix, int digits, const QString &suffix);
    Marked &marked(const QString &folder, const QString &nameInFolder);

    OutsideFiles::Collector &m_collector;
    FrameFolders &m_folders;
    const std::function<void()> &m_keepAlive;
    QHash<QString, Numbered> m_numbered;
    QHash<QString, Marked> m_marked;
};
