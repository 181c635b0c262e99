#include "missing_files.h"

#include "base/boxes.h"
#include "base/session.h"
#include "lightwave/lightwave_object_clips.h"
#include "lightwave/lightwave_scene_files.h"
#include "lightwave/reader_problems.h"
#include "lightwave/unique_list.h"
#include "listed_lines.h"
#include "missing_files_messages.h"
#include "platform/files.h"

#include <QDir>
#include <QIODevice>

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
// the frames found in its folder (files, whatever follows the number).
QList<ImageSequence::Frame> framesBeside(const QString &projectDirectory, const QString &base)
{
    const QString resolved = pathInProject(projectDirectory, base);
    if (resolved.isEmpty())
        return {};
    const qsizetype slash = resolved.lastIndexOf(u'/');
    const QString folder = resolved.left(slash);
    const QString name = resolved.mid(slash + 1);
    // A folder that cannot be listed holds no frame.
    QList<Files::DirectoryEntry> entries;
    (void)Files::listDirectory(folder, QStringLiteral("*.*"), entries);
    QList<ImageSequence::Frame> frames;
    for (const Files::DirectoryEntry &entry : std::as_const(entries)) {
        if (entry.isDirectory)
            continue;
        std::optional<ImageSequence::Frame> frame = ImageSequence::frameOf(name, entry.name);
        if (frame && isPlainFile(folder + u'/' + entry.name))
            frames.append(std::move(*frame));
    }
    return frames;
}

class Check
{
public:
    explicit Check(const QString &projectDirectory)
        : m_project(projectDirectory)
    {}

    // Lists the reference when it is not in the project, a sequence by each
    // missing frame; returns where an object that is in the project lies, else
    // an empty text.
    QString check(const Reference &reference, const QString &namedIn)
    {
        if (reference.kind == Kind::NumberedSequence) {
            checkFramesBeside(reference.path, namedIn);
            return {};
        }
        if (reference.kind == Kind::FrameRange) {
            const ImageSequence::Range &frames = reference.frames;
            for (qint64 number = frames.first; number <= frames.last; ++number)
                checkFile(ImageSequence::frameName(frames.prefix, number, frames.digits, frames.suffix), namedIn);
            return {};
        }
        const QString resolved = checkFile(reference.path, namedIn);
        return reference.kind == Kind::Object ? resolved : QString();
    }

    void add(const MissingFile &file) { m_missing.add(file, file.path); }

    QString relative(const QString &path) const { return path.mid(m_project.size()); }

    QList<MissingFile> take() { return m_missing.take(); }

private:
    // Lists the file when it is not in the project; else returns where it lies.
    QString checkFile(const QString &written, const QString &namedIn)
    {
        QString resolved = pathInProject(m_project, written);
        if (isPlainFile(resolved))
            return resolved;
        add({written, namedIn, false, {}});
        return {};
    }

    // Without a frame, or spread wider than a sequence can be, the sequence is
    // listed by its written name; else each frame missing between its lowest
    // and its highest.
    void checkFramesBeside(const QString &written, const QString &namedIn)
    {
        const QString base = written.chopped(LightwaveFiles::sequenceMarker.size());
        const QList<ImageSequence::Frame> frames = framesBeside(m_project, base);
        const ImageSequence::Gaps gaps = ImageSequence::gaps(base, frames);
        if (frames.isEmpty() || gaps.tooLong) {
            add({written, namedIn, false, {}});
            return;
        }
        for (const QString &frame : gaps.missing)
            add({frame, namedIn, false, {}});
    }

    const QString m_project;
    UniqueList<MissingFile, QString> m_missing;
};

} // namespace

QString pathInProject(const QString &projectDirectory, const QString &written)
{
    if (written.isEmpty() || isWindowsAbsolute(written) || isVolumePath(written))
        return {};
    const QString project = QDir::cleanPath(projectDirectory);
    QString path = written.startsWith(u'/') ? QDir::cleanPath(written)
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
        check.add({sceneName, {}, true, ReaderProblems::notReadable.toString()});
        return check.take();
    }

    struct Object
    {
        QString written;
        QString path;
    };
    UniqueList<Object, QString> objects;
    for (const Reference &reference : LightwaveSceneFiles::read(*scene)) {
        const QString object = check.check(reference, sceneName);
        if (!object.isEmpty())
            objects.add({reference.path, object}, object);
    }

    for (const Object &object : objects.items()) {
        const std::unique_ptr<QIODevice> device = Files::openForReading(object.path);
        const LightwaveObjectClips::Result clips =
            device ? LightwaveObjectClips::read(*device) : LightwaveObjectClips::Result{};
        if (!clips.readable) {
            check.add({object.written, {}, true, device ? clips.problem : ReaderProblems::notReadable.toString()});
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

bool confirm(Session &session, const QString &projectDirectory, const QString &sceneFile, LogNotes &notes)
{
    const QList<MissingFile> missing = find(projectDirectory, sceneFile);
    if (missing.isEmpty())
        return true;
    const QStringList lines = listLines(missing);
    const QString text = (lines + QStringList{Text::question.toString()}).join(u'\n');
    if (!Boxes::askYes(session.windows, {Text::title, text}))
        return false;
    notes.lines = QStringList{Text::title.toString()} + lines + QStringList{QString()};
    QStringList reasons;
    for (const MissingFile &file : missing) {
        if (file.unreadable)
            reasons.append(Text::whyUnreadable(file.path, file.reason));
    }
    if (!reasons.isEmpty())
        notes.fileLines = QStringList{Text::unreadableHead.toString()} + reasons + QStringList{QString()};
    return true;
}

} // namespace MissingFiles
