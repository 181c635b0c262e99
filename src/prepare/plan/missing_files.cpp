#include "missing_files.h"

#include "base/boxes.h"
#include "base/session.h"
#include "frame_folders.h"
#include "listed_lines.h"
#include "missing_files_messages.h"
#include "outside_files_messages.h"
#include "platform/file_links.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/window_system.h"
#include "prepare/archive/sevenzip_wait.h"
#include "prepare/lightwave/lightwave_object_clips.h"
#include "prepare/lightwave/lightwave_scene_files.h"
#include "prepare/lightwave/reader_problems.h"
#include "prepare/lightwave/unique_list.h"
#include "written_paths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QIODevice>
#include <QLocale>
#include <algorithm>
#include <limits>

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
    {}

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

    // The frames of one name pattern in a folder outside the project that may
    // be added, judged once however many ranges name them, and the ranges
    // whose frames were added already.
    struct OutsideFrames
    {
        QList<qint64> numbers;
        QList<OutsideFiles::OutsideFile> files;
        QList<ImageSequence::Run> added;
    };

    OutsideFrames &outsideFrames(const Place &place, const QString &namePrefix, const ImageSequence::Range &frames)
    {
        const QString key =
            place.folder + u'\n' + namePrefix + u'\n' + QString::number(frames.digits) + u'\n' + frames.suffix;
        auto known = m_outsideFrames.find(key);
        if (known != m_outsideFrames.end())
            return *known;
        OutsideFrames found;
        const qint64 lowest = std::numeric_limits<qint64>::min();
        const qint64 highest = std::numeric_limits<qint64>::max();
        for (const qint64 number :
             m_folders.numbersOf(place.folder, namePrefix, frames.digits, frames.suffix, lowest, highest)) {
            keepWindowAlive();
            const QString name = ImageSequence::frameName(namePrefix, number, frames.digits, frames.suffix);
            if (std::optional<OutsideFiles::OutsideFile> file = m_outside->judgeFrame({place.folder, name, false})) {
                found.numbers.append(number);
                found.files.append(std::move(*file));
            }
        }
        return *m_outsideFrames.insert(key, std::move(found));
    }

    // Every frame of the range must be there: those its folder lacks are listed.
    void checkRange(const ImageSequence::Range &frames, const Naming &naming)
    {
        const QString &namedIn = naming.shown;
        const FrameKey key{frames.prefix, frames.digits, frames.suffix};
        const QString firstName = ImageSequence::frameName(frames.prefix, frames.first, frames.digits, frames.suffix);
        const std::optional<Place> place = framePlace(firstName);
        if (!place) {
            addFrames(key, frames.first, frames.last, naming);
            return;
        }
        // Without the copies, a sequence whose first frame lies outside is missing whole.
        if (place->outside && !naming.fromOutside)
            m_missingWithoutCopies.addFrames(key, frames.first, frames.last, namedIn);
        // A suffix with a folder in it puts each frame in a folder of its own
        // (LightWave writes none such): each is looked at alone.
        if (frames.suffix.contains(u'/') || frames.suffix.contains(u'\\')) {
            bool anyOutside = false;
            for (qint64 number = frames.first; number <= frames.last; ++number) {
                keepWindowAlive();
                const QString name = ImageSequence::frameName(frames.prefix, number, frames.digits, frames.suffix);
                const FrameAt at = frameAt(name, naming);
                if (at == FrameAt::Nowhere)
                    m_missing.addFrames(key, number, number, namedIn);
                if ((at == FrameAt::Nowhere || at == FrameAt::Outside) && !place->outside && !naming.fromOutside)
                    m_missingWithoutCopies.addFrames(key, number, number, namedIn);
                anyOutside = anyOutside || at == FrameAt::Outside;
            }
            if (anyOutside)
                renameSequenceByPrefix(frames.prefix, naming);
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
        OutsideFrames &outside = outsideFrames(*place, namePrefix, frames);
        const auto from = std::lower_bound(outside.numbers.cbegin(), outside.numbers.cend(), frames.first);
        const auto to = std::upper_bound(from, outside.numbers.cend(), frames.last);
        const QList<qint64> present(from, to);
        const bool addedBefore = std::any_of(outside.added.cbegin(), outside.added.cend(), [&](const auto &run) {
            return run.first <= frames.first && frames.last <= run.second;
        });
        if (!present.isEmpty() && !addedBefore) {
            for (auto number = from; number != to; ++number) {
                const qsizetype index = number - outside.numbers.cbegin();
                m_outside->addFrame(outside.files.at(index),
                                    ImageSequence::frameName(frames.prefix, *number, frames.digits, frames.suffix),
                                    namedIn);
            }
            outside.added.append({frames.first, frames.last});
        }
        if (!present.isEmpty())
            m_outside->renameSequence(naming.path, frames.prefix, place->folder, namePrefix);
        for (const auto &[first, last] : ImageSequence::missingRuns(present, frames.first, frames.last))
            m_missing.addFrames(key, first, last, namedIn);
    }

    // A sequence whose frames lie each in a folder of its own is renamed by where its prefix leads.
    void renameSequenceByPrefix(const QString &prefix, const Naming &naming)
    {
        if (const std::optional<WrittenPaths::Place> place = m_resolver.resolve(prefix))
            m_outside->renameSequence(naming.path, prefix, place->folder, place->name);
    }

    // The frames beside an older sequence marker outside the project that may be added, judged once.
    struct MarkedFrames
    {
        QList<ImageSequence::Frame> frames;
        QList<OutsideFiles::OutsideFile> files;
        bool added = false;
    };

    MarkedFrames &markedFrames(const Place &place, const QList<ImageSequence::Frame> &frames)
    {
        const QString key = place.folder + u'\n' + place.name;
        auto known = m_markedFrames.find(key);
        if (known != m_markedFrames.end())
            return *known;
        MarkedFrames found;
        for (const ImageSequence::Frame &frame : frames) {
            keepWindowAlive();
            const QString name = ImageSequence::frameName(place.name, frame.number, frame.digits, frame.suffix);
            if (std::optional<OutsideFiles::OutsideFile> file = m_outside->judgeFrame({place.folder, name, false})) {
                found.frames.append(frame);
                found.files.append(std::move(*file));
            }
        }
        return *m_markedFrames.insert(key, std::move(found));
    }

    // Without a frame, or spread wider than a sequence can be, the sequence is
    // listed by its written name; else each frame missing between its lowest
    // and its highest.
    void checkFramesBeside(const QString &written, const Naming &naming)
    {
        const QString &namedIn = naming.shown;
        const QString base = written.chopped(LightwaveFiles::sequenceMarker.size());
        const std::optional<Place> place = framePlace(base);
        QList<ImageSequence::Frame> frames =
            place ? m_folders.framesOf(place->folder, place->name) : QList<ImageSequence::Frame>();
        // Outside the project only regular files count; they are added once the frames make a sequence.
        MarkedFrames *outside = place && place->outside ? &markedFrames(*place, frames) : nullptr;
        if (outside)
            frames = outside->frames;
        const ImageSequence::Gaps gaps = ImageSequence::gaps(frames);
        const MissingFile listedAsWritten{written, namedIn, false, {}};
        if (frames.isEmpty() || gaps.tooLong) {
            add(listedAsWritten, naming);
            return;
        }
        if (outside) {
            if (!naming.fromOutside)
                m_missingWithoutCopies.addFile(listedAsWritten);
            for (qsizetype i = 0; !outside->added && i < outside->files.size(); ++i) {
                const ImageSequence::Frame &frame = frames.at(i);
                m_outside->addFrame(outside->files.at(i),
                                    ImageSequence::frameName(base, frame.number, frame.digits, frame.suffix), namedIn);
            }
            outside->added = true;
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
    MissingList m_missing;
    MissingList m_missingWithoutCopies;
    QHash<QString, OutsideFrames> m_outsideFrames;
    QHash<QString, MarkedFrames> m_markedFrames;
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

namespace {

QString megabytes(qint64 bytes, const QLocale &locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    return plain.toString(double(bytes) / 1024.0 / 1024.0, 'f', 2);
}

// Asks whether copies of the files outside the project go into the archive.
bool askForOutsideFiles(Session &session, const OutsideFiles::Additions &additions)
{
    namespace Outside = OutsideFilesMessages;
    QStringList lines;
    for (const OutsideFiles::AddedFile &file : additions.files)
        lines.append(Text::namedIn(file.written, file.namedIn));
    lines = ListedLines::firstLines(lines, listedAtMost, Text::andMore);
    const QStringList text = QStringList{Outside::head.toString()} + lines +
                             QStringList{Outside::totalSize(megabytes(additions.totalSize(), session.context.locale)),
                                         Outside::question.toString()};
    return Boxes::askYes(session.windows, {Outside::title, text.join(u'\n')});
}

// What the log shows of the additions: each file with its name in the archive, each rewritten copy.
QStringList additionLines(const OutsideFiles::Additions &additions)
{
    namespace Outside = OutsideFilesMessages;
    QStringList lines{Outside::addedHead.toString()};
    for (const OutsideFiles::AddedFile &file : additions.files)
        lines.append(ListedLines::shown(Outside::added(file.source, file.archiveName)));
    lines.append(Outside::rewrittenHead.toString());
    for (const OutsideFiles::RewrittenFile &file : additions.rewritten)
        lines.append(ListedLines::shown(Outside::rewritten(file.archiveName)));
    lines.append(QString());
    return lines;
}

} // namespace

bool confirm(Session &session, const QString &projectDirectory, const QString &sceneFile, LogNotes &notes,
             OutsideFiles::Additions &additions)
{
    // The window stays painted while the check runs; what the user clicks meanwhile is thrown away.
    const std::function<void()> keepAlive = [&session] { session.windows.processPendingEvents(); };
    OutsideFiles::Collector collector(projectDirectory, session.context.volumesFolder, session.context.baseDirectory,
                                      sceneFile);
    BothFindings both = findBoth(projectDirectory, sceneFile, keepAlive, &collector);
    Findings missing = std::move(both.withCopies);
    OutsideFiles::Additions found = collector.take();
    if (!found.isEmpty()) {
        if (askForOutsideFiles(session, found)) {
            additions = std::move(found);
            notes.lines = additionLines(additions);
        } else {
            // Without the copies, the outside files are missing as they always were.
            missing = std::move(both.withoutCopies);
        }
    }
    if (missing.total == 0)
        return true;
    const QStringList lines = listLines(missing);
    const QString text = (lines + QStringList{Text::question.toString()}).join(u'\n');
    if (!Boxes::askYes(session.windows, {Text::title, text}))
        return false;
    notes.lines += QStringList{Text::title.toString()} + lines + QStringList{QString()};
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
