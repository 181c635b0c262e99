#include "lightwave_object_clips.h"

#include <QIODevice>
#include <QtEndian>
#include <optional>

using LightwaveFiles::Kind;
using LightwaveFiles::Reference;
using LightwaveFiles::References;

namespace LightwaveObjectClips {

namespace {

constexpr qint64 windowSize = 64 * 1024;
constexpr qint64 formHeaderSize = 12;
constexpr qint64 chunkHeaderSize = 8;
constexpr qint64 subChunkHeaderSize = 6;

// What the older formats write for an empty image slot.
constexpr QByteArrayView noImage = "(none)";

enum class Format
{
    Lwo2,
    // LWOB and LWLO: images named in the surfaces.
    Older,
    // A form this reader does not know the inside of (LWO3 of LightWave 2015 and later).
    Unknown,
};

// Reads the device through a window that moves forward with the reader, so
// that the headers of small chunks come from one read and large chunks cost
// one seek.
class Window
{
public:
    explicit Window(QIODevice &device)
        : m_device(device)
    {}

    // `count` bytes at `offset`, or nothing when the device holds fewer.
    std::optional<QByteArray> bytes(qint64 offset, qint64 count)
    {
        if (count <= windowSize) {
            if (offset < m_start || offset + count > m_start + m_data.size())
                fill(offset);
            if (offset < m_start || offset + count > m_start + m_data.size())
                return std::nullopt;
            return m_data.mid(offset - m_start, count);
        }
        if (!m_device.seek(offset))
            return std::nullopt;
        QByteArray data = m_device.read(count);
        if (data.size() != count)
            return std::nullopt;
        return data;
    }

private:
    void fill(qint64 offset)
    {
        m_start = offset;
        m_data.clear();
        if (m_device.seek(offset))
            m_data = m_device.read(windowSize);
    }

    QIODevice &m_device;
    qint64 m_start = 0;
    QByteArray m_data;
};

quint32 bigEndian32(QByteArrayView bytes)
{
    return qFromBigEndian<quint32>(bytes.data());
}

quint16 bigEndian16(QByteArrayView bytes)
{
    return qFromBigEndian<quint16>(bytes.data());
}

qint16 signedBigEndian16(QByteArrayView bytes)
{
    return qFromBigEndian<qint16>(bytes.data());
}

// A zero-terminated string at the start of `bytes` (the whole of it when no
// zero comes), and the bytes after its even-padded end.
QByteArrayView takeString(QByteArrayView &bytes)
{
    const qsizetype zero = bytes.indexOf('\0');
    const qsizetype length = zero < 0 ? bytes.size() : zero;
    const QByteArrayView text = bytes.first(length);
    const qsizetype consumed = std::min(bytes.size(), (length + 2) & ~qsizetype(1));
    bytes = bytes.sliced(consumed);
    return text;
}

class Collector
{
public:
    void add(QByteArrayView name, Kind kind = Kind::File)
    {
        if (name.isEmpty() || name == noImage)
            return;
        Reference reference{LightwaveFiles::decodeName(name), kind};
        if (kind == Kind::File && reference.path.endsWith(LightwaveFiles::sequenceMarker))
            reference.kind = Kind::NumberedSequence;
        m_references.add(reference);
    }

    References take() { return m_references.take(); }

private:
    LightwaveFiles::ReferenceList m_references;
};

// ISEQ: digits (U1), flags (U1), offset (I2), reserved (U2), start (I2),
// end (I2), prefix and suffix (strings). The first frame's file is the prefix,
// the start frame's number padded with zeros to the digits, and the suffix.
void addSequence(Collector &collector, QByteArrayView data)
{
    constexpr qsizetype fixedPart = 10;
    if (data.size() < fixedPart)
        return;
    const int digits = uchar(data[0]);
    const int start = signedBigEndian16(data.sliced(6, 2));
    QByteArrayView rest = data.sliced(fixedPart);
    const QByteArrayView prefix = takeString(rest);
    const QByteArrayView suffix = takeString(rest);
    QByteArray number = QByteArray::number(std::abs(start)).rightJustified(digits, '0');
    if (start < 0)
        number.prepend('-');
    collector.add(QByteArray(prefix.toByteArray() + number + suffix.toByteArray()));
}

// The sub-chunks (four-letter id, 16-bit length) that follow `data`'s first
// `skip` bytes; false when one runs past the end.
template <typename Handler>
bool forEachSubChunk(QByteArrayView data, qsizetype skip, Handler handle)
{
    if (data.size() < skip)
        return false;
    QByteArrayView rest = data.sliced(skip);
    while (rest.size() >= subChunkHeaderSize) {
        const QByteArrayView id = rest.first(4);
        const qsizetype length = bigEndian16(rest.sliced(4, 2));
        rest = rest.sliced(subChunkHeaderSize);
        if (length > rest.size())
            return false;
        handle(id, rest.first(length));
        rest = rest.sliced(std::min(rest.size(), length + (length & 1)));
    }
    return true;
}

// CLIP: a 32-bit index, then sub-chunks.
bool readClip(Collector &collector, QByteArrayView data)
{
    return forEachSubChunk(data, 4, [&](QByteArrayView id, QByteArrayView body) {
        if (id == "STIL") {
            collector.add(takeString(body));
        } else if (id == "ISEQ") {
            addSequence(collector, body);
        } else if (id == "ANIM") {
            collector.add(takeString(body));
        } else if (id == "STCC" && body.size() >= 4) {
            body = body.sliced(4);
            collector.add(takeString(body));
        }
    });
}

// SURF of the older formats: the surface name (a padded string), then sub-chunks.
bool readSurface(Collector &collector, QByteArrayView data)
{
    QByteArrayView rest = data;
    takeString(rest);
    return forEachSubChunk(rest, 0, [&](QByteArrayView id, QByteArrayView body) {
        if (id == "TIMG" || id == "RIMG")
            collector.add(takeString(body));
    });
}

Format formatOf(QByteArrayView type)
{
    if (type == "LWO2")
        return Format::Lwo2;
    if (type == "LWOB" || type == "LWLO")
        return Format::Older;
    return Format::Unknown;
}

} // namespace

Result read(QIODevice &object)
{
    Result result;
    Window window(object);
    const std::optional<QByteArray> header = window.bytes(0, formHeaderSize);
    if (!header || !header->startsWith("FORM"))
        return result;
    const qint64 end = chunkHeaderSize + qint64(bigEndian32(QByteArrayView(*header).sliced(4, 4)));
    if (end < formHeaderSize || end > object.size())
        return result;
    const Format format = formatOf(QByteArrayView(*header).sliced(8, 4));
    if (format == Format::Unknown) {
        // An IFF form LightWave writes, but whose inside this reader does not
        // know: its images cannot be told, which does not make it unreadable.
        result.readable = QByteArrayView(*header).sliced(8, 4).startsWith("LWO");
        return result;
    }

    const QByteArrayView namingChunk = format == Format::Lwo2 ? "CLIP" : "SURF";
    Collector collector;
    qint64 position = formHeaderSize;
    while (end - position >= chunkHeaderSize) {
        const std::optional<QByteArray> chunkHeader = window.bytes(position, chunkHeaderSize);
        if (!chunkHeader)
            return result;
        const qint64 length = bigEndian32(QByteArrayView(*chunkHeader).sliced(4, 4));
        const qint64 dataStart = position + chunkHeaderSize;
        if (length > end - dataStart)
            return result;
        if (QByteArrayView(*chunkHeader).first(4) == namingChunk) {
            if (length > maximumNamingChunk)
                return result;
            const std::optional<QByteArray> data = window.bytes(dataStart, length);
            if (!data)
                return result;
            const bool whole = format == Format::Lwo2 ? readClip(collector, *data) : readSurface(collector, *data);
            if (!whole)
                return result;
        }
        position = dataStart + length + (length & 1);
    }
    result.readable = true;
    result.files = collector.take();
    return result;
}

} // namespace LightwaveObjectClips
