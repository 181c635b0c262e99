#include "project_scope.h"

#include "base/base_directory.h"
#include "base/settings_file_head.h"
#include "platform/file_links.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/shared_work.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <vector>

namespace Files = Platform::Files;

namespace {

// The path with its links resolved; as it is when nothing is there yet.
QString resolved(const QString &path)
{
    const QString canonical = Files::canonicalPath(path);
    return canonical.isEmpty() ? path : canonical;
}

ProjectScope::Placement placementOfResolved(const QString &path, const QString &base)
{
    using ProjectScope::Placement;
    if (path == base)
        return Placement::IsBaseDirectory;
    if (Platform::Paths::isInside(path, base))
        return Placement::InsideBaseDirectory;
    if (Platform::Paths::isInside(base, path))
        return Placement::HoldsBaseDirectory;
    return Placement::Apart;
}

ProjectScope::Problem::Kind problemKind(Files::OddEntry::Kind kind)
{
    using Kind = ProjectScope::Problem::Kind;
    switch (kind) {
    case Files::OddEntry::Kind::Pipe:
        return Kind::Pipe;
    case Files::OddEntry::Kind::Socket:
        return Kind::Socket;
    case Files::OddEntry::Kind::Device:
        return Kind::Device;
    case Files::OddEntry::Kind::SystemFile:
        return Kind::SystemFile;
    case Files::OddEntry::Kind::Unreadable:
        return Kind::Unreadable;
    case Files::OddEntry::Kind::UnreadableFolder:
        return Kind::UnreadableFolder;
    case Files::OddEntry::Kind::NameNotUtf8:
        break;
    }
    return Kind::NameNotUtf8;
}

// Finder's file of how it shows a folder.
constexpr QStringView finderFileName = u".DS_Store";

// Every path of a description with what lies there, sorted by path: a link to a
// file is both its link and its file. The status-change time is left out: a
// change of status alone is told apart by the caller.
QMap<QString, QString> entriesByPath(const Files::TreeDescription &tree)
{
    QMap<QString, QString> entries;
    for (const Files::TreeFile &file : tree.files)
        entries[file.relativePath] += QStringLiteral("file %1 %2 %3 %4;")
                                          .arg(file.size)
                                          .arg(file.stamp.modifiedNanoseconds)
                                          .arg(file.stamp.device)
                                          .arg(file.stamp.inode);
    for (const QString &folder : tree.folders)
        entries[folder] += QStringLiteral("folder;");
    for (const Files::FollowedLink &link : tree.links)
        entries[link.path] += QStringLiteral("link %1 %2 %3;").arg(int(link.kind)).arg(link.target, link.firstPath);
    for (const Files::OddEntry &entry : tree.oddEntries)
        entries[entry.path] += QStringLiteral("odd %1;").arg(int(entry.kind));
    return entries;
}

// The base directory's own files by device and inode, but for its scratch folder's.
QSet<QPair<quint64, quint64>> programFiles(const QString &base)
{
    QSet<QPair<quint64, quint64>> files;
    for (const Files::FileIdentity &file : Files::regularFilesBelow(base))
        files.insert({file.device, file.inode});
    for (const Files::FileIdentity &file : Files::regularFilesBelow(base + BaseDirectory::scratchFolder))
        files.remove({file.device, file.inode});
    return files;
}

// Whether each file holds what a settings file holds, in the order of `files`:
// each of a settings file's size is opened for its first line, the processors
// sharing them out (a project of many small files waits on this).
std::vector<char> settingsCopies(const QString &root, const QList<Files::TreeFile> &files)
{
    std::vector<char> copies(size_t(files.size()), 0);
    Platform::shareOut(files.size(), [&](qsizetype i) {
        const Files::TreeFile &file = files.at(i);
        copies[size_t(i)] = SettingsFileHead::holdsSettings(root + file.relativePath, file.size) ? 1 : 0;
    });
    return copies;
}

} // namespace

namespace ProjectScope {

Placement placement(const QString &path, const QString &baseDirectory)
{
    return placementOfResolved(resolved(path), resolved(baseDirectory));
}

bool isLinkProblem(const Problem &problem)
{
    switch (problem.kind) {
    case Problem::Kind::PointsNowhere:
    case Problem::Kind::Loop:
    case Problem::Kind::IntoBaseDirectory:
    case Problem::Kind::ProgramFile:
    case Problem::Kind::ReachedAgain:
        return true;
    case Problem::Kind::Pipe:
    case Problem::Kind::Socket:
    case Problem::Kind::Device:
    case Problem::Kind::NameNotUtf8:
    case Problem::Kind::SettingsCopy:
    case Problem::Kind::SystemFile:
    case Problem::Kind::Unreadable:
    case Problem::Kind::UnreadableFolder:
        break;
    }
    return false;
}

ProjectDescription describe(const QString &projectDirectory, const QString &baseDirectory)
{
    using Link = Files::FollowedLink;
    const QString base = resolved(baseDirectory);
    ProjectDescription description;
    QList<Problem> &problems = description.problems;
    description.tree = Files::describeTree(projectDirectory, [&](const Link &link) {
        switch (link.kind) {
        case Link::Kind::PointsNowhere:
            problems.append({link.path, Problem::Kind::PointsNowhere, {}, {}});
            return false;
        case Link::Kind::Loop:
            problems.append({link.path, Problem::Kind::Loop, {}, {}});
            return false;
        case Link::Kind::ReachedAgain:
            problems.append({link.path, Problem::Kind::ReachedAgain, link.target, link.firstPath});
            return false;
        case Link::Kind::File:
        case Link::Kind::Directory:
            break;
        }
        if (placementOfResolved(link.target, base) != Placement::Apart) {
            problems.append({link.path, Problem::Kind::IntoBaseDirectory, {}, {}});
            return false;
        }
        return true;
    });
    const QSet<QPair<quint64, quint64>> own =
        baseDirectory.isEmpty() ? QSet<QPair<quint64, quint64>>() : programFiles(base);
    const QList<Files::TreeFile> &files = description.tree.files;
    const std::vector<char> copies = settingsCopies(Platform::Paths::withTrailingSlash(projectDirectory), files);
    for (qsizetype i = 0; i < files.size(); ++i) {
        const Files::TreeFile &file = files.at(i);
        if (own.contains({file.stamp.device, file.stamp.inode}))
            problems.append({file.relativePath, Problem::Kind::ProgramFile, {}, {}});
        else if (copies[size_t(i)])
            problems.append({file.relativePath, Problem::Kind::SettingsCopy, {}, {}});
    }
    for (const Files::OddEntry &entry : std::as_const(description.tree.oddEntries))
        problems.append({entry.path, problemKind(entry.kind), {}, {}});
    return description;
}

QList<Change> changes(const ProjectDescription &before, const ProjectDescription &after)
{
    if (before.tree == after.tree)
        return {};
    const QMap<QString, QString> old = entriesByPath(before.tree);
    const QMap<QString, QString> now = entriesByPath(after.tree);
    QHash<QString, const Files::TreeFile *> oldFiles;
    for (const Files::TreeFile &file : before.tree.files)
        oldFiles.insert(file.relativePath, &file);
    QHash<QString, const Files::TreeFile *> newFiles;
    for (const Files::TreeFile &file : after.tree.files)
        newFiles.insert(file.relativePath, &file);
    QSet<QString> nowUnreadable;
    for (const Files::OddEntry &entry : after.tree.oddEntries) {
        if (entry.kind == Files::OddEntry::Kind::Unreadable || entry.kind == Files::OddEntry::Kind::UnreadableFolder)
            nowUnreadable.insert(entry.path);
    }

    QList<Change> found;
    auto left = old.cbegin();
    auto right = now.cbegin();
    while (left != old.cend() || right != now.cend()) {
        if (right == now.cend() || (left != old.cend() && left.key() < right.key())) {
            found.append({left.key(), Change::Kind::Changed});
            ++left;
        } else if (left == old.cend() || right.key() < left.key()) {
            const bool finderFile = right.key().section(u'/', -1) == finderFileName && newFiles.contains(right.key());
            found.append({right.key(), finderFile ? Change::Kind::FinderFileAppeared : Change::Kind::Changed});
            ++right;
        } else {
            const Files::TreeFile *was = oldFiles.value(left.key());
            const Files::TreeFile *is = newFiles.value(left.key());
            if (left.value() != right.value()) {
                const bool replaced =
                    was && is && (was->stamp.device != is->stamp.device || was->stamp.inode != is->stamp.inode);
                const bool lostToPermissions = nowUnreadable.contains(left.key()) && !left.value().contains(u"odd ");
                found.append({left.key(), replaced            ? Change::Kind::Replaced
                                          : lostToPermissions ? Change::Kind::Unreadable
                                                              : Change::Kind::Changed});
            } else if (was && is && was->stamp.statusChangedNanoseconds != is->stamp.statusChangedNanoseconds) {
                found.append({left.key(), Change::Kind::StatusOnly});
            }
            ++left;
            ++right;
        }
    }
    // Alike path by path, met in another order: the first path names it.
    if (found.isEmpty() && !old.isEmpty())
        found.append({old.cbegin().key(), Change::Kind::Changed});
    return found;
}

std::optional<Change> firstFailing(const QList<Change> &changes)
{
    for (const Change &change : changes) {
        if (change.kind == Change::Kind::Changed || change.kind == Change::Kind::Replaced ||
            change.kind == Change::Kind::Unreadable)
            return change;
    }
    return std::nullopt;
}

} // namespace ProjectScope
