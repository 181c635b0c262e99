#include "archive_sets.h"

#include "compressibility.h"
#include "platform/paths.h"

namespace {

constexpr char16_t byteOrderMark = u'\uFEFF';

bool isBlank(QChar character)
{
    return character.isSpace() || character == byteOrderMark;
}

} // namespace

bool fitsListFile(QStringView relativePath)
{
    if (relativePath.isEmpty() || isBlank(relativePath.front()) || isBlank(relativePath.back()))
        return false;
    for (const QChar character : relativePath) {
        if (character.unicode() < 0x20 || character == u'*' || character == u'?' || character == u'"' ||
            character == u'\\' || character == QChar::LineSeparator || character == QChar::ParagraphSeparator)
            return false;
    }
    return true;
}

ArchiveSets splitProject(const QString &projectDirectory, const QList<Platform::Files::TreeFile> &files)
{
    const QString root = Platform::Paths::withTrailingSlash(projectDirectory);
    ArchiveSets sets;
    for (const Platform::Files::TreeFile &file : files) {
        const bool stored =
            fitsListFile(file.relativePath) &&
            Compressibility::judgeFile(root + file.relativePath, file.size) == Compressibility::Verdict::Store;
        if (stored) {
            sets.stored.append(file.relativePath);
            sets.storedBytes += file.size;
        } else {
            sets.compressedBytes += file.size;
        }
    }
    return sets;
}

QByteArray listFileContent(const QStringList &names)
{
    QByteArray content;
    for (const QString &name : names)
        content += name.toUtf8() + '\n';
    return content;
}
