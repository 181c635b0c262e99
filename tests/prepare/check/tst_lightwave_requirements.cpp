/*
 * Runs the version, bitness and radiosity rules for .lws projects end to end through
 * ProjectCheck::prepareProject. The dialog answers are scripted with helpers from
 * preparation_script.h. Each requirements row builds a real project holding scenes/shot.lws plus
 * its own entries. It gives the answer to the version question, the bitness answer if that
 * question is expected, and either an error text or an empty string that means the archive stage
 * follows. Boxes are queued in the order the check must show them, so appending them in a
 * different order fails the script. configLinkPointingNowhereIsMissing calls
 * LightwaveRequirements::check directly, and otherApplicationsSkipTheQuestions makes sure projects
 * of other application strings never reach these questions.
 */
#include "preparation_script.h"
#include "prepare/check/lightwave_requirements.h"
#include "prepare/check/project_check.h"

#include <QTest>

using namespace Script;

namespace {

// Application string handed to projectForLaterPress; it selects the .lws layout and scene rules,
// so the requirements stage is reached.
const QString lightwave = QStringLiteral("Lightwave");

// Whether a bitness box is expected and, if so, the scripted answer; requirements() maps Yes and
// No to Answer::Yes and Answer::No.
enum class Bitness
{
    // Rows with no top-level .p entry, or rows stopped earlier by a radiosity error, expect no
    // bitness box at all.
    NotAsked,
    Yes,
    No,
};

// These texts must match the checker's wording, since error(errorText) expects that exact box.
const QString radiosityFor10 = QStringLiteral(
    "The radiosity directory must be called 'radiosity' with Lightwave version >= 10, please correct it.");
const QString radiosityFor9 =
    QStringLiteral("The radiosity directory must be called 'radiositycache' with Lightwave 9.6, please correct it.");
// 64-bit with version 10 or later: any LWEXT*-64.CFG name is accepted, as the LWEXT2018-64.CFG row
// shows.
const QString need10Bit64 = QStringLiteral("Your LWEXT*-64.CFG file is needed in your project directory.");
const QString need10Bit32 = QStringLiteral("The LWEXT10.CFG or LWEXT11.CFG file is needed in your project directory.");
const QString need9Bit64 = QStringLiteral("The LWEXT9-64.CFG file is needed in your project directory.");
const QString need9Bit32 = QStringLiteral("The LWEXT9.CFG file is needed in your project directory.");

} // namespace

// Needed so addColumn<Bitness> and QFETCH can store the enum in Qt's QVariant-based test data.
Q_DECLARE_METATYPE(Bitness)

class TestLightwaveRequirements : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void requirements_data();
    void requirements();
    void configLinkPointingNowhereIsMissing();
    void otherApplicationsSkipTheQuestions_data();
    void otherApplicationsSkipTheQuestions();
};

// The project holds "scenes/shot.lws" plus `layout`. An empty error text means
// the checks pass and the archive stage follows.
void TestLightwaveRequirements::requirements_data()
{
    QTest::addColumn<QStringList>("layout");
    // true answers Yes to the version question (version 10 or later), false answers No (9.6).
    QTest::addColumn<bool>("version10");
    QTest::addColumn<Bitness>("bitness");
    QTest::addColumn<QString>("errorText");

    // An empty string marks a passing row, since requirements() tests errorText.isEmpty().
    const QString pass;
    // A top-level entry ending in .p makes the check ask the bitness question; rows without one
    // keep Bitness::NotAsked.
    const QString plugin = QStringLiteral("tools.p");

    // With version 10, a radiositycache directory is refused even when a radiosity directory sits
    // beside it.
    QTest::newRow("10: radiosity and radiositycache directories")
        << QStringList{QStringLiteral("radiosity/"), QStringLiteral("radiositycache/")} << true << Bitness::NotAsked
        << radiosityFor10;
    // The folder lies beside the project: one inside it would be packed twice, and is refused.
    QTest::newRow("10: radiositycache link to a directory")
        << QStringList{QStringLiteral("../cache/"), QStringLiteral("radiositycache -> ../cache")} << true
        << Bitness::NotAsked << radiosityFor10;
    // Only a directory, or a link to one, triggers the radiosity rule; a plain file of that name
    // passes.
    QTest::newRow("10: radiositycache a plain file")
        << QStringList{QStringLiteral("radiositycache")} << true << Bitness::NotAsked << pass;
    QTest::newRow("10: radiosity directory")
        << QStringList{QStringLiteral("radiosity/")} << true << Bitness::NotAsked << pass;
    // Only the project's top level is looked at for the radiosity folders.
    QTest::newRow("10: radiositycache only inside scenes")
        << QStringList{QStringLiteral("scenes/radiositycache/")} << true << Bitness::NotAsked << pass;
    QTest::newRow("9.6: radiositycache directory only")
        << QStringList{QStringLiteral("radiositycache/")} << false << Bitness::NotAsked << pass;
    // The 9.6 rule is the mirror image: a radiosity directory is refused and radiositycache is
    // wanted.
    QTest::newRow("9.6: radiosity directory")
        << QStringList{QStringLiteral("radiosity/")} << false << Bitness::NotAsked << radiosityFor9;
    QTest::newRow("9.6: radiosity a plain file")
        << QStringList{QStringLiteral("radiosity")} << false << Bitness::NotAsked << pass;
    // The radiosity error ends the run before the bitness question, so NotAsked holds here
    // although a plug-in is present.
    QTest::newRow("9.6: radiosity directory stops before the plug-ins")
        << QStringList{QStringLiteral("radiosity/"), plugin} << false << Bitness::NotAsked << radiosityFor9;

    // With no plug-in, no LWEXT file is required, whatever else the folder holds.
    QTest::newRow("10: no plug-in, no configuration file") << QStringList{} << true << Bitness::NotAsked << pass;
    QTest::newRow("9.6: no plug-in, wrong configuration file")
        << QStringList{QStringLiteral("LWEXT2018-64.CFG")} << false << Bitness::NotAsked << pass;
    // The .p search is limited to the top level, and the extension must be exactly ".p", not a
    // prefix such as ".pl".
    QTest::newRow("plug-in in scenes is not looked at")
        << QStringList{QStringLiteral("scenes/tools.p")} << true << Bitness::NotAsked << pass;
    QTest::newRow("tools.pl is no plug-in")
        << QStringList{QStringLiteral("tools.pl")} << true << Bitness::NotAsked << pass;

    QTest::newRow("10/64: LWEXT2018-64.CFG")
        << QStringList{plugin, QStringLiteral("LWEXT2018-64.CFG")} << true << Bitness::Yes << pass;
    // The LWEXT name is matched case-sensitively: the lower-case ".cfg" does not count.
    QTest::newRow("10/64: lower-case LWEXT2018-64.cfg")
        << QStringList{plugin, QStringLiteral("LWEXT2018-64.cfg")} << true << Bitness::Yes << need10Bit64;
    QTest::newRow("10/64: none") << QStringList{plugin} << true << Bitness::Yes << need10Bit64;
    // In 64-bit mode the 32-bit LWEXT11.CFG does not satisfy the rule.
    QTest::newRow("10/64: 32-bit files only")
        << QStringList{plugin, QStringLiteral("LWEXT11.CFG")} << true << Bitness::Yes << need10Bit64;
    // A directory with a matching name passes, so the rule tests for an entry, not for a regular
    // file.
    QTest::newRow("10/64: a directory matching the pattern")
        << QStringList{plugin, QStringLiteral("LWEXT11-64.CFG/")} << true << Bitness::Yes << pass;

    QTest::newRow("10/32: LWEXT11.CFG") << QStringList{plugin, QStringLiteral("LWEXT11.CFG")} << true << Bitness::No
                                        << pass;
    QTest::newRow("10/32: LWEXT10.CFG") << QStringList{plugin, QStringLiteral("LWEXT10.CFG")} << true << Bitness::No
                                        << pass;
    // In 32-bit mode with version 10, only LWEXT10.CFG and LWEXT11.CFG are accepted; other
    // year-numbered names fail.
    QTest::newRow("10/32: LWEXT2015.CFG only")
        << QStringList{plugin, QStringLiteral("LWEXT2015.CFG")} << true << Bitness::No << need10Bit32;
    QTest::newRow("10/32: none") << QStringList{plugin} << true << Bitness::No << need10Bit32;

    QTest::newRow("9.6/64: LWEXT9.CFG but no LWEXT9-64.CFG")
        << QStringList{plugin, QStringLiteral("LWEXT9.CFG")} << false << Bitness::Yes << need9Bit64;
    QTest::newRow("9.6/64: LWEXT9-64.CFG")
        << QStringList{plugin, QStringLiteral("LWEXT9-64.CFG")} << false << Bitness::Yes << pass;

    // The file's contents are not read: an empty LWEXT9.CFG is enough.
    QTest::newRow("9.6/32: empty LWEXT9.CFG")
        << QStringList{plugin, QStringLiteral("LWEXT9.CFG")} << false << Bitness::No << pass;
    QTest::newRow("9.6/32: LWEXT9.CFG a directory")
        << QStringList{plugin, QStringLiteral("LWEXT9.CFG/")} << false << Bitness::No << pass;
    // The 64-bit file does not stand in for LWEXT9.CFG in 32-bit mode.
    QTest::newRow("9.6/32: only LWEXT9-64.CFG")
        << QStringList{plugin, QStringLiteral("LWEXT9-64.CFG")} << false << Bitness::No << need9Bit32;

    // Plug-in detection goes by name only: a directory named old.p and a dot-prefixed .tools.p
    // both bring the bitness question.
    QTest::newRow("directory old.p brings the bitness question")
        << QStringList{QStringLiteral("old.p/"), QStringLiteral("LWEXT9.CFG")} << false << Bitness::No << pass;
    QTest::newRow("hidden .tools.p brings the bitness question")
        << QStringList{QStringLiteral(".tools.p")} << false << Bitness::No << need9Bit32;
}

void TestLightwaveRequirements::requirements()
{
    QFETCH(QStringList, layout);
    QFETCH(bool, version10);
    QFETCH(Bitness, bitness);
    QFETCH(QString, errorText);

    TestSession ts;
    // scenes/shot.lws is always present so the scene count passes and the run reaches the
    // requirements.
    const QString project =
        projectForLaterPress(ts, lightwave, QStringList{QStringLiteral("scenes/shot.lws")} + layout);
    QVERIFY(!project.isEmpty());

    // Scripts the folder chooser to return the project, before the boxes that follow it.
    expectPress(ts, project);
    // The version question always comes first; the bitness box, then the error or the archive
    // boxes, are appended after it in that order.
    ExpectedBoxes boxes{versionQuestion(version10 ? Answer::Yes : Answer::No)};
    if (bitness != Bitness::NotAsked)
        boxes.append(bitnessQuestion(bitness == Bitness::Yes ? Answer::Yes : Answer::No));
    if (errorText.isEmpty())
        boxes.append(archiveWithoutSevenZip());
    else
        boxes.append(error(errorText));
    expectBoxes(ts, boxes, project);
    ProjectCheck::prepareProject(*ts.session);

    KORVO_VERIFY_SCRIPT(ts.windows);
    // After a stop here no folder is shown, and nothing on disk has changed.
    QVERIFY(ts.opener.opened.isEmpty());
    // Link entries are written "name -> target"; section(" -> ", 0, 0) keeps only the link's own
    // name, so the link itself is checked.
    for (const QString &entry : std::as_const(layout))
        QVERIFY2(entryExists(project + entry.section(QStringLiteral(" -> "), 0, 0)), qPrintable(entry));
}

// The rule follows links. A press never gets here with such a link, since the
// project check stops a project whose links point nowhere; the rule alone still
// counts one as missing.
void TestLightwaveRequirements::configLinkPointingNowhereIsMissing()
{
    TestSession ts;
    // LWEXT9.CFG is a link whose target does not exist, beside a plug-in, for a 9.6, 32-bit
    // answer.
    const QString project = projectForLaterPress(
        ts, lightwave,
        {QStringLiteral("scenes/shot.lws"), QStringLiteral("tools.p"), QStringLiteral("LWEXT9.CFG -> nowhere")});
    QVERIFY(!project.isEmpty());

    // No expectPress: check() is called directly, so only its own boxes appear: version, bitness,
    // then the missing-file error.
    expectBoxes(ts, {versionQuestion(Answer::No), bitnessQuestion(Answer::No), error(need9Bit32)}, project);
    // check() returns false when a requirement fails.
    QVERIFY(!LightwaveRequirements::check(*ts.session, project));
    KORVO_VERIFY_SCRIPT(ts.windows);
}

// Projects of the other applications go from the scene name straight to the
// archive, whatever LightWave files they hold.
void TestLightwaveRequirements::otherApplicationsSkipTheQuestions_data()
{
    QTest::addColumn<QString>("application");
    QTest::addColumn<QStringList>("layout");

    // Entries that would stop a .lws project: both radiosity folders and a plug-in without any
    // LWEXT file.
    const QStringList lightwaveTraps{QStringLiteral("radiositycache/"), QStringLiteral("radiosity/"),
                                     QStringLiteral("tools.p")};
    // The .mb layout also needs workspace.mel and one scene under scenes/ to pass its own check.
    QTest::newRow("Maya") << QStringLiteral("Maya")
                          << QStringList{QStringLiteral("workspace.mel"), QStringLiteral("scenes/shot.mb")} +
                                 lightwaveTraps;
    QTest::newRow("Cinema4D") << QStringLiteral("Cinema4D") << QStringList{QStringLiteral("main.c4d")} + lightwaveTraps;
    QTest::newRow("Terragen") << QStringLiteral("Terragen") << QStringList{QStringLiteral("main.tgd")} + lightwaveTraps;
}

void TestLightwaveRequirements::otherApplicationsSkipTheQuestions()
{
    QFETCH(QString, application);
    QFETCH(QStringList, layout);

    TestSession ts;
    const QString project = projectForLaterPress(ts, application, layout);
    QVERIFY(!project.isEmpty());

    expectPress(ts, project);
    // Only the archive boxes are expected: no version or bitness question appears for these
    // applications.
    expectBoxes(ts, archiveWithoutSevenZip(), project);
    ProjectCheck::prepareProject(*ts.session);
    KORVO_VERIFY_SCRIPT(ts.windows);
}

// QTEST_GUILESS_MAIN creates a QCoreApplication only, so every box must come from the script.
QTEST_GUILESS_MAIN(TestLightwaveRequirements)
#include "tst_lightwave_requirements.moc"
