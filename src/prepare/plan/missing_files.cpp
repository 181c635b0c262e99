#include "missing_files.h"

#include "frame_folders.h"
#include "listed_lines.h"
#include "missing_files_messages.h"
#include "outside_frames.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "prepare/archive/sevenzip_wait.h"
#include "prepare/lightwave/lightwave_object_clips.h"
#include "prepare/lightwave/lightwave_scene_files.h"
#include "prepare/lightwave/reader_problems.h"
#include "prepare/lightwave/unique_list.h"
#include "written_paths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QIODevice>

using LightwaveFiles::Kind;
using LightwaveFiles::Reference;
namespace Files = Platform::Files;
namespace Paths = Platform::Paths;
namespace Text = MissingFilesMessages;

namespace MissingFiles {

namespace {

bool isPlainFile(const QString &path)
{
    return !path.isEmpty() && Files::fileSize(path) >= 0;
}

// Where frames named so lie: the real folder and the name in it, and whether
// that lies outside the project.
struct Place
{
    QString folder;
    QString name;
    bool outside = false;
};

// The scene or object that names files: where it lies, how the box names it,
// and whether it is an object from outside the project (read only when copies
// from outside are added).
struct Naming
{
    QString path;
    QString shown;
    bool fromOutside = false;
};

class Check
{
public:
    Check(const QString &projectDirectory, const std::function<void()> &keepAlive, OutsideFiles::Collector *outside)
        : m_projectText(Paths::withTrailingSlash(QDir::cleanPath(projectDirectory)))
        , m_resolver(projectDirectory, outside ? outside->volumesFolder() : QString())
        , m_keepAlive(keepAlive)
        , m_outside(outside)
        , m_missing(listedAtMost)
        , m_missingWithoutCopies(listedAtMost)
    {
        if (m_outside)
            m_outsideFrames.emplace(*m_outside, m_folders, m_keepWindowAlive);
    }
    Check(const Check &) = delete;
    Check &operator=(const Check &) = delete;

    // Lists the reference when it is neither in the project nor, when outside
    // files are collected, outside it, a sequence by the frames it lacks;
    // returns where an object that was found lies, else an empty text.
    QString check(const Reference &reference, const Naming &naming)
    {
        keepWindowAlive();
        if (reference.kind == Kind::NumberedSequence) {
            checkFramesBeside(reference.path, naming);
            return {};
        }
        if (reference.kind == Kind::FrameRange) {
            checkRange(reference.frames, naming);
            return {};
        }
        const QString resolved = checkFile(reference.path, naming);
        return reference.kind == Kind::Object ? resolved : QString();
    }

    // Missing whether the copies from outside are added or not; what an object
    // from outside names only when they are.
    void add(const MissingFile &file, const Naming &naming)
    {
        m_missing.addFile(file);
        if (!naming.fromOutside)
            m_missingWithoutCopies.addFile(file);
    }

    bool isInProject(const QString &path) const
    {
        return !m_resolver.project().isEmpty() && Paths::isInside(path, m_resolver.project());
    }

    // As the box names a file of the project: from the project directory.
    QString relative(const QString &path) const
    {
        if (path.startsWith(m_projectText))
            return path.mid(m_projectText.size());
        return isInProject(path) ? path.mid(m_resolver.project().size() + 1) : path;
    }

    // At most every repaintInterval, however many references a file names: a
    // round of the window's events costs more than the check of a file.
    void keepWindowAlive()
    {
        if (!m_keepAlive || (m_sinceRepaint.isValid() && m_sinceRepaint.elapsed() < repaintIntervalMilliseconds))
            return;
        m_keepAlive();
        m_sinceRepaint.start();
    }

    BothFindings take() const
    {
        return {{m_missing.shown(), m_missing.total()},
                {m_missingWithoutCopies.shown(), m_missingWithoutCopies.total()}};
    }

private:
    // The regular file outside the project at the place that may be added, when outside files are collected.
    std::optional<OutsideFiles::OutsideFile> outsideFile(const WrittenPaths::Place &place) const
    {
        if (!m_outside || place.inProject)
            return std::nullopt;
        return m_outside->judge(place);
    }

    // Where frames named so lie: in the project, else outside it when outside
    // files are collected; none when neither.
    std::optional<Place> framePlace(const QString &written)
    {
        const std::optional<WrittenPaths::Place> place = m_resolver.resolve(written);
        if (!place || (!place->inProject && !m_outside))
            return std::nullopt;
        return Place{place->folder, place->name, !place->inProject};
    }

    // Lists the file when it is not found; else returns where it lies.
    QString checkFile(const QString &written, const Naming &naming)
    {
        const std::optional<WrittenPaths::Place> place = m_resolver.resolve(written);
        const MissingFile missing{written, naming.shown, false, {}};
        if (!place) {
            add(missing, naming);
            return {};
        }
        if (place->inProject && isPlainFile(place->path()))
            return place->path();
        if (const std::optional<OutsideFiles::OutsideFile> file = outsideFile(*place)) {
            m_outside->addFile(*file, written, naming.path, naming.shown);
            if (!naming.fromOutside)
                m_missingWithoutCopies.addFile(missing);
            return place->path();
        }
        add(missing, naming);
        return {};
    }

    // Where a frame is: in the project, outside it where it may be added, or nowhere.
    enum class FrameAt
    {
        Project,
        Outside,
        Nowhere
    };

    FrameAt frameAt(const QString &name, const Naming &naming)
    {
        const std::optional<WrittenPaths::Place> place = m_resolver.resolve(name);
        if (!place)
            return FrameAt::Nowhere;
        if (place->inProject)
            return isPlainFile(place->path()) ? FrameAt::Project : FrameAt::Nowhere;
        const std::optional<OutsideFiles::OutsideFile> file = outsideFile(*place);
        if (!file)
            return FrameAt::Nowhere;
        m_outside->addFrame(*file, name, naming.shown);
        return FrameAt::Outside;
    }

    void addFrames(const FrameKey &key, qint64 first, qint64 last, const Naming &naming)
    {
        m_missing.addFrames(key, first, last, naming.shown);
        if (!naming.fromOutside)
            m_missingWithoutCopies.addFrames(key, first, last, naming.shown);
    }

    // Every frame of the range must be there: those its folder lacks are listed.
    void checkRange(const ImageSequence::Range &frames, const Naming &naming)
    {
        const FrameKey key{frames.prefix, frames.digits, frames.suffix};
        const QString firstName = ImageSequence::frameName(frames.prefix, frames.first, frames.digits, frames.suffix);
        const std::optional<Place> place = framePlace(firstName);
        if (!place) {
            addFrames(key, frames.first, frames.last, naming);
            return;
        }
        // Without the copies, a sequence whose first frame lies outside is missing whole.
        if (place->outside && !naming.fromOutside)
            m_missingWithoutCopies.addFrames(key, frames.first, frames.last, naming.shown);
        // A suffix with a folder in it puts each frame in a folder of its own
        // (LightWave writes none such): each is looked at alone.
        if (frames.suffix.contains(u'/') || frames.suffix.contains(u'\\')) {
            checkFrameByFrame(frames, *place, naming);
            return;
        }
        // The name before the number, as the first frame's name in the folder has it.
        const qsizetype numberAndSuffix =
            ImageSequence::frameName({}, frames.first, frames.digits, frames.suffix).size();
        const QString namePrefix = place->name.chopped(numberAndSuffix);
        if (!place->outside) {
            const QList<qint64> present =
                m_folders.numbersOf(place->folder, namePrefix, frames.digits, frames.suffix, frames.first, frames.last);
            for (const auto &[first, last] : ImageSequence::missingRuns(present, frames.first, frames.last))
                addFrames(key, first, last, naming);
            return;
        }
        // Outside the project, a frame counts once a regular file of it may be added.
        const QList<qint64> present = m_outsideFrames->addRange(place->folder, namePrefix, frames, naming.shown);
        if (!present.isEmpty())
            m_outside->renameSequence(naming.path, frames.prefix, place->folder, namePrefix);
        for (const auto &[first, last] : ImageSequence::missingRuns(present, frames.first, frames.last))
            m_missing.addFrames(key, first, last, naming.shown);
    }

    // Each frame of the range looked at alone; the sequence renamed by where
    // its prefix leads when a frame of it comes from outside.
    void checkFrameByFrame(const ImageSequence::Range &frames, const Place &place, const Naming &naming)
    {
        const FrameKey key{frames.prefix, frames.digits, frames.suffix};
        bool anyOutside = false;
        for (qint64 number = frames.first; number <= frames.last; ++number) {
            keepWindowAlive();
            const QString name = ImageSequence::frameName(frames.prefix, number, frames.digits, frames.suffix);
            const FrameAt at = frameAt(name, naming);
            if (at == FrameAt::Nowhere)
                m_missing.addFrames(key, number, number, naming.shown);
            if (at != FrameAt::Project && !place.outside && !naming.fromOutside)
                m_missingWithoutCopies.addFrames(key, number, number, naming.shown);
            anyOutside = anyOutside || at == FrameAt::Outside;
        }
        const std::optional<WrittenPaths::Place> prefix = anyOutside ? m_resolver.resolve(frames.prefix) : std::nullopt;
        if (prefix)
            m_outside->renameSequence(naming.path, frames.prefix, prefix->folder, prefix->name);
    }

    // Without a frame, or spread wider than a sequence can be, the sequence is
    // listed by its written name; else each frame missing between its lowest
    // and its highest.
    void checkFramesBeside(const QString &written, const Naming &naming)
    {
        const QString &namedIn = naming.shown;
        const QString base = written.chopped(LightwaveFiles::sequenceMarker.size());
        const std::optional<Place> place = framePlace(base);
        const bool outside = place && place->outside;
        // Outside the project only regular files count; they are added once the frames make a sequence.
        const QList<ImageSequence::Frame> frames = !place    ? QList<ImageSequence::Frame>()
                                                   : outside ? m_outsideFrames->markedFrames(place->folder, place->name)
                                                             : m_folders.framesOf(place->folder, place->name);
        const ImageSequence::Gaps gaps = ImageSequence::gaps(frames);
        const MissingFile listedAsWritten{written, namedIn, false, {}};
        if (frames.isEmpty() || gaps.tooLong) {
            add(listedAsWritten, naming);
            return;
        }
        if (outside) {
            if (!naming.fromOutside)
                m_missingWithoutCopies.addFile(listedAsWritten);
            m_outsideFrames->addMarked(place->folder, place->name, base, namedIn);
            m_outside->renameSequence(naming.path, written, place->folder,
                                      place->name + LightwaveFiles::sequenceMarker);
        }
        for (const auto &[first, last] : gaps.missing) {
            m_missing.addFrames({base, gaps.digits, gaps.suffix}, first, last, namedIn);
            if (!outside && !naming.fromOutside)
                m_missingWithoutCopies.addFrames({base, gaps.digits, gaps.suffix}, first, last, namedIn);
        }
    }

    const QString m_projectText;
    WrittenPaths::Resolver m_resolver;
    const std::function<void()> &m_keepAlive;
    OutsideFiles::Collector *m_outside;
    QElapsedTimer m_sinceRepaint;
    FrameFolders m_folders;
    const std::function<void()> m_keepWindowAlive = [this] { keepWindowAlive(); };
    MissingList m_missing;
    MissingList m_missingWithoutCopies;
    std::optional<OutsideFrames> m_outsideFrames;
};

} // namespace

QString pathInProject(const QString &projectDirectory, const QString &written)
{
    if (WrittenPaths::isVolumePath(written))
        return {};
    QString path = QDir::cleanPath(WrittenPaths::onComputer(projectDirectory, {}, written));
    if (path.isEmpty() || !path.startsWith(QDir::cleanPath(projectDirectory) + u'/'))
        return {};
    return path;
}

BothFindings findBoth(const QString &projectDirectory, const QString &sceneFile, const std::function<void()> &keepAlive,
                      OutsideFiles::Collector *outside)
{
    Check check(projectDirectory, keepAlive, outside);
    const QString sceneName = check.relative(sceneFile);
    const Naming sceneNaming{sceneFile, sceneName, false};
    const std::unique_ptr<QIODevice> scene = Files::openForReading(sceneFile);
    if (!scene) {
        check.add({sceneName, {}, true, ReaderProblems::notReadable.toString()}, sceneNaming);
        return check.take();
    }

    struct Object
    {
        QString written;
        QString path;
    };
    UniqueList<Object, QString> objects;
    for (const Reference &reference : LightwaveSceneFiles::read(*scene)) {
        const QString object = check.check(reference, sceneNaming);
        if (!object.isEmpty())
            objects.add({reference.path, object}, object);
    }

    for (const Object &object : objects.items()) {
        check.keepWindowAlive();
        // An object from outside is named as the scene writes it.
        const bool fromOutside = !check.isInProject(object.path);
        const Naming naming{object.path, fromOutside ? object.written : check.relative(object.path), fromOutside};
        const std::unique_ptr<QIODevice> device = Files::openForReading(object.path);
        const LightwaveObjectClips::Result clips =
            device ? LightwaveObjectClips::read(*device) : LightwaveObjectClips::Result{};
        if (!clips.readable) {
            check.add({object.written, {}, true, device ? clips.problem : ReaderProblems::notReadable.toString()},
                      naming);
            continue;
        }
        for (const Reference &image : clips.files)
            check.check(image, naming);
    }
    return check.take();
}

Findings find(const QString &projectDirectory, const QString &sceneFile, const std::function<void()> &keepAlive,
              OutsideFiles::Collector *outside)
{
    return findBoth(projectDirectory, sceneFile, keepAlive, outside).withCopies;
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

} // namespace MissingFiles
