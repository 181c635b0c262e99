#include "object_rewriter.h"

#include "lightwave_file_reference.h"
#include "lightwave_object_clips.h"

#include <QIODevice>
#include <QList>
#include <QtEndian>
#include <algorithm>

namespace ObjectRewriter {

namespace {

constexpr qint64 copyBlock = qint64{1024} * 1024;
constexpr qint64 largest16 = 0xFFFF;
constexpr qint64 largest32 = 0xFFFFFFFFLL;

QByteArray bigEndian(qint64 value, int bytes)
{
    QByteArray field(bytes, Qt::Uninitialized);
    if (bytes == 2)
        qToBigEndian(quint16(value), field.data());
    else
        qToBigEndian(quint32(value), field.data());
    return field;
}

QByteArray padded(QByteArray data)
{
    if (data.size() & 1)
        data.append('\0');
    return data;
}

// A stretch of the object written anew in the copy: `span` bytes at `offset`
// replaced by `bytes`. Pad bytes at one place go innermost first.
struct Edit
{
    qint64 offset = 0;
    qint64 span = 0;
    QByteArray bytes;
    int depth = 0;
};

// The containers' new lengths and pads once the names in `replacements` are
// written instead of the old ones.
class Layout
{
public:
    Layout(const NameSites::Sites &sites, const QList<std::optional<QByteArray>> &replacements)
        : m_sites(sites)
        , m_length(sites.containers.size())
        , m_changed(sites.containers.size(), false)
        , m_padded(sites.containers.size(), false)
    {
        QList<qint64> growth(sites.containers.size(), 0);
        for (qsizetype i = 0; i < sites.names.size(); ++i) {
            if (!replacements.at(i))
                continue;
            const NameSites::Site &site = sites.names.at(i);
            growth[site.container] += replacements.at(i)->size() - site.span;
            for (int c = site.container; c >= 0; c = sites.containers.at(c).parent)
                m_changed[c] = true;
        }
        // Every container comes after the one that holds it: the innermost first.
        for (qsizetype c = sites.containers.size() - 1; c >= 0; --c) {
            const NameSites::Container &container = sites.containers.at(c);
            m_length[c] = container.length + growth.at(c);
            // A container written anew gets the pad byte of an odd length; the others keep their bytes.
            m_padded[c] = m_changed.at(c) ? (m_length.at(c) & 1) != 0 : container.padded;
            if (container.parent >= 0)
                growth[container.parent] +=
                    m_length.at(c) - container.length + int(m_padded.at(c)) - int(container.padded);
        }
    }

    qint64 length(int container) const { return m_length.at(container); }
    bool changed(int container) const { return m_changed.at(container); }
    bool padded(int container) const { return m_padded.at(container); }

    // The first name whose sub-chunk's 16-bit length cannot hold its new size.
    std::optional<qsizetype> tooLongFor16Bits() const
    {
        for (qsizetype c = 0; c < m_length.size(); ++c) {
            if (m_sites.containers.at(c).lengthBytes == 2 && m_length.at(c) > largest16)
                return c;
        }
        return std::nullopt;
    }

private:
    const NameSites::Sites &m_sites;
    QList<qint64> m_length;
    QList<bool> m_changed;
    QList<bool> m_padded;
};

int depthOf(const NameSites::Sites &sites, int container)
{
    int depth = 0;
    for (int c = container; c >= 0; c = sites.containers.at(c).parent)
        ++depth;
    return depth;
}

QList<Edit> editsOf(const NameSites::Sites &sites, const QList<std::optional<QByteArray>> &replacements,
                    const Layout &layout)
{
    QList<Edit> edits;
    for (qsizetype i = 0; i < sites.names.size(); ++i) {
        if (replacements.at(i))
            edits.append({sites.names.at(i).offset, sites.names.at(i).span, *replacements.at(i), 0});
    }
    for (int c = 0; c < int(sites.containers.size()); ++c) {
        if (!layout.changed(c))
            continue;
        const NameSites::Container &container = sites.containers.at(c);
        edits.append(
            {container.lengthOffset, container.lengthBytes, bigEndian(layout.length(c), container.lengthBytes), 0});
        if (container.parent >= 0 && layout.padded(c) != container.padded)
            edits.append({container.dataStart + container.length, container.padded ? 1 : 0,
                          layout.padded(c) ? QByteArray(1, '\0') : QByteArray(), depthOf(sites, c)});
    }
    std::sort(edits.begin(), edits.end(), [](const Edit &left, const Edit &right) {
        return left.offset != right.offset ? left.offset < right.offset : left.depth > right.depth;
    });
    return edits;
}

bool copyRange(QIODevice &object, qint64 from, qint64 to, const Sink &write)
{
    if (!object.seek(from))
        return false;
    for (qint64 position = from; position < to;) {
        const QByteArray block = object.read(std::min(copyBlock, to - position));
        if (block.isEmpty() || !write(block))
            return false;
        position += block.size();
    }
    return true;
}

} // namespace

Result rewrite(QIODevice &object, const Renamer &renamed, const Sink &write)
{
    Result result;
    // The names and where they lie come from the reader itself: the copy
    // replaces exactly what the reader reads.
    const LightwaveObjectClips::Result read = LightwaveObjectClips::read(object, LightwaveObjectClips::Sites::Recorded);
    if (!read.readable)
        return result;
    const NameSites::Sites &sites = read.sites;
    QList<std::optional<QByteArray>> replacements(sites.names.size());
    for (qsizetype i = 0; i < sites.names.size(); ++i) {
        const NameSites::Site &site = sites.names.at(i);
        if (const std::optional<QString> newName = renamed(site.written))
            replacements[i] = padded(LightwaveFiles::encodeLike(*newName, site.bytes) + '\0');
    }
    // A 16-bit length holds no longer name: that one stays.
    for (;;) {
        const std::optional<qsizetype> full = Layout(sites, replacements).tooLongFor16Bits();
        if (!full)
            break;
        for (qsizetype i = 0; i < sites.names.size(); ++i) {
            if (sites.names.at(i).container == *full)
                replacements[i].reset();
        }
    }
    const Layout layout(sites, replacements);
    if (layout.length(0) > largest32)
        return result;

    qint64 position = 0;
    for (const Edit &edit : editsOf(sites, replacements, layout)) {
        if (!copyRange(object, position, edit.offset, write) || (!edit.bytes.isEmpty() && !write(edit.bytes)))
            return result;
        position = edit.offset + edit.span;
    }
    // What follows the form (readers pass over it) stays too.
    if (!copyRange(object, position, object.size(), write))
        return result;
    result.written = true;
    result.renamed = int(std::count_if(replacements.cbegin(), replacements.cend(),
                                       [](const std::optional<QByteArray> &bytes) { return bytes.has_value(); }));
    return result;
}

} // namespace ObjectRewriter
