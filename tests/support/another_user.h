#pragma once

// The tests run as the superuser, who reads everything; what an ordinary user
// meets (a file of mode 000, a folder that cannot be entered, a read-only
// volume) is tried by becoming one for a while, in this process, or by a
// volume that refuses the superuser too.

#include <QByteArray>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <ftw.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/mount.h>
#endif

// The environment of a program started as another user with `folder` open to
// them. A sanitizer build names its suppressions file in UBSAN_OPTIONS, and
// the sanitizer ends a program that cannot read it at its start: the program
// reads a copy in `folder`, since the folder the tests were cloned into may
// be its owner's alone.
inline QProcessEnvironment
anotherUsersEnvironment(const QString &folder,
                        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment())
{
    const QString prefix = QStringLiteral("suppressions=");
    QStringList options = environment.value(QStringLiteral("UBSAN_OPTIONS")).split(u':', Qt::SkipEmptyParts);
    for (QString &option : options) {
        if (!option.startsWith(prefix))
            continue;
        const QString copy = folder + QStringLiteral("/ubsan_suppressions.txt");
        QFile::remove(copy);
        if (!QFile::copy(option.mid(prefix.size()), copy) || ::chmod(QFile::encodeName(copy).constData(), 0644) != 0)
            qFatal("The sanitizer's suppressions could not be copied to %s", qPrintable(copy));
        option = prefix + copy;
    }
    if (!options.isEmpty())
        environment.insert(QStringLiteral("UBSAN_OPTIONS"), options.join(u':'));
    return environment;
}

// The user "nobody" (65534), who owns the folder given, with all below it, so
// that what the tests lay out there stays theirs to read, write and remove.
class AnotherUser
{
public:
    static constexpr uid_t id = 65534;

    explicit AnotherUser(const QString &folder)
        : m_owns(::geteuid() == 0 && ::nftw(QFile::encodeName(folder).constData(), giveAway, 32, FTW_PHYS) == 0)
    {}

    bool owns() const { return m_owns; }

    // This process acts as that user (its effective ids, no groups of its
    // own) while it lives: every thread, and every program it starts.
    class During
    {
    public:
        explicit During(const AnotherUser &user)
            : m_active(user.owns() && ::setgroups(0, nullptr) == 0 && ::setegid(id) == 0 && ::seteuid(id) == 0)
        {}
        ~During()
        {
            const gid_t superuser = 0;
            if (::seteuid(0) != 0 || ::setegid(0) != 0 || ::setgroups(1, &superuser) != 0)
                qFatal("The test could not become the superuser again");
        }
        During(const During &) = delete;
        During &operator=(const During &) = delete;

        bool active() const { return m_active; }

    private:
        bool m_active;
    };

private:
    static int giveAway(const char *path, const struct stat *, int, struct FTW *) { return ::lchown(path, id, id); }

    bool m_owns;
};

// A folder mounted over itself read-only while it lives: the volume refuses
// every change, the superuser's too. Not mounted where the system does not let
// this process mount (not the superuser, not Linux).
class ReadOnlyMount
{
public:
    explicit ReadOnlyMount(const QString &folder)
        : m_folder(QFile::encodeName(folder))
    {
#ifdef __linux__
        const char *path = m_folder.constData();
        m_mounted = ::mount(path, path, nullptr, MS_BIND, nullptr) == 0;
        if (m_mounted && ::mount(nullptr, path, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            ::umount2(path, MNT_DETACH);
            m_mounted = false;
        }
#endif
    }
    ~ReadOnlyMount()
    {
#ifdef __linux__
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
#endif
    }
    ReadOnlyMount(const ReadOnlyMount &) = delete;
    ReadOnlyMount &operator=(const ReadOnlyMount &) = delete;

    bool mounted() const
    {
        return m_mounted;
    }

private:
    QByteArray m_folder;
    bool m_mounted = false;
};
