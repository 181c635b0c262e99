#include "compression_job.h"

#include "archive_sets.h"
#include "compression_runs.h"
#include "job_progress.h"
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

} // namespace

Platform::ProcessResult runCompressionJob(const CompressionJob &job, const JobWatch &watch)
{
    ArchiveSets sets = splitProject(job.projectDirectory, job.files);
    // Without its list, the stored set goes with the compressed one: slower, never incomplete.
    if (!sets.stored.isEmpty() && !writeListFile(job.listFile, sets.stored))
        sets = ArchiveSets{{}, 0, sets.storedBytes + sets.compressedBytes};

    const QList<CompressionRun> runs = compressionRuns(job.writtenName, job.level, sets, job.listFile);
    QList<qint64> weights;
    for (const CompressionRun &run : runs)
        weights.append(run.weight);
    JobProgress progress(weights, watch.progressMaximum);

    Platform::ProcessResult result;
    int shown = -1;
    for (qsizetype index = 0; index < runs.size(); ++index) {
        SevenZipProgress reader;
        result = runSevenZip({.program = job.sevenZip,
                              .arguments = runs.at(index).arguments + job.extraSwitches,
                              .workingDirectory = job.projectDirectory,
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
                                  }},
                             watch);
        if (!result.succeeded)
            break;
    }
    // A list file left behind is harmless: the next run writes it anew.
    if (!sets.stored.isEmpty())
        (void)Files::deleteFile(job.listFile);
    return result;
}
