#pragma once

// LightWave files for tests, written from the published descriptions of the
// formats: IFF objects (LWO2 with CLIP chunks, the older LWOB with image
// names in its surfaces) and scene texts.

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QtEndian>

namespace LightwaveFixture {

inline QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

inline QByteArray bigEndian16(quint16 value)
{
    QByteArray bytes(2, Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

// A zero-terminated string padded to an even length.
inline QByteArray string(const QByteArray &text)
{
    QByteArray bytes = text + '\0';
    if (bytes.size() % 2)
        bytes += '\0';
    return bytes;
}

// A chunk: id, 32-bit length, data, a pad byte after an odd length.
inline QByteArray chunk(const QByteArray &id, const QByteArray &data)
{
    QByteArray bytes = id + bigEndian32(quint32(data.size())) + data;
    if (data.size() % 2)
        bytes += '\0';
    return bytes;
}

// A sub-chunk: id, 16-bit length, data, padded.
inline QByteArray subChunk(const QByteArray &id, const QByteArray &data)
{
    QByteArray bytes = id + bigEndian16(quint16(data.size())) + data;
    if (data.size() % 2)
        bytes += '\0';
    return bytes;
}

inline QByteArray stillClip(quint32 index, const QByteArray &path)
{
    return chunk("CLIP", bigEndian32(index) + subChunk("STIL", string(path)));
}

inline QByteArray sequenceClip(quint32 index, quint8 digits, qint16 start, qint16 end, const QByteArray &prefix,
                               const QByteArray &suffix)
{
    const QByteArray data = QByteArray(1, char(digits)) + QByteArray(1, '\0') + bigEndian16(0) + bigEndian16(0) +
                            bigEndian16(quint16(start)) + bigEndian16(quint16(end)) + string(prefix) + string(suffix);
    return chunk("CLIP", bigEndian32(index) + subChunk("ISEQ", data));
}

// The chunks every small object has before its clips: a tag, a layer, one point.
inline QByteArray geometry()
{
    return chunk("TAGS", string("Default")) + chunk("LAYR", QByteArray(4, '\0') + QByteArray(12, '\0') + string("")) +
           chunk("PNTS", QByteArray(12, '\0'));
}

inline QByteArray form(const QByteArray &type, const QByteArray &chunks)
{
    return "FORM" + bigEndian32(quint32(4 + chunks.size())) + type + chunks;
}

// A minimal LWO2 object whose clips are these still images.
inline QByteArray objectWithStills(const QList<QByteArray> &images)
{
    QByteArray chunks = geometry();
    quint32 index = 1;
    for (const QByteArray &image : images)
        chunks += stillClip(index++, image);
    return form("LWO2", chunks);
}

// A minimal LWOB object with one surface that names this texture image.
inline QByteArray olderObjectWithTexture(const QByteArray &image)
{
    return form("LWOB", chunk("PNTS", QByteArray(12, '\0')) + chunk("SRFS", string("Default")) +
                            chunk("SURF", string("Default") + subChunk("CTEX", string("Planar Image Map")) +
                                              subChunk("TIMG", string(image))));
}

// A scene that loads these objects, one layer each, the way LightWave 2018 writes it.
inline QByteArray scene(const QList<QByteArray> &objects, const QList<QByteArray> &extraLines = {})
{
    QByteArray text = "LWSC\n5\n\nFirstFrame 1\nLastFrame 60\n\n";
    quint32 item = 0x10000000;
    for (const QByteArray &object : objects) {
        text += "LoadObjectLayer 1 " + QByteArray::number(item++, 16).toUpper() + ' ' + object + '\n';
        text += "ShowObject 7 -1 0.376471 0.878431 0.941176\n";
    }
    for (const QByteArray &line : extraLines)
        text += line + '\n';
    text += "SaveRGBImagesPrefix renders/shot_\n";
    return text;
}

} // namespace LightwaveFixture
