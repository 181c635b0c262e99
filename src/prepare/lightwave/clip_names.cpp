#include "clip_names.h"

#include "iff_window.h"

using LightwaveFiles::Kind;
using LightwaveFiles::Reference;

void ClipNames::addClipData(QByteArrayView id, QByteArrayView data)
{
    if (id == "STIL" || id == "ANIM") {
        // ANIM: the file, then the loader's name and data.
        addName(Iff::takeString(data));
    } else if (id == "ISEQ") {
        addSequence(data);
    } else if (id == "STCC" && data.size() >= 4) {
        // STCC: the cycle's low and high (I2 each), then the file.
        data = data.sliced(4);
        addName(Iff::takeString(data));
    }
}

void ClipNames::addName(QByteArrayView name)
{
    if (const std::optional<Reference> reference = LightwaveFiles::named(name))
        m_references.add(*reference);
}

// ISEQ: digits (U1), flags (U1), offset (I2), reserved (U2), start (I2),
// end (I2), prefix and suffix (strings). A frame's file is the prefix, its
// number padded with zeros to the digits, and the suffix; the offset is added
// to the frame number to give the number in the file's name, so the files run
// from start + offset to end + offset.
void ClipNames::addSequence(QByteArrayView data)
{
    constexpr qsizetype fixedPart = 10;
    if (data.size() < fixedPart)
        return;
    ImageSequence::Range frames;
    frames.digits = uchar(data[0]);
    const int offset = Iff::signedBigEndian16(data.sliced(2, 2));
    const int start = Iff::signedBigEndian16(data.sliced(6, 2));
    // A range that ends before it starts holds its first frame.
    const int end = std::max(start, int(Iff::signedBigEndian16(data.sliced(8, 2))));
    frames.first = start + offset;
    frames.last = end + offset;
    QByteArrayView rest = data.sliced(fixedPart);
    frames.prefix = LightwaveFiles::decodeName(Iff::takeString(rest));
    frames.suffix = LightwaveFiles::decodeName(Iff::takeString(rest));
    if (frames.prefix.isEmpty() && frames.suffix.isEmpty())
        return;
    const QString first = ImageSequence::frameName(frames.prefix, frames.first, frames.digits, frames.suffix);
    m_references.add({first, Kind::FrameRange, frames});
}
