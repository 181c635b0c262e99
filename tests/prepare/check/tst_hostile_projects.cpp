// Hostile projects prepared from the press of "Prepare project" to the archive
// with the real 7za: links to what lies outside, links that lead nowhere, round
// in circles or twice into one folder, a name cut inside a character, projects
// in the program's own folder, stray logs, links planted at the program's own
// names (the log, the scratch folder) or made while a question is open. For
// each: what the archive holds (never a link, the bytes of what each link points
// to) or the box that refuses the project, and the project and the folders
// outside it byte for byte before and after the press.

#include "another_user.h"
#include "archive_run.h"
#include "laid_entries.h"
#include "lightwave_fixtures.h"
#include "preparation_script.h"
#include "prepare/check/project_check.h"
#include "shell/credential_block.h"
#include "shell/settings_file.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace ArchiveTest;

namespace {

// The program chosen by openBase, and the name under which Script::invalidProject builds the
// refusal box in refused.
const QString lightwave = QStringLiteral("Lightwave");
// The relative path of the scene that most layouts lay. The expected archive listings use the same
// path, so a row that keeps it expects the scene packed under this name.
const QString scene = QStringLiteral("scenes/shot.lws");
// One character outside the Basic Multilingual Plane, so a QString stores it as two UTF-16 units
// (a surrogate pair). The name-length rows place it where a cut counted in units either splits it
// or keeps it whole.
const QString smile = QStringLiteral("\U0001F600");
// Nineteen characters of one UTF-16 unit each. After it the emoji takes units 20 and 21; after
// nineteen.left(18) it takes units 19 and 20.
const QString nineteen = QStringLiteral("abcdefghijklmnopqrs");

// Scripts the yes/no question, answered Yes, that follows every press that gets past the first
// checks. Tests call it at the point in their script where that box must appear.
void expectVersionQuestion(TestSession &ts)
{
    ts.windows.expectMessage(QStringLiteral("Lightwave version"),
                             QStringLiteral("Is it a Lightwave 10, 11, 2015 or 2018 project?"), Buttons::YesNo,
                             Answer::Yes);
}

// Builds the invalid-project box for the Lightwave choice. Several tests call it with an empty
// text only to read its title, which every refusal of entries shares.
ExpectedBox refused(const QString &text)
{
    return Script::invalidProject(lightwave, text);
}

// Joins a fixed head, the problem lines and a fixed tail with line breaks into one box text. The
// rows use it when the problems include entries that are not links: pipes, sockets, devices, bad
// names, permissions, settings copies. Example: the single line "render.sock: a socket, not a
// file" gives a text of three lines.
QString entryProblems(const QStringList &lines)
{
    return (QStringList{QStringLiteral("Some entries in your project directory cannot be packed, so the farm would "
                                       "receive an incomplete project:")} +
            lines +
            QStringList{QStringLiteral("Please remove these entries, rename them or replace them by what they should "
                                       "be, then prepare the project again.")})
        .join(u'\n');
}

// Built the same way as entryProblems, with the head and tail used for links, and chosen when
// every problem is a link. Placeholders such as {project} stay in the text until the test resolves
// it against the session's places.
QString linkProblems(const QStringList &lines)
{
    return (QStringList{QStringLiteral("Some links in your project directory cannot be packed, so the farm would "
                                       "receive an incomplete project:")} +
            lines +
            QStringList{QStringLiteral("Please replace these links by what they should point to, or remove them, "
                                       "then prepare the project again.")})
        .join(u'\n');
}

// The main window open, 7za in the base directory, and another customer's archive beside.
bool openBase(TestSession &ts)
{
    // The program is chosen before the window opens, so the whole press below runs for Lightwave.
    ts.choose(lightwave);
    ts.session->checklistShown = true;
    MainWindow::open(*ts.session, 0, QSize());
    // The && chain stops at the first step that fails and returns false, and callers wrap the call
    // in QVERIFY. other.vul gives the archive folder known bytes: the refused rows compare that
    // folder before and after the press, and one row plants a hard link to this very file.
    return ts.installSevenZip() && makeDirectory(ts.base() + QStringLiteral("/archive")) &&
           writeFile(ts.base() + QStringLiteral("/archive/other.vul"), "another customer's archive");
}

// The text for every project found inside the base directory. {base} stays as written here and is
// filled in when hostileProject resolves each expected box's text.
const QString insideBase = QStringLiteral(
    "The project directory lies inside the KORVObinder directory ({base}), where the program writes and clears its "
    "archives and scratch files. Please move your project out of it, then prepare it again.");

} // namespace

// Each *_data slot fills a table, and QTest runs every row of it through the slot of the same name
// without the suffix; renameRefusedByTheDisk has no table and runs once. Each test builds its own
// TestSession and lays files. It scripts the boxes it expects, in order and with their answers,
// calls ProjectCheck::prepareProject once, then checks that the script was followed and compares
// the disk with the snapshots it took before.
class TestHostileProjects : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hostileProject_data();
    void hostileProject();
    void linkMadeDuringCompressionQuestion_data();
    void linkMadeDuringCompressionQuestion();
    void entriesThatCannotBePacked_data();
    void entriesThatCannotBePacked();
    void logReplacedBeforeItIsPacked_data();
    void logReplacedBeforeItIsPacked();
    void settingsNeverPacked_data();
    void settingsNeverPacked();
    void unsendableOutsideFiles_data();
    void unsendableOutsideFiles();
    void unreadableForTheUser_data();
    void unreadableForTheUser();
    void renameRefusedByTheDisk();
};

// `location` is where the project directory lies; `layout` lays out the
// project and whatever lies outside it. `boxes` come between the chooser and
// the LightWave version question, or end the press when `archive` is empty.
// `files` are what the archive must hold besides this run's log, `renamed`
// the scene renames that were announced ("from -> to").
void TestHostileProjects::hostileProject_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QStringList>("layout");
    QTest::addColumn<ExpectedBoxes>("boxes");
    QTest::addColumn<bool>("maximumCompression");
    QTest::addColumn<QString>("archive");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("renamed");

    // Every row except the location rows lays its project here, in the scratch folder outside the
    // base directory. `shared` lays four outside files for the link rows to point at;
    // takes/shot.lws lets the "scenes as a link" row find its scene through the link.
    const QString project = QStringLiteral("{scratch}/project");
    const QStringList shared{QStringLiteral("{outside}/tex.tga"), QStringLiteral("{outside}/lib/wood.tga"),
                             QStringLiteral("{outside}/lib/deeper/metal.tga"),
                             QStringLiteral("{outside}/takes/shot.lws")};

    // The archive must list the link's own name, images/tex.tga, as a plain file that holds the
    // target's bytes.
    QTest::newRow("link to a file outside")
        << project << shared + QStringList{scene, QStringLiteral("images/tex.tga -> {outside}/tex.tga")}
        << ExpectedBoxes{} << true << QStringLiteral("shot.vul") << QStringList{scene, QStringLiteral("images/tex.tga")}
        << QStringList{};
    // The same folder link runs under both answers to the compression question, because the
    // listing's type must be 7z for one answer and zip for the other.
    QTest::newRow("link to a folder outside, maximum compression")
        << project << shared + QStringList{scene, QStringLiteral("textures -> {outside}/lib")} << ExpectedBoxes{}
        << true << QStringLiteral("shot.vul")
        << QStringList{scene, QStringLiteral("textures/wood.tga"), QStringLiteral("textures/deeper/metal.tga")}
        << QStringList{};
    QTest::newRow("link to a folder outside, maximum speed")
        << project << shared + QStringList{scene, QStringLiteral("textures -> {outside}/lib")} << ExpectedBoxes{}
        << false << QStringLiteral("shot.vul")
        << QStringList{scene, QStringLiteral("textures/wood.tga"), QStringLiteral("textures/deeper/metal.tga")}
        << QStringList{};
    // The whole scenes folder is a link to takes, so the scene is reached only through it; the
    // archive must still list scenes/shot.lws as a plain file.
    QTest::newRow("scenes as a link") << project << shared + QStringList{QStringLiteral("scenes -> {outside}/takes")}
                                      << ExpectedBoxes{} << true << QStringLiteral("shot.vul") << QStringList{scene}
                                      << QStringList{};
    // A link to a folder already inside the project would make the farm receive that folder twice,
    // so it is refused. The box names the link, the folder it repeats, and that folder's resolved
    // path in parentheses.
    QTest::newRow("link inside the project to its own folder")
        << project << QStringList{scene, QStringLiteral("images/a.tga"), QStringLiteral("current -> images")}
        << ExpectedBoxes{refused(linkProblems({QStringLiteral(
               "current: the same folder as images ({project}/images), which the farm would receive twice")}))}
        << true << QString() << QStringList{} << QStringList{};
    // Both links reach the same outside folder; the box reports only "two", as a repeat of "one".
    QTest::newRow("two links to one folder outside")
        << project
        << shared + QStringList{scene, QStringLiteral("one -> {outside}/lib"), QStringLiteral("two -> {outside}/lib")}
        << ExpectedBoxes{refused(linkProblems(
               {QStringLiteral("two: the same folder as one ({outside}/lib), which the farm would receive twice")}))}
        << true << QString() << QStringList{} << QStringList{};
    {
        // Each level holds two links to the next: 7za would read 2^26 ways down.
        QStringList layout{scene, QStringLiteral("a -> {outside}/1"), QStringLiteral("b -> {outside}/1"),
                           QStringLiteral("{outside}/27/frame.tga")};
        // Collects the expected line for each level. Because each line is prepended, the deepest
        // level comes first, which is the order the box is expected to list them in.
        QStringList lines;
        QString path = QStringLiteral("a");
        // Level 1 lays {outside}/1/a and {outside}/1/b, both pointing to {outside}/2, and adds
        // "a/b: the same folder as a/a ({outside}/2)…". path then grows to "a/a", so at level 26
        // it holds 26 "a" parts before "/b". {outside}/27 holds the only real file, frame.tga.
        for (int level = 1; level <= 26; ++level) {
            const QString next = QStringLiteral("{outside}/%1").arg(level + 1);
            layout << QStringLiteral("{outside}/%1/a -> ").arg(level) + next
                   << QStringLiteral("{outside}/%1/b -> ").arg(level) + next;
            lines.prepend(path + QStringLiteral("/b: the same folder as ") + path + QStringLiteral("/a (") + next +
                          QStringLiteral("), which the farm would receive twice"));
            path += QStringLiteral("/a");
        }
        // The top pair, a and b into {outside}/1, is a 27th problem that is not in `lines`. The
        // box names five and counts the other 22 (27 − 5).
        QTest::newRow("two links to the next folder on 26 levels")
            << project << layout
            << ExpectedBoxes{refused(linkProblems(lines.first(5) + QStringList{QStringLiteral("and 22 more")}))} << true
            << QString() << QStringList{} << QStringList{};
    }
    // The line break inside the name shows as U+FFFD in the expected box, so the entry still takes
    // one line of the text.
    QTest::newRow("link name with a line break")
        << project << QStringList{scene, QStringLiteral("gone\nsecond line -> nowhere")}
        << ExpectedBoxes{refused(linkProblems({QStringLiteral("gone\uFFFDsecond line: points nowhere")}))} << true
        << QString() << QStringList{} << QStringList{};

    // The target lies outside and does not exist. The link is refused, not packed as nothing.
    QTest::newRow("dangling link") << project
                                   << QStringList{scene, QStringLiteral("images/gone.tga -> {outside}/missing.tga")}
                                   << ExpectedBoxes{refused(
                                          linkProblems({QStringLiteral("images/gone.tga: points nowhere")}))}
                                   << true << QString() << QStringList{} << QStringList{};
    // loop/again points at "..", the project folder that holds it, and a and b point at each
    // other. The expected text reports all three, in the order a, b, loop/again.
    QTest::newRow("loop of links")
        << project
        << QStringList{scene, QStringLiteral("loop/again -> .."), QStringLiteral("a -> b"), QStringLiteral("b -> a")}
        << ExpectedBoxes{refused(
               linkProblems({QStringLiteral("a: leads back into itself"), QStringLiteral("b: leads back into itself"),
                             QStringLiteral("loop/again: leads back into itself")}))}
        << true << QString() << QStringList{} << QStringList{};
    // Seven bad links but only five lines: the box names the first five and counts the rest as
    // "and 2 more". The 26-level row expects the same cap of five.
    QTest::newRow("many links that point nowhere: the first five named")
        << project
        << QStringList{scene,
                       QStringLiteral("m1 -> nowhere"),
                       QStringLiteral("m2 -> nowhere"),
                       QStringLiteral("m3 -> nowhere"),
                       QStringLiteral("m4 -> nowhere"),
                       QStringLiteral("m5 -> nowhere"),
                       QStringLiteral("m6 -> nowhere"),
                       QStringLiteral("m7 -> nowhere")}
        << ExpectedBoxes{refused(
               linkProblems({QStringLiteral("m1: points nowhere"), QStringLiteral("m2: points nowhere"),
                             QStringLiteral("m3: points nowhere"), QStringLiteral("m4: points nowhere"),
                             QStringLiteral("m5: points nowhere"), QStringLiteral("and 2 more")}))}
        << true << QString() << QStringList{} << QStringList{};
    // The settings file is laid in the base directory so the link has a real target. The refusal
    // text only says that the link leads into the base directory.
    QTest::newRow("link to the settings file")
        << project
        << QStringList{scene, QStringLiteral("{base}/KORVObinder.ini"),
                       QStringLiteral("notes.txt -> {base}/KORVObinder.ini")}
        << ExpectedBoxes{refused(linkProblems({QStringLiteral("notes.txt: leads into the KORVObinder directory")}))}
        << true << QString() << QStringList{} << QStringList{};
    // A hard link is the file it links, wherever it lies and whatever names it.
    QTest::newRow("hard link to the settings file")
        << project
        << QStringList{scene, QStringLiteral("{base}/KORVObinder.ini"),
                       QStringLiteral("images/notes.txt => {base}/KORVObinder.ini")}
        << ExpectedBoxes{refused(linkProblems(
               {QStringLiteral("images/notes.txt: a hard link to one of the KORVObinder directory's own files")}))}
        << true << QString() << QStringList{} << QStringList{};
    // other.vul is the file openBase writes into the archive folder. A hard link to it gets the
    // same refusal as a hard link to the settings file.
    QTest::newRow("hard link to another customer's archive")
        << project << QStringList{scene, QStringLiteral("old.vul => {base}/archive/other.vul")}
        << ExpectedBoxes{refused(
               linkProblems({QStringLiteral("old.vul: a hard link to one of the KORVObinder directory's own files")}))}
        << true << QString() << QStringList{} << QStringList{};
    // A symbolic link to the folder where archives are written, which also lies inside the base
    // directory.
    QTest::newRow("link to the archive folder")
        << project << QStringList{scene, QStringLiteral("done -> {base}/archive")}
        << ExpectedBoxes{refused(linkProblems({QStringLiteral("done: leads into the KORVObinder directory")}))} << true
        << QString() << QStringList{} << QStringList{};

    // The scene's name is cut to 20 UTF-16 units: nineteen letters, then the first half of the
    // emoji at unit 20. The expected new name drops the whole emoji rather than keep half of it,
    // giving nineteen + ".lws", and the archive is named after that. `renamed` records this one
    // rename, so the project check allows exactly that change and no other.
    QTest::newRow("emoji cut in two at the 20th unit")
        << project << QStringList{QStringLiteral("scenes/") + nineteen + smile + QStringLiteral("take.lws")}
        << ExpectedBoxes{Script::nameTooLong(nineteen + QStringLiteral(".lws"), Answer::Yes)} << true
        << nineteen + QStringLiteral(".vul")
        << QStringList{QStringLiteral("scenes/") + nineteen + QStringLiteral(".lws")}
        << QStringList{QStringLiteral("scenes/") + nineteen + smile + QStringLiteral("take.lws -> scenes/") + nineteen +
                       QStringLiteral(".lws")};
    // Here the emoji fills units 19 and 20, so a cut at 20 keeps it whole and both the scene and
    // the archive names keep it. The row also runs the maximum-speed (zip) path.
    QTest::newRow("emoji whole at the 19th and 20th units, maximum speed")
        << project << QStringList{QStringLiteral("scenes/") + nineteen.left(18) + smile + QStringLiteral("take.lws")}
        << ExpectedBoxes{Script::nameTooLong(nineteen.left(18) + smile + QStringLiteral(".lws"), Answer::Yes)} << false
        << nineteen.left(18) + smile + QStringLiteral(".vul")
        << QStringList{QStringLiteral("scenes/") + nineteen.left(18) + smile + QStringLiteral(".lws")}
        << QStringList{QStringLiteral("scenes/") + nineteen.left(18) + smile + QStringLiteral("take.lws -> scenes/") +
                       nineteen.left(18) + smile + QStringLiteral(".lws")};

    // Project locations inside the base directory: its archive folder, its scratch folder temp,
    // and a folder of its own. All three get the same insideBase text.
    QTest::newRow("project in archive/") << QStringLiteral("{base}/archive/project") << QStringList{scene}
                                         << ExpectedBoxes{refused(insideBase)} << true << QString() << QStringList{}
                                         << QStringList{};
    QTest::newRow("project in temp/") << QStringLiteral("{base}/temp/project") << QStringList{scene}
                                      << ExpectedBoxes{refused(insideBase)} << true << QString() << QStringList{}
                                      << QStringList{};
    QTest::newRow("project in a folder of its own in the base directory")
        << QStringLiteral("{base}/projects/shot") << QStringList{scene} << ExpectedBoxes{refused(insideBase)} << true
        << QString() << QStringList{} << QStringList{};
    // The base directory itself gets its own text. So does the next row, where a link laid at the
    // location leads to it: the refusal goes by where the path leads, not by how it is written.
    QTest::newRow("project is the base directory")
        << QStringLiteral("{base}") << QStringList{scene}
        << ExpectedBoxes{refused(QStringLiteral(
               "The project directory is the KORVObinder directory ({base}), where the program keeps its own files "
               "and writes the archives. Please choose your project's own directory."))}
        << true << QString() << QStringList{} << QStringList{};
    QTest::newRow("project is the base directory through a link")
        << QStringLiteral("{scratch}/alias") << QStringList{QStringLiteral("{scratch}/alias -> {base}"), scene}
        << ExpectedBoxes{refused(QStringLiteral(
               "The project directory is the KORVObinder directory ({base}), where the program keeps its own files "
               "and writes the archives. Please choose your project's own directory."))}
        << true << QString() << QStringList{} << QStringList{};
    // {root} is a folder that holds the base directory, so this project would take in the
    // program's own files and the archive being written.
    QTest::newRow("project holds the base directory")
        << QStringLiteral("{root}") << QStringList{scene}
        << ExpectedBoxes{refused(QStringLiteral(
               "The project directory holds the KORVObinder directory ({base}): its archive would take in the "
               "program's own files and the archive being written. Please choose your project's own directory."))}
        << true << QString() << QStringList{} << QStringList{};

    // A link is planted where the program writes its log. The press must still succeed, the
    // outside file must keep its bytes so nothing was written through the link, and no log may
    // remain in the base directory afterwards.
    QTest::newRow("link at KORVObinder.log to a file outside")
        << project
        << QStringList{scene, QStringLiteral("{outside}/notes.txt"),
                       QStringLiteral("{base}/KORVObinder.log -> {outside}/notes.txt")}
        << ExpectedBoxes{} << true << QStringLiteral("shot.vul") << QStringList{scene} << QStringList{};
    // The same link, now to an outside folder, run on the zip path; the folder's old.log must keep
    // its bytes.
    QTest::newRow("link at KORVObinder.log to a folder outside, maximum speed")
        << project
        << QStringList{scene, QStringLiteral("{outside}/logs/old.log"),
                       QStringLiteral("{base}/KORVObinder.log -> {outside}/logs")}
        << ExpectedBoxes{} << false << QStringLiteral("shot.vul") << QStringList{scene} << QStringList{};
    // The scratch folder's name is a link to an outside folder that holds files. The success
    // checks require temp to be gone afterwards, while the outside snapshot requires frame.exr and
    // notes.txt to still be there, so clearing temp must not reach through the link.
    QTest::newRow("temp as a link to a folder with files")
        << project
        << QStringList{scene, QStringLiteral("{outside}/disk/frame.exr"), QStringLiteral("{outside}/disk/notes.txt"),
                       QStringLiteral("{base}/temp -> {outside}/disk")}
        << ExpectedBoxes{} << true << QStringLiteral("shot.vul") << QStringList{scene} << QStringList{};
    // temp already exists as a plain file before the press; the run must still succeed and leave
    // no temp behind.
    QTest::newRow("temp as a file") << project << QStringList{scene, QStringLiteral("{base}/temp")} << ExpectedBoxes{}
                                    << true << QStringLiteral("shot.vul") << QStringList{scene} << QStringList{};

    // Files named like the log lie in other folders of the base directory. The run must still
    // succeed with the usual archive; the checks for a leftover log look only at the top of the
    // base directory.
    QTest::newRow("stray KORVObinder.log in other folders of the base directory")
        << project
        << QStringList{scene, QStringLiteral("{base}/archive/kept/KORVObinder.log"),
                       QStringLiteral("{base}/unpacked/KORVObinder.log")}
        << ExpectedBoxes{} << true << QStringLiteral("shot.vul") << QStringList{scene} << QStringList{};
}

void TestHostileProjects::hostileProject()
{
    QFETCH(QString, location);
    QFETCH(QStringList, layout);
    QFETCH(ExpectedBoxes, boxes);
    QFETCH(bool, maximumCompression);
    QFETCH(QString, archive);
    QFETCH(QStringList, files);
    QFETCH(QStringList, renamed);

    TestSession ts;
    QVERIFY(openBase(ts));
    // placesOf gives the session's folders. The project is moved to the row's location with its
    // placeholders resolved, and every layout entry below is resolved against the same places.
    Places places = placesOf(ts);
    places.project = places.resolve(location);
    // The outside folder is made even for rows that lay nothing there, so that its snapshot can be
    // taken and compared.
    QVERIFY(makeDirectory(places.outside));
    QVERIFY(lay(places, layout));

    // Byte snapshots taken after laying and before the press, so comparing them afterwards shows
    // what the press changed. The linkMade test expects a symbolic link to appear in a snapshot as
    // "link to" plus its target, so replacing a link would show up too.
    const QMap<QString, QByteArray> projectBefore = snapshot(places.project);
    const QMap<QString, QByteArray> outsideBefore = snapshot(places.outside);
    const QMap<QString, QByteArray> archivesBefore = snapshot(ts.base() + QStringLiteral("/archive"));

    // Boxes are expected in the order they are scripted: the press first, then the row's own
    // boxes, then the two questions, which are scripted only when an archive is expected.
    Script::expectPress(ts, places.project + u'/');
    for (const ExpectedBox &box : std::as_const(boxes))
        ts.windows.expectMessage(box.title, places.resolve(box.text), box.buttons, box.answer);
    if (!archive.isEmpty()) {
        expectVersionQuestion(ts);
        ts.windows.expectMessage(QStringLiteral("Compression level"),
                                 QStringLiteral("Maximum compression? (if No, maximum speed)"), Buttons::YesNo,
                                 maximumCompression ? Answer::Yes : Answer::No);
    }
    // Every scripted box is answered during this call. The macro then compares the script with the
    // boxes that were actually shown.
    ProjectCheck::prepareProject(*ts.session);
    KORVO_VERIFY_SCRIPT(ts.windows);

    // Only the announced renames change the project; nothing outside it changes.
    QMap<QString, QByteArray> projectExpected = projectBefore;
    // Moves each file's old bytes from the old path to the new one. Example: for the emoji row,
    // the value under "scenes/" + nineteen + emoji + "take.lws" is taken out and inserted under
    // "scenes/" + nineteen + ".lws". A rename that was announced but not done therefore fails the
    // comparison below.
    for (const QString &rename : std::as_const(renamed))
        projectExpected.insert(rename.section(QStringLiteral(" -> "), 1),
                               projectExpected.take(rename.section(QStringLiteral(" -> "), 0, 0)));
    QCOMPARE(snapshot(places.project), projectExpected);
    QCOMPARE(snapshot(places.outside), outsideBefore);

    if (archive.isEmpty()) {
        // Refused before anything was disabled or written.
        QCOMPARE(ts.opener.opened, QStringList{places.project + u'/'});
        QVERIFY(ts.windows.lines(Gadget::LogBox).isEmpty());
        QCOMPARE(snapshot(ts.base() + QStringLiteral("/archive")), archivesBefore);
        QVERIFY(!QFileInfo::exists(ts.base() + QStringLiteral("/KORVObinder.log")));
        QVERIFY(!QFileInfo::exists(ts.base() + QStringLiteral("/ERROR_KORVObinder.log")));
        // The row whose project lies in temp made temp exist as the project's parent, so only that
        // row may leave it behind.
        QVERIFY(!QFileInfo::exists(ts.base() + QStringLiteral("/temp")) ||
                location.startsWith(QLatin1String("{base}/temp")));
        // Every gadget in both lists must be usable again.
        for (int gadget : busyGadgets + keptGadgets)
            QVERIFY(ts.windows.isEnabled(gadget));
        return;
    }

    const QString archivePath = ts.base() + QStringLiteral("/archive/") + archive;
    // The log box must show the success lines for this archive name, compared after normalising.
    QCOMPARE(normalised(ts.windows.lines(Gadget::LogBox)), successBox(ts.base(), archive));
    QCOMPARE(ts.opener.opened, QStringList{ts.base() + QStringLiteral("/archive")});
    const Listing listing = list(archivePath);
    // The archive keeps the .vul name whatever its format; the listed type shows which format was
    // actually written.
    QCOMPARE(listing.type, maximumCompression ? QStringLiteral("7z") : QStringLiteral("zip"));
    // A set of each expected path plus the run's own log at the archive's top level; any extra or
    // missing file fails the comparison.
    QCOMPARE(listing.files, QSet<QString>(files.cbegin(), files.cend()) << QStringLiteral("KORVObinder.log"));
    // Every counted entry must be a listed file or folder, so no entry of another kind can hide in
    // the count.
    QCOMPARE(listing.entryCount, listing.files.size() + listing.folders.size());
    QVERIFY2(listing.links.isEmpty(), qPrintable(listing.links.values().join(u' ')));
    // Each file's bytes are those of what the project names there, links followed.
    for (const QString &file : std::as_const(files))
        QCOMPARE(extract(archivePath, file), readFile(places.project + u'/' + file));
    // The packed log must start with the program's version line, so what went in under that name
    // is the run's own log.
    QVERIFY(extract(archivePath, QStringLiteral("KORVObinder.log")).startsWith("KORVObinder v1.6\n"));
    QVERIFY(!Script::entryExists(ts.base() + QStringLiteral("/KORVObinder.log")));
    QVERIFY(!Script::entryExists(ts.base() + QStringLiteral("/ERROR_KORVObinder.log")));
    // The scratch folder was the program's own and is cleared away.
    QVERIFY(!Script::entryExists(ts.base() + QStringLiteral("/temp")));
}

// A link made while the "Compression level" box is open is judged before 7za
// starts, with the same box as before the questions; the run then ends as one
// without an archive: the failure lines in the log, the log kept as the error
// log, the compression error box. `planted` lies in the base directory before
// the press (links at the program's own names must not be written through).
void TestHostileProjects::linkMadeDuringCompressionQuestion_data()
{
    // `planted` and `link` use the layout syntax of hostileProject: "->" makes a symbolic link,
    // "=>" a hard link, and a trailing "|" a named pipe. `line` is the link's expected line in the
    // box.
    QTest::addColumn<QStringList>("planted");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("line");
    // The box's head and tail are those of links unless an entry of another kind is among the problems.
    QTest::addColumn<bool>("links");

    QTest::newRow("link to the settings file")
        << QStringList{} << QStringLiteral("notes.txt -> {base}/KORVObinder.ini")
        << QStringLiteral("notes.txt: leads into the KORVObinder directory") << true;
    // The program's log and error log are planted as links to outside files. The outside snapshot
    // must match at the end, so the failure path wrote through neither link.
    QTest::newRow("link to the base directory, logs planted as links")
        << QStringList{QStringLiteral("{outside}/mine.log"), QStringLiteral("{outside}/error.log"),
                       QStringLiteral("{base}/KORVObinder.log -> {outside}/mine.log"),
                       QStringLiteral("{base}/ERROR_KORVObinder.log -> {outside}/error.log")}
        << QStringLiteral("all -> {base}") << QStringLiteral("all: leads into the KORVObinder directory") << true;
    // {project} is resolved when the link is laid, so the link points at the project's own scenes
    // folder.
    QTest::newRow("second link to a folder of the project")
        << QStringList{} << QStringLiteral("again -> {project}/scenes")
        << QStringLiteral("again: the same folder as scenes ({project}/scenes), which the farm would receive twice")
        << true;
    QTest::newRow("hard link to the settings file")
        << QStringList{} << QStringLiteral("scenes/login.lwo => {base}/KORVObinder.ini")
        << QStringLiteral("scenes/login.lwo: a hard link to one of the KORVObinder directory's own files") << true;
    // A pipe is not a link, so `links` is false and the box takes the entries' head and tail.
    QTest::newRow("named pipe") << QStringList{} << QStringLiteral("scenes/feed|")
                                << QStringLiteral("scenes/feed: a named pipe, not a file") << false;
}

void TestHostileProjects::linkMadeDuringCompressionQuestion()
{
    QFETCH(QStringList, planted);
    QFETCH(QString, link);
    QFETCH(QString, line);
    QFETCH(bool, links);

    TestSession ts;
    QVERIFY(openBase(ts));
    // Gives the hard-link row a settings file to link to; these bytes are plain text, not a saved
    // settings file.
    QVERIFY(writeFile(ts.base() + QStringLiteral("/KORVObinder.ini"), "login and password"));
    Places places = placesOf(ts);
    places.project = ts.scratch() + QStringLiteral("/project");
    QVERIFY(makeDirectory(places.outside));
    // Only the scene and any planted entries are laid before the press. The row's link is laid
    // later, from the compression box.
    QVERIFY(lay(places, QStringList{scene} + planted));
    const QMap<QString, QByteArray> projectBefore = snapshot(places.project);
    const QMap<QString, QByteArray> outsideBefore = snapshot(places.outside);
    const QMap<QString, QByteArray> archivesBefore = snapshot(ts.base() + QStringLiteral("/archive"));

    Script::expectPress(ts, places.project + u'/');
    expectVersionQuestion(ts);
    // Set inside the box's handler, so the check after the press proves that the handler ran and
    // that laying succeeded.
    bool laid = false;
    // The handler lays the link while this box is open, which is after the checks that ran before
    // the questions.
    ts.windows.expectMessage(QStringLiteral("Compression level"),
                             QStringLiteral("Maximum compression? (if No, maximum speed)"), Buttons::YesNo, Answer::Yes,
                             [&] { laid = lay(places, {link}); });
    // The same refusal box this entry would get before the questions, followed by the compression
    // error box.
    ts.windows.expectMessage(refused({}).title, places.resolve(links ? linkProblems({line}) : entryProblems({line})),
                             Buttons::Ok);
    ts.windows.expectMessage(errorTitle, failureText, Buttons::Ok);
    ProjectCheck::prepareProject(*ts.session);
    QVERIFY(laid);
    KORVO_VERIFY_SCRIPT(ts.windows);

    // Nothing was packed or changed but the link that was made.
    QMap<QString, QByteArray> projectExpected = projectBefore;
    // Takes the part before " -> ", then the part before " => ". Example: "scenes/login.lwo =>
    // {base}/KORVObinder.ini" has no " -> ", so the first step keeps the whole string and the
    // second gives "scenes/login.lwo".
    const QString linkName = link.section(QStringLiteral(" -> "), 0, 0).section(QStringLiteral(" => "), 0, 0);
    // The expected snapshot value depends on the kind. A pipe is keyed by its name without "|"
    // with the value "neither file nor folder". A hard link holds the linked file's bytes. A
    // symbolic link holds "link to" plus its resolved target, encoded for the file system.
    if (linkName.endsWith(u'|'))
        projectExpected.insert(linkName.chopped(1), "neither file nor folder");
    else if (link.contains(QStringLiteral(" => ")))
        projectExpected.insert(linkName, readFile(places.resolve(link.section(QStringLiteral(" => "), 1))));
    else
        projectExpected.insert(linkName,
                               "link to " + QFile::encodeName(places.resolve(link.section(QStringLiteral(" -> "), 1))));
    QCOMPARE(snapshot(places.project), projectExpected);
    QCOMPARE(snapshot(places.outside), outsideBefore);
    QCOMPARE(snapshot(ts.base() + QStringLiteral("/archive")), archivesBefore);
    QCOMPARE(ts.opener.opened, QStringList{places.project + u'/'});

    // The log box and the error log must hold the same failure lines after their heads.
    QCOMPARE(normalised(ts.windows.lines(Gadget::LogBox)), boxHead(false) + failureLines);
    const QString errorLog = ts.base() + QStringLiteral("/ERROR_KORVObinder.log");
    // The error log must be a file of its own. In the planted row its name was a link to an
    // outside file, and the outside snapshot shows that file unchanged.
    QVERIFY(!QFileInfo(errorLog).isSymLink());
    QCOMPARE(normalised(fileLines(readFile(errorLog))), fileHead(false) + failureLines);
    // The run's log is gone; only the error log remains.
    QVERIFY(!Script::entryExists(ts.base() + QStringLiteral("/KORVObinder.log")));
    // A failure after the questions must still leave every gadget enabled.
    for (int gadget : busyGadgets + keptGadgets)
        QVERIFY(ts.windows.isEnabled(gadget));
}

// What is no file or folder, or has a name the archive cannot carry, is refused
// once the questions about the project are answered, before anything is
// disabled or written: 7za would pack a pipe, a socket or a device as an empty
// file, and a name that is no UTF-8 would fail every preparation.
void TestHostileProjects::entriesThatCannotBePacked_data()
{
    QTest::addColumn<QStringList>("layout");
    QTest::addColumn<QString>("text");

    QTest::newRow("named pipe") << QStringList{scene, QStringLiteral("images/feed|")}
                                << entryProblems({QStringLiteral("images/feed: a named pipe, not a file")});
    QTest::newRow("socket") << QStringList{scene, QStringLiteral("render.sock=")}
                            << entryProblems({QStringLiteral("render.sock: a socket, not a file")});
    QTest::newRow("link to a device") << QStringList{scene, QStringLiteral("images/zero.tga -> /dev/null")}
                                      << entryProblems({QStringLiteral("images/zero.tga: a device file, not a file")});
    QTest::newRow("link to a named pipe outside")
        << QStringList{scene, QStringLiteral("{outside}/feed|"), QStringLiteral("images/feed -> {outside}/feed")}
        << entryProblems({QStringLiteral("images/feed: a named pipe, not a file")});
    QTest::newRow("link to the system's own files")
        << QStringList{scene, QStringLiteral("notes/env.txt -> /proc/self/environ")}
        << entryProblems({QStringLiteral(
               "notes/env.txt: leads to the computer's own system files, not to a file of the project")});
    QTest::newRow("link to a folder of the system's own")
        << QStringList{scene, QStringLiteral("process -> /proc/self")}
        << entryProblems(
               {QStringLiteral("process: leads to the computer's own system files, not to a file of the project")});
    QTest::newRow("file name that is not UTF-8")
        << QStringList{scene, QStringLiteral("images/caf\\xff.tga")}
        << entryProblems({QStringLiteral("images/caf\uFFFD.tga: a name that is not valid UTF-8")});
    QTest::newRow("folder name that is not UTF-8, named once")
        << QStringList{scene, QStringLiteral("plates\\xff/a.tga")}
        << entryProblems({QStringLiteral("plates\uFFFD: a name that is not valid UTF-8")});
}

void TestHostileProjects::entriesThatCannotBePacked()
{
    QFETCH(QStringList, layout);
    QFETCH(QString, text);

    TestSession ts;
    QVERIFY(openBase(ts));
    Places places = placesOf(ts);
    places.project = ts.scratch() + QStringLiteral("/project");
    QVERIFY(makeDirectory(places.outside));
    // Only the "named once" row ends with a layout entry whose folder name carries the \xff marker
    // followed by "/", so only that row takes this branch.
    if (layout.last().contains(QStringLiteral("\\xff/"))) {
        // A folder of that name, made before the file inside it.
        const QByteArray folder = SpecialEntries::withByteFF(places.project + QStringLiteral("/plates\\xff"));
        QVERIFY(QDir().mkpath(places.project) && ::mkdir(folder.constData(), 0700) == 0);
        QVERIFY(lay(places, layout.first(layout.size() - 1)));
        QVERIFY(writeFile(QFile::decodeName(folder + "/a.tga"), "a"));
    } else {
        QVERIFY(lay(places, layout));
    }
    // QTemporaryDir cannot remove a name that is no UTF-8; rm takes the bytes as they are.
    const auto removeProject = qScopeGuard([&] {
        // Runs when the test returns, including after a failed check further down, and removes the
        // project by its bytes.
        QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), places.project});
    });
    const QMap<QString, QByteArray> archivesBefore = snapshot(ts.base() + QStringLiteral("/archive"));

    Script::expectPress(ts, places.project + u'/');
    expectVersionQuestion(ts);
    // The refusal follows the version question; there is no compression question.
    ts.windows.expectMessage(refused({}).title, places.resolve(text), Buttons::Ok);
    ProjectCheck::prepareProject(*ts.session);
    KORVO_VERIFY_SCRIPT(ts.windows);

    // The same proof of a refusal before anything was written as in hostileProject: nothing opened
    // but the project, no log lines, the archive folder and both log files untouched, and every
    // gadget enabled.
    QCOMPARE(ts.opener.opened, QStringList{places.project + u'/'});
    QVERIFY(ts.windows.lines(Gadget::LogBox).isEmpty());
    QCOMPARE(snapshot(ts.base() + QStringLiteral("/archive")), archivesBefore);
    QVERIFY(!QFileInfo::exists(ts.base() + QStringLiteral("/KORVObinder.log")));
    QVERIFY(!QFileInfo::exists(ts.base() + QStringLiteral("/ERROR_KORVObinder.log")));
    for (int gadget : busyGadgets + keptGadgets)
        QVERIFY(ts.windows.isEnabled(gadget));
}

// Something put in the log's place after the program made it (here while the
// "Compression level" box is open) is never handed to 7za, nor kept as the
// error log: the archive holds the project alone, and the box says the log
// could not be added.
void TestHostileProjects::logReplacedBeforeItIsPacked_data()
{
    QTest::addColumn<QString>("replacement");

    // Each replacement is laid after the log has been removed: a link to the outside file, a link
    // to the outside folder, or a folder named like the log that holds inside.txt.
    QTest::newRow("link to a file outside") << QStringLiteral("{base}/KORVObinder.log -> {outside}/notes.txt");
    QTest::newRow("link to a folder outside") << QStringLiteral("{base}/KORVObinder.log -> {outside}/logs");
    QTest::newRow("a folder") << QStringLiteral("{base}/KORVObinder.log/inside.txt");
}

void TestHostileProjects::logReplacedBeforeItIsPacked()
{
    QFETCH(QString, replacement);

    TestSession ts;
    QVERIFY(openBase(ts));
    Places places = placesOf(ts);
    places.project = ts.scratch() + QStringLiteral("/project");
    QVERIFY(makeDirectory(places.outside));
    // notes.txt and logs/old.log give the links real targets, whose bytes the outside snapshot
    // guards.
    QVERIFY(lay(places, {scene, QStringLiteral("{outside}/notes.txt"), QStringLiteral("{outside}/logs/old.log")}));
    const QMap<QString, QByteArray> projectBefore = snapshot(places.project);
    const QMap<QString, QByteArray> outsideBefore = snapshot(places.outside);
    const QString log = ts.base() + QStringLiteral("/KORVObinder.log");

    Script::expectPress(ts, places.project + u'/');
    expectVersionQuestion(ts);
    bool replaced = false;
    // The handler deletes the log the program has made by then and lays the replacement.
    // QFile::remove returns false if there is no log to remove, and `replaced` then stays false.
    ts.windows.expectMessage(QStringLiteral("Compression level"),
                             QStringLiteral("Maximum compression? (if No, maximum speed)"), Buttons::YesNo, Answer::Yes,
                             [&] { replaced = QFile::remove(log) && lay(places, {replacement}); });
    ProjectCheck::prepareProject(*ts.session);
    QVERIFY(replaced);
    KORVO_VERIFY_SCRIPT(ts.windows);

    // After the usual success lines comes one more, saying the log was not added.
    QCOMPARE(normalised(ts.windows.lines(Gadget::LogBox)),
             successBox(ts.base(), QStringLiteral("shot.vul"))
                 << QStringLiteral("The log file could not be added to the archive."));
    const Listing listing = list(ts.base() + QStringLiteral("/archive/shot.vul"));
    // Only the scene: neither the planted file nor the folder's content went into the archive
    // under the log's name.
    QCOMPARE(listing.files, QSet<QString>{scene});
    QCOMPARE(listing.entryCount, listing.files.size() + listing.folders.size());
    QCOMPARE(snapshot(places.project), projectBefore);
    // The outside bytes are unchanged, so nothing was written through a link at the log's name.
    QCOMPARE(snapshot(places.outside), outsideBefore);
    QVERIFY(!Script::entryExists(ts.base() + QStringLiteral("/ERROR_KORVObinder.log")));
}

// The login and password never reach an archive: not through a hard link a
// save of the settings left holding an earlier settings file, nor through a
// copy of one, wherever it lies. `how` says how the settings reach the
// project: "saved since" (a hard link, then a save), "copy", "copy with
// Windows line ends". `packed` is what the archive holds besides the log, or
// empty for the refusal with `line`, among the entries that cannot be packed.
void TestHostileProjects::settingsNeverPacked_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("packed");

    // An empty `packed` means a refusal with `line`; both copy rows expect the same line.
    QTest::newRow("a hard link to the settings, saved since")
        << QStringLiteral("saved since") << QString() << QStringList{scene, QStringLiteral("notes/readme.txt")};
    const QString copy =
        QStringLiteral("notes/readme.txt: a copy of KORVObinder's settings, which hold your farm login and password");
    QTest::newRow("an earlier settings file") << QStringLiteral("copy") << copy << QStringList{};
    QTest::newRow("an earlier settings file with Windows line ends")
        << QStringLiteral("copy with Windows line ends") << copy << QStringList{};
}

void TestHostileProjects::settingsNeverPacked()
{
    QFETCH(QString, how);
    QFETCH(QString, line);
    QFETCH(QStringList, packed);

    TestSession ts;
    QVERIFY(openBase(ts));
    Places places = placesOf(ts);
    places.project = ts.scratch() + QStringLiteral("/project");
    QVERIFY(lay(places, {scene, QStringLiteral("notes/")}));
    // Five settings values for the save; only the second is searched for below, in its encoded
    // form.
    ts.session->settings = {QStringLiteral("alice"), QStringLiteral("s3cret"), ts.base(), QStringLiteral("No"),
                            QStringLiteral("updates.example.test")};
    QVERIFY(SettingsFile::save(*ts.session));
    const QString settings = SettingsFile::path(ts.base());
    const QString readme = places.project + QStringLiteral("/notes/readme.txt");
    // The password as the saved file holds it, after CredentialBlock::encode. Searching for these
    // bytes finds the secret in any file that carries it.
    const QByteArray secret = CredentialBlock::encode(QStringLiteral("s3cret")).toLatin1();
    if (how == QLatin1String("saved since")) {
        // ::link gives the settings file's current contents a second name, readme.txt, and returns
        // 0 on success.
        QCOMPARE(::link(settings.toUtf8().constData(), readme.toUtf8().constData()), 0);
        // The program's quit, as every normal run ends.
        QVERIFY(SettingsFile::save(*ts.session));
    } else {
        // A byte copy of the saved settings. In the last row every \n becomes \r\n, so that copy
        // no longer matches the settings byte for byte, yet it must still be refused.
        QByteArray bytes = readFile(settings);
        if (how.endsWith(QLatin1String("line ends")))
            bytes.replace("\n", "\r\n");
        QVERIFY(writeFile(readme, bytes));
    }
    // Taken after the links and saves, so it holds what readme.txt contains at the moment of the
    // press.
    const QMap<QString, QByteArray> projectBefore = snapshot(places.project);

    Script::expectPress(ts, places.project + u'/');
    expectVersionQuestion(ts);
    // A copy is refused with the entries' box after the version question; the hard-link row goes
    // on to the compression question and packs.
    if (packed.isEmpty()) {
        ts.windows.expectMessage(refused({}).title, entryProblems({line}), Buttons::Ok);
    } else {
        ts.windows.expectMessage(QStringLiteral("Compression level"),
                                 QStringLiteral("Maximum compression? (if No, maximum speed)"), Buttons::YesNo,
                                 Answer::Yes);
    }
    ProjectCheck::prepareProject(*ts.session);
    KORVO_VERIFY_SCRIPT(ts.windows);
    // In every row the project keeps exactly the bytes it had before the press.
    QCOMPARE(snapshot(places.project), projectBefore);
    // In the packing row, readme.txt must not hold the encoded password by the time of the press,
    // so after the second save that name no longer carries it. The refusal rows skip this check.
    QVERIFY(!projectBefore.value(QStringLiteral("notes/readme.txt")).contains(secret) || packed.isEmpty());

    const QString archive = ts.base() + QStringLiteral("/archive/shot.vul");
    if (packed.isEmpty()) {
        // A refusal writes no archive.
        QVERIFY(!QFileInfo::exists(archive));
        return;
    }
    // The packing row must list the scene, the readme and the log, and no packed file may contain
    // the encoded password.
    QCOMPARE(list(archive).files, QSet<QString>(packed.cbegin(), packed.cend()) << QStringLiteral("KORVObinder.log"));
    for (const QString &file : std::as_const(packed))
        QVERIFY2(!extract(archive, file).contains(secret), qPrintable(file));
}

// A file the scene names outside the project that must not go to the farm is
// named in "Missing files" as one that cannot be read, never offered as a copy:
// a file of the system's own (what /proc holds of the program would be
// packed as empty files, and its environment with it) or an earlier settings file.
void TestHostileProjects::unsendableOutsideFiles_data()
{
    QTest::addColumn<QString>("name");

    // Three system files that exist on a Linux system, and one outside path that exists only once
    // the test writes a settings copy there.
    QTest::newRow("the program's environment") << QStringLiteral("/proc/self/environ");
    QTest::newRow("the system's processor list") << QStringLiteral("/proc/cpuinfo");
    QTest::newRow("the processors online") << QStringLiteral("/sys/devices/system/cpu/online");
    QTest::newRow("an earlier settings file") << QStringLiteral("{outside}/old settings.ini");
}

void TestHostileProjects::unsendableOutsideFiles()
{
    QFETCH(QString, name);

    TestSession ts;
    QVERIFY(openBase(ts));
    Places places = placesOf(ts);
    places.project = ts.scratch() + QStringLiteral("/project");
    QVERIFY(makeDirectory(places.outside));
    const QString written = places.resolve(name);
    // Only the settings row takes this branch: the /proc and /sys files already exist, so nothing
    // is written over them.
    if (!QFileInfo::exists(written)) {
        ts.session->settings = {QStringLiteral("alice"), QStringLiteral("s3cret"), ts.base(), QStringLiteral("No"),
                                QStringLiteral("updates.example.test")};
        QVERIFY(SettingsFile::save(*ts.session));
        // The copy lies outside the project, under a name with a space.
        QVERIFY(QFile::copy(SettingsFile::path(ts.base()), written));
    }
    QVERIFY(makeDirectory(places.project + QStringLiteral("/scenes")));
    // The scene fixture names `written` as a background image, so the program looks for that file
    // outside the project.
    QVERIFY(writeFile(places.project + u'/' + scene,
                      LightwaveFixture::scene({}, {"BGImage " + written.toUtf8(), "AddCamera 30000000"})));
    const QMap<QString, QByteArray> projectBefore = snapshot(places.project);
    const QMap<QString, QByteArray> archivesBefore = snapshot(ts.base() + QStringLiteral("/archive"));

    Script::expectPress(ts, places.project + u'/');
    expectVersionQuestion(ts);
    // Each case is named as a file that cannot be read, never offered as a copy. Answering No ends
    // the press.
    ts.windows.expectMessage(QStringLiteral("Missing files"),
                             written + QStringLiteral(" (cannot be read)\nThe farm will not find these files. "
                                                      "Continue anyway?"),
                             Buttons::YesNo, Answer::No);
    ProjectCheck::prepareProject(*ts.session);
    KORVO_VERIFY_SCRIPT(ts.windows);
    // After the No, the project, the archives and the log are as they were before the press.
    QCOMPARE(snapshot(places.project), projectBefore);
    QCOMPARE(snapshot(ts.base() + QStringLiteral("/archive")), archivesBefore);
    QVERIFY(!QFileInfo::exists(ts.base() + QStringLiteral("/KORVObinder.log")));
}

// As a user who may not read them (the tests run as the superuser, who reads
// everything): a file, a folder, a file behind a link and an outside file the
// scene names. Each is found before anything is written: the project's in the
// refusal of its entries, the outside one in "Missing files" as one that
// cannot be read. `locked` are the entries made unreadable (mode 000); the
// last box's title and text follow the version question.
void TestHostileProjects::unreadableForTheUser_data()
{
    QTest::addColumn<QStringList>("layout");
    QTest::addColumn<QStringList>("locked");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    // The refusal title, shared by the three rows that lock project entries.
    const QString invalid = refused({}).title;
    QTest::newRow("a file") << QStringList{scene, QStringLiteral("images/secret.tga")}
                            << QStringList{QStringLiteral("{project}/images/secret.tga")} << invalid
                            << entryProblems({QStringLiteral(
                                   "images/secret.tga: cannot be read with your permissions, so the farm cannot get "
                                   "it")});
    QTest::newRow("a folder") << QStringList{scene, QStringLiteral("plates/a.tga")}
                              << QStringList{QStringLiteral("{project}/plates")} << invalid
                              << entryProblems({QStringLiteral(
                                     "plates: a folder that cannot be opened with your permissions, so the farm "
                                     "cannot get what it holds")});
    QTest::newRow("a file behind a link")
        << QStringList{scene, QStringLiteral("{outside}/locked.tga"),
                       QStringLiteral("images/locked.tga -> {outside}/locked.tga")}
        << QStringList{QStringLiteral("{outside}/locked.tga")} << invalid
        << entryProblems(
               {QStringLiteral("images/locked.tga: cannot be read with your permissions, so the farm cannot get it")});
    // This row lays only plate.tga, the file that every row's scene names. The other rows never
    // lay plate.tga, yet their script has the refusal right after the version question and no
    // Missing files box.
    QTest::newRow("an outside file the scene names")
        << QStringList{QStringLiteral("{outside}/plate.tga")} << QStringList{QStringLiteral("{outside}/plate.tga")}
        << QStringLiteral("Missing files")
        << QStringLiteral("{outside}/plate.tga (cannot be read)\nThe farm will not find these files. Continue anyway?");
}

void TestHostileProjects::unreadableForTheUser()
{
    QFETCH(QStringList, layout);
    QFETCH(QStringList, locked);
    QFETCH(QString, title);
    QFETCH(QString, text);
    // Becoming another user needs the superuser; any other run skips this test.
    if (::geteuid() != 0)
        QSKIP("Only the superuser can become another user for the press");

    TestSession ts;
    QVERIFY(openBase(ts));
    Places places = placesOf(ts);
    places.project = ts.scratch() + QStringLiteral("/project");
    QVERIFY(makeDirectory(places.outside));
    QVERIFY(makeDirectory(places.project + QStringLiteral("/scenes")));
    // Every row's scene names {outside}/plate.tga as a background image.
    QVERIFY(writeFile(
        places.project + u'/' + scene,
        LightwaveFixture::scene({}, {"BGImage " + places.outside.toUtf8() + "/plate.tga", "AddCamera 30000000"})));
    QVERIFY(lay(places, layout));
    // The test goes on only if user.owns() holds for the test tree.
    const AnotherUser user(places.root);
    QVERIFY(user.owns());
    for (const QString &entry : std::as_const(locked))
        QCOMPARE(::chmod(places.resolve(entry).toUtf8().constData(), 0), 0);
    const QMap<QString, QByteArray> archivesBefore = snapshot(ts.base() + QStringLiteral("/archive"));

    Script::expectPress(ts, places.project + u'/');
    expectVersionQuestion(ts);
    // Missing files is a yes/no question, answered No; the refusal box offers only Ok.
    ts.windows.expectMessage(title, places.resolve(text), title.startsWith(u'M') ? Buttons::YesNo : Buttons::Ok,
                             Answer::No);
    {
        // The other user is active only inside this scope; the checks after it run as the
        // superuser again.
        const AnotherUser::During during(user);
        QVERIFY(during.active());
        ProjectCheck::prepareProject(*ts.session);
    }
    KORVO_VERIFY_SCRIPT(ts.windows);
    QCOMPARE(snapshot(ts.base() + QStringLiteral("/archive")), archivesBefore);
    QVERIFY(!QFileInfo::exists(ts.base() + QStringLiteral("/KORVObinder.log")));
    QVERIFY(!QFileInfo::exists(ts.base() + QStringLiteral("/ERROR_KORVObinder.log")));
}

// A scene whose new name the disk refuses (here a volume mounted read-only):
// the box says so, and nothing is written.
void TestHostileProjects::renameRefusedByTheDisk()
{
    TestSession ts;
    QVERIFY(openBase(ts));
    Places places = placesOf(ts);
    places.project = ts.scratch() + QStringLiteral("/project");
    // A space in the scene's name, which the expected box shows becoming an underscore.
    QVERIFY(lay(places, {QStringLiteral("scenes/my shot.lws")}));
    // Mounts the project read-only; mounted() is false when that is not possible, and the test is
    // then skipped.
    const ReadOnlyMount mount(places.project);
    if (!mount.mounted())
        QSKIP("A read-only mount needs the superuser");
    const QMap<QString, QByteArray> projectBefore = snapshot(places.project);

    Script::expectPress(ts, places.project + u'/');
    // The error comes right after the press, with no version question scripted before it.
    ts.windows.expectMessage(
        QStringLiteral("KORVObinder error"),
        places.resolve(QStringLiteral("The scene file 'my shot.lws' could not be renamed to 'my_shot.lws' in "
                                      "{project}/scenes. Please check that the folder can be written to, then "
                                      "prepare the project again.")),
        Buttons::Ok);
    ProjectCheck::prepareProject(*ts.session);
    KORVO_VERIFY_SCRIPT(ts.windows);
    // The read-only project is unchanged, and no log was started.
    QCOMPARE(snapshot(places.project), projectBefore);
    QVERIFY(!QFileInfo::exists(ts.base() + QStringLiteral("/KORVObinder.log")));
}

// QTEST_GUILESS_MAIN builds main() on a QCoreApplication, without a GUI application object.
QTEST_GUILESS_MAIN(TestHostileProjects)
#include "tst_hostile_projects.moc"
