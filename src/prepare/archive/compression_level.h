#pragma once

#include <QStringView>

// The answer to the compression question, as every part of the job needs it.
enum class CompressionLevel
{
    Maximum,
    Speed,
};

// What one level means to 7za and to the progress bar.
struct CompressionLevelSettings
{
    // For the compressed set and the log.
    QStringView levelSwitch;
    // For the stored set, in the switch syntax of the level's format.
    QStringView storedSwitch;
    // 7za picks the format from the name it writes: 7z for the maximum, zip for the speed.
    QStringView formatSuffix;
    // Has 7za write the archive's list of entries as it is, where the format
    // compresses it (7z): for an archive the next run rewrites anyway.
    QStringView plainHeaderSwitch;
    // How many times longer a byte takes to compress than to store, for the bar's share of each run.
    qint64 costPerByte = 1;
};

const CompressionLevelSettings &settingsOf(CompressionLevel level);
