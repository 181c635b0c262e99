#include "job_progress.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr qint64 fullPercent = 100;

} // namespace

JobProgress::JobProgress(const QList<qint64> &runWeights, int maximum)
    : m_weights(runWeights)
    , m_total(std::accumulate(runWeights.cbegin(), runWeights.cend(), qint64(0)))
    , m_maximum(maximum)
{}

int JobProgress::value(int run, int percent)
{
    if (m_total <= 0 || run < 0 || run >= m_weights.size())
        return m_last;
    const qint64 before = std::accumulate(m_weights.cbegin(), m_weights.cbegin() + run, qint64(0));
    const qint64 done = before + m_weights.at(run) * std::clamp<qint64>(percent, 0, fullPercent) / fullPercent;
    // Weights are byte counts: the product stays far inside 64 bits for any project on a disk.
    const int bar = int(done * m_maximum / m_total);
    m_last = std::max(m_last, std::min(bar, m_maximum - 1));
    return m_last;
}
