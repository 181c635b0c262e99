#pragma once

#include "prepare/lightwave/image_sequence.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

// A sequence's frame names: the prefix as written, the number padded with
// zeros to `digits`, the suffix (ImageSequence::frameName).
struct FrameKey
{
    QString prefix;
    int digits = 0;
    QString suffix;

    friend bool operator==(const FrameKey &, const FrameKey &) = default;
};

inline size_t qHash(const FrameKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.prefix, key.digits, key.suffix);
}

// One missing file as the box and the log name it.
struct MissingFile
{
    // As written in the naming file; a missing frame by its file name.
    QString path;
    // The scene or object that names it, relative to the project directory.
    QString namedIn;
    // The file is there but could not be read.
    bool unreadable = false;
    // For an unreadable file: why, for the log file.
    QString reason;
};

// What is missing, as the box and the log show it: the first files in the
// order they were first named, each once, and how many there are in all.
// Frames are kept as runs of numbers, never one by one, so a file that claims
// a million frames costs no more than one that claims ten. A frame is the same
// file as a name written out in full when the name reads as that frame.
class MissingList
{
public:
    explicit MissingList(qsizetype shownAtMost);

    void addFile(const MissingFile &file);
    // Frames `first` to `last` of the sequence, named in `namedIn`.
    void addFrames(const FrameKey &key, qint64 first, qint64 last, const QString &namedIn);

    const QList<MissingFile> &shown() const { return m_shown; }
    qint64 total() const { return m_total; }

private:
    using PrefixAndSuffix = std::pair<QString, QString>;

    bool isCountedFrame(const FrameKey &key, qint64 number) const;
    void show(const MissingFile &file);

    qsizetype m_shownAtMost;
    QList<MissingFile> m_shown;
    qint64 m_total = 0;
    QSet<QString> m_files;
    // For each sequence, the frames counted, as runs: first number to last.
    QHash<FrameKey, QMap<qint64, qint64>> m_runs;
    // The digits of the sequences counted, by their prefix and suffix.
    QHash<PrefixAndSuffix, QSet<int>> m_runDigits;
    // How the names written out in full read as frames, by prefix and suffix.
    QHash<PrefixAndSuffix, QList<ImageSequence::Reading>> m_fileReadings;
};
