#pragma once

#include "missing_files_findings.h"
#include "missing_list.h"
#include "outside_files.h"
#include "prepare/disk/file_facts.h"
#include "prepare/lightwave/image_sequence.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace MissingFiles {

// The scene or object that names files in a plan: where it lies, and how the boxes name it.
struct Naming
{
    QString path;
    QString shown;
};

// The image sequences, marked sequences and UDIM tile sets of a plan: each
// frame present in the project, added from outside it when copies are added,
// else listed in `missing`. The facts judge each frame outside once per check,
// however many clips or markers name its set, and each is added once: the cost
// follows the files in the folder, never the number of names.
class SequencePlan
{
public:
    // Without `outside`, no copies are added: frames outside the project are missing.
    SequencePlan(FileFacts &facts, OutsideFiles::Collector *outside, MissingList &missing);
    SequencePlan(const SequencePlan &) = delete;
    SequencePlan &operator=(const SequencePlan &) = delete;

    // Every frame of the range must be there: those its folder lacks are listed.
    void checkRange(const ImageSequence::Range &frames, const Naming &naming);
    // The frames beside an older " (sequence)" marker, written `written`: at
    // least one, and no gap between the lowest and the highest.
    void checkMarked(const QString &written, const Naming &naming);
    // The UDIM tiles of the image written `written`: at least one must be
    // there; those absent between the lowest and the highest are noted.
    void checkTiles(const QString &written, const ImageSequence::Range &tiles, const Naming &naming);

    // The tiles absent inside their sets: the first ones, and how many in all.
    const Findings &absentTiles() const { return m_absentTiles; }

private:
    // Where frames named so lie: the real folder and the name in it, and whether
    // that lies outside the project.
    struct Place
    {
        QString folder;
        QString name;
        bool outside = false;
    };
    // Where a frame is: in the project, outside it where it is added, or nowhere.
    enum class FrameAt
    {
        Project,
        Outside,
        Nowhere
    };

    std::optional<Place> framePlace(const QString &written);
    FrameAt frameAt(const QString &name, const Naming &naming);
    void checkFrameByFrame(const ImageSequence::Range &frames, const Naming &naming);
    // The numbers from the range's first to its last of the set's frames
    // outside the project that may be added, each added under its name in the range.
    QList<qint64> addOutsideRange(const FrameSet &set, const ImageSequence::Range &frames, const QString &namedIn);
    // Adds the frames beside an older sequence marker, named after `base` as written.
    void addOutsideMarked(const FrameSet &set, const QString &base, const QString &namedIn);

    FileFacts &m_facts;
    OutsideFiles::Collector *m_outside;
    MissingList &m_missing;
    // The ranges whose frames outside were added already, by the facts' list they come from.
    QHash<const FileFacts::OutsideNumbers *, QList<ImageSequence::Run>> m_addedRanges;
    QSet<const FileFacts::OutsideMarked *> m_addedMarked;
    Findings m_absentTiles;
    // The tile sets whose absent tiles are noted.
    QSet<FrameSet> m_notedTileSets;
};

} // namespace MissingFiles
