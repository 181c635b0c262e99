#include "lightwave_file_reference.h"

#include <QStringDecoder>
#include <algorithm>

namespace LightwaveFiles {

namespace {

// What the older formats write for an empty image or file slot.
constexpr QByteArrayView noFile = "(none)";

} // namespace

std::optional<Reference> named(QByteArrayView written, Kind kind)
{
    if (written.isEmpty() || written == noFile)
        return std::nullopt;
    Reference reference{decodeName(written), kind, {}};
    if (kind == Kind::File && reference.path.endsWith(sequenceMarker))
        reference.kind = Kind::NumberedSequence;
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
