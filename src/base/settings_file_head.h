#pragma once

#include "platform/files.h"

#include <QString>

// How any settings file the program ever wrote begins, and how large one can
// be: a file that begins so holds a login and a password, whatever its name
// and wherever it lies (a hard link to an earlier settings file keeps what
// that file held once the settings are saved under a new file).
namespace SettingsFileHead {

// The first line of every settings file, as its bytes.
inline constexpr char firstLine[] = ";KORVO login (crypted - do not modify)";
inline constexpr qint64 firstLineSize = sizeof(firstLine) - 1;

// The first line, a line end and a login's 56 characters of Base64: anything
// shorter holds no login.
inline constexpr qint64 smallestSize = firstLineSize + 1 + 56;
// Ten lines, the last directory the longest of them: one far beyond any
// folder's path is no settings file the program wrote.
inline constexpr qint64 largestSize = qint64{64} * 1024;

// Whether the file at `path`, of `size` bytes, begins as a settings file does:
// only files of a settings file's size are opened, and only their first line read.
inline bool holdsSettings(const QString &path, qint64 size)
{
    return size >= smallestSize && size <= largestSize && Platform::Files::beginsWith(path, firstLine);
}

} // namespace SettingsFileHead
