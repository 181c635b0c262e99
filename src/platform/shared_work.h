#pragma once

#include <QtGlobal>
#include <functional>

namespace Platform {

// Runs `work` once for every index from 0 to `count` - 1, the processors
// sharing the indices out a few at a time, the caller among them; returns
// when all are done. Too few indices for a second thread, or no thread to be
// had, and the caller does them all. `work` must be safe to run on several
// threads at once for different indices.
void shareOut(qsizetype count, const std::function<void(qsizetype)> &work);

} // namespace Platform
