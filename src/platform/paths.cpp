/*
 * Treats paths purely as text for containment tests, joining and trailing-slash handling, with
 * QString and QByteArray overloads written alike so both kinds of path give the same answers.
 */
#include "paths.h"

namespace Platform::Paths {

bool isInside(const QString &path, const QString &ancestor)
{
    if (ancestor.isEmpty())
        return false;
    if (ancestor.endsWith(u'/'))
        return path.startsWith(ancestor) || path == ancestor.chopped(1);
    // The character after the prefix must be "/", so "/ab" is not inside "/a"; the index is in
    // range because a path equal to the prefix was already matched.
    return path == ancestor || (path.startsWith(ancestor) && path.at(ancestor.size()) == u'/');
}

bool isInside(const QByteArray &path, const QByteArray &ancestor)
{
    if (ancestor.isEmpty())
        return false;
    if (ancestor.endsWith('/'))
        return path.startsWith(ancestor) || path == ancestor.chopped(1);
    return path == ancestor || (path.startsWith(ancestor) && path.at(ancestor.size()) == '/');
}

QString join(const QString &directory, const QString &name)
{
    return directory.endsWith(u'/') ? QString(directory + name) : QString(directory + u'/' + name);
}

QByteArray join(const QByteArray &directory, const QByteArray &name)
{
    return directory.endsWith('/') ? QByteArray(directory + name) : QByteArray(directory + '/' + name);
}

QString withTrailingSlash(const QString &path)
{
    return path.isEmpty() || path.endsWith(u'/') ? path : QString(path + u'/');
}

QString withoutTrailingSlash(const QString &path)
{
    QString result = path;
    // Stopping at one character keeps "/" itself; "a//" becomes "a".
    while (result.size() > 1 && result.endsWith(u'/'))
        result.chop(1);
    return result;
}

} // namespace Platform::Paths
