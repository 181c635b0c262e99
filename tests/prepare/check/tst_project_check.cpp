/*
 * Tests the first stages of ProjectCheck::prepareProject: the checklist opened once per session,
 * the disclaimer question, the folder chooser and its use of settings.lastDirectory, and the
 * layout and scene-count rules for each application. Each test builds a TestSession, sets the
 * chooser's answer with expectPress and the expected boxes with expectBoxes, calls prepareProject,
 * and then compares the script, the folders sent to ts.opener and the settings.
 * session->checklistShown carries over between presses in one session: the first press opens the
 * checklist, and tests that want to skip it set the flag beforehand. After a failed check, the
 * folder shown is project + "scenes" for the Maya and Lightwave application strings and the
 * project folder itself for the others.
 */
#include "preparation_script.h"
#include "prepare/check/project_check.h"

#include <QTest>

using namespace Script;

namespace {

// How the first press of checklistOpensOncePerRun ends; it is passed through the table as int
// because this plain enum has no metatype.
enum FirstPressEnd
{
    // No to the disclaimer ends the press before the chooser is shown.
    DisclaimerNo,
    ChooserCancelled,
    CheckFailed,
};

const QString lightwave = QStringLiteral("Lightwave");

// The OK box that follows a No to the disclaimer, as checklistOpensOncePerRun expects.
ExpectedBox verificationNeeded()
{
    return ok(QStringLiteral("Warning: verification needed!"),
              QStringLiteral("Then please do it before sending your project :)"));
}

// With an empty application the name is simply left out of the disclaimer text, as
// noApplicationOpensNoChecklist expects.
ExpectedBox disclaimer(const QString &application, Answer answer)
{
    return question(QStringLiteral("Disclaimer"),
                    QStringLiteral("I have prepared this project following the KORVO for ") + application +
                        QStringLiteral(" PDF user guide instructions"),
                    answer);
}

QString noScenesSubdirectory()
{
    return QStringLiteral("There is no 'scenes' subdirectory in your project directory!");
}

} // namespace

class TestProjectCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void checklistOpensOncePerRun_data();
    void checklistOpensOncePerRun();
    void noApplicationOpensNoChecklist();
    void projectDirectoryAndLastDirectory_data();
    void projectDirectoryAndLastDirectory();
    void layoutAndSceneCount_data();
    void layoutAndSceneCount();
};

// However the first press ends, the checklist of the run's application opens on
// it and never again.
void TestProjectCheck::checklistOpensOncePerRun_data()
{
    QTest::addColumn<QString>("application");
    QTest::addColumn<QString>("noSceneText");
    QTest::addColumn<int>("firstPressEnd");

    // Each application with its no-scene text: .mb and .lws scenes are looked for in scenes/, .c4d
    // and .tgd scenes in the project directory.
    const QList<std::pair<QString, QString>> applications{
        {QStringLiteral("Maya"), QStringLiteral("There is no .mb scene in the 'scenes' subdirectory!")},
        {QStringLiteral("Lightwave"), QStringLiteral("There is no .lws scene in the 'scenes' subdirectory!")},
        {QStringLiteral("Cinema4D"), QStringLiteral("There is no .c4d scene in the project directory!")},
        {QStringLiteral("Terragen"), QStringLiteral("There is no .tgd scene in the project directory!")},
    };
    // Three rows per application, one for each FirstPressEnd value: twelve rows in all.
    for (const auto &[application, noScene] : applications) {
        const QByteArray name = application.toUtf8();
        QTest::addRow("%s, disclaimer answered No", name.constData()) << application << noScene << int(DisclaimerNo);
        QTest::addRow("%s, chooser cancelled", name.constData()) << application << noScene << int(ChooserCancelled);
        QTest::addRow("%s, no scene found", name.constData()) << application << noScene << int(CheckFailed);
    }
}

void TestProjectCheck::checklistOpensOncePerRun()
{
    QFETCH(QString, application);
    QFETCH(QString, noSceneText);
    QFETCH(int, firstPressEnd);

    TestSession ts;
    // Chooses the application before the first press, so the checklist for it can open.
    ts.choose(application);
    // scenes/ and workspace.mel but no scene file: a press that gets past the chooser fails on the
    // scene count for every application, including .mb, whose workspace rule is then met.
    const QString project = newProject(ts, {QStringLiteral("scenes/"), QStringLiteral("workspace.mel")});
    QVERIFY(!project.isEmpty());
    // The flag starts false in a new session.
    QVERIFY(!ts.session->checklistShown);

    // The checklist file for the chosen application, under ts.base(), is always the first entry
    // opened.
    QStringList opened{ts.base() + QStringLiteral("/Checklist_") + application + QStringLiteral(".txt")};
    switch (firstPressEnd) {
    // Neither expectPress nor an error: the chooser never opens after a No to the disclaimer.
    case DisclaimerNo:
        expectBoxes(ts, {disclaimer(application, Answer::No), verificationNeeded()}, project);
        break;
    case ChooserCancelled:
        // An empty chooser answer stands for cancel: no box follows it.
        expectPress(ts, QString());
        break;
    // A failed check adds the folder shown with the error after the checklist.
    default:
        expectPress(ts, project);
        expectBoxes(ts, {invalidProject(application, noSceneText)}, project);
        // project ends in "/", so appending "scenes" gives the subfolder.
        opened.append(application == QStringLiteral("Maya") || application == lightwave
                          ? project + QStringLiteral("scenes")
                          : project);
        break;
    }
    ProjectCheck::prepareProject(*ts.session);
    // The flag is set however the first press ended.
    QVERIFY(ts.session->checklistShown);
    QCOMPARE(ts.opener.opened, opened);

    // Second press: the disclaimer is asked again and answered No, but the checklist must not open
    // a second time, as the unchanged opened list at the end shows.
    expectBoxes(ts, {disclaimer(application, Answer::No), verificationNeeded()}, project);
    ProjectCheck::prepareProject(*ts.session);
    KORVO_VERIFY_SCRIPT(ts.windows);
    QCOMPARE(ts.opener.opened, opened);
    QVERIFY(ts.session->checklistShown);
}

// Before a choice there is no application: no checklist opens, the flag is set
// all the same, and the boxes name no application.
void TestProjectCheck::noApplicationOpensNoChecklist()
{
    TestSession ts;
    // With no application chosen, the disclaimer names no application and no project exists yet.
    expectBoxes(ts, {disclaimer(QString(), Answer::No), verificationNeeded()}, QString());
    ProjectCheck::prepareProject(*ts.session);
    KORVO_VERIFY_SCRIPT(ts.windows);
    QVERIFY(ts.opener.opened.isEmpty());
    QVERIFY(ts.session->checklistShown);

    // No application rule applies either: no scene can be found.
    const QString project = newProject(ts, {QStringLiteral("scenes/shot.lws"), QStringLiteral("main.c4d")});
    expectPress(ts, project);
    // The missing extension leaves two blanks between "no" and "scene" in the expected text.
    expectBoxes(ts, {invalidProject(QString(), QStringLiteral("There is no  scene in the project directory!"))},
                project);
    ProjectCheck::prepareProject(*ts.session);
    KORVO_VERIFY_SCRIPT(ts.windows);
    // Only the project folder is shown: no checklist, since the flag is already set, and no scenes
    // subfolder without a .lws or .mb rule.
    QCOMPARE(ts.opener.opened, QStringList{project});
    // lastDirectory takes the chosen folder even though the check then fails.
    QCOMPARE(ts.session->settings.lastDirectory, project);
}

// The chooser starts at lastDirectory; a choice becomes the next start at once,
// a cancel leaves it alone, and the project directory always ends in "/".
void TestProjectCheck::projectDirectoryAndLastDirectory_data()
{
    QTest::addColumn<QString>("lastDirectory");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<bool>("trailingSlash");

    QTest::newRow("cancelled, earlier directory kept") << QStringLiteral("/Volumes/Work/old project/") << true << true;
    QTest::newRow("cancelled, empty start kept") << QString() << true << true;
    QTest::newRow("chosen with '/', kept although the check fails")
        << QStringLiteral("/Volumes/Work/old project/") << false << true;
    // The chooser returns the path without its trailing "/"; the check must add one back, so
    // lastDirectory still equals project.
    QTest::newRow("chosen without '/', one appended") << QStringLiteral("/Volumes/Work/old project/") << false << false;
}

void TestProjectCheck::projectDirectoryAndLastDirectory()
{
    QFETCH(QString, lastDirectory);
    QFETCH(bool, cancel);
    QFETCH(bool, trailingSlash);

    TestSession ts;
    ts.choose(lightwave);
    // The checklist is marked as already shown so that opened holds only the folder shown after
    // the error.
    ts.session->checklistShown = true;
    ts.session->settings.lastDirectory = lastDirectory;
    // shot.lws at the top level with no scenes subdirectory, so every row that chooses a folder
    // fails with noScenesSubdirectory().
    const QString project = newProject(ts, {QStringLiteral("shot.lws")});
    // newProject's path ends in "/"; chopped(1) drops it for the row that answers without it.
    // Cancel is an empty string.
    const QString answer = cancel ? QString() : trailingSlash ? project : project.chopped(1);

    expectPress(ts, answer);
    if (!cancel)
        expectBoxes(ts, {invalidProject(lightwave, noScenesSubdirectory())}, project);
    ProjectCheck::prepareProject(*ts.session);

    KORVO_VERIFY_SCRIPT(ts.windows);
    // Cancel keeps the earlier lastDirectory, even an empty one; a choice replaces it before the
    // check runs.
    QCOMPARE(ts.session->settings.lastDirectory, cancel ? lastDirectory : project);
    QCOMPARE(ts.opener.opened, cancel ? QStringList() : QStringList{project});
}

// Each application's layout and scene count on real directories. "project" and
// "scenes" name the folder shown after the error; passing rows go on to the
// archive stage (and, for LightWave, its questions first).
void TestProjectCheck::layoutAndSceneCount_data()
{
    QTest::addColumn<QString>("application");
    QTest::addColumn<QStringList>("layout");
    QTest::addColumn<QString>("errorText");
    QTest::addColumn<QString>("shownFolder");

    const QString pass;
    // Labels for the shown folder, not paths; layoutAndSceneCount maps "scenes" to project +
    // "scenes" and anything else to the project.
    const QString project = QStringLiteral("project");
    const QString scenes = QStringLiteral("scenes");
    const QString noScenes = noScenesSubdirectory();
    const QString noWorkspace = QStringLiteral("The 'workspace.mel' file is missing in your project directory!");
    // Builds the no-scene text, for example noSceneIn(".lws", true) gives "There is no .lws scene
    // in the 'scenes' subdirectory!".
    auto noSceneIn = [](const QString &ext, bool inScenes) -> QString {
        return QStringLiteral("There is no ") + ext +
               (inScenes ? QStringLiteral(" scene in the 'scenes' subdirectory!")
                         : QStringLiteral(" scene in the project directory!"));
    };
    // Builds the several-scenes text in the same way; inScenes picks the wording for scenes/ or
    // for the project directory.
    auto severalIn = [](const QString &ext, bool inScenes) -> QString {
        return QStringLiteral("There are several ") + ext +
               (inScenes ? QStringLiteral(" scenes in the 'scenes' subdirectory!")
                         : QStringLiteral(" scenes in the 'project directory!"));
    };
    const QString lw = QStringLiteral("Lightwave");
    const QString maya = QStringLiteral("Maya");
    const QString c4d = QStringLiteral("Cinema4D");
    const QString tg = QStringLiteral("Terragen");

    QTest::newRow("Lightwave: no scenes subdirectory")
        << lw << QStringList{QStringLiteral("shot.lws")} << noScenes << project;
    // A plain file named scenes is not a subdirectory.
    QTest::newRow("Lightwave: scenes is a plain file")
        << lw << QStringList{QStringLiteral("scenes")} << noScenes << project;
    // The folder lies beside the project: one inside it would be packed twice, and is refused.
    QTest::newRow("Lightwave: scenes is a link to a directory")
        << lw << QStringList{QStringLiteral("../real/shot.lws"), QStringLiteral("scenes -> ../real")} << pass
        << QString();
    // A scenes link whose target does not exist counts as no subdirectory.
    QTest::newRow("Lightwave: scenes is a dangling link")
        << lw << QStringList{QStringLiteral("scenes -> nowhere")} << noScenes << project;
    QTest::newRow("Lightwave: one scene") << lw << QStringList{QStringLiteral("scenes/shot.lws")} << pass << QString();
    QTest::newRow("Lightwave: empty scenes")
        << lw << QStringList{QStringLiteral("scenes/")} << noSceneIn(QStringLiteral(".lws"), true) << scenes;
    // Once scenes/ exists, a top-level .lws file is not counted.
    QTest::newRow("Lightwave: scene at the top level only")
        << lw << QStringList{QStringLiteral("scenes/"), QStringLiteral("shot.lws")}
        << noSceneIn(QStringLiteral(".lws"), true) << scenes;
    // Only direct children of scenes/ are counted; subdirectories are not searched.
    QTest::newRow("Lightwave: scene in a subdirectory of scenes")
        << lw << QStringList{QStringLiteral("scenes/old/shot.lws")} << noSceneIn(QStringLiteral(".lws"), true)
        << scenes;
    // A real directory with a .lws name is not counted, yet the next rows show it does not block a
    // real scene beside it.
    QTest::newRow("Lightwave: directory named old.lws not counted")
        << lw << QStringList{QStringLiteral("scenes/old.lws/")} << noSceneIn(QStringLiteral(".lws"), true) << scenes;
    QTest::newRow("Lightwave: directory old.lws beside one scene")
        << lw << QStringList{QStringLiteral("scenes/old.lws/"), QStringLiteral("scenes/shot.lws")} << pass << QString();
    // A link named old.lws counts as a scene even though its target is a directory, making two
    // with shot.lws.
    QTest::newRow("Lightwave: link old.lws to a directory counts")
        << lw
        << QStringList{QStringLiteral("elsewhere/"), QStringLiteral("scenes/shot.lws"),
                       QStringLiteral("scenes/old.lws -> ../elsewhere")}
        << severalIn(QStringLiteral(".lws"), true) << scenes;
    QTest::newRow("Lightwave: two scenes")
        << lw << QStringList{QStringLiteral("scenes/a.lws"), QStringLiteral("scenes/b.lws")}
        << severalIn(QStringLiteral(".lws"), true) << scenes;
    // The extension is compared case-sensitively.
    QTest::newRow("Lightwave: upper-case extension not a scene")
        << lw << QStringList{QStringLiteral("scenes/shot.LWS")} << noSceneIn(QStringLiteral(".lws"), true) << scenes;

    const QString workspace = QStringLiteral("workspace.mel");
    QTest::newRow("Maya: no scenes subdirectory")
        << maya << QStringList{workspace, QStringLiteral("shot.mb")} << noScenes << project;
    QTest::newRow("Maya: scenes is a plain file")
        << maya << QStringList{workspace, QStringLiteral("scenes")} << noScenes << project;
    // With neither scenes/ nor workspace.mel, the scenes error comes first.
    QTest::newRow("Maya: scenes checked before the workspace")
        << maya << QStringList{QStringLiteral("shot.mb")} << noScenes << project;
    QTest::newRow("Maya: workspace.mel missing")
        << maya << QStringList{QStringLiteral("scenes/shot.mb")} << noWorkspace << project;
    // A dangling workspace.mel link counts as missing.
    QTest::newRow("Maya: workspace.mel a dangling link")
        << maya << QStringList{QStringLiteral("scenes/shot.mb"), QStringLiteral("workspace.mel -> nowhere")}
        << noWorkspace << project;
    QTest::newRow("Maya: empty workspace.mel passes")
        << maya << QStringList{workspace, QStringLiteral("scenes/shot.mb")} << pass << QString();
    // workspace.mel only has to exist: a directory passes, and an empty file passes in the row
    // above.
    QTest::newRow("Maya: directory workspace.mel passes")
        << maya << QStringList{QStringLiteral("workspace.mel/"), QStringLiteral("scenes/shot.mb")} << pass << QString();
    QTest::newRow("Maya: only shot.MB") << maya << QStringList{workspace, QStringLiteral("scenes/shot.MB")}
                                        << noSceneIn(QStringLiteral(".mb"), true) << scenes;
    QTest::newRow("Maya: two scenes") << maya
                                      << QStringList{workspace, QStringLiteral("scenes/a.mb"),
                                                     QStringLiteral("scenes/b.mb")}
                                      << severalIn(QStringLiteral(".mb"), true) << scenes;

    // Only the exact name xref_tree.c4d is left out of the count: the upper-case and hyphenated
    // variants in the next rows count as scenes.
    QTest::newRow("Cinema4D: xref_tree.c4d left out")
        << c4d << QStringList{QStringLiteral("xref_tree.c4d"), QStringLiteral("main.c4d")} << pass << QString();
    QTest::newRow("Cinema4D: XREF_tree.c4d counts")
        << c4d << QStringList{QStringLiteral("XREF_tree.c4d"), QStringLiteral("main.c4d")}
        << severalIn(QStringLiteral(".c4d"), false) << project;
    QTest::newRow("Cinema4D: xref-tree.c4d counts")
        << c4d << QStringList{QStringLiteral("xref-tree.c4d"), QStringLiteral("main.c4d")}
        << severalIn(QStringLiteral(".c4d"), false) << project;
    QTest::newRow("Cinema4D: only references")
        << c4d << QStringList{QStringLiteral("xref_tree.c4d")} << noSceneIn(QStringLiteral(".c4d"), false) << project;
    // The .c4d rule does not look into scenes/.
    QTest::newRow("Cinema4D: scene in scenes not looked at")
        << c4d << QStringList{QStringLiteral("scenes/main.c4d")} << noSceneIn(QStringLiteral(".c4d"), false) << project;
    QTest::newRow("Cinema4D: two scenes") << c4d << QStringList{QStringLiteral("a.c4d"), QStringLiteral("b.c4d")}
                                          << severalIn(QStringLiteral(".c4d"), false) << project;

    QTest::newRow("Terragen: one scene") << tg << QStringList{QStringLiteral("main.tgd")} << pass << QString();
    // Hidden files count, so .backup.tgd makes two scenes.
    QTest::newRow("Terragen: hidden scene beside main.tgd")
        << tg << QStringList{QStringLiteral(".backup.tgd"), QStringLiteral("main.tgd")}
        << severalIn(QStringLiteral(".tgd"), false) << project;
    QTest::newRow("Terragen: directory named like a scene")
        << tg << QStringList{QStringLiteral("old.tgd/")} << noSceneIn(QStringLiteral(".tgd"), false) << project;
    // scenes/ has no meaning for .tgd projects; the empty top level holds no scene.
    QTest::newRow("Terragen: empty project")
        << tg << QStringList{QStringLiteral("scenes/")} << noSceneIn(QStringLiteral(".tgd"), false) << project;
}

void TestProjectCheck::layoutAndSceneCount()
{
    QFETCH(QString, application);
    QFETCH(QStringList, layout);
    QFETCH(QString, errorText);
    QFETCH(QString, shownFolder);

    TestSession ts;
    const QString project = projectForLaterPress(ts, application, layout);
    QVERIFY(!project.isEmpty());

    expectPress(ts, project);
    if (!errorText.isEmpty()) {
        expectBoxes(ts, {invalidProject(application, errorText)}, project);
    } else {
        // Passing .lws rows get the version question, answered Yes; without a plug-in no bitness
        // question follows.
        if (application == lightwave)
            expectBoxes(ts, {versionQuestion(Answer::Yes)}, project);
        expectBoxes(ts, archiveWithoutSevenZip(), project);
    }
    ProjectCheck::prepareProject(*ts.session);

    KORVO_VERIFY_SCRIPT(ts.windows);
    // lastDirectory is set on both outcomes.
    QCOMPARE(ts.session->settings.lastDirectory, project);
    // Passing rows stop here; opened is compared only for failures.
    if (errorText.isEmpty())
        return;
    // The folder goes to the file manager as one argument, blank and all.
    const QString folder = shownFolder == QStringLiteral("scenes") ? project + QStringLiteral("scenes") : project;
    QCOMPARE(ts.opener.opened, QStringList{folder});
    // A failed check changes nothing in the project.
    for (const QString &entry : std::as_const(layout))
        QVERIFY2(entryExists(project + entry.section(QStringLiteral(" -> "), 0, 0)), qPrintable(entry));
}

QTEST_GUILESS_MAIN(TestProjectCheck)
#include "tst_project_check.moc"
