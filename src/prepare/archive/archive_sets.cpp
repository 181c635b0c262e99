#include "archive_sets.h"

#include "compressibility.h"
#include "platform/paths.h"
#include "platform/shared_work.h"

#include <vector>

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

namespace {

bool isStored(const QString &root, const Platform::Files::TreeFile &file)
{
    return fitsListFile(file.relativePath) &&
           Compressibility::judgeFile(root + file.relativePath, file.size) == Compressibility::Verdict::Store;
}

// Whether each file is stored, in the order of `files`. Every file is judged
// on its own by reading a sample of it, so the processors share the files out
// (a project of many small files waits on this before 7za starts); the
// verdicts are those one thread would give.
std::vector<char> storedFlags(const QString &root, const QList<Platform::Files::TreeFile> &files)
{
    std::vector<char> stored(size_t(files.size()), 0);
    Platform::shareOut(files.size(), [&](qsizetype i) { stored[size_t(i)] = isStored(root, files.at(i)) ? 1 : 0; });
    return stored;
}

} // namespace

ArchiveSets splitProject(const QString &projectDirectory, const QList<Platform::Files::TreeFile> &files)
{
    const QString root = Platform::Paths::withTrailingSlash(projectDirectory);
    const std::vector<char> storedFlag = storedFlags(root, files);
    ArchiveSets sets;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const Platform::Files::TreeFile &file = files.at(i);
        if (storedFlag[size_t(i)]) {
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
