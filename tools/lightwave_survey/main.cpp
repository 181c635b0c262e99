// lightwave-survey <file or folder>...
//
// Prints, for each LightWave scene (.lws) and object (.lwo) found, the files it
// names as the missing-files check reads them ("object:", "sequence:" and
// "range:" mark the kinds), or why it cannot be read; then the counts.

#include "prepare/lightwave/lightwave_object_clips.h"
#include "prepare/lightwave/lightwave_scene_files.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

QString described(const LightwaveFiles::Reference &reference)
{
    using LightwaveFiles::Kind;
    switch (reference.kind) {
    case Kind::Object:
        return QStringLiteral("object:") + reference.path;
    case Kind::NumberedSequence:
        return QStringLiteral("sequence:") + reference.path;
    case Kind::FrameRange:
        return QStringLiteral("range:%1 %2..%3")
            .arg(reference.path)
            .arg(reference.frames.first)
            .arg(reference.frames.last);
    case Kind::File:
        break;
    }
    return reference.path;
}

struct Counts
{
    int scenes = 0;
    int objects = 0;
    int unreadable = 0;
    int references = 0;
};

void survey(const QString &path, Counts &counts)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::printf("%s: cannot be opened\n", qPrintable(path));
        ++counts.unreadable;
        return;
    }
    LightwaveFiles::References references;
    if (path.endsWith(QLatin1String(".lws"), Qt::CaseInsensitive)) {
        ++counts.scenes;
        references = LightwaveSceneFiles::read(file);
    } else {
        ++counts.objects;
        const LightwaveObjectClips::Result result = LightwaveObjectClips::read(file);
        if (!result.readable) {
            std::printf("%s: cannot be read: %s\n", qPrintable(path), qPrintable(result.problem));
            ++counts.unreadable;
            return;
        }
        references = result.files;
    }
    std::printf("%s: %lld\n", qPrintable(path), static_cast<long long>(references.size()));
    for (const LightwaveFiles::Reference &reference : std::as_const(references))
        std::printf("    %s\n", qPrintable(described(reference)));
    counts.references += int(references.size());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    Counts counts;
    for (const QString &argument : QCoreApplication::arguments().mid(1)) {
        if (!QFileInfo(argument).isDir()) {
            survey(argument, counts);
            continue;
        }
        QStringList found;
        QDirIterator it(
            argument,
            {QStringLiteral("*.lws"), QStringLiteral("*.lwo"), QStringLiteral("*.LWS"), QStringLiteral("*.LWO")},
            QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            found.append(it.next());
        found.sort();
        for (const QString &path : std::as_const(found))
            survey(path, counts);
    }
    std::printf("%d scenes, %d objects (%d cannot be read), %d references\n", counts.scenes, counts.objects,
                counts.unreadable, counts.references);
    return 0;
}
