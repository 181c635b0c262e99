#include "preparation_log.h"

#include "archive_messages.h"
#include "base/base_directory.h"
#include "base/session.h"
#include "platform/clock.h"

namespace Files = Platform::Files;
namespace Text = ArchiveMessages;

QString logDateLine(const QDateTime &moment)
{
    // The C locale keeps the digits ASCII whatever the user's locale is.
    const QLocale c = QLocale::c();
    return Text::datePrefix + c.toString(moment, Text::dateFormat) + Text::hourPrefix +
           c.toString(moment, Text::hourFormat);
}

QString archiveSizeText(qint64 archiveSize, const QLocale &locale)
{
    const float megabytes = float(archiveSize) / 1024.0f / 1024.0f;
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    return plain.toString(double(megabytes), 'f', 2);
}

PreparationLog::PreparationLog(Session &session)
    : m_session(session)
{}

void PreparationLog::clearBox()
{
    m_session.mainWindow->clearLog();
}

void PreparationLog::start()
{
    // A log file that cannot be created is not reported: the box alone then holds the log.
    (void)m_file.create(filePath());
    addBoxLine(logDateLine(Platform::localDateTime()));
    addFileLine(Text::versionPrefix + m_session.context.programVersion);
    addBoxLine(Text::gathering.toString());
    addBoxLine({});
    // Read from the clock again: the file's date may be a second later than the box's.
    addFileLine(logDateLine(Platform::localDateTime()));
    addFileLine(Text::gathering.toString());
    addFileLine({});
}

void PreparationLog::addBoxLine(const QString &line)
{
    m_session.mainWindow->addLogLine(line);
}

void PreparationLog::addFileLine(const QString &line)
{
    m_fileLines.append(line);
    m_file.writeLine(line);
}

void PreparationLog::addLine(const QString &line)
{
    addBoxLine(line);
    addFileLine(line);
}

void PreparationLog::reportCompressing()
{
    addBoxLine(Text::compressingBox.toString());
    addFileLine(Text::compressingFile.toString());
}

void PreparationLog::showProgress(int value)
{
    m_session.mainWindow->setProgress(value);
}

void PreparationLog::markCompressionFinished()
{
    m_session.mainWindow->setProgress(m_session.mainWindow->progressMaximum());
}

void PreparationLog::reportSuccess(qint64 elapsedSeconds, const QString &archivePath, qint64 archiveSize)
{
    const QString &base = m_session.context.baseDirectory;
    m_successStart = m_fileLines.size();
    m_successPending = true;
    QStringList &box = m_successBoxLines;
    auto both = [&](const QString &line) {
        box.append(line);
        addFileLine(line);
    };
    both(Text::compressedPrefix + QString::number(elapsedSeconds) + Text::compressedSuffix);
    both({});
    box.append(Text::preparedBoxPrefix + base + Text::preparedSuffix);
    addFileLine(Text::preparedFilePrefix + base + Text::preparedSuffix);
    both(Text::projectNamePrefix + archivePath.mid(archivePath.lastIndexOf(u'/') + 1));
    both(Text::archiveSizePrefix + archiveSizeText(archiveSize, m_session.context.locale) + Text::archiveSizeSuffix);
    both({});
    box.append(Text::readyToRender.toString());
    box.append(QString());
    addFileLine(Text::readyToRender.toString());
    closeFile();
}

void PreparationLog::showSuccess()
{
    for (const QString &line : std::as_const(m_successBoxLines))
        addBoxLine(line);
    m_successBoxLines.clear();
    m_successPending = false;
}

bool PreparationLog::successPending() const
{
    return m_successPending;
}

void PreparationLog::withdrawSuccess()
{
    m_successBoxLines.clear();
    m_successPending = false;
    const QStringList kept = m_fileLines.first(m_successStart);
    m_fileLines.clear();
    // Made anew like at the start; a log that cannot be made leaves the box alone to tell.
    (void)m_file.create(filePath());
    for (const QString &line : kept)
        addFileLine(line);
}

void PreparationLog::reportFailure()
{
    addLine(Text::failureHeadline.toString());
    addLine(Text::failureNotPrepared.toString());
    addLine({});
    closeFile();
    // Kept or not, the report's error box follows.
    (void)keepAsErrorLog();
}

void PreparationLog::reportLogNotAdded()
{
    QString line = Text::logNotAdded.toString();
    if (keepAsErrorLog())
        line += Text::logKeptAs.toString().arg(errorFilePath());
    addBoxLine(line);
}

bool PreparationLog::keepAsErrorLog()
{
    // Whatever took the log's place since (a link, a folder) is not ours to move.
    if (!fileIsOwn())
        return false;
    const QString errorLog = errorFilePath();
    // An older error log that cannot go is replaced by the rename, or the rename
    // fails; the rename replaces a link at the name, never writes through it.
    if (Files::fileSize(errorLog) > 0)
        (void)Files::deleteFile(errorLog);
    return Files::renameFile(filePath(), errorLog);
}

QString PreparationLog::filePath() const
{
    return m_session.context.baseDirectory + BaseDirectory::logFile;
}

bool PreparationLog::fileIsOwn() const
{
    return Files::isSameRegularFile(filePath(), m_file.identity());
}

QString PreparationLog::errorFilePath() const
{
    return m_session.context.baseDirectory + BaseDirectory::errorLogFile;
}

void PreparationLog::closeFile()
{
    // A log cut short by a full disk is not reported: the archive alone judges the run.
    (void)m_file.finish();
}
