#include "lightwave_file_reference.h"

#include "loaded_extensions.h"

#include <QPair>
#include <QStringDecoder>
#include <algorithm>

namespace LightwaveFiles {

namespace {

// What the older formats write for an empty image or file slot.
constexpr QByteArrayView noFile = "(none)";

bool isImage(QStringView fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0)
        return false;
    const QStringView extension = fileName.sliced(dot + 1);
    return std::any_of(
        LoadedExtensions::imageExtensions.cbegin(), LoadedExtensions::imageExtensions.cend(),
        [&](QByteArrayView known) { return extension.compare(QLatin1StringView(known), Qt::CaseInsensitive) == 0; });
}

// Where the tile lies in an image's name: LightWave's <UDIM> token. A name
// written with a number names that one file, however much the number looks
// like a tile's: plates start at frame 1001, images carry their resolution
// or their year, and their numbered siblings are no part of what is loaded.
std::optional<QPair<qsizetype, qsizetype>> tileIn(const QString &path)
{
    const qsizetype nameStart = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1;
    const QStringView name = QStringView(path).sliced(nameStart);
    if (!isImage(name))
        return std::nullopt;
    const qsizetype token = name.lastIndexOf(tileToken, -1, Qt::CaseInsensitive);
    if (token < 0)
        return std::nullopt;
    return qMakePair(nameStart + token, tileToken.size());
}

} // namespace

std::optional<Reference> named(QByteArrayView written, Kind kind)
{
    if (written.isEmpty() || written == noFile)
        return std::nullopt;
    Reference reference{decodeName(written), kind, {}};
    if (kind == Kind::File && reference.path.endsWith(sequenceMarker)) {
        reference.kind = Kind::NumberedSequence;
    } else if (kind == Kind::File) {
        if (const std::optional<QPair<qsizetype, qsizetype>> tile = tileIn(reference.path)) {
            reference.kind = Kind::TileSet;
            reference.frames = {reference.path.left(tile->first), reference.path.mid(tile->first + tile->second),
                                tileDigits, firstTile, lastTile};
        }
    }
    return reference;
}

QString decodeName(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

QByteArray encodeLike(const QString &name, QByteArrayView original)
{
    const bool latin1 = decodeName(original) == QString::fromLatin1(original) && !original.isEmpty() &&
                        std::any_of(original.cbegin(), original.cend(), [](char c) { return uchar(c) >= 0x80; });
    const bool fits = std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x100; });
    return latin1 && fits ? name.toLatin1() : name.toUtf8();
}

} // namespace LightwaveFiles
