#include "lightwave_scene_files.h"

#include "loaded_extensions.h"
#include "scene_words.h"

#include <QIODevice>
#include <algorithm>

using LightwaveFiles::Kind;
using LightwaveFiles::Reference;
using LightwaveFiles::References;

namespace LightwaveSceneFiles {

using SceneWords::isBlank;
using SceneWords::takeWord;
using SceneWords::trimmed;

namespace {

constexpr qint64 blockSize = qint64{64} * 1024;
constexpr QByteArrayView pluginStart = "Plugin";
constexpr QByteArrayView pluginEnd = "EndPlugin";

// Keywords whose value, the rest of the line after `skippedNumbers` numbers,
// is a file LightWave loads.
struct FileKeyword
{
    QByteArrayView keyword;
    int skippedNumbers;
    Kind kind;
};

constexpr FileKeyword fileKeywords[] = {
    // LoadObjectLayer <layer> [<item id>] <file>; the item id came with LightWave 9.
    {"LoadObjectLayer", 1, Kind::Object},
    {"LoadObject", 0, Kind::Object},
    {"BGImage", 0, Kind::File},
    {"FGImage", 0, Kind::File},
    {"FGAlphaImage", 0, Kind::File},
    {"ProjectionImage", 0, Kind::File},
    // The image of a DisplacementMap or ClipMap block, of a projecting light, of the reflections.
    {"TextureImage", 0, Kind::File},
    {"LightProjImage", 0, Kind::File},
    {"ReflectionImage", 0, Kind::File},
    // Written by LightWave 9.6 and later into every scene, whether radiosity
    // is cached or not: a file only when it is there.
    {"RadiosityCacheFilePath", 0, Kind::OptionalFile},
};

bool isHexItemId(QByteArrayView word)
{
    if (word.size() != 8)
        return false;
    for (char c : word) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

QByteArrayView unquoted(QByteArrayView value)
{
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return value.sliced(1, value.size() - 2);
    return value;
}

bool hasControlCharacter(QByteArrayView text)
{
    for (char c : text) {
        if (uchar(c) < 0x20 || uchar(c) == 0x7f)
            return true;
    }
    return false;
}

// A quoted text is taken for a file name when its last path component ends in
// an extension of one to eight letters and digits, at least one a letter:
// "images/sky.png" is one, "Light 1.5" and "Default" are not.
bool looksLikeFileName(QByteArrayView text)
{
    if (text.isEmpty() || text.size() > maximumLineLength || hasControlCharacter(text))
        return false;
    qsizetype componentStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '/' || text[i] == '\\' || text[i] == ':')
            componentStart = i + 1;
    }
    const QByteArrayView component = text.sliced(componentStart);
    const qsizetype dot = component.lastIndexOf('.');
    if (dot <= 0)
        return false;
    const QByteArrayView extension = component.sliced(dot + 1);
    if (extension.isEmpty() || extension.size() > 8)
        return false;
    bool letter = false;
    for (char c : extension) {
        const bool isLetter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!isLetter && !(c >= '0' && c <= '9'))
            return false;
        letter = letter || isLetter;
    }
    return letter;
}

// "images/frame_ (sequence)": a name before the marker, without control characters.
bool isSequenceMarker(QByteArrayView text)
{
    static const QByteArray marker = LightwaveFiles::sequenceMarker.toUtf8();
    return text.size() > marker.size() && text.size() <= maximumLineLength && text.endsWith(marker) &&
           !hasControlCharacter(text);
}

// A name, where it lies in its line.
void addValue(QList<WrittenName> &names, QByteArrayView line, QByteArrayView value, Kind kind)
{
    value = unquoted(trimmed(value));
    if (hasControlCharacter(value))
        return;
    if (const std::optional<Reference> reference = LightwaveFiles::named(value, kind))
        names.append({*reference, value.data() - line.data(), value.size()});
}

bool hasLoadedExtension(QByteArrayView text)
{
    const qsizetype dot = text.lastIndexOf('.');
    if (dot < 0)
        return false;
    const QByteArrayView extension = text.sliced(dot + 1);
    return std::any_of(LoadedExtensions::extensions.cbegin(), LoadedExtensions::extensions.cend(),
                       [&](QByteArrayView known) { return extension.compare(known, Qt::CaseInsensitive) == 0; });
}

// A word as plug-ins write their keys: a letter, then letters, digits or "_".
bool isKeyword(QByteArrayView word)
{
    if (word.isEmpty() ||
        !((word.front() >= 'a' && word.front() <= 'z') || (word.front() >= 'A' && word.front() <= 'Z')))
        return false;
    return std::all_of(word.cbegin(), word.cend(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// A number as plug-ins write values and lengths: "21", "-0.5", "1e-06".
bool isNumber(QByteArrayView word)
{
    const bool digit = std::any_of(word.cbegin(), word.cend(), [](char c) { return c >= '0' && c <= '9'; });
    return digit && std::all_of(word.cbegin(), word.cend(), [](char c) {
               return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
           });
}

// Plug-ins write a file name unquoted: alone on its line, or after a key and
// the values or length that follow it ("STRING2 21 images/sky_probe.hdr"). It
// is taken when it ends in the extension of a file LightWave loads.
void addUnquotedName(QList<WrittenName> &names, QByteArrayView line)
{
    if (line.contains('"'))
        return;
    QByteArrayView value = trimmed(line);
    QByteArrayView rest = value;
    if (isKeyword(takeWord(rest)))
        value = rest;
    for (rest = value; isNumber(takeWord(rest));)
        value = rest;
    if (looksLikeFileName(value) && hasLoadedExtension(value))
        addValue(names, line, value, Kind::File);
}

void addQuotedNames(QList<WrittenName> &names, QByteArrayView line)
{
    qsizetype open = line.indexOf('"');
    while (open >= 0) {
        const qsizetype close = line.indexOf('"', open + 1);
        if (close < 0)
            return;
        const QByteArrayView text = line.sliced(open + 1, close - open - 1);
        // A quoted sequence marker names frames by the name before it, without an extension.
        // The name kept is the text without blanks around it, so both must read as one.
        const auto namesFiles = [](QByteArrayView name) { return looksLikeFileName(name) || isSequenceMarker(name); };
        if (namesFiles(text) && namesFiles(trimmed(text)))
            addValue(names, line, text, Kind::File);
        open = line.indexOf('"', close + 1);
    }
}

class Collector
{
public:
    // The line numbered `number`, whose first byte lies at `start` in the scene.
    void addLine(QByteArrayView line, qint64 number, qint64 start)
    {
        if (m_references.size() >= maximumReferences)
            return;
        for (WrittenName &name : lineNames(line, m_blocks.enter(line))) {
            if (m_references.size() >= maximumReferences)
                return;
            name.reference.site = {number, start + name.offset, name.length, {}};
            m_references.add(name.reference);
        }
    }

    References take() { return m_references.take(); }

private:
    LightwaveFiles::ReferenceList m_references;
    PluginBlocks m_blocks;
};

} // namespace

QList<WrittenName> lineNames(QByteArrayView line, bool inPluginBlock)
{
    QList<WrittenName> names;
    QByteArrayView rest = line;
    const QByteArrayView keyword = takeWord(rest);
    for (const FileKeyword &entry : fileKeywords) {
        if (keyword != entry.keyword)
            continue;
        for (int i = 0; i < entry.skippedNumbers; ++i)
            takeWord(rest);
        if (entry.kind == Kind::Object) {
            QByteArrayView afterId = rest;
            if (isHexItemId(takeWord(afterId)) && !afterId.isEmpty())
                rest = afterId;
        }
        addValue(names, line, rest, entry.kind);
        return names;
    }
    addQuotedNames(names, line);
    if (inPluginBlock)
        addUnquotedName(names, line);
    return names;
}

References lineReferences(QByteArrayView line, bool inPluginBlock)
{
    References references;
    for (const WrittenName &name : lineNames(line, inPluginBlock))
        references.append(name.reference);
    return references;
}

bool PluginBlocks::enter(QByteArrayView line)
{
    // Blocks may hold blocks of their own; an EndPlugin too many closes nothing.
    const QByteArrayView keyword = takeWord(line);
    const bool inBlock = m_depth > 0 && keyword != pluginStart && keyword != pluginEnd;
    if (keyword == pluginStart)
        ++m_depth;
    else if (keyword == pluginEnd && m_depth > 0)
        --m_depth;
    return inBlock;
}

References read(QIODevice &scene, const LineSink &eachLine)
{
    Collector collector;
    const auto addLine = [&](QByteArrayView line, qint64 number, qint64 start) {
        collector.addLine(line, number, start);
        if (eachLine)
            eachLine(line);
    };
    QByteArray line;
    bool overlong = false;
    // Where the line starts and its number: a line feed right after a carriage return ends no line of its own.
    qint64 blockStart = 0;
    qint64 lineStart = 0;
    qint64 lineNumber = 1;
    bool afterReturn = false;
    QByteArray block(blockSize, Qt::Uninitialized);
    for (;;) {
        const qint64 count = scene.read(block.data(), block.size());
        if (count <= 0)
            break;
        const QByteArrayView bytes(block.constData(), count);
        qsizetype start = 0;
        for (qsizetype i = 0; i <= bytes.size(); ++i) {
            const bool atBlockEnd = i == bytes.size();
            if (!atBlockEnd && bytes[i] != '\n' && bytes[i] != '\r') {
                afterReturn = false;
                continue;
            }
            const QByteArrayView piece = bytes.sliced(start, i - start);
            if (!overlong && line.size() + piece.size() <= maximumLineLength)
                line.append(piece);
            else
                overlong = true;
            if (atBlockEnd)
                break;
            if (!overlong)
                addLine(line, lineNumber, lineStart);
            if (bytes[i] == '\r' || !afterReturn)
                ++lineNumber;
            afterReturn = bytes[i] == '\r';
            line.clear();
            overlong = false;
            start = i + 1;
            lineStart = blockStart + start;
        }
        blockStart += count;
    }
    if (!overlong)
        addLine(line, lineNumber, lineStart);
    return collector.take();
}

} // namespace LightwaveSceneFiles
