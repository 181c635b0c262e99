// The preparation log on its own: the date line, the archive size text, and the
// exact lines that box and file receive for each report.

#include "archive_run.h"
#include "prepare/pack/archive_report.h"
#include "prepare/pack/preparation_log.h"

#include <QFileInfo>
#include <QTest>

using namespace ArchiveTest;

namespace {

// The run's log file, kept in the fixture's base directory.
QString logPath(const Fixture &run)
{
    return run.base() + QStringLiteral("/KORVObinder.log");
}

// Sits beside the log file. A failure report writes here and leaves no KORVObinder.log behind.
QString errorLogPath(const Fixture &run)
{
    return run.base() + QStringLiteral("/ERROR_KORVObinder.log");
}

} // namespace

class PreparationLogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dateLine_data();
    void dateLine();
    void sizeText_data();
    void sizeText();
    void startHeader();
    void successReport_data();
    void successReport();
    void failureReport_data();
    void failureReport();
    void withdrawnSuccess();
    void logFileCannotBeCreated();
};

void PreparationLogTest::dateLine_data()
{
    // Fields are zero-padded on a 24-hour clock, as the midnight and last-second rows show.
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("expected");

    QTest::newRow("afternoon") << QDateTime(QDate(2015, 6, 30), QTime(14, 5, 9)) << "Date: 2015-06-30 - Hour: 14:05:09";
    QTest::newRow("midnight") << QDateTime(QDate(2024, 1, 2), QTime(0, 0, 0)) << "Date: 2024-01-02 - Hour: 00:00:00";
    QTest::newRow("last second") << QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59))
                                 << "Date: 1999-12-31 - Hour: 23:59:59";
}

void PreparationLogTest::dateLine()
{
    QFETCH(QDateTime, moment);
    QFETCH(QString, expected);
    QCOMPARE(logDateLine(moment), expected);
}

void PreparationLogTest::sizeText_data()
{
    // Bytes are shown in mebibytes with two decimals: 1572864 / 1048576 = 1.5, which gives "1.50".
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");

    QTest::newRow("one and a half") << qint64(1572864) << "C"
                                    << "1.50";
    // 500 bytes is about 0.00048 MB, which rounds to "0.00".
    QTest::newRow("500 bytes") << qint64(500) << "C"
                               << "0.00";
    QTest::newRow("nothing") << qint64(0) << "C"
                             << "0.00";
    // 1043400 / 1048576 ≈ 0.99506, which rounds up to "1.00".
    QTest::newRow("rounded up") << qint64(1043400) << "C"
                                << "1.00";
    // 1567000 / 1048576 ≈ 1.49441, which rounds down to "1.49".
    QTest::newRow("rounded down") << qint64(1567000) << "C"
                                  << "1.49";
    // The decimal separator follows the locale: a comma for de_DE and fr_FR.
    QTest::newRow("comma locale") << qint64(1572864) << "de_DE"
                                  << "1,50";
    QTest::newRow("french") << qint64(1572864) << "fr_FR"
                            << "1,50";
    // 3221225472 / 1048576 = 3072 exactly. No thousands separator appears even in locales that
    // would group it.
    QTest::newRow("no grouping, C") << qint64(3221225472) << "C"
                                    << "3072.00";
    QTest::newRow("no grouping, english") << qint64(3221225472) << "en_US"
                                          << "3072.00";
    QTest::newRow("no grouping, german") << qint64(3221225472) << "de_DE"
                                         << "3072,00";
}

void PreparationLogTest::sizeText()
{
    QFETCH(qint64, size);
    QFETCH(QString, locale);
    QFETCH(QString, expected);
    QCOMPARE(archiveSizeText(size, QLocale(locale)), expected);
}

void PreparationLogTest::startHeader()
{
    Fixture run;
    // A line left over from an earlier run. clearBox must remove it, so only the new header is in
    // the box.
    run.ts.windows.appendLine(Gadget::LogBox, QStringLiteral("the last run's line"));
    PreparationLog log(*run.ts.session);
    log.clearBox();
    log.start();
    // Closing the file lets the test read everything written so far.
    log.closeFile();

    QCOMPARE(
        normalised(run.boxLines()),
        QStringList({QStringLiteral("{date}"),
                     QStringLiteral("KORVObinder is gathering all files in the project directory..."), QString()}));
    const QByteArray file = readFile(logPath(run));
    // The file is UTF-8 without a byte order mark and uses only "\n" line endings.
    QVERIFY(!file.startsWith("\xEF\xBB\xBF"));
    QVERIFY(!file.contains('\r'));
    // The file starts with the same four lines that head an uncompressed run.
    QCOMPARE(normalised(fileLines(file)), fileHead(false).first(4));
    QCOMPARE(log.filePath(), logPath(run));
}

void PreparationLogTest::successReport_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("secondsText");
    QTest::addColumn<QString>("sizeText");

    QTest::newRow("under a second") << qint64(0) << qint64(500) << "C"
                                    << "0"
                                    << "0.00";
    QTest::newRow("minutes") << qint64(125) << qint64(1572864) << "C"
                             << "125"
                             << "1.50";
    QTest::newRow("thousands") << qint64(12345) << qint64(1572864) << "en_US"
                               << "12345"
                               << "1.50";
    QTest::newRow("comma locale") << qint64(7) << qint64(1572864) << "de_DE"
                                  << "7"
                                  << "1,50";
    // Negative seconds are printed as given, "-1". One byte rounds to "0.00".
    QTest::newRow("negative") << qint64(-1) << qint64(1) << "C"
                              << "-1"
                              << "0.00";
}

void PreparationLogTest::successReport()
{
    QFETCH(qint64, seconds);
    QFETCH(qint64, size);
    QFETCH(QString, locale);
    QFETCH(QString, secondsText);
    QFETCH(QString, sizeText);

    // Builds its own session instead of using Fixture, so the context's locale can be set first.
    // The success report then formats its numbers with that locale.
    TestSession ts;
    ts.choose(QStringLiteral("Lightwave"));
    auto context = ts.session->context;
    context.locale = QLocale(locale);
    Session session(context, ts.windows, ts.opener);
    QVERIFY(MainWindow::open(session, 0, QSize()));

    PreparationLog log(session);
    log.clearBox();
    log.start();
    // Compression is reported and marked finished, then an empty line is added, so the box reads
    // as compressed.
    log.reportCompressing();
    log.markCompressionFinished();
    log.addLine({});
    log.reportSuccess(seconds, ts.base() + QStringLiteral("/archive/My_Scene_final.vul"), size);

    // Nothing of the success is shown before the archive is final, after the log addition.
    QCOMPARE(normalised(ts.windows.lines(Gadget::LogBox), true), boxHead(true));

    // The report closes the file: everything is on disk now.
    QStringList file = successFile(ts.base(), QStringLiteral("My_Scene_final.vul"));
    // The expected file carries "{seconds}" and a "0.00 MB" size, which are replaced with the
    // row's texts. The "minutes" row, for instance, gives 125 and "1.50 MB".
    file.replaceInStrings(QStringLiteral("{seconds}"), secondsText);
    file.replaceInStrings(QStringLiteral("0.00 MB"), sizeText + QStringLiteral(" MB"));
    // Read as raw bytes, so the final line and its trailing "\n" can be checked exactly.
    const QByteArray bytes = readFile(ts.base() + QStringLiteral("/KORVObinder.log"));
    QVERIFY(bytes.endsWith("Your project is now ready to render!\n"));
    QCOMPARE(normalised(fileLines(bytes), true), file);

    // The archive folder is shown only once the archive is final, after the log addition.
    QVERIFY(ts.opener.opened.isEmpty());
    // showReady shows the success in the box, opens the archive folder, fills the progress bar and
    // shows no message box.
    ArchiveReport::showReady(session, log);
    QStringList box = successBox(ts.base(), QStringLiteral("My_Scene_final.vul"));
    box.replaceInStrings(QStringLiteral("{seconds}"), secondsText);
    box.replaceInStrings(QStringLiteral("0.00 MB"), sizeText + QStringLiteral(" MB"));
    QCOMPARE(normalised(ts.windows.lines(Gadget::LogBox), true), box);
    QCOMPARE(ts.opener.opened, QStringList{ts.base() + QStringLiteral("/archive")});
    QCOMPARE(ts.windows.progress(Gadget::ProgressBar), MainWindow::ProgressMaximum);
    QVERIFY(ts.windows.shown.isEmpty());
}

void PreparationLogTest::failureReport_data()
{
    // A null array means there is no earlier error log. An empty but non-null one writes an empty
    // file first, since only null skips the write.
    QTest::addColumn<QByteArray>("earlierErrorLog");
    QTest::addColumn<bool>("compressed");

    QTest::newRow("first failure, 7za missing") << QByteArray() << false;
    QTest::newRow("earlier error log replaced") << QByteArray("an earlier failure\n") << true;
    QTest::newRow("empty earlier error log") << QByteArray("") << true;
}

void PreparationLogTest::failureReport()
{
    QFETCH(QByteArray, earlierErrorLog);
    QFETCH(bool, compressed);

    Fixture run;
    if (!earlierErrorLog.isNull())
        QVERIFY(writeFile(errorLogPath(run), earlierErrorLog));
    // Every row expects the compression error box.
    run.expectFailureBox();

    PreparationLog log(*run.ts.session);
    log.clearBox();
    log.start();
    // Only compressed rows report compression. This chooses both the expected header and the final
    // progress bar value: maximum or 0.
    if (compressed) {
        log.reportCompressing();
        log.markCompressionFinished();
    }
    log.addLine({});
    // Reports the failure with an empty third argument, so only the shared failure lines follow
    // the header.
    ArchiveReport::reportFailure(*run.ts.session, log, {});

    KORVO_VERIFY_SCRIPT(run.ts.windows);
    QCOMPARE(normalised(run.boxLines()), boxHead(compressed) + failureLines);
    const QByteArray bytes = readFile(errorLogPath(run));
    // The error log ends with the failure line and a blank line. Its whole content is compared
    // next, so any earlier error log must have been replaced, not appended to.
    QVERIFY(bytes.endsWith("   the project HAS NOT BEEN prepared sucessfully!\n\n"));
    QCOMPARE(normalised(fileLines(bytes)), fileHead(compressed) + failureLines);
    QVERIFY(!QFileInfo::exists(logPath(run)));
    // The progress bar stays at 0 when compression was never reported.
    QCOMPARE(run.ts.windows.progress(Gadget::ProgressBar), compressed ? MainWindow::ProgressMaximum : 0);
    QVERIFY(run.ts.opener.opened.isEmpty());
}

// An archive the log addition broke: the box never says "ready", and the error
// log reads as a failure's, with nothing of the success in it.
void PreparationLogTest::withdrawnSuccess()
{
    // Expects the failure box even though a success is reported first.
    Fixture run;
    run.expectFailureBox();

    PreparationLog log(*run.ts.session);
    log.clearBox();
    log.start();
    log.reportCompressing();
    log.markCompressionFinished();
    log.addLine({});
    // A success with 3 seconds and 2048 bytes, taken back by withdrawSuccess before the failure is
    // reported.
    log.reportSuccess(3, run.archive(QStringLiteral("shot.vul")), 2048);
    log.withdrawSuccess();
    ArchiveReport::reportFailure(*run.ts.session, log, {});

    KORVO_VERIFY_SCRIPT(run.ts.windows);
    QCOMPARE(normalised(run.boxLines()), boxHead(true) + failureLines);
    QCOMPARE(normalised(fileLines(readFile(errorLogPath(run)))), fileHead(true) + failureLines);
    QVERIFY(!QFileInfo::exists(logPath(run)));
    QVERIFY(run.ts.opener.opened.isEmpty());
}

void PreparationLogTest::logFileCannotBeCreated()
{
    // A directory takes the log file's name, so the log file cannot be created.
    Fixture run;
    // Something that is not a file already holds the log file's name.
    QVERIFY(makeDirectory(logPath(run)));
    PreparationLog log(*run.ts.session);
    log.clearBox();
    log.start();
    log.reportCompressing();
    log.markCompressionFinished();
    log.addLine({});
    log.reportSuccess(3, run.archive(QStringLiteral("shot.vul")), 2048);
    // The success box and the folder opening still happen, and the directory is left untouched.
    ArchiveReport::showReady(*run.ts.session, log);

    QStringList box = successBox(run.base(), QStringLiteral("shot.vul"));
    box.replaceInStrings(QStringLiteral("{seconds}"), QStringLiteral("3"));
    QCOMPARE(normalised(run.boxLines(), true), box);
    QVERIFY(QFileInfo(logPath(run)).isDir());
    QCOMPARE(run.ts.opener.opened, QStringList{run.base() + QStringLiteral("/archive")});
}

QTEST_GUILESS_MAIN(PreparationLogTest)
#include "tst_preparation_log.moc"
