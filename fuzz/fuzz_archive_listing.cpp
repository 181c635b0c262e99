// libFuzzer target for the reader of `7za l -slt` listings, which reads bytes
// of an outside program (a 7za in the base directory may be anything). Whatever
// arrives, every size is -1 or more, a listing compared with itself shows no
// difference, and read in pieces (cut where the first byte says) it gives what
// it gives whole.

#include "prepare/archive/archive_comparison.h"
#include "prepare/archive/archive_listing.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<ListedFile> files = parseArchiveListing(bytes);
    for (const ListedFile &file : files) {
        if (file.size < -1)
            std::abort();
    }
    if (!compareWithListing(files, files).isEmpty())
        std::abort();
    const qsizetype piece = bytes.isEmpty() ? 1 : 1 + uchar(bytes.front()) % 64;
    ArchiveListingReader reader;
    for (qsizetype position = 0; position < bytes.size(); position += piece)
        reader.feed(bytes.sliced(position, std::min(piece, bytes.size() - position)));
    if (reader.finish() != files)
        std::abort();
    return 0;
}
