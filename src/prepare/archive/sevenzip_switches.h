#pragma once

#include <QStringView>

// 7za's commands, switches and the names it uses on its own, in one place.
namespace SevenZipSwitches {

inline constexpr QStringView addCommand = u"a";
inline constexpr QStringView listCommand = u"l";
// One "Key = value" line per property of every entry.
inline constexpr QStringView technicalListingSwitch = u"-slt";
inline constexpr QStringView recurseSwitch = u"-r";
// p7zip's: pack what a symbolic link points to, not the link.
inline constexpr QStringView followLinksSwitch = u"-l";
// List files are UTF-8; "@" names a list of files, "-xr-@" a list of exact
// paths to leave out of the walk.
inline constexpr QStringView listCharsetSwitch = u"-scsUTF-8";
inline constexpr QStringView listPrefix = u"@";
inline constexpr QStringView excludeListPrefix = u"-xr-@";
// Percentages on the standard output, which carries nothing else.
inline constexpr QStringView progressSwitch = u"-bsp1";
inline constexpr QStringView quietOutputSwitch = u"-bso0";
// 7za writes an archive it adds to anew under this suffix, then renames it;
// a run that fails leaves the part it has written there.
inline constexpr QStringView rewriteSuffix = u".tmp";

} // namespace SevenZipSwitches
