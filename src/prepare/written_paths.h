#pragma once

#include <QString>

// Where a path written in a LightWave scene or object leads on this computer.
// A relative path counts from the project directory (LightWave's content
// directory), with "\" as a separator too; LightWave's own "volume:path" form
// names a file on a mounted volume; a Windows drive or network path ("C:\",
// "C:/", "\\server") leads nowhere here.
namespace WrittenPaths {

// "volume:path/file": a colon before any "/".
bool isVolumePath(const QString &written);

// The absolute, cleaned path the name leads to: a volume path below
// `volumesFolder`; empty for a Windows path or an empty name. A name that ends
// in "/" (the prefix of numbered frames) keeps it.
QString onComputer(const QString &projectDirectory, const QString &volumesFolder, const QString &written);

// Where the name comes from, as a relative path that keeps files of the same
// name from different places apart: "Volumes/<volume>/<path>" for the volume
// form, else the absolute path without its first "/".
QString origin(const QString &projectDirectory, const QString &written);

// True when `path` (absolute, cleaned) is `folder` or lies below it.
bool isInside(const QString &path, const QString &folder);

} // namespace WrittenPaths
