/*
 * Walks a traced LightWave scene and the objects it loads, and decides for each referenced file
 * whether it lies in the project, can be copied in from outside, or is missing. Planner checks one
 * reference at a time against FileFacts. It hands sequences, frame ranges and tile sets to
 * SequencePlan and outside files to the optional Collector, and counts the rest in a MissingList
 * that keeps listedAtMost entries. plan checks the scene's references first, because those yield
 * the objects whose own references are checked next.
 */
#include "missing_files.h"

#include "listed_lines.h"
#include "missing_files_messages.h"
#include "platform/files.h"
#include "prepare/lightwave/reader_problems.h"
#include "prepare/lightwave/unique_list.h"
#include "sequence_plan.h"

using LightwaveFiles::Kind;
using LightwaveFiles::Reference;
namespace Files = Platform::Files;
namespace Text = MissingFilesMessages;

namespace MissingFiles {

namespace {

// One plan: goes through the trace once, asking the facts where each name leads.
class Planner
{
public:
    Planner(FileFacts &facts, OutsideFiles::Collector *outside)
        : m_facts(facts)
        , m_outside(outside)
        , m_missing(listedAtMost)
        , m_sequences(facts, outside, m_missing)
    {}
    Planner(const Planner &) = delete;
    Planner &operator=(const Planner &) = delete;

    // Lists the reference when it is neither in the project nor, when outside
    // files are added, outside it, a sequence by the frames it lacks; returns
    // where an object that was found lies, else an empty text.
    QString check(const Reference &reference, const Naming &naming)
    {
        m_facts.keepAlive();
        if (reference.kind == Kind::NumberedSequence) {
            m_sequences.checkMarked(reference.path, naming);
            return {};
        }
        if (reference.kind == Kind::FrameRange) {
            m_sequences.checkRange(reference.frames, naming);
            return {};
        }
        if (reference.kind == Kind::TileSet) {
            m_sequences.checkTiles(reference.path, reference.frames, naming);
            return {};
        }
        // Every kind but OptionalFile counts as needed, so an optional file that is not found is
        // dropped without a line; only an Object's path goes back to plan, which queues that
        // object's references.
        const QString resolved = checkFile(reference.path, naming, reference.kind != Kind::OptionalFile);
        return reference.kind == Kind::Object ? resolved : QString();
    }

    void add(const MissingFile &file) { m_missing.addFile(file); }

    Findings take() const { return {m_missing.shown(), m_missing.total()}; }
    const Findings &absentTiles() const { return m_sequences.absentTiles(); }

private:
    // The regular file outside the project at the place that may be added, when outside files are added.
    std::optional<OutsideFiles::OutsideFile> outsideFile(const WrittenPaths::Place &place) const
    {
        // Without a collector (Copies::Left), or for a place inside the project, nothing comes
        // from outside, so such a file falls through to the missing case.
        if (!m_outside || place.inProject)
            return std::nullopt;
        return m_facts.outsideFile(place);
    }

    // Lists the file when it is not found and `needed`; else returns where it lies.
    QString checkFile(const QString &written, const Naming &naming, bool needed)
    {
        const std::optional<WrittenPaths::Place> place = m_facts.resolve(written);
        if (place && place->inProject && m_facts.isPlainFile(place->path()))
            return place->path();
        // The collector records the file under the naming file's path, so that file can later be
        // rewritten to the copy's name; the resolved path is returned as for a project file.
        if (const std::optional<OutsideFiles::OutsideFile> file = place ? outsideFile(*place) : std::nullopt) {
            m_outside->addFile(*file, written, naming.path, naming.shown);
            return place->path();
        }
        if (!needed)
            return {};
        // A name that resolves to no place gets no reason and is listed as plainly missing; one
        // that resolves but cannot be sent is marked unreadable, with the reason for the log,
        // unless whyUnsendable answers No.
        const QString why = place ? reason(m_facts.whyUnsendable(*place)) : QString();
        add({written, naming.shown, !why.isEmpty(), why});
        return {};
    }

    static QString reason(FileFacts::Unsendable why)
    {
        switch (why) {
        case FileFacts::Unsendable::No:
            break;
        case FileFacts::Unsendable::NoPermission:
            return Text::noPermission.toString();
        case FileFacts::Unsendable::FolderBarred:
            return Text::folderBarred.toString();
        case FileFacts::Unsendable::SystemFile:
            return Text::systemFile.toString();
        case FileFacts::Unsendable::Settings:
            return Text::holdsSettings.toString();
        }
        return {};
    }

    FileFacts &m_facts;
    OutsideFiles::Collector *m_outside;
    MissingList m_missing;
    SequencePlan m_sequences;
};

} // namespace

LightwaveTrace::Trace trace(FileFacts &facts, const QString &sceneFile)
{
    // Gives the trace an object's path when it is a plain file in the project or an outside file
    // that could be copied, whatever the later answer, so both plans see the same objects;
    // anything else maps to an empty path.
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
    // An unreadable scene becomes the only entry, under its project-relative name with no naming
    // file; nothing else is planned, so additions and absent tiles stay empty.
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
    // Objects are kept once per resolved path, in first-named order, with the name the scene first
    // wrote for each.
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
        // An object the trace did not read, or could not, is listed as unreadable under the name
        // the scene wrote.
        if (!file || !file->readable) {
            planner.add({object.written, {}, true, file ? file->problem : ReaderProblems::notReadable.toString()});
            continue;
        }
        for (const Reference &image : file->references)
            planner.check(image, naming);
    }
    result.missing = planner.take();
    result.absentTiles = planner.absentTiles();
    if (collector)
        result.additions = collector->take();
    return result;
}

Findings find(const QString &projectDirectory, const QString &sceneFile)
{
    FileFacts facts({projectDirectory, {}, {}});
    return plan(trace(facts, sceneFile), facts, Copies::Left).missing;
}

QStringList listLines(const Findings &findings, QStringView indent)
{
    QStringList lines;
    for (const MissingFile &file : findings.first)
        lines.append(file.unreadable ? Text::cannotBeRead(file.path) : Text::namedIn(file.path, file.namedIn));
    lines = ListedLines::firstLines(lines, listedAtMost, Text::andMore);
    // From plan, `first` holds at most listedAtMost entries, so firstLines only makes names safe
    // to show; the count comes from total: 25 missing with 10 kept give ten lines and "and 15
    // more", every line indented.
    if (findings.total > findings.first.size())
        lines.append(Text::andMore(findings.total - findings.first.size()));
    if (!indent.isEmpty()) {
        for (QString &line : lines)
            line.prepend(indent);
    }
    return lines;
}

} // namespace MissingFiles
