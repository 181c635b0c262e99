// How long the check for missing files takes on a large LightWave project:
// generates a project of about 2 GB (objects whose geometry chunks run to
// hundreds of megabytes, many clips and images), then times
// MissingFiles::find on it several times and prints the fastest and the
// median run. The geometry is written as holes (sparse files), so the project
// takes little disk space; the reader still walks every chunk header.
// Then a second project: an image sequence of many frames in one folder, named
// by the older " (sequence)" marker (the folder is listed and every frame
// found) and by an LWO3 object's ISEQ of 30,000 frames, with one frame missing.
//
// First of all, two tiny projects that claim huge ranges: a scene of twenty
// sequence markers whose folders hold frames 1 and 999999, and an object of
// twenty ISEQ clips of 65536 frames each; then two whose sequences lie outside
// the project, their copies collected: an object of 200 ISEQ clips over a
// folder of 32,767 frames, and a scene of 100 markers over one of 20,000. Each
// with its time to the first box and the peak memory above an empty project's
// (goal: under 1 s and 50 MB each).
//
//   missing_files_benchmark [objects [megabytes-per-object [images-per-object [rounds [frames]]]]]
//   (default 4 objects of 512 MB, 1000 images each, 9 rounds, 100000 frames)

#include "prepare/lightwave/lightwave_object_clips.h"
#include "prepare/plan/missing_files.h"
#include "prepare/plan/outside_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <sys/resource.h>

namespace {

constexpr qint64 megabyte = 1024 * 1024;
// Geometry is split into chunks of this size, so a large object has many headers to walk.
constexpr qint64 geometryChunk = 64 * megabyte;

QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray paddedString(const QByteArray &text)
{
    QByteArray bytes = text + '\0';
    if (bytes.size() % 2)
        bytes += '\0';
    return bytes;
}

QByteArray bigEndian16(quint16 value)
{
    QByteArray bytes(2, Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray iffChunk(const QByteArray &id, const QByteArray &data)
{
    return id + bigEndian32(quint32(data.size())) + data + (data.size() % 2 ? QByteArray(1, '\0') : QByteArray());
}

QByteArray iffForm(const QByteArray &type, const QByteArray &content)
{
    return "FORM" + bigEndian32(quint32(4 + content.size())) + type + content;
}

// An LWO3 object with one clip: frames first to last of prefix + six digits + suffix.
QByteArray sequenceObject(qint16 first, qint16 last, const QByteArray &prefix, const QByteArray &suffix)
{
    const QByteArray data = QByteArray(1, char(6)) + QByteArray(1, '\0') + bigEndian16(0) + bigEndian16(0) +
                            bigEndian16(quint16(first)) + bigEndian16(quint16(last)) + paddedString(prefix) +
                            paddedString(suffix);
    const QByteArray clip = iffForm("CLIP", iffChunk("    ", bigEndian32(1)) + iffForm("ISEQ", iffChunk("    ", data)));
    return iffForm("LWO3", iffChunk("PNTS", QByteArray(12, '\0')) + clip);
}

// The process's peak resident memory so far, in MB.
double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
#ifdef __APPLE__
    return double(usage.ru_maxrss) / double(megabyte);
#else
    return double(usage.ru_maxrss) / 1024.0;
#endif
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray sequenceClip2(quint32 index, qint16 first, qint16 last, const QByteArray &prefix)
{
    const QByteArray data = QByteArray(1, char(5)) + QByteArray(1, '\0') + bigEndian16(0) + bigEndian16(0) +
                            bigEndian16(quint16(first)) + bigEndian16(quint16(last)) + paddedString(prefix) +
                            paddedString(".png");
    const QByteArray iseq = "ISEQ" + bigEndian16(quint16(data.size())) + data;
    return iffChunk("CLIP", bigEndian32(index) + iseq);
}

// Checks the project once and prints the time and how far the peak memory rose
// above `baseline`; with `base`, collecting the files outside the project.
void claimedRanges(const char *what, const QString &project, const QByteArray &scene, double baseline,
                   const QString &base = {})
{
    const QString sceneFile = project + QStringLiteral("scenes/shot.lws");
    writeFile(sceneFile, scene);
    QElapsedTimer timer;
    timer.start();
    FileFacts facts({project, QString(), base});
    const MissingFiles::Copies copies = base.isEmpty() ? MissingFiles::Copies::Left : MissingFiles::Copies::Added;
    const MissingFiles::Plan planned = MissingFiles::plan(MissingFiles::trace(facts, sceneFile), facts, copies);
    const MissingFiles::Findings &findings = planned.missing;
    const qsizetype added = planned.additions.files.size();
    std::printf("%s (scene %lld bytes): %.1f ms, peak memory %.1f MB above an empty project; %lld files missing, "
                "%lld added\n",
                what, static_cast<long long>(scene.size()), double(timer.nsecsElapsed()) / 1e6,
                peakMegabytes() - baseline, static_cast<long long>(findings.total), static_cast<long long>(added));
}

// Many names over one folder of frames outside the project: each frame is
// judged once, not once a name. The clips' ranges and the markers' spellings
// differ, so that no reader takes two of them for one.
void outsideFolderProjects(const QString &root, double baseline)
{
    const QString base = root + QStringLiteral("/base");
    QDir().mkpath(base);
    const QString clipFrames = root + QStringLiteral("/outside_clips/");
    QDir().mkpath(clipFrames);
    for (int frame = 1; frame <= 32767; ++frame)
        writeFile(clipFrames + QStringLiteral("f_%1.png").arg(frame, 5, 10, QLatin1Char('0')), "f");
    const QString clips = root + QStringLiteral("/outside_clip_project/");
    QByteArray chunks;
    for (int clip = 0; clip < 200; ++clip)
        chunks += sequenceClip2(quint32(clip + 1), qint16(1 + clip), 32767, clipFrames.toUtf8() + "f_");
    const QByteArray object = iffForm("LWO2", chunks);
    writeFile(clips + QStringLiteral("objects/clips.lwo"), object);
    const QByteArray what = "object of 200 ISEQ clips (" + QByteArray::number(object.size()) +
                            " bytes) over an outside folder of 32767 frames";
    claimedRanges(what.constData(), clips, "LWSC\n5\nLoadObjectLayer 1 10000000 objects/clips.lwo\n", baseline, base);

    const QString markerFrames = root + QStringLiteral("/outside_markers/");
    QDir().mkpath(markerFrames);
    for (int frame = 1; frame <= 20000; ++frame)
        writeFile(markerFrames + QStringLiteral("g_%1.png").arg(frame), "g");
    QByteArray scene = "LWSC\n5\nPlugin EnvironmentHandler 1 Sky\n";
    for (int marker = 0; marker < 100; ++marker)
        scene += "\"" + markerFrames.toUtf8() + QByteArray("./").repeated(marker) + "g_ (sequence)\"\n";
    claimedRanges("100 markers over an outside folder of 20000 frames",
                  root + QStringLiteral("/outside_marker_project/"), scene + "EndPlugin\n", baseline, base);
}

// Objects whose structure claims far more than they hold: a form of 1 GB on
// the disk (sparse: it takes no room) holding only zeros, and a form of more
// empty chunks than any object holds. Each is given up on at once.
void hostileObjects(const QString &root, double baseline)
{
    const QByteArray scene = "LWSC\n5\nLoadObjectLayer 1 10000000 objects/hostile.lwo\n";
    const QString zeros = root + QStringLiteral("/zeros/");
    writeFile(zeros + QStringLiteral("objects/hostile.lwo"), iffForm("LWO2", {}));
    QFile sparse(zeros + QStringLiteral("objects/hostile.lwo"));
    constexpr qint64 gigabyte = qint64{1024} * megabyte;
    if (!sparse.open(QIODevice::ReadWrite) || !sparse.resize(gigabyte) || !sparse.seek(4) ||
        sparse.write(bigEndian32(quint32(gigabyte - 8))) != 4)
        qFatal("cannot write the object of zeros");
    sparse.close();
    claimedRanges("an object of 1 GB of zeros that its form claims whole", zeros, scene, baseline);

    const QString empties = root + QStringLiteral("/empties/");
    writeFile(empties + QStringLiteral("objects/hostile.lwo"),
              iffForm("LWO2", iffChunk("TAGS", {}).repeated(LightwaveObjectClips::maximumChunks + 1)));
    claimedRanges("an object of 1,048,577 empty chunks", empties, scene, baseline);
}

void claimedRangesProjects(const QString &root)
{
    const QString empty = root + QStringLiteral("/empty/");
    writeFile(empty + QStringLiteral("scenes/shot.lws"), "LWSC\n5\n");
    (void)MissingFiles::find(empty, empty + QStringLiteral("scenes/shot.lws"));
    const double baseline = peakMegabytes();

    const QString markers = root + QStringLiteral("/markers/");
    QByteArray scene = "LWSC\n5\nPlugin EnvironmentHandler 1 Sky\n";
    for (int folder = 0; folder < 20; ++folder) {
        const QString prefix = QStringLiteral("images/s%1/f_").arg(folder);
        writeFile(markers + prefix + QStringLiteral("000001.png"), "1");
        writeFile(markers + prefix + QStringLiteral("999999.png"), "9");
        scene += "\"" + prefix.toUtf8() + " (sequence)\"\n";
    }
    claimedRanges("20 markers, frames 1 and 999999 in each folder", markers, scene + "EndPlugin\n", baseline);

    const QString ranges = root + QStringLiteral("/ranges/");
    QByteArray clips;
    for (int clip = 0; clip < 20; ++clip)
        clips += sequenceClip2(quint32(clip + 1), -32768, 32767, "images/c" + QByteArray::number(clip) + "_");
    const QByteArray object = iffForm("LWO2", clips);
    writeFile(ranges + QStringLiteral("objects/clips.lwo"), object);
    std::printf("object of 20 ISEQ clips: %lld bytes\n", static_cast<long long>(object.size()));
    claimedRanges("20 ISEQ clips of 65536 frames, none there", ranges,
                  "LWSC\n5\nLoadObjectLayer 1 10000000 objects/clips.lwo\n", baseline);
    outsideFolderProjects(root, baseline);
    hostileObjects(root, baseline);
}

template <typename Run>
void time(const char *what, int rounds, Run run)
{
    QList<double> milliseconds;
    qsizetype missing = -1;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        missing = run();
        milliseconds.append(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("first run %.1f ms\n", milliseconds.first());
    std::sort(milliseconds.begin(), milliseconds.end());
    std::printf("%s: fastest %.1f ms, median %.1f ms over %d runs; %lld files missing\n", what, milliseconds.first(),
                milliseconds[milliseconds.size() / 2], rounds, static_cast<long long>(missing));
}

// A project whose scene names a sequence of `frames` frames by the older
// marker and loads an LWO3 object naming 30,000 of them by range; frame 2 is missing.
qsizetype sequenceProject(const QString &project, int frames, int rounds)
{
    QDir().mkpath(project + QStringLiteral("scenes"));
    QDir().mkpath(project + QStringLiteral("objects"));
    QDir().mkpath(project + QStringLiteral("images/seq"));
    for (int frame = 1; frame <= frames; ++frame) {
        if (frame == 2)
            continue;
        QFile image(project + QStringLiteral("images/seq/frame_%1.png").arg(frame, 6, 10, QLatin1Char('0')));
        if (!image.open(QIODevice::WriteOnly))
            qFatal("cannot write the frames");
    }
    QFile object(project + QStringLiteral("objects/screen.lwo"));
    if (!object.open(QIODevice::WriteOnly) || object.write(sequenceObject(1, 30000, "images/seq/frame_", ".png")) < 0)
        qFatal("cannot write the object");
    object.close();
    const QByteArray scene = "LWSC\n5\n\nLoadObjectLayer 1 10000000 objects/screen.lwo\n"
                             "BGImage images/seq/frame_ (sequence)\n";
    const QString sceneFile = project + QStringLiteral("scenes/shot.lws");
    QFile sceneOut(sceneFile);
    if (!sceneOut.open(QIODevice::WriteOnly) || sceneOut.write(scene) != scene.size())
        qFatal("cannot write the scene");
    sceneOut.close();
    std::printf("sequence: %d frames in one folder (frame 2 missing), named by the marker and by a range of 30000\n",
                frames);
    qsizetype missing = 0;
    time("check of the sequence", rounds, [&] { return missing = MissingFiles::find(project, sceneFile).total; });
    return missing;
}

QByteArray stillClip(quint32 index, const QByteArray &path)
{
    const QByteArray name = paddedString(path);
    const QByteArray still = "STIL" + QByteArray(1, char(name.size() >> 8)) + QByteArray(1, char(name.size())) + name;
    const QByteArray data = bigEndian32(index) + still;
    return "CLIP" + bigEndian32(quint32(data.size())) + data;
}

// FORM LWO2 with geometry chunks (holes) of `bytes` in all, clips interleaved among them.
void writeObject(const QString &path, qint64 bytes, int images, int objectNumber)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write("FORM");
    file.write(bigEndian32(0));
    file.write("LWO2");
    const int geometryChunks = int(std::max<qint64>(1, bytes / geometryChunk));
    int image = 0;
    for (int chunk = 0; chunk < geometryChunks; ++chunk) {
        static const char *const ids[] = {"PNTS", "POLS", "VMAP", "PTAG"};
        file.write(ids[chunk % 4]);
        file.write(bigEndian32(quint32(geometryChunk)));
        // A hole instead of the geometry: seeking past the end and writing later leaves it sparse.
        file.seek(file.pos() + geometryChunk);
        const int clipsHere = (images - image) / (geometryChunks - chunk);
        for (int i = 0; i < clipsHere; ++i, ++image) {
            file.write(
                stillClip(quint32(image + 1),
                          QStringLiteral("images/object%1/texture_%2.png").arg(objectNumber).arg(image).toUtf8()));
        }
    }
    const qint64 size = file.pos();
    file.seek(4);
    file.write(bigEndian32(quint32(size - 8)));
    file.close();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const int objects = arguments.size() > 1 ? arguments[1].toInt() : 4;
    const qint64 objectBytes = (arguments.size() > 2 ? arguments[2].toLongLong() : 512) * megabyte;
    const int imagesPerObject = arguments.size() > 3 ? arguments[3].toInt() : 1000;
    const int rounds = arguments.size() > 4 ? arguments[4].toInt() : 9;
    const int frames = arguments.size() > 5 ? arguments[5].toInt() : 100000;

    QTemporaryDir root;
    claimedRangesProjects(root.path());
    const QString project = root.path() + QStringLiteral("/project/");
    QDir().mkpath(project + QStringLiteral("scenes"));
    QDir().mkpath(project + QStringLiteral("objects"));
    QByteArray scene = "LWSC\n5\n\nFirstFrame 1\nLastFrame 250\n\n";
    qint64 projectBytes = 0;
    for (int object = 0; object < objects; ++object) {
        const QString name = QStringLiteral("objects/part_%1.lwo").arg(object);
        writeObject(project + name, objectBytes, imagesPerObject, object);
        projectBytes += QFileInfo(project + name).size();
        const QString folder = project + QStringLiteral("images/object%1/").arg(object);
        QDir().mkpath(folder);
        for (int image = 0; image < imagesPerObject; ++image) {
            QFile texture(folder + QStringLiteral("texture_%1.png").arg(image));
            if (!texture.open(QIODevice::WriteOnly) || texture.write("png") != 3)
                qFatal("cannot write the textures");
        }
        scene += "LoadObjectLayer 1 " + QByteArray::number(0x10000000 + object, 16).toUpper() + ' ' + name.toUtf8() +
                 "\nShowObject 7 -1 0.376471 0.878431 0.941176\n";
        for (int key = 0; key < 2000; ++key)
            scene += "  Key 0 " + QByteArray::number(key) + " 0 0 0 0 0 0 0\n";
        scene += "Plugin EnvironmentHandler 1 ImageWorld\n  \"images/object" + QByteArray::number(object) +
                 "/texture_0.png\"\nEndPlugin\n";
    }
    const QString sceneFile = project + QStringLiteral("scenes/shot.lws");
    QFile sceneOut(sceneFile);
    if (!sceneOut.open(QIODevice::WriteOnly) || sceneOut.write(scene) != scene.size())
        qFatal("cannot write the scene");
    sceneOut.close();

    std::printf("project: %d objects, %.2f GB of objects, %d images, scene of %lld KB\n", objects,
                double(projectBytes) / double(1024 * megabyte), objects * imagesPerObject,
                static_cast<long long>(scene.size() / 1024));

    qsizetype missing = -1;
    time("check of the whole project", rounds, [&] { return missing = MissingFiles::find(project, sceneFile).total; });

    // Frame 2 is missing once: the marker and the range name it alike.
    const qsizetype sequenceMissing = sequenceProject(root.path() + QStringLiteral("/sequence/"), frames, rounds);
    return missing == 0 && sequenceMissing == 1 ? 0 : 1;
}
