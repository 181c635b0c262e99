#pragma once

#include "frame_folders.h"
#include "platform/files.h"
#include "prepare/lightwave/image_sequence.h"
#include "written_paths.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>
#include <unordered_map>

// What the disk says about the names a project's files write: where each
// leads, whether a file is there, which files outside the project may be
// added, which frames a folder holds. The costly questions (a folder resolved,
// a folder listed, a file outside judged) go to the system once per check, so
// planning again for another answer reads nothing again; whether a file of
// the project is there is asked anew, a stat being cheaper than remembering it.
class FileFacts
{
public:
    // Where the check looks: the project, the volumes folder of LightWave's
    // "volume:path" names, and the program's base directory (whose files never
    // leave the computer). `keepAlive` is called between long steps.
    struct Places
    {
        QString projectDirectory;
        QString volumesFolder;
        QString baseDirectory;
    };

    // A regular file outside the project that may be added.
    struct OutsideFile
    {
        // Where the name leads: the real folder and the name in it.
        WrittenPaths::Place place;
        qint64 size = 0;
        Platform::Files::FileIdentity identity;
    };

    // The frames in a folder outside the project that may be added, by number.
    struct OutsideNumbers
    {
        QList<qint64> numbers;
        QList<OutsideFile> files;
    };
    struct OutsideMarked
    {
        QList<ImageSequence::Frame> frames;
        QList<OutsideFile> files;
    };

    FileFacts(const Places &places, const std::function<void()> &keepAlive = {});
    FileFacts(const FileFacts &) = delete;
    FileFacts &operator=(const FileFacts &) = delete;

    std::optional<WrittenPaths::Place> resolve(const QString &written) { return m_resolver.resolve(written); }

    // A regular file is at the path (links followed).
    bool isPlainFile(const QString &path);

    // The regular file at `place` when a copy of it may be added: never a file
    // of the project, never one of the program's base directory (its settings
    // hold the login), reached by a link or a hard link or not.
    std::optional<OutsideFile> outsideFile(const WrittenPaths::Place &place);

    // Why the file a name leads to is there but cannot go to the farm.
    enum class Unsendable
    {
        // Nothing is there, or it can go.
        No,
        // A file this user may not read.
        NoPermission,
        // A folder on its way that this user may not enter.
        FolderBarred,
        // One of the system's own files (/proc, /sys, /dev).
        SystemFile,
        // A copy of the settings, with the login and password.
        Settings,
    };
    Unsendable whyUnsendable(const WrittenPaths::Place &place);

    // The numbered frames of a set in a folder outside the project that may be
    // added; judged once, and kept at one address for the whole check.
    const OutsideNumbers &outsideNumbers(const FrameSet &set);
    // The frames beside an older sequence marker: the set's folder and the
    // marker's name there, before the numbers.
    const OutsideMarked &outsideMarked(const FrameSet &set);

    FrameFolders &folders() { return m_folders; }

    // The real path lies in the project directory.
    bool isInProject(const QString &path) const;
    // As the boxes name a file of the project: from the project directory.
    QString relative(const QString &path) const;

    // The project directory as given, as it really is, and the real volumes folder.
    const QString &projectText() const { return m_projectText; }
    const QString &project() const { return m_resolver.project(); }
    const QString &volumes() const { return m_resolver.volumes(); }
    // The names at the project's top, case-folded (macOS volumes ignore letter case).
    const QSet<QString> &topNames();

    // Lets the window repaint, at most every repaint interval however often asked.
    void keepAlive();

    // The costly questions asked of the system so far: outside files judged
    // (each a stat), folders listed, folders resolved and a sequence's frames
    // gathered from its folder's listing (a stat a frame). They follow the
    // files and folders the names lead to, never how often they are named.
    struct Questions
    {
        qint64 filesJudged = 0;
        qint64 foldersListed = 0;
        qint64 foldersResolved = 0;
        qint64 frameSetsGathered = 0;
    };
    Questions questions() const;

private:
    std::optional<OutsideFile> judge(const WrittenPaths::Place &place);
    bool isProgramFile(const QString &real, const Platform::Files::FileIdentity &identity, quint64 names);

    const QString m_projectText;
    const QString m_projectDirectory;
    const QString m_baseDirectory;
    WrittenPaths::Resolver m_resolver;
    FrameFolders m_folders;
    std::function<void()> m_keepAlive;
    QElapsedTimer m_sinceRepaint;
    QHash<QString, std::optional<OutsideFile>> m_outsideFiles;
    // Of the outside files judged, those there that cannot go, with why.
    QHash<QString, Unsendable> m_unsendable;
    // Node-based: what they hand out stays where it is as more are added.
    std::unordered_map<FrameSet, OutsideNumbers, FrameSetHash> m_outsideNumbers;
    std::unordered_map<FrameSet, OutsideMarked, FrameSetHash> m_outsideMarked;
    std::optional<QSet<QPair<quint64, quint64>>> m_programFiles;
    std::optional<QSet<QString>> m_topNames;
    qint64 m_filesJudged = 0;
};
