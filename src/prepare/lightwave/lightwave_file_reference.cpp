#include "lightwave_file_reference.h"

#include <QStringDecoder>

namespace LightwaveFiles {

QString decodeName(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

} // namespace LightwaveFiles
