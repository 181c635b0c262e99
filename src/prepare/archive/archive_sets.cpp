#include "archive_sets.h"

#include "compressibility.h"
#include "platform/paths.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace {

constexpr char16_t byteOrderMark = u'\uFEFF';

// Fewer files than this a thread are judged by the caller alone: starting a
// thread would cost more than it saves. Threads take this many files at a time.
constexpr qsizetype filesPerThread = 64;
constexpr qsizetype filesPerTake = 16;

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
    std::atomic<qsizetype> next = 0;
    const auto judge = [&] {
        for (;;) {
            const qsizetype first = next.fetch_add(filesPerTake);
            if (first >= files.size())
                return;
            for (qsizetype i = first; i < std::min(first + filesPerTake, files.size()); ++i)
                stored[size_t(i)] = isStored(root, files.at(i)) ? 1 : 0;
        }
    };
    const qsizetype processors = qsizetype(std::max(1U, std::thread::hardware_concurrency()));
    const qsizetype helpers = std::min(processors, files.size() / filesPerThread) - 1;
    std::vector<std::thread> threads;
    for (qsizetype helper = 0; helper < helpers; ++helper) {
        try {
            threads.emplace_back(judge);
        } catch (const std::system_error &) {
            // No thread to be had: the caller judges what is left.
            break;
        }
    }
    judge();
    for (std::thread &thread : threads)
        thread.join();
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
