#include "written_paths.h"

#include <QDir>

namespace WrittenPaths {

namespace {

constexpr QStringView volumesOrigin = u"Volumes";

// Cleaned, with the "/" at the end that a frame prefix may carry.
QString cleaned(const QString &path)
{
    QString clean = QDir::cleanPath(path);
    if (path.endsWith(u'/') && !clean.endsWith(u'/'))
        clean += u'/';
    return clean;
}

QString absoluteOf(const QString &projectDirectory, const QString &written)
{
    if (written.startsWith(u'/'))
        return cleaned(written);
    return cleaned(QDir::cleanPath(projectDirectory) + u'/' + QString(written).replace(u'\\', u'/'));
}

bool isWindowsPath(const QString &written)
{
    const bool drive = written.size() >= 3 && written[0].isLetter() && written[0].unicode() < 0x80 &&
                       written[1] == u':' && (written[2] == u'\\' || written[2] == u'/');
    return drive || written.startsWith(u"\\\\") || written.startsWith(u"//");
}

} // namespace

bool isVolumePath(const QString &written)
{
    const qsizetype colon = written.indexOf(u':');
    if (colon <= 0)
        return false;
    const qsizetype slash = written.indexOf(u'/');
    return slash < 0 || colon < slash;
}

QString onComputer(const QString &projectDirectory, const QString &volumesFolder, const QString &written)
{
    if (written.isEmpty() || isWindowsPath(written))
        return {};
    if (isVolumePath(written)) {
        if (volumesFolder.isEmpty())
            return {};
        const qsizetype colon = written.indexOf(u':');
        const QString inVolume = written.mid(colon + 1);
        return cleaned(QDir::cleanPath(volumesFolder) + u'/' + written.left(colon) + u'/' + inVolume);
    }
    return absoluteOf(projectDirectory, written);
}

QString origin(const QString &projectDirectory, const QString &written)
{
    if (isVolumePath(written)) {
        const qsizetype colon = written.indexOf(u':');
        return cleaned(volumesOrigin + u'/' + written.left(colon) + u'/' + written.mid(colon + 1));
    }
    return absoluteOf(projectDirectory, written).mid(1);
}

bool isInside(const QString &path, const QString &folder)
{
    const QString clean = QDir::cleanPath(folder);
    return path == clean || path.startsWith(clean == u"/" ? clean : clean + u'/');
}

} // namespace WrittenPaths
