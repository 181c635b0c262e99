/*
 * Copies a scene line by line, passing each line's file names to a Renamer and splicing in the
 * bytes of the new names, so the text between them is copied as it stands. rewrite splits the
 * scene at each line end, follows plug-in blocks through LightwaveSceneFiles::PluginBlocks, and
 * hands each line to rewriteLine, which asks lengthBefore whether a count ahead of a name must
 * change with it.
 */
#include "scene_rewriter.h"

#include "lightwave_scene_files.h"

namespace SceneRewriter {

namespace {

bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

// The count written right before an unquoted plug-in value, when it is the
// value's length or that plus its closing zero: where it lies and what it becomes.
struct Count
{
    qsizetype offset = 0;
    qsizetype length = 0;
    QByteArray replacement;
};

// Walks back from the value over at least one blank, then over digits that must start the line or
// follow a blank. The difference between the count and the old length carries over, so a closing
// zero is kept: "a/b.tga" (7 bytes) after "8" and replaced by a 9-byte name gets "10".
std::optional<Count> lengthBefore(QByteArrayView line, qsizetype valueOffset, qsizetype oldLength, qsizetype newLength)
{
    qsizetype end = valueOffset;
    if (end == 0 || (line[end - 1] != ' ' && line[end - 1] != '\t'))
        return std::nullopt;
    while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t'))
        --end;
    qsizetype start = end;
    while (start > 0 && line[start - 1] >= '0' && line[start - 1] <= '9')
        --start;
    if (start == end || (start > 0 && line[start - 1] != ' ' && line[start - 1] != '\t'))
        return std::nullopt;
    bool ok = false;
    const qint64 count = line.sliced(start, end - start).toLongLong(&ok);
    if (!ok || (count != oldLength && count != oldLength + 1))
        return std::nullopt;
    return Count{start, end - start, QByteArray::number(qint64(newLength) + (count - oldLength))};
}

QByteArray rewriteLine(QByteArrayView line, bool inBlock, const Renamer &renamed, int &count)
{
    const QList<LightwaveSceneFiles::WrittenName> names = LightwaveSceneFiles::lineNames(line, inBlock);
    QByteArray result;
    qsizetype copied = 0;
    for (const LightwaveSceneFiles::WrittenName &name : names) {
        const std::optional<QString> newName = renamed(name.reference.path);
        if (!newName)
            continue;
        const QByteArrayView original = line.sliced(name.offset, name.length);
        const QByteArray bytes = LightwaveFiles::encodeLike(*newName, original);
        // A name right after a quote is closed by the quote, so no count is looked for before it.
        const bool quoted = name.offset > 0 && line[name.offset - 1] == '"';
        const std::optional<Count> length =
            inBlock && !quoted ? lengthBefore(line, name.offset, name.length, bytes.size()) : std::nullopt;
        // The count lies between the previous name and this one, so it is spliced first and
        // `copied` moves past it before the name's own splice.
        if (length) {
            result += line.sliced(copied, length->offset - copied);
            result += length->replacement;
            copied = length->offset + length->length;
        }
        result += line.sliced(copied, name.offset - copied);
        result += bytes;
        copied = name.offset + name.length;
        ++count;
    }
    // No name was replaced, so the line comes back exactly as read.
    if (copied == 0)
        return line.toByteArray();
    result += line.sliced(copied);
    return result;
}

} // namespace

Result rewrite(QByteArrayView scene, const Renamer &renamed)
{
    Result result;
    result.scene.reserve(scene.size());
    LightwaveSceneFiles::PluginBlocks blocks;
    qsizetype start = 0;
    // Going on while start equals the size also gives the empty last line after a trailing line
    // end, and an empty scene, their one pass.
    while (start <= scene.size()) {
        qsizetype end = start;
        while (end < scene.size() && !isLineEnd(scene[end]))
            ++end;
        const QByteArrayView line = scene.sliced(start, end - start);
        // The reader passes over lines too long to hold a name; so does the copy.
        if (line.size() > LightwaveSceneFiles::maximumLineLength)
            result.scene += line;
        else
            result.scene += rewriteLine(line, blocks.enter(line), renamed, result.renamed);
        if (end == scene.size())
            break;
        // Each line-end byte is copied alone, so "\r\n" reads as a line and an empty line, and
        // both bytes are kept.
        result.scene += scene[end];
        start = end + 1;
    }
    return result;
}

} // namespace SceneRewriter
