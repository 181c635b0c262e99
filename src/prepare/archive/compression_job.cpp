#include "compression_job.h"

#include "archive_sets.h"
#include "compression_runs.h"
#include "job_progress.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "sevenzip_progress.h"

namespace Files = Platform::Files;

namespace {

bool writeListFile(const QString &path, const QStringList &names)
{
    const QByteArray content = listFileContent(names);
    Files::BinaryFileWriter writer;
    if (!writer.create(path))
        return false;
    writer.write(content.constData(), content.size());
    return writer.finish();
}

// A run and the folder it walks.
struct FolderRun
{
    CompressionRun run;
    qsizetype folder = 0;
};

// The list file of each folder's stored set: the job's own for the project,
// numbered beside it for the folders after it.
QString listFileOf(const CompressionJob &job, qsizetype folder)
{
    return folder == 0 ? job.listFile : job.listFile + u'.' + QString::number(folder + 1);
}

} // namespace

Platform::ProcessResult runCompressionJob(const CompressionJob &job, const JobWatch &watch)
{
    const qint64 setsStart = Platform::milliseconds();
    QList<FolderRun> runs;
    QStringList listFiles;
    for (qsizetype folder = 0; folder < job.folders.size(); ++folder) {
        ArchiveSets sets = splitProject(job.folders[folder].directory, job.folders[folder].files);
        const QString listFile = listFileOf(job, folder);
        // Without its list, the stored set goes with the compressed one: slower, never incomplete.
        if (!sets.stored.isEmpty() && !writeListFile(listFile, sets.stored))
            sets = ArchiveSets{{}, 0, sets.storedBytes + sets.compressedBytes};
        if (!sets.stored.isEmpty())
            listFiles.append(listFile);
        for (const CompressionRun &run : compressionRuns(job.writtenName, job.level, sets, listFile))
            runs.append({run, folder});
    }
    // 7za compresses an archive's list of entries whenever it writes one, at a
    // cost that grows with the entries, not with their bytes: most of a run that
    // adds thousands of small files. The list of every run but the last is
    // rewritten by the next one, so only the last compresses it, and the archive
    // whose size the report gives is the one a single run would have written.
    const QStringView plainHeader = settingsOf(job.level).plainHeaderSwitch;
    for (qsizetype index = 0; index + 1 < runs.size() && !plainHeader.isEmpty(); ++index)
        runs[index].run.arguments.append(plainHeader.toString());
    QList<qint64> weights;
    for (const FolderRun &planned : runs)
        weights.append(planned.run.weight);
    JobProgress progress(weights, watch.progressMaximum);
    const qint64 runsStart = Platform::milliseconds();
    if (watch.times)
        watch.times->setsMilliseconds += runsStart - setsStart;

    Platform::ProcessResult result;
    int shown = -1;
    for (qsizetype index = 0; index < runs.size(); ++index) {
        SevenZipProgress reader;
        result = runSevenZip({.program = job.sevenZip,
                              .arguments = runs.at(index).run.arguments + job.extraSwitches,
                              .workingDirectory = job.folders.at(runs.at(index).folder).directory,
                              .output =
                                  [&](const QByteArray &output) {
                                      const std::optional<int> percent = reader.feed(output);
                                      if (!percent)
                                          return;
                                      const int value = progress.value(int(index), *percent);
                                      if (value != shown && watch.showProgress) {
                                          watch.showProgress(value);
                                          shown = value;
                                      }
                                  },
                              .stallLimitMilliseconds = watch.stallLimitMilliseconds},
                             watch);
        if (!result.succeeded)
            break;
    }
    if (watch.times)
        watch.times->compressionMilliseconds += Platform::milliseconds() - runsStart;
    // A list file left behind is harmless: the next run writes it anew.
    for (const QString &listFile : std::as_const(listFiles))
        (void)Files::deleteFile(listFile);
    return result;
}
