#pragma once

// Projects laid out from a list of entries, and what lies below a folder, for
// the tests that compare a tree before and after a run.

#include "special_entries.h"
#include "test_session.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStringList>
#include <unistd.h>

// Stand-ins that only exist once a test runs: the base directory, the folder
// that holds it and the scratch folder, a folder of shared files outside the
// project, and the project directory (without its trailing "/").
struct Places
{
    QString base;
    QString root;
    QString outside;
    QString scratch;
    QString project;

    QString resolve(QString text) const
    {
        return text.replace(QStringLiteral("{base}"), base)
            .replace(QStringLiteral("{root}"), root)
            .replace(QStringLiteral("{outside}"), outside)
            .replace(QStringLiteral("{scratch}"), scratch)
            .replace(QStringLiteral("{project}"), project);
    }
};

// The places of a test session: the project folder is set by the caller.
inline Places placesOf(const TestSession &ts)
{
    return {ts.base(), QFileInfo(ts.base()).path(), ts.scratch() + QStringLiteral("/outside"), ts.scratch(), {}};
}

// Lays out `layout`: "name/" a directory, "name -> target" a symbolic link,
// "name => target" a hard link, "name|" a named pipe, "name=" a socket, a name with "\\xff" a file whose
// name holds a byte that is no UTF-8, anything else a file holding its own
// name, so that every file's bytes tell where they came from. Relative names
// lie in the project directory.
inline bool lay(const Places &places, const QStringList &layout)
{
    for (const QString &raw : layout) {
        const QString entry = places.resolve(raw);
        const QString name = entry.section(QStringLiteral(" -> "), 0, 0).section(QStringLiteral(" => "), 0, 0);
        const QString path = name.startsWith(u'/') ? name : places.project + u'/' + name;
        QDir().mkpath(QFileInfo(path).path());
        bool made = false;
        if (entry.endsWith(u'|'))
            made = SpecialEntries::makePipe(path.chopped(1));
        else if (entry.endsWith(u'='))
            made = SpecialEntries::makeSocket(path.chopped(1));
        else if (entry.contains(QStringLiteral("\\xff")))
            made = SpecialEntries::makeFileWithByteName(path);
        else if (entry.contains(QStringLiteral(" -> ")))
            made = QFile::link(entry.section(QStringLiteral(" -> "), 1), path);
        else if (entry.contains(QStringLiteral(" => ")))
            made = ::link(QFile::encodeName(entry.section(QStringLiteral(" => "), 1)).constData(),
                          QFile::encodeName(path).constData()) == 0;
        else if (entry.endsWith(u'/'))
            made = QDir().mkpath(path);
        else
            made = writeFile(path, raw.toUtf8());
        if (!made)
            return false;
    }
    return true;
}

// Everything below `directory` as it lies on disk, links not followed: each
// path with "folder", "link to <target>" or its bytes.
inline QMap<QString, QByteArray> snapshot(const QString &directory)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(directory, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString name = path.mid(directory.size() + 1);
        if (info.isSymLink())
            entries.insert(name, "link to " + QFile::encodeName(info.symLinkTarget()));
        else if (info.isDir())
            entries.insert(name, "folder");
        else if (!info.isFile())
            entries.insert(name, "neither file nor folder");
        else
            entries.insert(name, readFile(path));
    }
    return entries;
}

// A copy of the folder `from` at `to`: its files, hidden ones too, and its folders.
inline bool copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    const QDir source(from);
    for (const QString &name : source.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!QFile::copy(from + u'/' + name, to + u'/' + name))
            return false;
    }
    for (const QString &name : source.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (!copyTree(from + u'/' + name, to + u'/' + name))
            return false;
    }
    return true;
}
