#include "missing_files.h"

#include "listed_lines.h"
#include "missing_files_messages.h"
#include "outside_frames.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "prepare/lightwave/reader_problems.h"
#include "prepare/lightwave/unique_list.h"

#include <QDir>

using LightwaveFiles::Kind;
using LightwaveFiles::Reference;
namespace Files = Platform::Files;
namespace Paths = Platform::Paths;
namespace Text = MissingFilesMessages;

namespace MissingFiles {

namespace {

// Where frames named so lie: the real folder and the name in it, and whether
// that lies outside the project.
struct Place
{
    QString folder;
    QString name;
    bool outside = false;
};

// The scene or object that names files: where it lies, and how the box names it.
struct Naming
{
    QString path;
    QString shown;
};

// One plan: goes through the trace once, asking the facts where each name leads.
class Planner
{
public:
    Planner(FileFacts &facts, OutsideFiles::Collector *outside)
        : m_facts(facts)
        , m_outside(outside)
        , m_missing(listedAtMost)
    {
        if (m_outside)
            m_outsideFrames.emplace(*m_outside, m_facts);
    }
    Planner(const Planner &) = delete;
    Planner &operator=(const Planner &) = delete;

    // Lists the reference when it is neither in the project nor, when outside
    // files are added, outside it, a sequence by the frames it lacks; returns
    // where an object that was found lies, else an empty text.
    QString check(const Reference &reference, const Naming &naming)
    {
        m_facts.keepAlive();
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

    void add(const MissingFile &file) { m_missing.addFile(file); }

    Findings take() const { return {m_missing.shown(), m_missing.total()}; }

private:
    // The regular file outside the project at the place that may be added, when outside files are added.
    std::optional<OutsideFiles::OutsideFile> outsideFile(const WrittenPaths::Place &place) const
    {
        if (!m_outside || place.inProject)
            return std::nullopt;
        return m_facts.outsideFile(place);
    }

    // Where frames named so lie: in the project, else outside it when outside
    // files are added; none when neither.
    std::optional<Place> framePlace(const QString &written)
    {
        const std::optional<WrittenPaths::Place> place = m_facts.resolve(written);
        if (!place || (!place->inProject && !m_outside))
            return std::nullopt;
        return Place{place->folder, place->name, !place->inProject};
    }

    // Lists the file when it is not found; else returns where it lies.
    QString checkFile(const QString &written, const Naming &naming)
    {
        const std::optional<WrittenPaths::Place> place = m_facts.resolve(written);
        if (place && place->inProject && m_facts.isPlainFile(place->path()))
            return place->path();
        if (const std::optional<OutsideFiles::OutsideFile> file = place ? outsideFile(*place) : std::nullopt) {
            m_outside->addFile(*file, written, naming.path, naming.shown);
            return place->path();
        }
        add({written, naming.shown, false, {}});
        return {};
    }

    // Where a frame is: in the project, outside it where it is added, or nowhere.
    enum class FrameAt
    {
        Project,
        Outside,
        Nowhere
    };

    FrameAt frameAt(const QString &name, const Naming &naming)
    {
        const std::optional<WrittenPaths::Place> place = m_facts.resolve(name);
        if (!place)
            return FrameAt::Nowhere;
        if (place->inProject)
            return m_facts.isPlainFile(place->path()) ? FrameAt::Project : FrameAt::Nowhere;
        const std::optional<OutsideFiles::OutsideFile> file = outsideFile(*place);
        if (!file)
            return FrameAt::Nowhere;
        m_outside->addFrame(*file, name, naming.shown);
        return FrameAt::Outside;
    }

    // Every frame of the range must be there: those its folder lacks are listed.
    void checkRange(const ImageSequence::Range &frames, const Naming &naming)
    {
        const FrameKey key{frames.prefix, frames.digits, frames.suffix};
        const QString firstName = ImageSequence::frameName(frames.prefix, frames.first, frames.digits, frames.suffix);
        const std::optional<Place> place = framePlace(firstName);
        if (!place) {
            m_missing.addFrames(key, frames.first, frames.last, naming.shown);
            return;
        }
        // A suffix with a folder in it puts each frame in a folder of its own
        // (LightWave writes none such): each is looked at alone.
        if (frames.suffix.contains(u'/') || frames.suffix.contains(u'\\')) {
            checkFrameByFrame(frames, naming);
            return;
        }
        // The name before the number, as the first frame's name in the folder has it.
        const qsizetype numberAndSuffix =
            ImageSequence::frameName({}, frames.first, frames.digits, frames.suffix).size();
        const QString namePrefix = place->name.chopped(numberAndSuffix);
        QList<qint64> present;
        if (place->outside) {
            // Outside the project, a frame counts once a regular file of it may be added.
            present = m_outsideFrames->addRange(place->folder, namePrefix, frames, naming.shown);
            if (!present.isEmpty())
                m_outside->renameSequence(naming.path, frames.prefix, place->folder, namePrefix);
        } else {
            present = m_facts.folders().numbersOf(place->folder, namePrefix, frames.digits, frames.suffix, frames.first,
                                                  frames.last);
        }
        for (const auto &[first, last] : ImageSequence::missingRuns(present, frames.first, frames.last))
            m_missing.addFrames(key, first, last, naming.shown);
    }

    // Each frame of the range looked at alone; the sequence renamed by where
    // its prefix leads when a frame of it comes from outside.
    void checkFrameByFrame(const ImageSequence::Range &frames, const Naming &naming)
    {
        const FrameKey key{frames.prefix, frames.digits, frames.suffix};
        bool anyOutside = false;
        for (qint64 number = frames.first; number <= frames.last; ++number) {
            m_facts.keepAlive();
            const QString name = ImageSequence::frameName(frames.prefix, number, frames.digits, frames.suffix);
            const FrameAt at = frameAt(name, naming);
            if (at == FrameAt::Nowhere)
                m_missing.addFrames(key, number, number, naming.shown);
            anyOutside = anyOutside || at == FrameAt::Outside;
        }
        const std::optional<WrittenPaths::Place> prefix = anyOutside ? m_facts.resolve(frames.prefix) : std::nullopt;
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
                                                   : outside ? m_facts.outsideMarked(place->folder, place->name).frames
                                                             : m_facts.folders().framesOf(place->folder, place->name);
        const ImageSequence::Gaps gaps = ImageSequence::gaps(frames);
        if (frames.isEmpty() || gaps.tooLong) {
            add({written, namedIn, false, {}});
            return;
        }
        if (outside) {
            m_outsideFrames->addMarked(place->folder, place->name, base, namedIn);
            m_outside->renameSequence(naming.path, written, place->folder,
                                      place->name + LightwaveFiles::sequenceMarker);
        }
        for (const auto &[first, last] : gaps.missing)
            m_missing.addFrames({base, gaps.digits, gaps.suffix}, first, last, namedIn);
    }

    FileFacts &m_facts;
    OutsideFiles::Collector *m_outside;
    MissingList m_missing;
    std::optional<OutsideFrames> m_outsideFrames;
};

} // namespace

LightwaveTrace::Trace trace(FileFacts &facts, const QString &sceneFile)
{
    const auto objectFile = [&facts](const QString &written) -> QString {
        const std::optional<WrittenPaths::Place> place = facts.resolve(written);
        if (!place)
            return {};
        if (place->inProject)
            return facts.isPlainFile(place->path()) ? place->path() : QString();
        return facts.outsideFile(*place) ? place->path() : QString();
    };
    return LightwaveTrace::trace(sceneFile, Files::openForReading, objectFile, [&facts] { facts.keepAlive(); });
}

Plan plan(const LightwaveTrace::Trace &trace, FileFacts &facts, Copies copies)
{
    Plan result;
    const LightwaveTrace::NamingFile &scene = trace.scene();
    std::optional<OutsideFiles::Collector> collector;
    if (copies == Copies::Added)
        collector.emplace(facts, scene.path);
    Planner planner(facts, collector ? &*collector : nullptr);
    const Naming sceneNaming{scene.path, facts.relative(scene.path)};
    if (!scene.readable) {
        planner.add({sceneNaming.shown, {}, true, scene.problem});
        result.missing = planner.take();
        return result;
    }

    struct Object
    {
        QString written;
        QString path;
    };
    UniqueList<Object, QString> objects;
    for (const Reference &reference : scene.references) {
        const QString object = planner.check(reference, sceneNaming);
        if (!object.isEmpty())
            objects.add({reference.path, object}, object);
    }

    for (const Object &object : objects.items()) {
        facts.keepAlive();
        // An object from outside is named as the scene writes it.
        const Naming naming{object.path, facts.isInProject(object.path) ? facts.relative(object.path) : object.written};
        const LightwaveTrace::NamingFile *file = trace.object(object.path);
        if (!file || !file->readable) {
            planner.add({object.written, {}, true, file ? file->problem : ReaderProblems::notReadable.toString()});
            continue;
        }
        for (const Reference &image : file->references)
            planner.check(image, naming);
    }
    result.missing = planner.take();
    if (collector)
        result.additions = collector->take();
    return result;
}

QString pathInProject(const QString &projectDirectory, const QString &written)
{
    if (WrittenPaths::isVolumePath(written))
        return {};
    QString path = QDir::cleanPath(WrittenPaths::onComputer(projectDirectory, {}, written));
    if (path.isEmpty() || !path.startsWith(QDir::cleanPath(projectDirectory) + u'/'))
        return {};
    return path;
}

Findings find(const QString &projectDirectory, const QString &sceneFile)
{
    FileFacts facts({projectDirectory, {}, {}});
    return plan(trace(facts, sceneFile), facts, Copies::Left).missing;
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
