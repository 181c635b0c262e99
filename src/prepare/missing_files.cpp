#include "missing_files.h"

#include "archive/sevenzip_wait.h"
#include "base/boxes.h"
#include "base/session.h"
#include "frame_folders.h"
#include "lightwave/lightwave_object_clips.h"
#include "lightwave/lightwave_scene_files.h"
#include "lightwave/reader_problems.h"
#include "lightwave/unique_list.h"
#include "listed_lines.h"
#include "missing_files_messages.h"
#include "platform/files.h"
#include "platform/window_system.h"
#include "written_paths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QIODevice>

using LightwaveFiles::Kind;
using LightwaveFiles::Reference;
namespace Files = Platform::Files;
namespace Text = MissingFilesMessages;

namespace MissingFiles {

namespace {

bool isPlainFile(const QString &path)
{
    return !path.isEmpty() && Files::fileSize(path) >= 0;
}

// A path written in a scene or object, resolved in the project: the folder
// and the name in it; none when it leads elsewhere.
struct PlaceInProject
{
    QString folder;
    QString name;
};

std::optional<PlaceInProject> placeInProject(const QString &projectDirectory, const QString &written)
{
    const QString resolved = pathInProject(projectDirectory, written);
    if (resolved.isEmpty())
        return std::nullopt;
    const qsizetype slash = resolved.lastIndexOf(u'/');
    return PlaceInProject{resolved.left(slash), resolved.mid(slash + 1)};
}

class Check
{
public:
    Check(const QString &projectDirectory, const std::function<void()> &keepAlive)
        : m_project(projectDirectory)
        , m_keepAlive(keepAlive)
        , m_missing(listedAtMost)
    {}

    // Lists the reference when it is not in the project, a sequence by the
    // frames it lacks; returns where an object that is in the project lies,
    // else an empty text.
    QString check(const Reference &reference, const QString &namedIn)
    {
        keepWindowAlive();
        if (reference.kind == Kind::NumberedSequence) {
            checkFramesBeside(reference.path, namedIn);
            return {};
        }
        if (reference.kind == Kind::FrameRange) {
            checkRange(reference.frames, namedIn);
            return {};
        }
        const QString resolved = checkFile(reference.path, namedIn);
        return reference.kind == Kind::Object ? resolved : QString();
    }

    void add(const MissingFile &file) { m_missing.addFile(file); }

    QString relative(const QString &path) const { return path.mid(m_project.size()); }

    // At most every repaintInterval, however many references a file names: a
    // round of the window's events costs more than the check of a file.
    void keepWindowAlive()
    {
        if (!m_keepAlive || (m_sinceRepaint.isValid() && m_sinceRepaint.elapsed() < repaintIntervalMilliseconds))
            return;
        m_keepAlive();
        m_sinceRepaint.start();
    }

    Findings take() const { return {m_missing.shown(), m_missing.total()}; }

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

    // Every frame of the range must be there: those its folder lacks are listed.
    void checkRange(const ImageSequence::Range &frames, const QString &namedIn)
    {
        const FrameKey key{frames.prefix, frames.digits, frames.suffix};
        const QString firstName = ImageSequence::frameName(frames.prefix, frames.first, frames.digits, frames.suffix);
        const std::optional<PlaceInProject> place = placeInProject(m_project, firstName);
        if (!place) {
            m_missing.addFrames(key, frames.first, frames.last, namedIn);
            return;
        }
        // A suffix with a folder in it puts each frame in a folder of its own
        // (LightWave writes none such): each is looked at alone.
        if (frames.suffix.contains(u'/') || frames.suffix.contains(u'\\')) {
            for (qint64 number = frames.first; number <= frames.last; ++number) {
                const QString name = ImageSequence::frameName(frames.prefix, number, frames.digits, frames.suffix);
                if (!isPlainFile(pathInProject(m_project, name)))
                    m_missing.addFrames(key, number, number, namedIn);
            }
            return;
        }
        // The name before the number, as the first frame's name in the folder has it.
        const qsizetype numberAndSuffix =
            ImageSequence::frameName({}, frames.first, frames.digits, frames.suffix).size();
        const QString namePrefix = place->name.chopped(numberAndSuffix);
        const QList<qint64> present =
            m_folders.numbersOf(place->folder, namePrefix, frames.digits, frames.suffix, frames.first, frames.last);
        for (const auto &[first, last] : ImageSequence::missingRuns(present, frames.first, frames.last))
            m_missing.addFrames(key, first, last, namedIn);
    }

    // Without a frame, or spread wider than a sequence can be, the sequence is
    // listed by its written name; else each frame missing between its lowest
    // and its highest.
    void checkFramesBeside(const QString &written, const QString &namedIn)
    {
        const QString base = written.chopped(LightwaveFiles::sequenceMarker.size());
        const std::optional<PlaceInProject> place = placeInProject(m_project, base);
        const QList<ImageSequence::Frame> frames =
            place ? m_folders.framesOf(place->folder, place->name) : QList<ImageSequence::Frame>();
        const ImageSequence::Gaps gaps = ImageSequence::gaps(frames);
        if (frames.isEmpty() || gaps.tooLong) {
            add({written, namedIn, false, {}});
            return;
        }
        for (const auto &[first, last] : gaps.missing)
            m_missing.addFrames({base, gaps.digits, gaps.suffix}, first, last, namedIn);
    }

    const QString m_project;
    const std::function<void()> &m_keepAlive;
    QElapsedTimer m_sinceRepaint;
    FrameFolders m_folders;
    MissingList m_missing;
};

} // namespace

QString pathInProject(const QString &projectDirectory, const QString &written)
{
    if (WrittenPaths::isVolumePath(written))
        return {};
    const QString path = QDir::cleanPath(WrittenPaths::onComputer(projectDirectory, {}, written));
    if (path.isEmpty() || !path.startsWith(QDir::cleanPath(projectDirectory) + u'/'))
        return {};
    return path;
}

Findings find(const QString &projectDirectory, const QString &sceneFile, const std::function<void()> &keepAlive)
{
    Check check(projectDirectory, keepAlive);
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
        check.keepWindowAlive();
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

QStringList listLines(const Findings &findings)
{
    QStringList lines;
    for (const MissingFile &file : findings.first)
        lines.append(file.unreadable ? Text::cannotBeRead(file.path) : Text::namedIn(file.path, file.namedIn));
    lines = ListedLines::firstLines(lines, listedAtMost, Text::andMore);
    if (findings.total > findings.first.size())
        lines.append(Text::andMore(findings.total - findings.first.size()));
    return lines;
}

bool confirm(Session &session, const QString &projectDirectory, const QString &sceneFile, LogNotes &notes)
{
    // The window stays painted while the check runs; what the user clicks meanwhile is thrown away.
    const Findings missing = find(projectDirectory, sceneFile, [&session] { session.windows.processPendingEvents(); });
    if (missing.total == 0)
        return true;
    const QStringList lines = listLines(missing);
    const QString text = (lines + QStringList{Text::question.toString()}).join(u'\n');
    if (!Boxes::askYes(session.windows, {Text::title, text}))
        return false;
    notes.lines = QStringList{Text::title.toString()} + lines + QStringList{QString()};
    QStringList reasons;
    for (const MissingFile &file : missing.first) {
        if (file.unreadable)
            reasons.append(Text::whyUnreadable(file.path, file.reason));
    }
    if (!reasons.isEmpty())
        notes.fileLines = QStringList{Text::unreadableHead.toString()} + reasons + QStringList{QString()};
    return true;
}

} // namespace MissingFiles
