#include "lightwave_object_clips.h"

#include "clip_names.h"
#include "iff_window.h"
#include "lwo3_clips.h"
#include "reader_problems.h"

#include <QIODevice>

namespace LightwaveObjectClips {

namespace {

constexpr qint64 formHeaderSize = 12;
constexpr qint64 chunkHeaderSize = 8;
constexpr qint64 subChunkHeaderSize = 6;

enum class Format
{
    Lwo2,
    Lwo3,
    // LWOB and LWLO: images named in the surfaces.
    Older,
    // Another IFF form: its files cannot be told.
    Unknown,
};

// The sub-chunks (four-letter id, 16-bit length) that follow the first `skip`
// bytes of `data`, which lies in the file where `origin` says; each handed on
// with the origin of its data, inside a container of its own. False when one
// runs past the end: `failed` then receives its id, empty when the data is too
// short to skip.
template <typename Handler>
bool forEachSubChunk(ClipNames &names, QByteArrayView data, ClipNames::Origin origin, qsizetype skip, Handler handle,
                     QByteArray &failed)
{
    if (data.size() < skip)
        return false;
    QByteArrayView rest = data.sliced(skip);
    while (rest.size() >= subChunkHeaderSize) {
        const qint64 offset = origin.offset + (rest.data() - data.data());
        const QByteArrayView id = rest.first(4);
        const qsizetype length = Iff::bigEndian16(rest.sliced(4, 2));
        rest = rest.sliced(subChunkHeaderSize);
        if (length > rest.size()) {
            failed = id.toByteArray();
            return false;
        }
        const bool padded = (length & 1) && rest.size() > length;
        const auto container = [&] {
            return names.addContainer({offset + 4, 2, offset + subChunkHeaderSize, length, padded, origin.container});
        };
        handle(id, rest.first(length), offset + subChunkHeaderSize, container);
        rest = rest.sliced(std::min(rest.size(), length + (length & 1)));
    }
    return true;
}

// CLIP of LWO2: a 32-bit index, then sub-chunks.
bool readClip(ClipNames &names, QByteArrayView data, ClipNames::Origin origin, QByteArray &failed)
{
    return forEachSubChunk(
        names, data, origin, 4,
        [&](QByteArrayView id, QByteArrayView body, qint64 offset, const auto &container) {
            if (ClipNames::namesFiles(id))
                names.addClipData(id, body, {offset, container()});
        },
        failed);
}

// SURF of the older formats: the surface name (a padded string), then sub-chunks.
bool readSurface(ClipNames &names, QByteArrayView data, ClipNames::Origin origin, QByteArray &failed)
{
    QByteArrayView rest = data;
    Iff::takeString(rest);
    return forEachSubChunk(
        names, data, origin, data.size() - rest.size(),
        [&](QByteArrayView id, QByteArrayView body, qint64 offset, const auto &container) {
            if (ClipNames::isSurfaceImage(id))
                names.addName(id, body, {offset, container()});
        },
        failed);
}

// LWO2 and the older formats: a flat list of chunks, of which only the
// naming chunks are read.
bool readFlat(Iff::Window &window, qint64 end, Format format, ClipNames &names, QString &problem)
{
    using namespace ReaderProblems;
    const QByteArrayView namingChunk = format == Format::Lwo2 ? "CLIP" : "SURF";
    qint64 position = formHeaderSize;
    for (qint64 chunks = 0; end - position >= chunkHeaderSize; ++chunks) {
        const std::optional<QByteArrayView> chunkHeader = window.view(position, chunkHeaderSize);
        if (!chunkHeader) {
            problem = chunkHeaderCut.toString().arg(end - position).arg(position);
            return false;
        }
        // Kept apart from the window, which moves on with the next read.
        const Iff::Id idBytes = Iff::idOf(*chunkHeader);
        const QByteArrayView id = idBytes.view();
        const qint64 length = Iff::bigEndian32(chunkHeader->sliced(4, 4));
        const qint64 dataStart = position + chunkHeaderSize;
        if (!Iff::isId(id)) {
            problem = notAnId.toString().arg(position).arg(idText(id));
            return false;
        }
        if (chunks >= maximumChunks) {
            problem = tooManyChunks.toString().arg(maximumChunks);
            return false;
        }
        if (length > end - dataStart) {
            problem = chunkPastForm.toString().arg(idText(id)).arg(position).arg(end);
            return false;
        }
        if (id == namingChunk) {
            const std::optional<QByteArray> data =
                length > maximumNamingChunk ? std::nullopt : window.bytes(dataStart, length);
            if (!data) {
                problem = namingChunkTooLong.toString().arg(idText(id)).arg(position).arg(maximumNamingChunk);
                return false;
            }
            const bool padded = (length & 1) && dataStart + length < end;
            const ClipNames::Origin origin{dataStart,
                                           names.addContainer({position + 4, 4, dataStart, length, padded, 0})};
            QByteArray failed;
            if (!(format == Format::Lwo2 ? readClip(names, *data, origin, failed)
                                         : readSurface(names, *data, origin, failed))) {
                problem = subChunkPastChunk.toString().arg(idText(failed), idText(id)).arg(position);
                return false;
            }
        }
        position = dataStart + length + (length & 1);
    }
    return true;
}

Format formatOf(QByteArrayView type)
{
    if (type == "LWO2")
        return Format::Lwo2;
    if (type == "LWO3")
        return Format::Lwo3;
    if (type == "LWOB" || type == "LWLO")
        return Format::Older;
    return Format::Unknown;
}

} // namespace

Result read(QIODevice &object, Sites sites)
{
    Result result;
    Iff::Window window(object);
    const std::optional<QByteArray> header = window.bytes(0, formHeaderSize);
    if (!header || !header->startsWith("FORM")) {
        result.problem = ReaderProblems::notIff.toString();
        return result;
    }
    const qint64 end = chunkHeaderSize + qint64(Iff::bigEndian32(QByteArrayView(*header).sliced(4, 4)));
    if (end < formHeaderSize || end > window.deviceSize()) {
        result.problem = ReaderProblems::formPastEnd.toString().arg(end - chunkHeaderSize).arg(window.deviceSize());
        return result;
    }
    // A form this reader does not know stays unreadable rather than counting
    // as an object without files.
    const QByteArrayView type = QByteArrayView(*header).sliced(8, 4);
    const Format format = formatOf(type);
    if (format == Format::Unknown) {
        result.problem = ReaderProblems::unknownForm.toString().arg(ReaderProblems::idText(type));
        return result;
    }

    ClipNames names(sites == Sites::Recorded);
    // The top form, container 0: its length counts every name.
    names.addContainer({4, 4, chunkHeaderSize, end - chunkHeaderSize, false, -1});
    const bool whole = format == Format::Lwo3 ? Lwo3::readClips(window, formHeaderSize, end, names, result.problem)
                                              : readFlat(window, end, format, names, result.problem);
    if (!whole)
        return result;
    result.readable = true;
    result.files = names.take();
    result.sites = names.takeSites();
    return result;
}

} // namespace LightwaveObjectClips
