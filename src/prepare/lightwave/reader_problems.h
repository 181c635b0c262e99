#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Why a reader of LightWave's files gave up, for the log file: which chunk or
// form, and at which byte offset. One text a kind, %-numbered as QString::arg.
namespace ReaderProblems {

inline constexpr QStringView notIff = u"no IFF form: the file does not start with FORM and its length";
inline constexpr QStringView formPastEnd = u"the FORM's length (%1 bytes) runs past the end of the file (%2 bytes)";
inline constexpr QStringView unknownForm = u"form type '%1' is no LightWave object (LWO2, LWO3, LWOB or LWLO)";
inline constexpr QStringView chunkHeaderCut = u"%1 bytes at offset %2 are too few for a chunk header";
inline constexpr QStringView chunkPastForm = u"chunk '%1' at offset %2 runs past the end of its form at offset %3";
inline constexpr QStringView formTooShort = u"form at offset %1 is shorter than its type";
inline constexpr QStringView nestedTooDeep = u"form '%1' at offset %2 nests deeper than %3 forms";
inline constexpr QStringView namingChunkTooLong = u"chunk '%1' at offset %2 is longer than %3 bytes";
inline constexpr QStringView subChunkPastChunk = u"sub-chunk '%1' of chunk '%2' at offset %3 runs past its chunk";
inline constexpr QStringView notReadable = u"cannot be opened as a file";
inline constexpr QStringView notAnId = u"the chunk at offset %1 has no IFF id ('%2' is no printable text)";
inline constexpr QStringView tooManyChunks = u"more than %1 chunks, more than any LightWave object holds";

// A four-letter id as text: bytes that are no printable ASCII as "?".
inline QString idText(QByteArrayView id)
{
    QString text;
    for (const char byte : id)
        text += byte >= 0x20 && byte < 0x7F ? QLatin1Char(byte) : QLatin1Char('?');
    return text;
}

} // namespace ReaderProblems
