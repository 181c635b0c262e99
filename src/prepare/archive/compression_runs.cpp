#include "compression_runs.h"

#include "archive_sets.h"
#include "prepare/archive_messages.h"

namespace Text = ArchiveMessages;

namespace {

// How many times longer a byte takes to compress than to store, for the bar's
// share of each run: -mx=5 goes at 1 to 10 MB/s, zip's -mx1 at a few tens,
// storing at the disk's speed (measured on 2 cores: 30 MB at -mx=5 took 11 s,
// storing 370 MB 1.5 s).
constexpr qint64 compressingCostPerByte = 50;
constexpr qint64 fastCompressingCostPerByte = 5;

} // namespace

QList<CompressionRun> compressionRuns(const QString &writtenName, bool maximumCompression, const ArchiveSets &sets,
                                      const QString &listFile)
{
    const QStringList common{Text::listCharsetSwitch.toString(), Text::progressSwitch.toString(),
                             Text::quietOutputSwitch.toString()};
    QStringList walk =
        QStringList{Text::addCommand.toString(), writtenName,
                    (maximumCompression ? Text::maximumLevelSwitch : Text::maximumSpeedSwitch).toString(),
                    Text::recurseSwitch.toString()} +
        common;
    const qint64 compressingWeight =
        1 + sets.compressedBytes * (maximumCompression ? compressingCostPerByte : fastCompressingCostPerByte);
    if (sets.stored.isEmpty())
        return {{walk, compressingWeight}};

    walk.append(Text::excludeListPrefix + listFile);
    const QStringList store =
        QStringList{Text::addCommand.toString(), writtenName,
                    (maximumCompression ? Text::storedLevelSwitch : Text::storedSpeedSwitch).toString()} +
        common + QStringList{Text::listPrefix + listFile};
    return {{walk, compressingWeight}, {store, 1 + sets.storedBytes}};
}
