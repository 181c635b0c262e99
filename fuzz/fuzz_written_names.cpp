// Any bytes as the names a scene writes (one a line), resolved against a
// small world of real folders, links and files: every file found outside the
// project gets an archive name inside the additions' folder with no empty,
// "." or ".." part, and laying the additions out writes nothing anywhere but
// below the scratch folder's additions. Each run makes its world in a folder
// of its own, so that runs side by side never share one; a name that spells
// the world's root by its fixed name (`worldName`, as the seeds do) climbs
// above the root and down again into this run's world. The world is removed
// at the end, so no folder with a settings file stays behind.

#include "platform/files.h"
#include "platform/folder_writer.h"
#include "prepare/disk/file_facts.h"
#include "prepare/pack/archive_additions.h"
#include "prepare/pack/lightwave_copies.h"
#include "prepare/plan/outside_files.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdlib.h>

namespace {

// In the names, this run's root under the name the seeds give it.
const QByteArray worldName = QByteArrayLiteral("korvo-fuzz-names");
QString worldRoot;
QByteArray worldRootName;

struct World
{
    QString project;
    QString base;
    QString volumes;
    QString scene;
};

World *world = nullptr;

// Links in the world are removed, never followed.
void removeWorld()
{
    if (!worldRoot.isEmpty())
        QDir(worldRoot).removeRecursively();
}

// A finding ends the run without the handlers of a normal end: the world goes first.
[[noreturn]] void fail()
{
    removeWorld();
    std::abort();
}

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(path.left(path.lastIndexOf(u'/')));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        fail();
}

// Every entry below the world's root but the additions laid out, links by their target.
QMap<QString, QByteArray> everything()
{
    QMap<QString, QByteArray> entries;
    const QString additions = world->base + QStringLiteral("/temp/additions");
    QDirIterator it(worldRoot, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path == additions || path.startsWith(additions + u'/'))
            continue;
        const QFileInfo info = it.fileInfo();
        QFile file(path);
        entries.insert(path, info.isSymLink()                 ? QFile::encodeName(info.symLinkTarget())
                             : info.isDir()                   ? QByteArray("<dir>")
                             : file.open(QIODevice::ReadOnly) ? file.readAll()
                                                              : QByteArray("?"));
    }
    return entries;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QByteArray made = "/tmp/" + worldName + ".XXXXXX";
    if (!::mkdtemp(made.data()))
        std::abort();
    worldRoot = QFile::decodeName(made);
    worldRootName = made.sliced(made.lastIndexOf('/') + 1);
    std::atexit(removeWorld);
    world = new World;
    const QString &root = worldRoot;
    world->project = root + QStringLiteral("/work/project");
    world->base = root + QStringLiteral("/KORVObinder");
    world->volumes = root + QStringLiteral("/Volumes");
    world->scene = world->project + QStringLiteral("/scenes/shot.lws");
    write(world->scene, "LWSC\n5\n");
    write(world->base + QStringLiteral("/KORVObinder.ini"), "login");
    write(root + QStringLiteral("/work/lib/sky.png"), "sky");
    write(root + QStringLiteral("/work/lib/Tex/A.png"), "A");
    write(root + QStringLiteral("/work/lib/tex/a.png"), "a");
    write(root + QStringLiteral("/work/lib/deep/b/y.png"), "y");
    write(root + QStringLiteral("/x.png"), "x");
    QDir().mkpath(world->volumes + QStringLiteral("/Lib"));
    QDir().mkpath(world->base + QStringLiteral("/temp"));
    QFile::link(root + QStringLiteral("/work/lib/deep/a"), root + QStringLiteral("/work/lib/lnk"));
    QDir().mkpath(root + QStringLiteral("/work/lib/deep/a"));
    QFile::link(world->base + QStringLiteral("/KORVObinder.ini"), root + QStringLiteral("/work/lib/login.png"));
    QFile::link(root + QStringLiteral("/work"), world->volumes + QStringLiteral("/Work"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    bytes.replace(worldName, worldRootName);
    const QMap<QString, QByteArray> before = everything();
    FileFacts facts({world->project, world->volumes, world->base});
    OutsideFiles::Collector collector(facts, world->scene);
    for (const QByteArray &line : bytes.split('\n')) {
        const QString written = QFile::decodeName(line);
        const std::optional<WrittenPaths::Place> place = facts.resolve(written);
        if (!place || place->inProject)
            continue;
        if (const std::optional<OutsideFiles::OutsideFile> file = facts.outsideFile(*place))
            collector.addFile(*file, written, world->scene, QStringLiteral("scenes/shot.lws"));
    }
    const OutsideFiles::Additions additions = collector.take();
    for (const OutsideFiles::AddedFile &file : additions.files) {
        const QStringList parts = file.archiveName.split(u'/');
        if (!Platform::Files::FolderWriter::isSafe(parts) || parts.constFirst() != additions.folder ||
            file.source.startsWith(world->base + u'/'))
            fail();
    }
    (void)ArchiveAdditions::stage(additions, LightwaveCopies::write, world->base + QStringLiteral("/temp"));
    ArchiveAdditions::remove(world->base + QStringLiteral("/temp"));
    if (everything() != before)
        fail();
    return 0;
}
