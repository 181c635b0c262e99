// libFuzzer target for the judge of a file's content, which reads the bytes of
// the customer's files. Whatever arrives, the randomness test gives the same
// verdict for the bytes shifted by a constant and for the bytes read backwards:
// both keep how often each value and each step between neighbours occurs, and
// the test adds its sums in whole numbers, which no order of adding changes.

#include "prepare/archive/compressibility.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const bool random = Compressibility::looksRandom(bytes);

    QByteArray shifted = bytes;
    for (char &byte : shifted)
        byte = char(uchar(byte) + 101);
    QByteArray backwards = bytes;
    std::reverse(backwards.begin(), backwards.end());
    if (Compressibility::looksRandom(shifted) != random || Compressibility::looksRandom(backwards) != random)
        std::abort();

    (void)Compressibility::compresses(bytes);
    return 0;
}
