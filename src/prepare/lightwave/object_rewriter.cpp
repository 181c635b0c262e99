#include "object_rewriter.h"

#include "iff_window.h"
#include "lightwave_file_reference.h"
#include "lightwave_object_clips.h"
#include "lwo3_clips.h"

#include <QIODevice>
#include <QList>
#include <QtEndian>

namespace ObjectRewriter {

namespace {

constexpr qint64 formHeaderSize = 12;
constexpr qint64 chunkHeaderSize = 8;
constexpr qsizetype subChunkHeaderSize = 6;
constexpr qsizetype sequenceFixedPart = 10;
constexpr qsizetype cycleFixedPart = 4;
constexpr qint64 copyBlock = qint64{1024} * 1024;
constexpr QByteArrayView blankId = "    ";

QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray bigEndian16(quint16 value)
{
    QByteArray bytes(2, Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray padded(QByteArray data)
{
    if (data.size() & 1)
        data.append('\0');
    return data;
}

class Renaming
{
public:
    explicit Renaming(const Renamer &renamed)
        : m_renamed(renamed)
    {}

    // The string at the start of `data` renamed: the new string, zero-ended
    // and padded, followed by the rest of `data` unchanged. It is offered as
    // the reader reads it: a file's slot when it names one (neither empty nor
    // "(none)"), a sequence's prefix whenever prefix or suffix is written.
    std::optional<QByteArray> leadingString(QByteArrayView data, bool sequencePrefix = false)
    {
        QByteArrayView rest = data;
        const QByteArrayView written = Iff::takeString(rest);
        QByteArrayView afterPrefix = rest;
        const bool offered = sequencePrefix ? !written.isEmpty() || !Iff::takeString(afterPrefix).isEmpty()
                                            : LightwaveFiles::named(written).has_value();
        if (!offered)
            return std::nullopt;
        const std::optional<QString> newName = m_renamed(LightwaveFiles::decodeName(written));
        if (!newName)
            return std::nullopt;
        ++m_count;
        return padded(LightwaveFiles::encodeLike(*newName, written) + '\0') + rest.toByteArray();
    }

    // The data of a clip's STIL, ANIM, STCC or ISEQ, with its file renamed.
    std::optional<QByteArray> clipData(QByteArrayView id, QByteArrayView data)
    {
        if (id == "STIL" || id == "ANIM")
            return leadingString(data);
        const qsizetype fixed = id == "STCC" ? cycleFixedPart : id == "ISEQ" ? sequenceFixedPart : -1;
        if (fixed < 0 || data.size() < fixed)
            return std::nullopt;
        const std::optional<QByteArray> rest = leadingString(data.sliced(fixed), id == "ISEQ");
        if (!rest)
            return std::nullopt;
        return data.first(fixed).toByteArray() + *rest;
    }

    int count() const { return m_count; }

private:
    const Renamer &m_renamed;
    int m_count = 0;
};

// Sub-chunks with a 16-bit length after `skip` bytes (LWO2 CLIP, older SURF),
// each offered to `renamedData`; the data rebuilt when one changed.
template <typename Rename>
std::optional<QByteArray> subChunks(QByteArrayView data, qsizetype skip, Rename renamedData)
{
    if (data.size() < skip)
        return std::nullopt;
    QByteArray result = data.first(skip).toByteArray();
    bool changed = false;
    QByteArrayView rest = data.sliced(skip);
    while (rest.size() >= subChunkHeaderSize) {
        const QByteArrayView id = rest.first(4);
        const qsizetype length = Iff::bigEndian16(rest.sliced(4, 2));
        if (length > rest.size() - subChunkHeaderSize)
            return std::nullopt;
        const qsizetype span = std::min(rest.size(), subChunkHeaderSize + length + (length & 1));
        const std::optional<QByteArray> renamed = renamedData(id, rest.sliced(subChunkHeaderSize, length));
        // A 16-bit length holds no longer name: that one stays.
        if (renamed && renamed->size() <= 0xFFFF) {
            result += id.toByteArray() + bigEndian16(quint16(renamed->size())) + padded(*renamed);
            changed = true;
        } else {
            result += rest.first(span).toByteArray();
        }
        rest = rest.sliced(span);
    }
    if (!changed)
        return std::nullopt;
    return result + rest.toByteArray();
}

std::optional<QByteArray> lwo2Clip(Renaming &renaming, QByteArrayView data)
{
    return subChunks(data, 4, [&](QByteArrayView id, QByteArrayView body) { return renaming.clipData(id, body); });
}

std::optional<QByteArray> olderSurface(Renaming &renaming, QByteArrayView data)
{
    QByteArrayView afterName = data;
    Iff::takeString(afterName);
    return subChunks(data, data.size() - afterName.size(), [&](QByteArrayView id, QByteArrayView body) {
        return id == "TIMG" || id == "RIMG" || id == "TALP" ? renaming.leadingString(body) : std::nullopt;
    });
}

bool holdsClipData(QByteArrayView formType)
{
    return formType == "STIL" || formType == "ISEQ" || formType == "ANIM" || formType == "STCC";
}

// The inside of an LWO3 form (after its type), rebuilt when a clip in it at
// any depth was renamed: changed chunks and forms get their new length, the
// others keep their bytes. Laid out as the LWO3 reader walks it.
std::optional<QByteArray> lwo3Content(Renaming &renaming, QByteArrayView content, QByteArrayView type,
                                      QByteArrayView parentType, int depth)
{
    const bool clipData = parentType == "CLIP" && holdsClipData(type);
    QByteArray result;
    bool changed = false;
    qsizetype position = 0;
    while (position < content.size()) {
        if (content.size() - position < chunkHeaderSize)
            return std::nullopt;
        const QByteArrayView id = content.sliced(position, 4);
        const qsizetype length = Iff::bigEndian32(content.sliced(position + 4, 4));
        const qsizetype dataStart = position + chunkHeaderSize;
        if (length > content.size() - dataStart)
            return std::nullopt;
        const bool padByte = (length & 1) && dataStart + length < content.size();
        const qsizetype span = chunkHeaderSize + length + (padByte ? 1 : 0);
        const QByteArrayView data = content.sliced(dataStart, length);
        std::optional<QByteArray> renamed;
        if (id == "FORM" && length >= 4 && depth < Lwo3::maximumNesting) {
            const std::optional<QByteArray> inner =
                lwo3Content(renaming, data.sliced(4), data.first(4), type, depth + 1);
            if (inner)
                renamed = data.first(4).toByteArray() + *inner;
        } else if (clipData && id == blankId) {
            renamed = renaming.clipData(type, data);
        }
        if (renamed) {
            result += id.toByteArray() + bigEndian32(quint32(renamed->size())) + padded(*renamed);
            changed = true;
        } else {
            result += content.sliced(position, span).toByteArray();
        }
        position += span;
    }
    if (!changed)
        return std::nullopt;
    return result;
}

// A chunk of the top form to be written anew.
struct Replacement
{
    qint64 offset = 0;
    qint64 span = 0;
    QByteArray bytes;
};

bool copyRange(QIODevice &object, qint64 from, qint64 to, const Sink &write)
{
    if (!object.seek(from))
        return false;
    for (qint64 position = from; position < to;) {
        const QByteArray block = object.read(std::min(copyBlock, to - position));
        if (block.isEmpty() || !write(block))
            return false;
        position += block.size();
    }
    return true;
}

} // namespace

Result rewrite(QIODevice &object, const Renamer &renamed, const Sink &write)
{
    Result result;
    Iff::Window window(object);
    const std::optional<QByteArray> header = window.bytes(0, formHeaderSize);
    if (!header || !header->startsWith("FORM"))
        return result;
    const qint64 end = chunkHeaderSize + qint64(Iff::bigEndian32(QByteArrayView(*header).sliced(4, 4)));
    const QByteArrayView type = QByteArrayView(*header).sliced(8, 4);
    const bool lwo3 = type == "LWO3";
    const bool lwo2 = type == "LWO2";
    const bool older = type == "LWOB" || type == "LWLO";
    if (end < formHeaderSize || end > window.deviceSize() || !(lwo3 || lwo2 || older))
        return result;

    // The top form's chunks that hold names, each read whole (no bigger than
    // the reader reads); the rest is streamed as it is.
    Renaming renaming(renamed);
    QList<Replacement> replacements;
    qint64 growth = 0;
    for (qint64 position = formHeaderSize; end - position >= chunkHeaderSize;) {
        const std::optional<QByteArray> chunkHeader = window.bytes(position, chunkHeaderSize);
        if (!chunkHeader)
            return result;
        const QByteArrayView id = QByteArrayView(*chunkHeader).first(4);
        const qint64 length = Iff::bigEndian32(QByteArrayView(*chunkHeader).sliced(4, 4));
        const qint64 dataStart = position + chunkHeaderSize;
        if (length > end - dataStart)
            return result;
        const qint64 span = std::min(end - position, chunkHeaderSize + length + (length & 1));
        const bool naming = lwo3 ? id == "FORM" && length >= 4 : id == (lwo2 ? "CLIP" : "SURF");
        if (naming && length <= LightwaveObjectClips::maximumNamingChunk) {
            const std::optional<QByteArray> data = window.bytes(dataStart, length);
            if (!data)
                return result;
            std::optional<QByteArray> renamedData;
            if (lwo3) {
                const std::optional<QByteArray> inner =
                    lwo3Content(renaming, QByteArrayView(*data).sliced(4), QByteArrayView(*data).first(4), type, 1);
                if (inner)
                    renamedData = data->first(4) + *inner;
            } else {
                renamedData = lwo2 ? lwo2Clip(renaming, *data) : olderSurface(renaming, *data);
            }
            if (renamedData) {
                const QByteArray bytes =
                    id.toByteArray() + bigEndian32(quint32(renamedData->size())) + padded(*renamedData);
                growth += bytes.size() - span;
                replacements.append({position, span, bytes});
            }
        }
        position += span;
    }

    const qint64 newLength = end - chunkHeaderSize + growth;
    if (newLength > 0xFFFFFFFFLL)
        return result;
    const QByteArray newHeader = QByteArray("FORM") + bigEndian32(quint32(newLength)) + type.toByteArray();
    if (!write(newHeader))
        return result;
    qint64 position = formHeaderSize;
    for (const Replacement &replacement : replacements) {
        if (!copyRange(object, position, replacement.offset, write) || !write(replacement.bytes))
            return result;
        position = replacement.offset + replacement.span;
    }
    // What follows the form (readers pass over it) stays too.
    if (!copyRange(object, position, window.deviceSize(), write))
        return result;
    result.written = true;
    result.renamed = renaming.count();
    return result;
}

} // namespace ObjectRewriter
