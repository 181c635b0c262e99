#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

// The CRC-32 that 7-Zip stores for each file (the polynomial of zip and PNG),
// so that bytes on the disk can be compared with the bytes an archive holds.
namespace FileChecksum {

// Continues `checksum` (0 to start) over `bytes`.
quint32 update(quint32 checksum, QByteArrayView bytes);

// The file's whole content, links followed; none when it cannot be read.
std::optional<quint32> ofFile(const QString &path);

} // namespace FileChecksum
