#include "missing_files.h"

#include "lightwave/lightwave_object_clips.h"
#include "lightwave/lightwave_scene_files.h"
#include "listed_lines.h"
#include "missing_files_messages.h"
#include "platform/files.h"
#include "shell/boxes.h"
#include "shell/session.h"

#include <QDir>
#include <QIODevice>
#include <QSet>

using LightwaveFiles::Kind;
using LightwaveFiles::Reference;
namespace Files = Platform::Files;
namespace Text = MissingFilesMessages;

namespace MissingFiles {

namespace {

bool isWindowsAbsolute(const QString &path)
{
    const bool drive = path.size() >= 3 && path[0].isLetter() && path[0].unicode() < 0x80 && path[1] == u':' &&
                       (path[2] == u'\\' || path[2] == u'/');
    return drive || path.startsWith(u"\\\\") || path.startsWith(u"//");
}

// LightWave's platform-neutral absolute path: "volume:path/file".
bool isVolumePath(const QString &path)
{
    const qsizetype colon = path.indexOf(u':');
    if (colon <= 0)
        return false;
    const qsizetype slash = path.indexOf(u'/');
    return slash < 0 || colon < slash;
}

bool isPlainFile(const QString &path)
{
    return !path.isEmpty() && Files::fileSize(path) >= 0;
}

// "images/frame_ (sequence)" stands for images/frame_001.png and its siblings:
// one entry that goes on with a digit after the name will do.
bool hasNumberedFrame(const QString &projectDirectory, const QString &written)
{
    const QString base = pathInProject(projectDirectory, written.chopped(LightwaveFiles::sequenceMarker.size()));
    if (base.isEmpty())
        return false;
    const qsizetype slash = base.lastIndexOf(u'/');
    const QString folder = base.left(slash);
    const QString name = base.mid(slash + 1);
    // A folder that cannot be listed holds no frame.
    QList<Files::DirectoryEntry> entries;
    (void)Files::listDirectory(folder, QStringLiteral("*"), entries);
    for (const Files::DirectoryEntry &entry : std::as_const(entries)) {
        if (!entry.isDirectory && entry.name.size() > name.size() && entry.name.startsWith(name) &&
            entry.name[name.size()].isDigit() && isPlainFile(folder + u'/' + entry.name)) {
            return true;
        }
    }
    return false;
}

class Check
{
public:
    explicit Check(const QString &projectDirectory)
        : m_project(projectDirectory)
    {}

    // Lists the reference when it is not in the project; returns where an
    // object that is in the project lies, else an empty text.
    QString check(const Reference &reference, const QString &namedIn)
    {
        if (reference.kind == Kind::NumberedSequence) {
            if (!hasNumberedFrame(m_project, reference.path))
                add({reference.path, namedIn, false});
            return {};
        }
        const QString resolved = pathInProject(m_project, reference.path);
        if (!isPlainFile(resolved)) {
            add({reference.path, namedIn, false});
            return {};
        }
        return reference.kind == Kind::Object ? resolved : QString();
    }

    void add(const MissingFile &file)
    {
        if (m_listed.contains(file.path))
            return;
        m_listed.insert(file.path);
        m_missing.append(file);
    }

    QString relative(const QString &path) const { return path.mid(m_project.size()); }

    QList<MissingFile> take() { return std::move(m_missing); }

private:
    const QString m_project;
    QSet<QString> m_listed;
    QList<MissingFile> m_missing;
};

} // namespace

QString pathInProject(const QString &projectDirectory, const QString &written)
{
    if (written.isEmpty() || isWindowsAbsolute(written) || isVolumePath(written))
        return {};
    const QString project = QDir::cleanPath(projectDirectory);
    const QString path = written.startsWith(u'/')
                             ? QDir::cleanPath(written)
                             : QDir::cleanPath(project + u'/' + QString(written).replace(u'\\', u'/'));
    if (!path.startsWith(project + u'/'))
        return {};
    return path;
}

QList<MissingFile> find(const QString &projectDirectory, const QString &sceneFile)
{
    Check check(projectDirectory);
    const QString sceneName = check.relative(sceneFile);
    const std::unique_ptr<QIODevice> scene = Files::openForReading(sceneFile);
    if (!scene) {
        check.add({sceneName, {}, true});
        return check.take();
    }

    struct Object
    {
        QString written;
        QString path;
    };
    QList<Object> objects;
    QSet<QString> objectPaths;
    for (const Reference &reference : LightwaveSceneFiles::read(*scene)) {
        const QString object = check.check(reference, sceneName);
        if (!object.isEmpty() && !objectPaths.contains(object)) {
            objectPaths.insert(object);
            objects.append({reference.path, object});
        }
    }

    for (const Object &object : std::as_const(objects)) {
        const std::unique_ptr<QIODevice> device = Files::openForReading(object.path);
        const LightwaveObjectClips::Result clips =
            device ? LightwaveObjectClips::read(*device) : LightwaveObjectClips::Result{};
        if (!clips.readable) {
            check.add({object.written, {}, true});
            continue;
        }
        const QString objectName = check.relative(object.path);
        for (const Reference &image : clips.files)
            check.check(image, objectName);
    }
    return check.take();
}

QStringList listLines(const QList<MissingFile> &missing)
{
    QStringList lines;
    for (const MissingFile &file : missing)
        lines.append(file.unreadable ? Text::cannotBeRead(file.path) : Text::namedIn(file.path, file.namedIn));
    return ListedLines::firstLines(lines, listedAtMost, Text::andMore);
}

bool confirm(Session &session, const QString &projectDirectory, const QString &sceneFile, QStringList &logLines)
{
    const QList<MissingFile> missing = find(projectDirectory, sceneFile);
    if (missing.isEmpty())
        return true;
    const QStringList lines = listLines(missing);
    const QString text = (lines + QStringList{Text::question.toString()}).join(u'\n');
    if (!Boxes::askYes(session.windows, {Text::title, text}))
        return false;
    logLines = QStringList{Text::title.toString()} + lines + QStringList{QString()};
    return true;
}

} // namespace MissingFiles
