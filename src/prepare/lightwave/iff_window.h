#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <optional>

class QIODevice;

// Reading IFF files (LightWave objects): big-endian numbers, padded strings,
// and a window over the device that moves forward with the reader, so that the
// headers of small chunks come from one read and large chunks cost one seek.
namespace Iff {

class Window
{
public:
    explicit Window(QIODevice &device);

    // `count` bytes at `offset`, or nothing when the device holds fewer.
    std::optional<QByteArray> bytes(qint64 offset, qint64 count);
    // The same for a header's few bytes, without a copy: valid until the next call.
    std::optional<QByteArrayView> view(qint64 offset, qint64 count);

    qint64 deviceSize() const;

private:
    void fill(qint64 offset);

    QIODevice &m_device;
    qint64 m_start = 0;
    QByteArray m_data;
};

// A chunk's or form's four-letter id, copied out of the bytes it was read from.
struct Id
{
    std::array<char, 4> bytes{};

    QByteArrayView view() const { return {bytes.data(), qsizetype(bytes.size())}; }
};
// The id at the start of a header of at least four bytes.
Id idOf(QByteArrayView header);

// Whether four bytes can be an IFF chunk's or form's id: printable ASCII.
bool isId(QByteArrayView id);

quint32 bigEndian32(QByteArrayView bytes);
quint16 bigEndian16(QByteArrayView bytes);
qint16 signedBigEndian16(QByteArrayView bytes);

// A zero-terminated string at the start of `bytes` (the whole of it when no
// zero comes); `bytes` is left holding what follows its even-padded end.
QByteArrayView takeString(QByteArrayView &bytes);

} // namespace Iff
