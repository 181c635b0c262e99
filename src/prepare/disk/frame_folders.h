#pragma once

#include "prepare/lightwave/image_sequence.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The folders the missing-files check looks into for the frames of image
// sequences, each listed once per check however many sequences name it. A
// lookup takes the names that start with its prefix from the sorted listing,
// so its cost follows the files there, never the range a sequence claims; the
// frames beside a marker are looked at once, however many markers name them.
class FrameFolders
{
public:
    // The numbers from `first` to `last`, sorted and each once, of the plain
    // files in `folder` that frameName(namePrefix, number, digits, suffix) names.
    QList<qint64> numbersOf(const QString &folder, const QString &namePrefix, int digits, const QString &suffix,
                            qint64 first, qint64 last);

    // The plain files in `folder` read as frames of `base`: the base, digits, and a
    // suffix that does not start with a digit.
    QList<ImageSequence::Frame> framesOf(const QString &folder, const QString &base);

    // How many folders were listed: what a check costs follows it.
    qint64 listingsMade() const { return m_listingsMade; }

private:
    QList<ImageSequence::Frame> allFramesOf(const QString &folder, const QString &base);
    // The names in the folder (sub-folders left out) that start with `prefix`.
    QStringList namesStartingWith(const QString &folder, const QString &prefix);

    QHash<QString, QStringList> m_listings;
    QHash<QString, QList<ImageSequence::Frame>> m_frames;
    qint64 m_listingsMade = 0;
};
