#pragma once

#include "lightwave_file_reference.h"
#include "name_sites.h"

class QIODevice;

// The image files a LightWave object uses. Objects are IFF files: "FORM", a
// 32-bit big-endian length, the form type, then chunks of a four-letter id, a
// 32-bit length and the data, padded to an even length.
// - LWO2 (LightWave 6 and later) keeps its images in CLIP chunks: a still image
//   (STIL), an image sequence (ISEQ), a colour-cycling still (STCC) or a file
//   read by an animation loader (ANIM), each a sub-chunk with a 16-bit length.
// - LWO3 (LightWave 2015 and later) nests 32-bit chunks in forms and keeps the
//   same clips as CLIP forms, at the top level and inside surfaces (see lwo3_clips.h).
// - LWOB and LWLO (before LightWave 6) name their images in the TIMG and RIMG
//   sub-chunks of their SURF chunks.
// Only chunk and form headers and the clips are read: the geometry of an
// object of hundreds of megabytes is skipped over.
namespace LightwaveObjectClips {

// A clip's or surface's data longer than this is taken for a corrupt one.
inline constexpr qint64 maximumNamingChunk = qint64{16} * 1024 * 1024;
// More chunks and forms than this in one object are taken for a corrupt one:
// the walk over their headers costs at most this many steps, whatever the
// object claims (real objects hold a few thousand).
inline constexpr qint64 maximumChunks = qint64{1} << 20;

struct Result
{
    // False when the object is not an IFF object form this reader knows, or its
    // chunks run past their end.
    bool readable = false;
    // When not readable: why, naming the chunk or form and its byte offset.
    QString problem;
    // Each once, in the order of the file; an image sequence by its range.
    LightwaveFiles::References files;
    // With Sites::Recorded: where each name lies, every time it is written, for the rewriter.
    NameSites::Sites sites;
};

// Whether the reader notes where each name lies; the check only needs the names.
enum class Sites
{
    Skipped,
    Recorded,
};

Result read(QIODevice &object, Sites sites = Sites::Skipped);

} // namespace LightwaveObjectClips
