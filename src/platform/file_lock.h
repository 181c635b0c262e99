#pragma once

#include <QString>

namespace Platform::Files {

// An advisory lock on a file, held by this process until the object goes: two
// programs that take the same lock never hold it at once. The system lets go of
// it when the process ends in any way, so a lock left by a killed program is
// simply taken over.
class FileLock
{
public:
    enum class Outcome
    {
        Taken,
        // Another process holds it.
        HeldElsewhere,
        // No lock file can be made at the name (a folder there, a folder that cannot be written).
        Unavailable,
    };

    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Opens or creates the lock file without following a link (a link planted at
    // the name is removed, never what it points to) and takes the lock without
    // waiting. The file itself is never removed: a program waiting on it would
    // otherwise lock a file nobody else sees.
    [[nodiscard]] Outcome take(const QString &path);

    // Takes the lock on the folder itself, through a descriptor of it: nothing
    // can be planted there (a pipe, a folder, an unreadable file at a lock
    // file's name) to keep the lock from being taken. Unavailable only when the
    // folder cannot be opened.
    [[nodiscard]] Outcome takeFolder(const QString &folder);

    // Whether another process holds the folder's lock, looked at without
    // keeping it: a shared lock taken and let go at once. A program taking the
    // lock in that moment finds it held, and tries again (see takeFolderSoon).
    [[nodiscard]] static bool folderHeldElsewhere(const QString &folder);

    // takeFolder, tried again for a short while while the lock is held: a look
    // by folderHeldElsewhere holds it for a moment only.
    [[nodiscard]] Outcome takeFolderSoon(const QString &folder);

private:
    // Locks the open descriptor without waiting and keeps it; closes it when that fails.
    Outcome lock(int descriptor);

    int m_descriptor = -1;
};

} // namespace Platform::Files
