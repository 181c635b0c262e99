#pragma once

#include "missing_list.h"

#include <QList>

namespace MissingFiles {

// The box lists this many files at most; the rest are counted.
inline constexpr qsizetype listedAtMost = 10;

// What the check found: the first files in the order first named, each once,
// and how many there are in all.
struct Findings
{
    QList<MissingFile> first;
    qint64 total = 0;
};

} // namespace MissingFiles
