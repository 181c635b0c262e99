#pragma once

#include "image_sequence.h"
#include "unique_list.h"

#include <QByteArrayView>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <optional>

// A file that a LightWave scene or object names, as it is written there.
namespace LightwaveFiles {

enum class Kind
{
    // A file that must exist under this very name.
    File,
    // A file used when it is there and made anew when it is not (the radiosity
    // cache): never missing, but brought along from outside like any other.
    OptionalFile,
    // An object the scene loads; it is read in turn for the images it uses.
    Object,
    // An older image sequence, written as its name before the frame number
    // followed by " (sequence)": the frames found beside it must have no gap.
    NumberedSequence,
    // An image sequence that names its range (ISEQ): every frame of it must exist.
    FrameRange,
    // An image of UDIM tiles, written with the <UDIM> token where the tile's
    // number (1001 to 1999) goes. Its set is every file of the same prefix and
    // suffix with a tile number; at least one must exist, and an absent tile
    // renders black.
    TileSet,
};

// Where a name is first written in its file. A fact for whoever traces the
// project; the reference is the same wherever it is written.
struct Site
{
    // A scene's line, counted from 1; 0 in an object.
    qint64 line = 0;
    // The name's bytes in the file.
    qint64 offset = -1;
    qint64 length = 0;
    // In an object: the chunk, sub-chunk or clip form that writes it ("STIL", "ISEQ", "TIMG").
    QByteArray chunk;
};

struct Reference
{
    // For a frame range, its first frame.
    QString path;
    Kind kind = Kind::File;
    // For a frame range; for a tile set its prefix and suffix, the tiles as its range.
    ImageSequence::Range frames;
    Site site = {};

    friend bool operator==(const Reference &a, const Reference &b)
    {
        return a.path == b.path && a.kind == b.kind && a.frames == b.frames;
    }
};

inline size_t qHash(const Reference &reference, size_t seed = 0)
{
    return qHashMulti(seed, reference.path, int(reference.kind));
}

using References = QList<Reference>;

// The references of one file in the order they are first named, each once.
using ReferenceList = UniqueList<Reference>;

// How LightWave's older formats mark an image sequence after its name.
inline constexpr QStringView sequenceMarker = u" (sequence)";

// The tiles of a UDIM set: four digits each.
inline constexpr int firstTile = 1001;
inline constexpr int lastTile = 1999;
inline constexpr int tileDigits = 4;
inline constexpr QStringView tileToken = u"<UDIM>";

// A name as a scene or object writes it, decoded: nothing for an empty slot
// (no text, or the older formats' "(none)"), a numbered sequence when it ends
// in the sequence marker, a tile set when it names an image with the <UDIM>
// token, else a reference of `kind`.
std::optional<Reference> named(QByteArrayView written, Kind kind = Kind::File);

// Text that LightWave writes in Latin-1 on older systems and in UTF-8 on newer
// ones: UTF-8 when the bytes are valid UTF-8, else Latin-1.
QString decodeName(QByteArrayView bytes);

// A new name written the way `original` was: Latin-1 when the original was not
// UTF-8 and the name fits Latin-1, else UTF-8.
QByteArray encodeLike(const QString &name, QByteArrayView original);

} // namespace LightwaveFiles
