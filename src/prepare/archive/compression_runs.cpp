/*
 * Builds the 7za command lines for one folder's sets: a walking run with the level's switch and
 * recursion, plus, when there is a stored set, a run that adds the listed names with the store
 * switch.
 */
#include "compression_runs.h"

#include "archive_sets.h"
#include "sevenzip_switches.h"

namespace Switch = SevenZipSwitches;

QList<CompressionRun> compressionRuns(const QString &writtenName, CompressionLevel level, const ArchiveSets &sets,
                                      const QString &listFile)
{
    const CompressionLevelSettings &settings = settingsOf(level);
    const QStringList common{Switch::listCharsetSwitch.toString(), Switch::progressSwitch.toString(),
                             Switch::quietOutputSwitch.toString()};
    QStringList walk = QStringList{Switch::addCommand.toString(), writtenName, settings.levelSwitch.toString(),
                                   Switch::recurseSwitch.toString()} +
                       common;
    // Bytes times the level's cost, plus one so that an empty set still gets a share: 2,000,000
    // bytes at a cost of 50 weigh 100,000,001.
    const qint64 compressingWeight = 1 + sets.compressedBytes * settings.costPerByte;
    if (sets.stored.isEmpty())
        return {{walk, compressingWeight}};

    // The walk leaves out the listed names, so that no file is added twice.
    walk.append(Switch::excludeListPrefix + listFile);
    const QStringList store =
        QStringList{Switch::addCommand.toString(), writtenName, settings.storedSwitch.toString()} + common +
        QStringList{Switch::listPrefix + listFile};
    return {{walk, compressingWeight}, {store, 1 + sets.storedBytes}};
}
