#pragma once

#include <QByteArrayView>
#include <array>

// The extensions of the files LightWave and its common plug-ins load: images
// and movies, point, particle and volume caches, objects, light profiles and
// colour tables, scripts and sounds. An unquoted value in a plug-in block is
// taken for a file name only when it ends in one of them (case ignored).
namespace LoadedExtensions {

inline constexpr std::array<QByteArrayView, 46> extensions{
    // images and movies
    "bmp", "cin", "dds", "dpx", "exr", "gif", "hdr", "iff", "jp2", "jpeg", "jpg", "pic", "png", "psd", "rgb", "rla",
    "rpf", "sgi", "tga", "tif", "tiff", "tx", "webp", "avi", "mov", "mp4",
    // caches, objects and scenes
    "mdd", "bdd", "pfx", "vdb", "abc", "mc", "pc2", "obj", "fbx", "lwo", "lws",
    // light profiles and colour tables
    "ies", "cube", "3dl", "lut",
    // scripts and sounds
    "ls", "lsc", "wav", "aif", "aiff"};

// The still images among them: a name of one written with the <UDIM> token
// stands for a tile set.
inline constexpr std::array<QByteArrayView, 23> imageExtensions{
    "bmp", "cin", "dds", "dpx", "exr", "gif", "hdr", "iff", "jp2",  "jpeg", "jpg", "pic",
    "png", "psd", "rgb", "rla", "rpf", "sgi", "tga", "tif", "tiff", "tx",   "webp"};

} // namespace LoadedExtensions
