#include "compression_job.h"

#include "archive_sets.h"
#include "compression_runs.h"
#include "job_progress.h"
#include "platform/files.h"
#include "platform/window_system.h"
#include "prepare/preparation_log.h"
#include "sevenzip_progress.h"
#include "shell/session.h"

namespace Files = Platform::Files;

namespace {

// How long one wait on 7za lasts at most before the window is repainted: short
// enough for a window that stays alive, long enough to leave the processors to
// 7za. Progress from 7za ends the wait earlier.
constexpr int repaintIntervalMilliseconds = 25;

bool writeListFile(const QString &path, const QStringList &names)
{
    const QByteArray content = listFileContent(names);
    Files::BinaryFileWriter writer;
    if (!writer.create(path))
        return false;
    writer.write(content.constData(), content.size());
    return writer.finish();
}

} // namespace

CompressionOutcome runCompressionJob(Session &session, PreparationLog &log, const CompressionJob &job)
{
    ArchiveSets sets = splitProject(job.projectDirectory);
    // Without its list, the stored set goes with the compressed one: slower, never incomplete.
    if (!sets.stored.isEmpty() && !writeListFile(job.listFile, sets.stored))
        sets = ArchiveSets{{}, 0, sets.storedBytes + sets.compressedBytes};

    const QList<CompressionRun> runs = compressionRuns(job.writtenName, job.maximumCompression, sets, job.listFile);
    QList<qint64> weights;
    for (const CompressionRun &run : runs)
        weights.append(run.weight);
    JobProgress progress(weights, session.mainWindow->progressMaximum());

    CompressionOutcome outcome;
    int shown = -1;
    for (qsizetype index = 0; index < runs.size(); ++index) {
        Platform::ChildProcess process;
        if (!process.start(job.sevenZip, runs.at(index).arguments + job.extraSwitches, job.projectDirectory,
                           Platform::ChildOutput::Read)) {
            // The first run: no 7za at all. A later one: the archive lacks a set.
            if (index > 0)
                outcome.result = process.result();
            break;
        }
        outcome.started = true;
        SevenZipProgress reader;
        auto follow = [&] {
            const std::optional<int> percent = reader.feed(process.takeOutput());
            if (!percent)
                return;
            const int value = progress.value(int(index), *percent);
            if (value != shown) {
                log.showProgress(value);
                shown = value;
            }
        };
        // Sleeps on the process and its output between repaints; what the user clicks meanwhile is thrown away.
        while (!process.waitForOutputOrEnd(repaintIntervalMilliseconds)) {
            follow();
            session.windows.processPendingEvents();
        }
        follow();
        outcome.result = process.result();
        if (!outcome.result.succeeded)
            break;
    }
    // A list file left behind is harmless: the next run writes it anew.
    if (!sets.stored.isEmpty())
        (void)Files::deleteFile(job.listFile);
    return outcome;
}
