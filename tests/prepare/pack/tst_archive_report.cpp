// The one place where the outcome of a run becomes what the user sees: every
// failure in, its own box (where it has one) and its log lines out, then the
// failure report and the compression error box; a whole archive in, the
// success and the archive folder.

#include "archive_run.h"
#include "prepare/pack/archive_report.h"
#include "prepare/pack/preparation_log.h"
#include "prepare/scope/project_refusal.h"

#include <QTest>

using namespace ArchiveTest;
namespace Outcome = ArchiveOutcome;

// Registers the failure variant with Qt's meta-type system, so QTest::addColumn and QFETCH can
// carry it as a data column.
Q_DECLARE_METATYPE(ArchiveOutcome::Failure)

class ArchiveReportTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void failures_data();
    void failures();
    void ready();
};

void ArchiveReportTest::failures_data()
{
    // Each row gives one failure, the box it shows of its own, and the log lines it adds before
    // the shared failure lines.
    QTest::addColumn<Outcome::Failure>("failure");
    // Title and text of the box shown before the compression error box; empty for none.
    QTest::addColumn<QStringList>("ownBox");
    // Lines the failure writes into the log box after the header. When this is empty, no blank
    // separator line is expected after the header either.
    QTest::addColumn<QStringList>("lines");

    // Title of the two 7za boxes that come before the compression error box.
    const QString error = QStringLiteral("KORVObinder error");
    // A 7za run that started and ended with exit code 2. Its error output is padded with empty
    // lines, yet the "7za failed" row expects only "ERROR: images/a.png", so the report must drop
    // blank lines around 7za's output.
    Platform::ProcessResult exitCode;
    exitCode.started = true;
    exitCode.exitCode = 2;
    exitCode.errorOutput = "\nERROR: images/a.png\n\n";
    // Derived from exitCode and marked both timed out and crashed, with no output. It yields the
    // "stopped working" line followed by "7za gave no reason."
    Platform::ProcessResult stalled = exitCode;
    stalled.timedOut = true;
    stalled.crashed = true;
    stalled.errorOutput.clear();
    // Same as stalled but not timed out: crashed alone yields the "stopped before the end of the
    // compression" line, with no reason line after it.
    Platform::ProcessResult killed = stalled;
    killed.timedOut = false;
    // Left as constructed, unlike differs, which sets listed. The row using it expects only the
    // "could not be read back" line.
    ArchiveCheck notListed;
    ArchiveCheck differs;
    differs.listed = true;
    // Each difference becomes one indented line, prefixed by its kind ("another size:",
    // "missing:") and kept in the order given.
    differs.differences = {{ArchiveDifference::Kind::OtherSize, QStringLiteral("images/a.png")},
                           {ArchiveDifference::Kind::Missing, QStringLiteral("images/b.png")}};
    // A single problem of kind Pipe. The expected box text is computed by ProjectRefusal::text
    // from this same list, so the row follows that function's wording.
    const QList<ProjectScope::Problem> problems{
        {QStringLiteral("images/feed"), ProjectScope::Problem::Kind::Pipe, {}, {}}};

    // Rows that carry their own box expect no log lines: the failure is shown by the box alone.
    QTest::newRow("7za missing") << Outcome::Failure{Outcome::SevenZipMissing{}}
                                 << QStringList{error, QStringLiteral("7za has not been found in the KORVObinder "
                                                                      "directory!\nYou will have to compress the "
                                                                      "files manually.")}
                                 << QStringList();
    QTest::newRow("7za of an unknown kind")
        << Outcome::Failure{Outcome::SevenZipUnknown{}}
        << QStringList{error, QStringLiteral("The 7za in the KORVObinder directory is of a kind KORVObinder does not "
                                             "know: it might send links instead of the files they point to.\nPlease "
                                             "put back the 7za that came with KORVObinder.")}
        << QStringList();
    // The one row after which the opener receives a path, as the last check of failures()
    // requires.
    QTest::newRow("project refused") << Outcome::Failure{Outcome::ProjectRefused{QStringLiteral("/p"), problems}}
                                     << QStringList{QStringLiteral("Error: not a valid Lightwave project!"),
                                                    ProjectRefusal::text(problems)}
                                     << QStringList();
    // From here on, rows have no box of their own and describe the failure only through log lines.
    QTest::newRow("7za not started") << Outcome::Failure{Outcome::SevenZipNotStarted{}} << QStringList()
                                     << QStringList{QStringLiteral("7za could not be started.")};
    QTest::newRow("a copy not written")
        << Outcome::Failure{Outcome::AdditionNotWritten{QStringLiteral("objects/big.lwo"), false}} << QStringList()
        << QStringList{QStringLiteral("The archive's copy of objects/big.lwo could not be prepared in the program's "
                                      "temp folder.")};
    // The second field set to true selects the wording for a copy whose name would leave the temp
    // folder.
    QTest::newRow("a copy whose name leaves the folder")
        << Outcome::Failure{Outcome::AdditionNotWritten{QStringLiteral("K/../x.png"), true}} << QStringList()
        << QStringList{QStringLiteral("The archive's copy of K/../x.png would lie outside the program's temp folder, "
                                      "so nothing was written for it.")};
    QTest::newRow("an outside file gone")
        << Outcome::Failure{Outcome::AdditionVanished{QStringLiteral("/lib/sky.png")}} << QStringList()
        << QStringList{QStringLiteral("The file /lib/sky.png, to be added to the archive from outside the project, "
                                      "is no longer there.")};
    // 7za's exit code goes into the first line, and its output lines follow unindented.
    QTest::newRow("7za failed") << Outcome::Failure{Outcome::SevenZipFailed{exitCode}} << QStringList()
                                << QStringList{QStringLiteral("7za ended with exit code 2:"),
                                               QStringLiteral("ERROR: images/a.png")};
    QTest::newRow("7za stopped") << Outcome::Failure{Outcome::SevenZipFailed{killed}} << QStringList()
                                 << QStringList{QStringLiteral("7za was stopped before the end of the compression:")};
    // Nothing follows the colon unless a line says that 7za said nothing.
    QTest::newRow("7za stuck, silent") << Outcome::Failure{Outcome::SevenZipFailed{stalled}} << QStringList()
                                       << QStringList{QStringLiteral("7za stopped working (no processor time, nothing "
                                                                     "read or written) and was stopped:"),
                                                      QStringLiteral("   7za gave no reason.")};
    // Keeps timed out and crashed, but now with output: 7za's own line replaces "7za gave no
    // reason."
    Platform::ProcessResult stalledSaying = stalled;
    stalledSaying.errorOutput = "ERROR: images/feed\n";
    QTest::newRow("7za stuck, saying why") << Outcome::Failure{Outcome::SevenZipFailed{stalledSaying}} << QStringList()
                                           << QStringList{QStringLiteral("7za stopped working (no processor time, "
                                                                         "nothing read or written) and was stopped:"),
                                                          QStringLiteral("ERROR: images/feed")};
    // Both this and the NotRenamed row expect neither a box nor any lines: only the header and the
    // failure lines.
    QTest::newRow("nothing written") << Outcome::Failure{Outcome::NothingWritten{}} << QStringList() << QStringList();
    // Without a Seen value the path appears after "changed:". Replaced and Unreadable each put
    // their own phrase after the path instead.
    QTest::newRow("project changed")
        << Outcome::Failure{Outcome::ProjectChanged{QStringLiteral("objects/ship.lwo")}} << QStringList()
        << QStringList{QStringLiteral("The project changed on disk while 7za was packing it, so the archive may not "
                                      "hold it as it is:"),
                       QStringLiteral("   changed: objects/ship.lwo")};
    QTest::newRow("project file replaced")
        << Outcome::Failure{Outcome::ProjectChanged{QStringLiteral("objects/ship.lwo"),
                                                    Outcome::ProjectChanged::Seen::Replaced}}
        << QStringList()
        << QStringList{QStringLiteral("The project changed on disk while 7za was packing it, so the archive may not "
                                      "hold it as it is:"),
                       QStringLiteral("   objects/ship.lwo: it was replaced by another file")};
    QTest::newRow("permissions changed, no longer readable")
        << Outcome::Failure{Outcome::ProjectChanged{QStringLiteral("notes.txt"),
                                                    Outcome::ProjectChanged::Seen::Unreadable}}
        << QStringList()
        << QStringList{QStringLiteral("The project changed on disk while 7za was packing it, so the archive may not "
                                      "hold it as it is:"),
                       QStringLiteral("   notes.txt: its permissions changed, and it can no longer be read")};
    QTest::newRow("an outside file replaced before 7za")
        << Outcome::Failure{Outcome::AdditionReplaced{QStringLiteral("/lib/sky.png")}} << QStringList()
        << QStringList{QStringLiteral("The file /lib/sky.png, to be added to the archive from outside the project, "
                                      "was replaced by another file before 7za started.")};
    // An archive check whose listing was not set gives a single line and no difference list.
    QTest::newRow("archive not readable")
        << Outcome::Failure{Outcome::ArchiveNotWhole{notListed}} << QStringList()
        << QStringList{QStringLiteral("The archive written by 7za could not be read back.")};
    // A listed check with differences gives a heading line plus one indented line per difference.
    QTest::newRow("archive differs") << Outcome::Failure{Outcome::ArchiveNotWhole{differs}} << QStringList()
                                     << QStringList{QStringLiteral("The archive written by 7za does not hold the "
                                                                   "project as it is on disk:"),
                                                    QStringLiteral("   another size: images/a.png"),
                                                    QStringLiteral("   missing: images/b.png")};
    QTest::newRow("not renamed") << Outcome::Failure{Outcome::NotRenamed{}} << QStringList() << QStringList();
}

void ArchiveReportTest::failures()
{
    QFETCH(Outcome::Failure, failure);
    QFETCH(QStringList, ownBox);
    QFETCH(QStringList, lines);

    // The fixture supplies the session, the scripted windows and the opener that records folders
    // it is asked to open.
    Fixture run;
    PreparationLog log(*run.ts.session);
    // start writes the header first, so the box begins with the head that boxHead describes.
    log.start();
    // The own box is scripted before the failure box, so the report has to show the two in that
    // order.
    if (!ownBox.isEmpty())
        run.ts.windows.expectMessage(ownBox.at(0), ownBox.at(1), Buttons::Ok);
    run.expectFailureBox();
    ArchiveReport::report(*run.ts.session, log, Outcome::Final{failure});

    KORVO_VERIFY_SCRIPT(run.ts.windows);
    // Builds the expected box: the uncompressed head minus its last entry, then the failure's
    // lines with a blank line, then failureLines. For example, "7za failed" gives the head, "7za
    // ended with exit code 2:", "ERROR: images/a.png", an empty line, then failureLines.
    QStringList expected = boxHead(false);
    expected.removeLast();
    if (!lines.isEmpty())
        expected += lines + QStringList{QString()};
    QCOMPARE(normalised(run.boxLines()), expected + failureLines);
    // Compares two booleans. Nothing is opened for every failure except ProjectRefused, and for
    // that one something is.
    QVERIFY(run.ts.opener.opened.isEmpty() == !std::holds_alternative<Outcome::ProjectRefused>(failure));
}

void ArchiveReportTest::ready()
{
    Fixture run;
    PreparationLog log(*run.ts.session);
    log.start();
    // Three seconds and a size of 0 bytes; the archive path comes from the fixture.
    log.reportSuccess(3, run.archive(QStringLiteral("shot.vul")), 0);
    // A Ready outcome must put the success line into the box and open the archive folder exactly
    // once.
    ArchiveReport::report(*run.ts.session, log, Outcome::Final{Outcome::Ready{true}});

    KORVO_VERIFY_SCRIPT(run.ts.windows);
    QVERIFY(run.boxLines().contains(QStringLiteral("Your project is now ready to render!")));
    QCOMPARE(run.ts.opener.opened, QStringList{run.archiveFolder()});
}

QTEST_MAIN(ArchiveReportTest)
#include "tst_archive_report.moc"
