#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QIODevice;

namespace Platform::Files {

class BinaryFileWriter;

// Writes below one folder through descriptors of the folders on the way, never
// following a link (openat, mkdirat, symlinkat with O_NOFOLLOW): no name can
// lead out of the folder, and no path joined from outside text outgrows the
// system's limit, however deep the names go.
class FolderWriter
{
public:
    FolderWriter();
    ~FolderWriter();
    FolderWriter(const FolderWriter &) = delete;
    FolderWriter &operator=(const FolderWriter &) = delete;

    // The folder must be a real folder, not a link to one.
    [[nodiscard]] bool open(const QString &folder);

    // True when every part names an entry below a folder: not empty, not "."
    // or "..", no "/" and no zero character in it.
    static bool isSafe(const QStringList &parts);

    // A new file at `parts` (made exclusively; nothing may be there), with the
    // folders on the way made where missing (0700) and never a link.
    [[nodiscard]] bool createFile(const QStringList &parts, BinaryFileWriter &writer) const;
    // A symbolic link at `parts` to `target`, the folders on the way as for createFile.
    [[nodiscard]] bool createLink(const QStringList &parts, const QString &target) const;
    // The regular file at `parts`, with no link on the way; null when there is none.
    std::unique_ptr<QIODevice> openForReading(const QStringList &parts) const;

private:
    // A descriptor of the folder that holds the last part, -1 when there is
    // none (a link on the way, an unsafe part); the caller closes it.
    int parentOf(const QStringList &parts, bool create) const;

    int m_folder = -1;
};

} // namespace Platform::Files
