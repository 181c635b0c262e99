// How long the check for missing files takes on a large LightWave project:
// generates a project of about 2 GB (objects whose geometry chunks run to
// hundreds of megabytes, many clips and images), then times
// MissingFiles::find on it several times and prints the fastest and the
// median run. The geometry is written as holes (sparse files), so the project
// takes little disk space; the reader still walks every chunk header.
//
//   missing_files_benchmark [objects [megabytes-per-object [images-per-object [rounds]]]]
//   (default 4 objects of 512 MB, 1000 images each, 9 rounds)

#include "prepare/missing_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <cstdio>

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

    QTemporaryDir root;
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

    QList<double> milliseconds;
    qsizetype missing = -1;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        missing = MissingFiles::find(project, sceneFile).size();
        milliseconds.append(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("first run %.1f ms\n", milliseconds.first());
    std::sort(milliseconds.begin(), milliseconds.end());
    std::printf("check of the whole project: fastest %.1f ms, median %.1f ms over %d runs; %lld files missing\n",
                milliseconds.first(), milliseconds[milliseconds.size() / 2], rounds, static_cast<long long>(missing));
    return missing == 0 ? 0 : 1;
}
