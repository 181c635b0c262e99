/*
 * Serves byte ranges of a device through a 64 KiB window, and reads IFF ids, big-endian numbers
 * and even-padded strings from the bytes it returns. A request outside the window refills it from
 * the requested offset. view hands out slices of the window's buffer, which fill replaces, so a
 * view lasts only until the next call. bytes copies small ranges out of the window and reads
 * larger ones straight from the device.
 */
#include "iff_window.h"

#include <QIODevice>
#include <QtEndian>
#include <algorithm>

namespace Iff {

namespace {

constexpr qint64 windowSize = qint64{64} * 1024;

} // namespace

Window::Window(QIODevice &device)
    : m_device(device)
{}

std::optional<QByteArrayView> Window::view(qint64 offset, qint64 count)
{
    if (count > windowSize)
        return std::nullopt;
    if (offset < m_start || offset + count > m_start + m_data.size())
        fill(offset);
    // Near the device's end the refilled window can still be short, so a range running past the
    // end yields nothing.
    if (offset < m_start || offset + count > m_start + m_data.size())
        return std::nullopt;
    return QByteArrayView(m_data).sliced(offset - m_start, count);
}

std::optional<QByteArray> Window::bytes(qint64 offset, qint64 count)
{
    if (count <= windowSize) {
        const std::optional<QByteArrayView> data = view(offset, count);
        return data ? std::optional<QByteArray>(data->toByteArray()) : std::nullopt;
    }
    // A range larger than the window is read directly and leaves the window where it was.
    if (!m_device.seek(offset))
        return std::nullopt;
    QByteArray data = m_device.read(count);
    if (data.size() != count)
        return std::nullopt;
    return data;
}

qint64 Window::deviceSize() const
{
    return m_device.size();
}

void Window::fill(qint64 offset)
{
    m_start = offset;
    m_data.clear();
    if (m_device.seek(offset))
        m_data = m_device.read(windowSize);
}

Id idOf(QByteArrayView header)
{
    Id id;
    // The header must hold at least four bytes; nothing here checks its size.
    std::copy_n(header.data(), id.bytes.size(), id.bytes.begin());
    return id;
}

bool isId(QByteArrayView id)
{
    return id.size() == 4 && std::all_of(id.begin(), id.end(), [](char byte) { return byte >= 0x20 && byte < 0x7F; });
}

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

QByteArrayView takeString(QByteArrayView &bytes)
{
    const qsizetype zero = bytes.indexOf('\0');
    const qsizetype length = zero < 0 ? bytes.size() : zero;
    const QByteArrayView text = bytes.first(length);
    // Skips the text, its zero and a pad byte that makes the total even: "ab" takes 4 bytes and
    // "abc" takes 4. With no zero, the clamp to the size takes all that is left.
    const qsizetype consumed = std::min(bytes.size(), (length + 2) & ~qsizetype(1));
    bytes = bytes.sliced(consumed);
    return text;
}

} // namespace Iff
