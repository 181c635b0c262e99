// lightwave-survey <file or folder>...
// lightwave-survey --plan <project directory> <scene file> [volumes folder [base directory]]
//
// Prints, for each LightWave scene (.lws) and object (.lwo) found, the files it
// names as the missing-files check reads them ("object:", "sequence:",
// "range:", "if there:" and "tiles:" mark the kinds), or why it cannot be
// read, and for a scene its render problems and summary; then the counts. Each
// readable file is also rewritten with every name moved below "R/" and read
// back: a copy that does not read back with exactly those names is reported.
// With --plan, prints what a preparation of the project would plan instead,
// as a dry run (project_plan.h).

#include "prepare/lightwave/lightwave_object_clips.h"
#include "prepare/lightwave/lightwave_scene_files.h"
#include "prepare/lightwave/object_rewriter.h"
#include "prepare/lightwave/render_settings.h"
#include "prepare/lightwave/scene_rewriter.h"
#include "prepare/plan/render_problems.h"
#include "project_plan.h"

#include <QBuffer>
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
    case Kind::OptionalFile:
        return QStringLiteral("if there:") + reference.path;
    case Kind::TileSet:
        return QStringLiteral("tiles:") + reference.path;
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
    int rewritten = 0;
    int rewriteFailures = 0;
    // Scenes with a camera, so judged, and of those the ones with a render problem and the ones that save images.
    int judgedScenes = 0;
    int scenesWithProblems = 0;
    int savingScenesWithProblems = 0;
};

QString nameOf(const LightwaveFiles::Reference &reference)
{
    return reference.kind == LightwaveFiles::Kind::FrameRange ? reference.frames.prefix : reference.path;
}

std::optional<QString> moved(const QString &written)
{
    return QStringLiteral("R/") + written;
}

// The file rewritten with every name moved, then read again.
LightwaveFiles::References rewrittenAndRead(QFile &file, bool scene, bool &written)
{
    file.seek(0);
    QByteArray copy;
    if (scene) {
        copy = SceneRewriter::rewrite(file.readAll(), moved).scene;
        written = true;
    } else {
        written = ObjectRewriter::rewrite(file, moved, [&](QByteArrayView bytes) {
                      copy += bytes;
                      return true;
                  }).written;
    }
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    if (scene)
        return LightwaveSceneFiles::read(buffer);
    const LightwaveObjectClips::Result result = LightwaveObjectClips::read(buffer);
    written = written && result.readable;
    return result.files;
}

void checkRewrite(const QString &path, QFile &file, bool scene, const LightwaveFiles::References &references,
                  Counts &counts)
{
    bool written = false;
    const LightwaveFiles::References again = rewrittenAndRead(file, scene, written);
    bool same = written && again.size() == references.size();
    for (qsizetype i = 0; same && i < references.size(); ++i)
        same = nameOf(again[i]) == *moved(nameOf(references[i])) && again[i].kind == references[i].kind;
    ++counts.rewritten;
    if (!same) {
        ++counts.rewriteFailures;
        std::printf("%s: the rewritten copy does not read back with the new names\n", qPrintable(path));
    }
}

// The render settings as the box would show them: each problem, then the summary.
void surveyRender(const RenderSettings::Settings &settings, Counts &counts)
{
    if (settings.cameras.isEmpty()) {
        std::printf("  render: no camera, not judged\n");
        return;
    }
    ++counts.judgedScenes;
    const QStringList problems = RenderProblems::judge(settings);
    if (!problems.isEmpty()) {
        ++counts.scenesWithProblems;
        if (settings.saveRgb || settings.saveAlpha || !settings.animationName.isEmpty())
            ++counts.savingScenesWithProblems;
    }
    for (const QString &line : problems)
        std::printf("  render problem: %s\n", qPrintable(line));
    for (const QString &line : RenderProblems::summary(settings))
        std::printf("  render: %s\n", qPrintable(line));
}

void survey(const QString &path, Counts &counts)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::printf("%s: cannot be opened\n", qPrintable(path));
        ++counts.unreadable;
        return;
    }
    LightwaveFiles::References references;
    const bool scene = path.endsWith(QLatin1String(".lws"), Qt::CaseInsensitive);
    RenderSettings::Reader render;
    if (scene) {
        ++counts.scenes;
        references = LightwaveSceneFiles::read(file, [&render](QByteArrayView line) { render.addLine(line); });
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
    checkRewrite(path, file, scene, references, counts);
    if (scene)
        surveyRender(render.settings(), counts);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.value(0) == u"--plan") {
        if (arguments.size() < 3) {
            std::fprintf(stderr, "lightwave-survey --plan <project directory> <scene file> [volumes [base]]\n");
            return 2;
        }
        printProjectPlan(arguments.at(1), arguments.at(2), arguments.value(3), arguments.value(4));
        return 0;
    }
    Counts counts;
    for (const QString &argument : arguments) {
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
    std::printf("%d rewritten and read back, %d not alike\n", counts.rewritten, counts.rewriteFailures);
    std::printf("%d scenes judged for their render settings, %d with a problem, %d of them saving images\n",
                counts.judgedScenes, counts.scenesWithProblems, counts.savingScenesWithProblems);
    return 0;
}
