/*
 * Computes the reflected CRC-32 with a 256-entry table built at compile time. ofFile reads a file
 * in blocks of 1 MiB and feeds each one to update, so only one block is held in memory whatever
 * the file's size.
 */
#include "file_checksum.h"

#include "platform/files.h"

#include <QIODevice>
#include <array>

namespace FileChecksum {

namespace {

constexpr quint32 reversedPolynomial = 0xEDB88320u;
constexpr qint64 blockSize = qint64{1} << 20;

constexpr std::array<quint32, 256> makeTable()
{
    std::array<quint32, 256> table{};
    for (quint32 byte = 0; byte < table.size(); ++byte) {
        quint32 value = byte;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1u) ? (value >> 1) ^ reversedPolynomial : value >> 1;
        table[byte] = value;
    }
    return table;
}

constexpr std::array<quint32, 256> table = makeTable();

} // namespace

quint32 update(quint32 checksum, QByteArrayView bytes)
{
    // Inverting on the way in and again on the way out lets chained update calls give the checksum
    // of all the bytes together; with no bytes, 0 stays 0.
    quint32 value = ~checksum;
    for (const char byte : bytes)
        value = table[(value ^ uchar(byte)) & 0xFFu] ^ (value >> 8);
    return ~value;
}

std::optional<quint32> ofFile(const QString &path)
{
    const std::unique_ptr<QIODevice> file = Platform::Files::openForReading(path);
    if (!file)
        return std::nullopt;
    quint32 checksum = 0;
    QByteArray block(blockSize, Qt::Uninitialized);
    for (;;) {
        const qint64 read = file->read(block.data(), blockSize);
        // A read error gives none, even after blocks were read; reading 0 bytes ends the file, and
        // an empty file gives 0.
        if (read < 0)
            return std::nullopt;
        if (read == 0)
            return checksum;
        checksum = update(checksum, QByteArrayView(block.constData(), read));
    }
}

} // namespace FileChecksum
