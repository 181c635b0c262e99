#include "clip_names.h"

#include "iff_window.h"

#include <algorithm>

using LightwaveFiles::Kind;
using LightwaveFiles::Reference;

namespace {

// ISEQ: digits (U1), flags (U1), offset (I2), reserved (U2), start (I2), end (I2).
constexpr qsizetype sequenceFixedPart = 10;

// The clip data that names files, one row a kind, read by the object reader
// and so renamed by the rewriter: the id (a sub-chunk in LWO2, a form type in
// LWO3), and the bytes before its file name.
struct ClipKind
{
    QByteArrayView id;
    qsizetype fixedPart;
    bool sequence = false;
    // The data starts with flags (U2) that say whether a file name follows at all: 1 when it does.
    bool flagged = false;
};

constexpr ClipKind clipKinds[] = {
    {"STIL", 0},
    // The file, then the loader's name and data.
    {"ANIM", 0},
    // The cycle's low and high (I2 each), then the file.
    {"STCC", 4},
    {"ISEQ", sequenceFixedPart, true},
    // The colour space of the image and of its alpha: flags (U2), a colour
    // space number (U2), then, when the flags are 1, the file that holds it.
    {"CLRS", 4, false, true},
    {"CLRA", 4, false, true},
};

// The older formats' surface sub-chunks that name an image: texture, reflection, texture alpha.
constexpr QByteArrayView surfaceImages[] = {"TIMG", "RIMG", "TALP"};

const ClipKind *clipKind(QByteArrayView id)
{
    for (const ClipKind &kind : clipKinds) {
        if (kind.id == id)
            return &kind;
    }
    return nullptr;
}

ClipNames::Origin movedBy(ClipNames::Origin origin, qsizetype bytes)
{
    origin.offset += bytes;
    return origin;
}

} // namespace

int ClipNames::addContainer(const NameSites::Container &container)
{
    if (!m_recordSites)
        return -1;
    m_sites.containers.append(container);
    return int(m_sites.containers.size() - 1);
}

bool ClipNames::namesFiles(QByteArrayView clipId)
{
    return clipKind(clipId) != nullptr;
}

bool ClipNames::isSurfaceImage(QByteArrayView subChunkId)
{
    return std::find(std::cbegin(surfaceImages), std::cend(surfaceImages), subChunkId) != std::cend(surfaceImages);
}

void ClipNames::addClipData(QByteArrayView id, QByteArrayView data, Origin origin)
{
    const ClipKind *kind = clipKind(id);
    if (!kind || data.size() < kind->fixedPart || (kind->flagged && Iff::bigEndian16(data.first(2)) != 1))
        return;
    if (kind->sequence)
        addSequence(data, origin);
    else
        addName(id, data.sliced(kind->fixedPart), movedBy(origin, kind->fixedPart));
}

void ClipNames::addName(QByteArrayView id, QByteArrayView data, Origin origin)
{
    QByteArrayView rest = data;
    const QByteArrayView bytes = Iff::takeString(rest);
    if (std::optional<Reference> reference = LightwaveFiles::named(bytes)) {
        reference->site = {0, origin.offset, bytes.size(), id.toByteArray()};
        m_references.add(*reference);
        addSite(data, origin, reference->path);
    }
}

void ClipNames::addSite(QByteArrayView data, Origin origin, const QString &written)
{
    if (!m_recordSites)
        return;
    QByteArrayView rest = data;
    const QByteArrayView bytes = Iff::takeString(rest);
    m_sites.names.append({written, bytes.toByteArray(), origin.offset, data.size() - rest.size(), origin.container});
}

// A frame's file is the prefix, its number padded with zeros to the digits,
// and the suffix; the offset is added to the frame number to give the number
// in the file's name, so the files run from start + offset to end + offset.
void ClipNames::addSequence(QByteArrayView data, Origin origin)
{
    if (data.size() < sequenceFixedPart)
        return;
    ImageSequence::Range frames;
    frames.digits = uchar(data[0]);
    const int offset = Iff::signedBigEndian16(data.sliced(2, 2));
    const int start = Iff::signedBigEndian16(data.sliced(6, 2));
    // A range that ends before it starts holds its first frame.
    const int end = std::max(start, int(Iff::signedBigEndian16(data.sliced(8, 2))));
    frames.first = start + offset;
    frames.last = end + offset;
    const QByteArrayView strings = data.sliced(sequenceFixedPart);
    QByteArrayView rest = strings;
    const QByteArrayView prefix = Iff::takeString(rest);
    frames.prefix = LightwaveFiles::decodeName(prefix);
    frames.suffix = LightwaveFiles::decodeName(Iff::takeString(rest));
    if (frames.prefix.isEmpty() && frames.suffix.isEmpty())
        return;
    const QString first = ImageSequence::frameName(frames.prefix, frames.first, frames.digits, frames.suffix);
    // The prefix is the name the sequence is known and renamed by.
    m_references.add({first, Kind::FrameRange, frames, {0, origin.offset + sequenceFixedPart, prefix.size(), "ISEQ"}});
    addSite(strings, movedBy(origin, sequenceFixedPart), frames.prefix);
}
