#pragma once

#include <QtGlobal>

namespace FarmName {

// The farm takes names of at most this many UTF-16 code units before the
// extension. The scene is cut to it and the archive's name, made from the
// scene's, likewise, so a shortened scene and its archive keep the same base.
inline constexpr qsizetype maximumBaseLength = 20;

} // namespace FarmName
