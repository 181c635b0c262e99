#pragma once

#include <QByteArray>
#include <QImage>
#include <QtEndian>

// An uncompressed 24-bit Targa file of the picture: image data that compresses
// the way a real texture does, unlike the random bytes of a PNG's name.
inline QByteArray targaImage(const QImage &picture)
{
    QByteArray bytes(18, '\0');
    bytes[2] = 2;
    qToLittleEndian<quint16>(quint16(picture.width()), bytes.data() + 12);
    qToLittleEndian<quint16>(quint16(picture.height()), bytes.data() + 14);
    bytes[16] = 24;
    bytes.reserve(bytes.size() + qsizetype(picture.width()) * picture.height() * 3);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            bytes += char(qBlue(pixel));
            bytes += char(qGreen(pixel));
            bytes += char(qRed(pixel));
        }
    }
    return bytes;
}
