#pragma once

#include "platform/files.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

struct Session;

// The log box and the log file of one archive-building run, and nothing else:
// the boxes and the archive folder are the report's (archive_report.h).
// Archive building writes in a fixed order: clearBox, start, the compressing
// notice and progress when 7za was usable, one blank line, and reportSuccess
// or reportFailure. After reportSuccess the log is added to the archive, then
// either showSuccess, once the archive is final, or withdrawSuccess and
// reportFailure, when it is not.
class PreparationLog
{
public:
    explicit PreparationLog(Session &session);
    PreparationLog(const PreparationLog &) = delete;
    PreparationLog &operator=(const PreparationLog &) = delete;

    void clearBox();
    // Creates the log file anew (whatever lay at its name is removed, a link
    // never followed) and writes the start header to box and file.
    void start();
    void addBoxLine(const QString &line);
    void addFileLine(const QString &line);
    void addLine(const QString &line);
    void reportCompressing();
    // Moves the progress bar while 7za works; `value` stays below the maximum.
    void showProgress(int value);
    // Fills the progress bar.
    void markCompressionFinished();
    // Writes the report into the log file and closes it, so that the log can be
    // added to the archive; the box shows nothing of it yet.
    void reportSuccess(qint64 elapsedSeconds, const QString &archivePath, qint64 archiveSize);
    // Once the archive is whole and final: the report in the box.
    void showSuccess();
    // True between reportSuccess and showSuccess or withdrawSuccess.
    bool successPending() const;
    // The archive did not become final after all: the log file is made anew
    // without the report, as a failure's log, and the box never showed it.
    void withdrawSuccess();
    // Writes the report and keeps the log file as the error log.
    void reportFailure();
    // After a success whose log could not be added to the archive: keeps the
    // closed log file as after a failure and says so in the box.
    void reportLogNotAdded();
    QString filePath() const;
    // True while the log file's name still holds the regular file start() made;
    // only that file may be handed to 7za or kept as the error log.
    bool fileIsOwn() const;
    void closeFile();

private:
    QString errorFilePath() const;
    // Moves the closed log file to the error log's name, over an earlier error log.
    bool keepAsErrorLog();

    Session &m_session;
    Platform::Files::TextFileWriter m_file;
    // Every line written to the file, so that a withdrawn success can be taken out again.
    QStringList m_fileLines;
    qsizetype m_successStart = 0;
    QStringList m_successBoxLines;
    bool m_successPending = false;
};

// "Date: yyyy-MM-dd - Hour: hh:mm:ss", the digits always the ASCII ones.
QString logDateLine(const QDateTime &moment);

// The archive size in megabytes, single precision, fixed with two decimals and
// the locale's decimal separator, never with digit grouping.
QString archiveSizeText(qint64 archiveSize, const QLocale &locale);
