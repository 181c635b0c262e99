#pragma once

#include <QByteArray>
#include <QString>

// Paths as plain "/"-separated text: nothing is looked up on disk, nothing is
// normalised, so callers resolve links first where that matters.
namespace Platform::Paths {

// True when `path` is `ancestor` itself or lies below it; "/" holds every path.
bool isInside(const QString &path, const QString &ancestor);
bool isInside(const QByteArray &path, const QByteArray &ancestor);

// `name` below `directory`, with one "/" between them whether `directory` ends in one or not.
QString join(const QString &directory, const QString &name);
QByteArray join(const QByteArray &directory, const QByteArray &name);

// The path ending in "/"; an empty path stays empty.
QString withTrailingSlash(const QString &path);
// The path without its trailing "/"s; "/" itself stays "/".
QString withoutTrailingSlash(const QString &path);

} // namespace Platform::Paths
