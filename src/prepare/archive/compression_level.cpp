#include "compression_level.h"

namespace {

// -mx=5 goes at 1 to 10 MB/s, zip's -mx1 at a few tens, storing at the disk's
// speed (measured on 2 cores: 30 MB at -mx=5 took 11 s, storing 370 MB 1.5 s).
constexpr CompressionLevelSettings maximum{u"-mx=5", u"-mx=0", u".7z", u"-mhc=off", 50};
constexpr CompressionLevelSettings speed{u"-mx1", u"-mx0", u".zip", {}, 5};

} // namespace

const CompressionLevelSettings &settingsOf(CompressionLevel level)
{
    return level == CompressionLevel::Maximum ? maximum : speed;
}
