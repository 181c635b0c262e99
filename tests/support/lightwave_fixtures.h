#pragma once

// LightWave files for tests, written from the published descriptions of the
// formats: IFF objects (LWO2 with CLIP chunks, LWO3 with CLIP forms at the top
// level and in surface nodes, the older LWOB with image names in its surfaces)
// and scene texts.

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

// The data of an ISEQ: digits, flags, offset, reserved, start, end, prefix, suffix.
inline QByteArray sequenceData(quint8 digits, qint16 start, qint16 end, const QByteArray &prefix,
                               const QByteArray &suffix, qint16 offset = 0)
{
    return QByteArray(1, char(digits)) + QByteArray(1, '\0') + bigEndian16(quint16(offset)) + bigEndian16(0) +
           bigEndian16(quint16(start)) + bigEndian16(quint16(end)) + string(prefix) + string(suffix);
}

inline QByteArray sequenceClip(quint32 index, quint8 digits, qint16 start, qint16 end, const QByteArray &prefix,
                               const QByteArray &suffix)
{
    return chunk("CLIP", bigEndian32(index) + subChunk("ISEQ", sequenceData(digits, start, end, prefix, suffix)));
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

// LWO3: data chunks with a blank id (four spaces) inside forms.
inline QByteArray blank(const QByteArray &data)
{
    return chunk("    ", data);
}

// FORM STIL holding the file name; ISEQ, ANIM and STCC forms are built the same way.
inline QByteArray clipDataForm(const QByteArray &type, const QByteArray &data)
{
    return form(type, blank(data));
}

// A clip at the top level of an LWO3 object: its index, the image form, FLAG.
inline QByteArray topClip3(quint32 index, const QByteArray &imageForm)
{
    return form("CLIP", blank(bigEndian32(index)) + imageForm + chunk("FLAG", bigEndian16(0) + bigEndian16(0)));
}

inline QByteArray stillClip3(quint32 index, const QByteArray &path)
{
    return topClip3(index, clipDataForm("STIL", string(path)));
}

inline QByteArray sequenceClip3(quint32 index, quint8 digits, qint16 start, qint16 end, const QByteArray &prefix,
                                const QByteArray &suffix)
{
    return topClip3(index, clipDataForm("ISEQ", sequenceData(digits, start, end, prefix, suffix)));
}

// A surface whose node graph holds an image node with this image: the clip
// (without an index) sits in the node's data, inside value forms.
inline QByteArray surfaceWithImageNode3(const QByteArray &name, const QByteArray &image)
{
    const QByteArray nodeClip = form("CLIP", clipDataForm("STIL", string(image)));
    const QByteArray imageNode =
        form("NTAG", chunk("NRNM", string("Image (1)")) + chunk("NNME", string("Image (1)")) +
                         form("NDTA", form("ENTR", chunk("NAME", string("Image")) +
                                                       form("VALU", blank(string("clip")) + nodeClip))));
    return form("SURF", blank(QByteArray(8, '\0') + string(name) + string("")) +
                            form("NODS", form("NNDS", chunk("NSTA", bigEndian16(0)) + imageNode)));
}

// A minimal LWO3 object: geometry, then these clips and surfaces.
inline QByteArray object3(const QByteArray &clipsAndSurfaces)
{
    return form("LWO3", geometry() + clipsAndSurfaces);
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
