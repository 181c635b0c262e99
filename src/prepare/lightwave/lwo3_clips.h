#pragma once

#include <QString>
#include <QtGlobal>

class ClipNames;
namespace Iff {
class Window;
}

// The clips of an LWO3 object (LightWave 2015 and later). Everything in it is
// a chunk with a 32-bit length or a FORM that nests chunks and forms; many data
// chunks carry a blank id (four spaces). A clip is a CLIP form, at the top
// level (a blank-id chunk with its index first) or inside a surface's node
// forms at any depth; its file lies in the blank-id chunk of a STIL, ISEQ,
// ANIM or STCC form inside it, laid out as in LWO2.
namespace Lwo3 {

// Forms nested deeper than this are taken for a corrupt file; real objects
// nest about a dozen deep.
inline constexpr int maximumNesting = 32;

// Reads the chunks between `start` and `end` (the inside of the top FORM).
// False when a chunk runs past its form, a form does not end where its length
// says, or forms nest deeper than maximumNesting; `problem` then says where.
bool readClips(Iff::Window &window, qint64 start, qint64 end, ClipNames &names, QString &problem);

} // namespace Lwo3
