#include "shared_work.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace Platform {

namespace {

// Fewer indices than this a thread are done by the caller alone: starting a
// thread would cost more than it saves. Threads take this many at a time.
constexpr qsizetype indicesPerThread = 64;
constexpr qsizetype indicesPerTake = 16;

} // namespace

void shareOut(qsizetype count, const std::function<void(qsizetype)> &work)
{
    std::atomic<qsizetype> next = 0;
    const auto take = [&] {
        for (;;) {
            const qsizetype first = next.fetch_add(indicesPerTake);
            if (first >= count)
                return;
            for (qsizetype index = first; index < std::min(first + indicesPerTake, count); ++index)
                work(index);
        }
    };
    const qsizetype processors = qsizetype(std::max(1U, std::thread::hardware_concurrency()));
    const qsizetype helpers = std::min(processors, count / indicesPerThread) - 1;
    std::vector<std::thread> threads;
    for (qsizetype helper = 0; helper < helpers; ++helper) {
        try {
            threads.emplace_back(take);
        } catch (const std::system_error &) {
            // No thread to be had: the caller does what is left.
            break;
        }
    }
    take();
    for (std::thread &thread : threads)
        thread.join();
}

} // namespace Platform
