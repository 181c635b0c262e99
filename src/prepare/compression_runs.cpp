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
    const QStringList common{Text::listCharsetSwitch.toString(), Text::progressSwitch.toString(),
                             Text::quietOutputSwitch.toString()};
    QStringList walk =
        QStringList{Text::addCommand.toString(), writtenName,
                    (maximumCompression ? Text::maximumLevelSwitch : Text::maximumSpeedSwitch).toString(),
                    Text::recurseSwitch.toString()} +
        common;
    if (sets.stored.isEmpty())
        return {{walk, 1 + sets.compressedBytes * compressingCostPerByte}};

    walk.append(Text::excludeListPrefix + listFile);
    const QStringList store =
        QStringList{Text::addCommand.toString(), writtenName,
                    (maximumCompression ? Text::storedLevelSwitch : Text::storedSpeedSwitch).toString()} +
        common + QStringList{Text::listPrefix + listFile};
    return {{walk, 1 + sets.compressedBytes * compressingCostPerByte}, {store, 1 + sets.storedBytes}};
}
