#pragma once

#include <QString>
#include <QStringList>

// The projects the archive benchmark packs, written below a directory.
struct GeneratedProject
{
    QString name;
    // The project directory, ending in "/".
    QString directory;
    // Paths below it of the files whose content does not compress.
    QStringList incompressible;
    QStringList compressible;
    qint64 bytes = 0;
};

// About `megabytes` of images that do not compress (random bytes under .png,
// .jpg and .exr names, and real PNGs written by Qt), and a few tens of MB that
// do: object-like binary data, scene text and an uncompressed TGA.
GeneratedProject textureHeavyProject(const QString &directory, qint64 megabytes);

// `count` small files of a few kilobytes: scene and object text, and binary
// caches that do not compress.
GeneratedProject smallFilesProject(const QString &directory, int count);

// One file of random bytes, a rendered plate sequence packed into one video.
GeneratedProject oneLargeFileProject(const QString &directory, qint64 megabytes);
