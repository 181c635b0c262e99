#pragma once

// Entries no archive can carry as files, made for the tests that refuse them:
// named pipes, sockets, and names whose bytes are no UTF-8.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace SpecialEntries {

inline bool makePipe(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// A socket bound at the path and closed again: the entry stays.
inline bool makeSocket(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = socket >= 0 && ::bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    if (socket >= 0)
        ::close(socket);
    return bound;
}

// The path's bytes with each "\xff" written out in it (four characters) made the byte 0xFF.
inline QByteArray withByteFF(const QString &path)
{
    return QFile::encodeName(path).replace("\\xff", "\xff");
}

// A one-byte file whose name holds the byte 0xFF where "\xff" is written.
inline bool makeFileWithByteName(const QString &path)
{
    const int descriptor = ::open(withByteFF(path).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    return descriptor >= 0 && ::write(descriptor, "x", 1) == 1 && ::close(descriptor) == 0;
}

} // namespace SpecialEntries
