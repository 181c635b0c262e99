// libFuzzer target for the reader of 7za's progress stream, which reads bytes
// of an outside program. Whatever arrives, every percentage lies in 0..100, and
// reading the same bytes in two pieces ends on the same state as reading them
// whole (checked by feeding a closing percentage after both).

#include "prepare/archive/sevenzip_progress.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype split = size > 0 ? qsizetype(data[0]) % (qsizetype(size) + 1) : 0;

    SevenZipProgress whole;
    const std::optional<int> wholeLast = whole.feed(bytes);
    SevenZipProgress pieces;
    const std::optional<int> first = pieces.feed(bytes.first(split));
    const std::optional<int> second = pieces.feed(bytes.sliced(split));
    const std::optional<int> piecesLast = second ? second : first;

    for (const std::optional<int> &percent : {wholeLast, first, second}) {
        if (percent && (*percent < 0 || *percent > 100))
            std::abort();
    }
    if (wholeLast != piecesLast)
        std::abort();
    if (whole.feed("\b 7%") != pieces.feed("\b 7%"))
        std::abort();
    return 0;
}
