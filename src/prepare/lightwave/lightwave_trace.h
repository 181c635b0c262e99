#pragma once

#include "lightwave_file_reference.h"
#include "render_settings.h"

#include <QHash>
#include <QIODevice>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

// What a LightWave project names, read once: the scene and each object it
// loads, with every reference they write (kind, text as written, site), and
// how the scene renders. Facts only: where the names lead, what is missing and
// what would waste a render is the plan's to say.
namespace LightwaveTrace {

// The scene, or an object it loads.
struct NamingFile
{
    // On this computer.
    QString path;
    // An object as the scene writes it; empty for the scene.
    QString written;
    // False when the file could not be opened or read: `problem` says why.
    bool readable = true;
    QString problem;
    // Each once, in the order of the file.
    LightwaveFiles::References references;
};

struct Trace
{
    // The scene first, then each object once, in the order the scene first names it.
    QList<NamingFile> files;
    // Where each object lies in `files`, by its path.
    QHash<QString, qsizetype> objects;
    // How the scene renders.
    RenderSettings::Settings render;

    const NamingFile &scene() const { return files.constFirst(); }
    // The object read from `path`; null when none was.
    const NamingFile *object(const QString &path) const;
};

// Opens a file for reading; null when it cannot be opened.
using Opener = std::function<std::unique_ptr<QIODevice>(const QString &path)>;
// The file an object the scene writes as `written` is read from; empty when there is none to read.
using ObjectFile = std::function<QString(const QString &written)>;

// Reads the scene, then each object it loads that `objectFile` finds, each once.
// `keepAlive` is called between the objects.
Trace trace(const QString &sceneFile, const Opener &open, const ObjectFile &objectFile,
            const std::function<void()> &keepAlive = {});

} // namespace LightwaveTrace
