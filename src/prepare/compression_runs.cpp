#include "compression_runs.h"

#include "archive_messages.h"
#include "archive_sets.h"

namespace Text = ArchiveMessages;

namespace {

// Compressing takes about ten times as long per byte as storing.
constexpr qint64 compressingCostPerByte = 10;

} // namespace

QList<CompressionRun> compressionRuns(const QString &writtenName, bool maximumCompression, const ArchiveSets &sets,
                                      const QString &listFile)
{
    const bool hasStored = !sets.stored.isEmpty();
    QStringList walk{Text::addCommand.toString(), writtenName,
                     (maximumCompression ? Text::maximumLevelSwitch : Text::maximumSpeedSwitch).toString(),
                     Text::recurseSwitch.toString()};
    QStringList store{Text::addCommand.toString(), writtenName,
                      (maximumCompression ? Text::storedLevelSwitch : Text::storedSpeedSwitch).toString()};
    const QStringList common{Text::listCharsetSwitch.toString(), Text::progressSwitch.toString(),
                             Text::quietOutputSwitch.toString()};
    walk += common;
    store += common;

    QList<CompressionRun> runs;
    if (hasStored)
        walk.append(Text::excludeListPrefix + listFile);
    runs.append({walk, 1 + sets.compressedBytes * compressingCostPerByte});
    if (hasStored) {
        store.append(Text::listPrefix + listFile);
        runs.append({store, 1 + sets.storedBytes});
    }
    return runs;
}
