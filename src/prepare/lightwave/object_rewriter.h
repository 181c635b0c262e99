#pragma once

#include <QByteArrayView>
#include <QString>
#include <functional>
#include <optional>

class QIODevice;

// A copy of a LightWave object (LWOB, LWLO, LWO2, LWO3) in which some of the
// names of its images are replaced: the file names of its clips (STIL, ANIM,
// STCC and an ISEQ's prefix) and of its older surfaces (TIMG, RIMG, TALP), as
// the object reader finds them. The copy stays an IFF file of its kind: every
// chunk and form that holds a new name gets its new length, and so does every
// form around it; every other chunk is copied byte for byte, the geometry
// streamed without being held.
namespace ObjectRewriter {

// The new name for a name as the object reader reads it, or nothing to keep it.
using Renamer = std::function<std::optional<QString>(const QString &written)>;

// Receives the copy piece by piece; false stops the copy.
using Sink = std::function<bool(QByteArrayView bytes)>;

struct Result
{
    // False when the object is not one the reader reads, or a write failed.
    bool written = false;
    int renamed = 0;
};

Result rewrite(QIODevice &object, const Renamer &renamed, const Sink &write);

} // namespace ObjectRewriter
