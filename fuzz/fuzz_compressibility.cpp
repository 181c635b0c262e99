// libFuzzer target for the judge of a file's content, which reads the bytes of
// the customer's files. Whatever arrives, the randomness test's verdict is the
// one an independent reckoning gives: the spread of the byte values and of the
// steps between neighbours, as Shannon's entropy in long double, each against
// 8 bits less the shortfall random bytes of that length have and the margin.
// Where a spread lies within a hair of its bound the two roundings may
// differ; there no verdict is right or wrong, and none is asked for.

#include "prepare/archive/compressibility.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace {

constexpr long double margin = 0.1L;
constexpr long double tooCloseToCall = 1e-9L;

// Bits a value carry, and whether it lies too close to `bound` to call.
struct Spread
{
    bool atLeast = false;
    bool tooClose = false;
};

Spread spread(const std::array<long double, 256> &counts, long double total, long double bound)
{
    long double bits = 0;
    for (const long double count : counts) {
        if (count > 0)
            bits -= count / total * std::log2(count / total);
    }
    return {bits >= bound, std::fabs(bits - bound) < tooCloseToCall};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const bool random = Compressibility::looksRandom(bytes);
    (void)Compressibility::compresses(bytes);
    if (size < 2) {
        if (random)
            std::abort();
        return 0;
    }

    std::array<long double, 256> values{};
    std::array<long double, 256> steps{};
    for (size_t i = 0; i < size; ++i) {
        values[data[i]] += 1;
        if (i > 0)
            steps[uint8_t(data[i] - data[i - 1])] += 1;
    }
    const long double bound = 8.0L - 255.0L / (2.0L * static_cast<long double>(size) * std::log(2.0L)) - margin;
    const Spread ofValues = spread(values, static_cast<long double>(size), bound);
    const Spread ofSteps = spread(steps, static_cast<long double>(size - 1), bound);
    // A clear "no" on either side decides, however close the other lies.
    if ((!ofValues.atLeast && !ofValues.tooClose) || (!ofSteps.atLeast && !ofSteps.tooClose)) {
        if (random)
            std::abort();
    } else if (!ofValues.tooClose && !ofSteps.tooClose && random != (ofValues.atLeast && ofSteps.atLeast)) {
        std::abort();
    }
    return 0;
}
