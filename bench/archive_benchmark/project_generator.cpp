#include "project_generator.h"

#include "targa_image.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <cmath>

namespace {

constexpr qint64 megabyte = 1024 * 1024;
constexpr qint64 textureSize = 8 * megabyte;
constexpr int realPngCount = 8;
constexpr int sceneCount = 4;
constexpr qint64 sceneSize = 2 * megabyte;
constexpr int meshCount = 4;
constexpr qint64 meshSize = 4 * megabyte;
constexpr int targaSide = 1400;

void writeBytes(GeneratedProject &project, const QString &path, const QByteArray &bytes, bool compresses)
{
    QDir().mkpath(QFileInfo(project.directory + path).path());
    QFile file(project.directory + path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(project.directory + path));
    (compresses ? project.compressible : project.incompressible).append(path);
    project.bytes += bytes.size();
}

// xorshift64: fast, and its output does not compress.
QByteArray noise(qint64 size, quint64 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint64 state = seed | 1;
    auto *words = reinterpret_cast<quint64 *>(bytes.data());
    for (qint64 i = 0; i < size / qint64(sizeof(quint64)); ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        words[i] = state;
    }
    return bytes;
}

void writeNoise(GeneratedProject &project, const QString &path, qint64 size, quint64 seed)
{
    QDir().mkpath(QFileInfo(project.directory + path).path());
    QFile file(project.directory + path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(project.directory + path));
    for (qint64 written = 0; written < size; written += textureSize) {
        const QByteArray block = noise(qMin(textureSize, size - written), seed + quint64(written));
        file.write(block);
    }
    project.incompressible.append(path);
    project.bytes += size;
}

// A photograph-like picture: smooth shades with grain.
QImage photograph(int side, quint32 seed)
{
    QImage picture(side, side, QImage::Format_RGB32);
    quint32 state = seed;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            state = state * 1664525u + 1013904223u;
            const int grain = int(state >> 28);
            picture.setPixel(x, y,
                             qRgb((x * 255 / side + grain) & 255, (y * 255 / side + grain) & 255,
                                  int(127 + 120 * std::sin((x + y) * 0.01)) & 255));
        }
    }
    return picture;
}

QByteArray png(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

QByteArray sceneText(qint64 size, int seed)
{
    QByteArray text = "LWSC\n5\n\nFirstFrame 1\n\n";
    for (int frame = 0; text.size() < size; ++frame)
        text += "  Key " + QByteArray::number(frame * 0.013 + seed, 'f', 4) + ' ' +
                QByteArray::number(frame / 30.0, 'f', 4) + " 0 0 0 0 0 0 0\n";
    return text;
}

// Object-like binary data: a mesh's points as 32-bit floats.
QByteArray mesh(qint64 size, int seed)
{
    QByteArray bytes;
    bytes.reserve(size);
    for (int i = 0; bytes.size() < size; ++i) {
        const float point[3] = {float(i % 256) * 0.125f, std::sin(float(i + seed) * 0.003f), float(i / 256) * 0.125f};
        bytes.append(reinterpret_cast<const char *>(point), sizeof point);
    }
    return bytes;
}

GeneratedProject startProject(const QString &directory, const QString &name)
{
    GeneratedProject project;
    project.name = name;
    project.directory = directory + u'/' + name + u'/';
    QDir(project.directory).removeRecursively();
    QDir().mkpath(project.directory + QStringLiteral("scenes"));
    return project;
}

} // namespace

GeneratedProject textureHeavyProject(const QString &directory, qint64 megabytes)
{
    GeneratedProject project = startProject(directory, QStringLiteral("textures"));
    writeBytes(project, QStringLiteral("scenes/shot_0.lws"), sceneText(64 * 1024, 0), true);
    for (int i = 0; i < sceneCount; ++i)
        writeBytes(project, QStringLiteral("scenes/layout_%1.lws").arg(i), sceneText(sceneSize, i), true);
    for (int i = 0; i < meshCount; ++i)
        writeBytes(project, QStringLiteral("objects/part_%1.lwo").arg(i), mesh(meshSize, i), true);
    writeBytes(project, QStringLiteral("images/backdrop.tga"), targaImage(photograph(targaSide, 3)), true);
    for (int i = 0; i < realPngCount; ++i)
        writeBytes(project, QStringLiteral("images/photo_%1.png").arg(i), png(photograph(1000, quint32(i) + 7)), false);
    static const QLatin1StringView extensions[] = {QLatin1StringView("png"), QLatin1StringView("jpg"),
                                                   QLatin1StringView("exr")};
    for (int i = 0; project.bytes < megabytes * megabyte; ++i) {
        const qint64 size = qMin(textureSize, megabytes * megabyte - project.bytes);
        writeNoise(project,
                   QStringLiteral("images/maps/texture_%1.%2").arg(i, 3, 10, QLatin1Char('0')).arg(extensions[i % 3]),
                   size, 0x9E3779B97F4A7C15ull * quint64(i + 1));
    }
    return project;
}

GeneratedProject smallFilesProject(const QString &directory, int count)
{
    GeneratedProject project = startProject(directory, QStringLiteral("small_files"));
    writeBytes(project, QStringLiteral("scenes/shot_0.lws"), sceneText(16 * 1024, 0), true);
    quint64 state = 12345;
    for (int i = 0; i < count; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        const qint64 size = 512 + qint64(state >> 52);
        const QString folder = QStringLiteral("cache/%1/").arg(i / 200, 3, 10, QLatin1Char('0'));
        if (i % 4 == 0)
            writeBytes(project, folder + QStringLiteral("object_%1.obj").arg(i), sceneText(size, i).left(size), true);
        else
            writeBytes(project, folder + QStringLiteral("sample_%1.bin").arg(i), noise(size, state), false);
    }
    return project;
}

GeneratedProject oneLargeFileProject(const QString &directory, qint64 megabytes)
{
    GeneratedProject project = startProject(directory, QStringLiteral("one_large_file"));
    writeBytes(project, QStringLiteral("scenes/shot_0.lws"), sceneText(4 * 1024, 0), true);
    writeNoise(project, QStringLiteral("plates/plates.mov"), megabytes * megabyte, 77);
    return project;
}
