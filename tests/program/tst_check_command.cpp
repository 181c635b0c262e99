/*
 * Runs the `--check` command in this process through CheckCommand::run, and as the real program
 * started without a display, and holds it against the window's "Prepare project" press on the same
 * folder. Each row's Fixture lays out a project in a scratch folder, snapshots the whole tree,
 * runs the command, compares status and text or JSON, then compares the snapshot again.
 * toldByCheck and toldByWindow reduce the JSON report and the window's shown boxes to one Told
 * record, so windowAgrees can compare verdict, box titles and refusal. runProgram gives the
 * started program a child-process modifier that can redirect its output, change its user or
 * working folder, or exec it with raw bytes.
 */
#include "another_user.h"
#include "check_command.h"
#include "laid_entries.h"
#include "lightwave_fixtures.h"
#include "platform/file_lock.h"
#include "prepare/check/project_check.h"
#include "shell/main_window.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

using ByteMap = QMap<QString, QByteArray>;

// `KORVObinder --check`: the checks of "Prepare project" without a window, on
// real projects in a temporary folder, and the real program started without a
// display. Whatever the project holds, nothing on the disk changes: the folder
// that holds the project, the base directory and the files outside is the
// same, byte for byte, before and after.
class TestCheckCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void check_data();
    void check();
    void windowAgrees_data();
    void windowAgrees();
    void anotherPreparationRunning();
    void usage_data();
    void usage();
    void realProgramWithoutDisplay_data();
    void realProgramWithoutDisplay();
    void windowOrCheck_data();
    void windowOrCheck();
    void reportNotWritten_data();
    void reportNotWritten();
    void asAnotherUser_data();
    void asAnotherUser();
    void renameRefusedByTheDisk();
    void foldersNamedInOtherEncodings_data();
    void foldersNamedInOtherEncodings();
    void pathsPastTheSystemsLimit();
};

namespace {

// The project copied into the fixture when a row's fromExample is true.
const QString example = QStringLiteral(KORVO_EXAMPLES_DIRECTORY "/lightwave_project");

// A project in a temporary folder: the example project or an empty folder,
// then the entries laid out (see lay()), the files written and the entries removed.
struct Fixture
{
    TestSession ts;
    // The braced names rows use ({project}, {outside}, {base}, {scratch}) are turned into paths
    // through places.resolve.
    Places places;

    Fixture()
        : places(placesOf(ts))
    {
        // The project is put below the scratch folder, replacing what placesOf gave.
        places.project = ts.scratch() + QStringLiteral("/project");
    }

    // Folders are made first, then the example is copied, entries are laid, files are written and
    // entries are removed, in that order. Removal must come last: "scenes/my shot.lws =>
    // {project}/scenes/crate_turntable.lws" links a new name to the example scene, and only then
    // is the old name removed, which leaves one scene under the new name. The first step that
    // fails makes the result false.
    bool build(bool fromExample, const QStringList &layout, const ByteMap &written, const QStringList &removed)
    {
        if (!QDir().mkpath(places.project) || !QDir().mkpath(places.outside) || !QDir().mkpath(places.base))
            return false;
        if (fromExample && !copyTree(example, places.project))
            return false;
        if (!lay(places, layout))
            return false;
        for (auto it = written.cbegin(); it != written.cend(); ++it) {
            const QString path = places.resolve(it.key());
            // Contents are resolved as well as keys, so a written scene can name
            // {outside}/crate.lwo by its real path.
            if (!QDir().mkpath(QFileInfo(path).path()) ||
                !writeFile(path, places.resolve(QString::fromUtf8(it.value())).toUtf8()))
                return false;
        }
        for (const QString &entry : removed) {
            const QString path = places.project + u'/' + entry;
            // A folder is removed with everything in it and a file alone; an entry that cannot be
            // removed fails the build.
            if (!(QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path)))
                return false;
        }
        return true;
    }

    // The first element stands for argv[0]. Callers starting the real program drop it with mid(1),
    // because QProcess takes the program apart.
    QStringList arguments(const QStringList &options) const
    {
        QStringList resolved{QStringLiteral("KORVObinder")};
        for (const QString &option : options)
            resolved.append(places.resolve(option));
        return resolved;
    }

    // The command run in this process, against the fixture's base directory.
    int run(const QStringList &options, QString &out, QString &err) const
    {
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        // Runs in this process against the session's context, so the base directory is the
        // fixture's own and not the installed one.
        return CheckCommand::run(arguments(options), ts.session->context, outStream, errStream);
    }
};

QByteArray scene(const QList<QByteArray> &objects, const QList<QByteArray> &lines = {})
{
    return LightwaveFixture::scene(objects, lines);
}

// What is wrong with a report against the lines a row expects, or nothing:
// each expected line is there whole and in order, and every block of the
// report is one the row expects (its first line named), so a finding the row
// does not name fails it. The head (project and scene) and the closing line of
// a report with or without findings are left to the status.
QString unexpectedIn(const QString &out, const Places &places, const QStringList &expected)
{
    // Each expected line is resolved, then searched from just past the previous match. A line must
    // equal a whole report line, and a row's lines must appear in the report's order.
    const QStringList lines = out.split(u'\n');
    QStringList wanted;
    qsizetype from = 0;
    for (const QString &line : expected) {
        wanted.append(places.resolve(line));
        const qsizetype at = lines.indexOf(wanted.constLast(), from);
        if (at < 0)
            return line + QStringLiteral(" not in order in:\n") + out;
        from = at + 1;
    }
    static const QStringList closing{QStringLiteral("Nothing to report: the project would be packed as it is."),
                                     QStringLiteral("The window would ask about or tell of the findings above "
                                                    "before packing.")};
    // A non-empty line that follows an empty one starts a block. Starting at 1 leaves the head's
    // first line out. A block heading that is neither a closing line nor one of the row's lines
    // fails, so a row expecting only "Missing files" fails if a "Render settings" block also
    // appears.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (lines.at(i - 1).isEmpty() && !line.isEmpty() && !closing.contains(line) && !wanted.contains(line))
            return QStringLiteral("A block the row does not expect, '") + line + QStringLiteral("', in:\n") + out;
    }
    return {};
}

} // namespace

void TestCheckCommand::check_data()
{
    QTest::addColumn<bool>("fromExample");
    QTest::addColumn<QStringList>("layout");
    QTest::addColumn<ByteMap>("written");
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("lines");

    // The default check on the fixture's project, without answers as options.
    const QStringList check{QStringLiteral("--check"), QStringLiteral("{project}")};
    const QString refused = QStringLiteral("The project would be refused:");
    const QString invalid = QStringLiteral("Error: not a valid Lightwave project!");
    const QString error = QStringLiteral("KORVObinder error");

    QTest::newRow("the example project")
        << true << QStringList{} << ByteMap{} << QStringList{} << check << 0
        << QStringList{QStringLiteral("Project: {project}/"), QStringLiteral("Scene: crate_turntable.lws"),
                       QStringLiteral("Nothing to report: the project would be packed as it is.")};
    // Removing the bump image the example object names leaves one missing file: status 1,
    // findings.
    QTest::newRow("a missing file")
        << true << QStringList{} << ByteMap{} << QStringList{QStringLiteral("images/crate_bump.tga")} << check << 1
        << QStringList{QStringLiteral("Missing files"),
                       QStringLiteral("   images/crate_bump.tga (named in objects/crate.lwo)"),
                       QStringLiteral("The window would ask about or tell of the findings above before packing.")};
    // Blanks are replaced first, then extra dots, each rename working from the previous name:
    // "crate turn.v2.lws" becomes "crate_turn.v2.lws", then "crate_turn_v2.lws".
    QTest::newRow("a scene with blanks and dots")
        << true << QStringList{QStringLiteral("scenes/crate turn.v2.lws => {project}/scenes/crate_turntable.lws")}
        << ByteMap{} << QStringList{QStringLiteral("scenes/crate_turntable.lws")} << check << 1
        << QStringList{QStringLiteral("Scene: crate turn.v2.lws"),
                       QStringLiteral("Error: unauthorized space(s) in scene name"),
                       QStringLiteral("   'crate turn.v2.lws' would be renamed to 'crate_turn.v2.lws'"),
                       QStringLiteral("Error: extra dots in scene name"),
                       QStringLiteral("   'crate_turn.v2.lws' would be renamed to 'crate_turn_v2.lws'")};
    QTest::newRow("a project without scenes")
        << true << QStringList{} << ByteMap{} << QStringList{QStringLiteral("scenes")} << check << 2
        << QStringList{refused, invalid,
                       QStringLiteral("There is no 'scenes' subdirectory in your project directory!")};
    // fromExample is false and no folder is made there, so the project directory does not exist at
    // all.
    QTest::newRow("a folder that is not there")
        << false << QStringList{} << ByteMap{} << QStringList{}
        << QStringList{QStringLiteral("--check"), QStringLiteral("{scratch}/elsewhere")} << 2
        << QStringList{refused, invalid,
                       QStringLiteral("The project directory {scratch}/elsewhere is not there, or cannot be read.")};
    QTest::newRow("two scenes")
        << true << QStringList{QStringLiteral("scenes/other.lws")} << ByteMap{} << QStringList{} << check << 2
        << QStringList{refused, QStringLiteral("There are several .lws scenes in the 'scenes' subdirectory!")};
    // A folder already named my_shot.lws takes the name the blank rename would give, so the rename
    // is told and then refused.
    QTest::newRow("the new name already taken")
        << true
        << QStringList{QStringLiteral("scenes/my shot.lws => {project}/scenes/crate_turntable.lws"),
                       QStringLiteral("scenes/my_shot.lws/")}
        << ByteMap{} << QStringList{QStringLiteral("scenes/crate_turntable.lws")} << check << 2
        << QStringList{QStringLiteral("Error: unauthorized space(s) in scene name"),
                       QStringLiteral("   'my shot.lws' would be renamed to 'my_shot.lws'"), refused, error,
                       QStringLiteral("The scene file 'my shot.lws' cannot be renamed to 'my_shot.lws': a file or "
                                      "folder of that name already exists in {project}/scenes. Please rename or "
                                      "remove one of them, then prepare the project again.")};
    QTest::newRow("radiosity named for 9.6")
        << true << QStringList{QStringLiteral("radiositycache/")} << ByteMap{} << QStringList{} << check << 2
        << QStringList{refused, error,
                       QStringLiteral("The radiosity directory must be called 'radiosity' with Lightwave version >= "
                                      "10, please correct it.")};
    // --lightwave-9 turns the radiosity rule around: now "radiosity" is the wrong name.
    QTest::newRow("a 9.6 project, radiosity named for 10")
        << true << QStringList{QStringLiteral("radiosity/")} << ByteMap{} << QStringList{}
        << check + QStringList{QStringLiteral("--lightwave-9")} << 2
        << QStringList{refused, QStringLiteral("The radiosity directory must be called 'radiositycache' with "
                                               "Lightwave 9.6, please correct it.")};
    QTest::newRow("32-bit plug-ins without their configuration")
        << true << QStringList{} << ByteMap{} << QStringList{} << check + QStringList{QStringLiteral("--32-bit")} << 2
        << QStringList{refused, QStringLiteral("The LWEXT10.CFG or LWEXT11.CFG file is needed in your project "
                                               "directory.")};
    // With both options the 9.6 configuration file is accepted, and the example passes with status
    // 0.
    QTest::newRow("a 9.6 project's 32-bit configuration")
        << true << QStringList{QStringLiteral("LWEXT9.CFG")} << ByteMap{} << QStringList{}
        << check + QStringList{QStringLiteral("--lightwave-9"), QStringLiteral("--32-bit")} << 0
        << QStringList{QStringLiteral("Nothing to report: the project would be packed as it is.")};

    // A scene whose one object lies in {outside}, and that object with no images, shared by the
    // next two rows.
    const ByteMap outsideObject{{QStringLiteral("{project}/scenes/shot.lws"), scene({"{outside}/crate.lwo"})},
                                {QStringLiteral("{outside}/crate.lwo"), LightwaveFixture::objectWithStills({})}};
    QTest::newRow("an object outside the project")
        << false << QStringList{} << outsideObject << QStringList{} << check << 1
        << QStringList{QStringLiteral("Files outside the project"),
                       QStringLiteral("{outside}/crate.lwo (named in scenes/shot.lws)"),
                       QStringLiteral("Copies of files outside the project added to the archive:"),
                       QStringLiteral("   {outside}/crate.lwo as KORVObinder_outside_files{outside}/crate.lwo")};
    // With --leave-outside-files the object is not copied into the archive, so it is reported as
    // missing instead.
    QTest::newRow("an object outside the project, left there")
        << false << QStringList{} << outsideObject << QStringList{}
        << check + QStringList{QStringLiteral("--leave-outside-files")} << 1
        << QStringList{QStringLiteral("Missing files"),
                       QStringLiteral("   {outside}/crate.lwo (named in scenes/shot.lws)")};
    // The scene has no FramesPerSecond line, and the row expects 30 frames per second; no save
    // lines means nothing is saved.
    QTest::newRow("a scene that saves nothing")
        << false << QStringList{}
        << ByteMap{{QStringLiteral("{project}/scenes/shot.lws"),
                    "LWSC\n5\n\nFirstFrame 1\nLastFrame 60\n\nAddCamera 30000000\nCameraName Camera\n"}}
        << QStringList{} << check << 1
        << QStringList{QStringLiteral("Render settings"),
                       QStringLiteral("Nothing is saved: the scene saves no RGB images, no alpha images and no "
                                      "animation, and uses no image filter that could save them."),
                       QStringLiteral("Frames: 1 to 60, step 1 (60 frames) at 30 frames per second")};

    // The trailing "|" in a layout entry makes a named pipe, which refuses the project outright.
    QTest::newRow("a named pipe") << true << QStringList{QStringLiteral("images/feed|")} << ByteMap{} << QStringList{}
                                  << check << 2
                                  << QStringList{refused, QStringLiteral("images/feed: a named pipe, not a file")};
    QTest::newRow("a link that points nowhere")
        << true << QStringList{QStringLiteral("images/old.png -> {scratch}/gone.png")} << ByteMap{} << QStringList{}
        << check << 2 << QStringList{refused, QStringLiteral("images/old.png: points nowhere")};
    // Two layout entries: the first makes the settings file in the base directory, the second
    // hard-links a project file to it.
    QTest::newRow("a hard link to the settings")
        << true
        << QStringList{QStringLiteral("{base}/KORVObinder.ini"),
                       QStringLiteral("images/notes.txt => {base}/KORVObinder.ini")}
        << ByteMap{} << QStringList{} << check << 2
        << QStringList{refused,
                       QStringLiteral("images/notes.txt: a hard link to one of the KORVObinder directory's own files")};
    QTest::newRow("a project inside the base directory")
        << false << QStringList{QStringLiteral("{base}/shot/scenes/shot.lws")} << ByteMap{} << QStringList{}
        << QStringList{QStringLiteral("--check"), QStringLiteral("{base}/shot")} << 2
        << QStringList{refused, QStringLiteral("The project directory lies inside the KORVObinder directory ({base}), "
                                               "where the program writes and clears its archives and scratch files. "
                                               "Please move your project out of it, then prepare it again.")};
    // The lines of a KORVObinder settings file with its login and password lines, written as a
    // plain text file in the next rows.
    const QByteArray settings = ";KORVO login (crypted - do not modify)\n"
                                "YQBsAGkAYwBlAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA==\n"
                                ";KORVO password (crypted - do not modify)\n"
                                "cwAzAGMAcgBlAHQAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA==\n";
    // Inside the project, a file with those contents refuses the project whatever its name.
    QTest::newRow("an earlier settings file in the project")
        << true << QStringList{} << ByteMap{{QStringLiteral("{project}/notes/readme.txt"), settings}} << QStringList{}
        << check << 2
        << QStringList{refused, QStringLiteral("notes/readme.txt: a copy of KORVObinder's settings, which hold your "
                                               "farm login and password")};
    // The same contents outside the project, named by the scene, are only a missing file that
    // cannot be read: status 1, not a refusal.
    QTest::newRow("an earlier settings file the scene names")
        << false << QStringList{}
        << ByteMap{{QStringLiteral("{project}/scenes/shot.lws"), scene({}, {"BGImage {outside}/old.ini"})},
                   {QStringLiteral("{outside}/old.ini"), settings}}
        << QStringList{} << check << 1
        << QStringList{QStringLiteral("Missing files"), QStringLiteral("   {outside}/old.ini (cannot be read)")};
    // A link inside the project that leads into /proc refuses the project, while a scene naming
    // such a path (next row) is only a missing file.
    QTest::newRow("a link to the system's own files")
        << true << QStringList{QStringLiteral("notes/env.txt -> /proc/self/environ")} << ByteMap{} << QStringList{}
        << check << 2
        << QStringList{refused, QStringLiteral("notes/env.txt: leads to the computer's own system files, not to a "
                                               "file of the project")};
    QTest::newRow("a scene naming the system's own files")
        << false << QStringList{}
        << ByteMap{{QStringLiteral("{project}/scenes/shot.lws"), scene({}, {"BGImage /proc/self/environ"})}}
        << QStringList{} << check << 1
        << QStringList{QStringLiteral("Missing files"), QStringLiteral("   /proc/self/environ (cannot be read)")};
    QTest::newRow("the folder after the end of the options")
        << true << QStringList{} << ByteMap{} << QStringList{}
        << QStringList{QStringLiteral("--check"), QStringLiteral("--"), QStringLiteral("{project}")} << 0
        << QStringList{QStringLiteral("Project: {project}/"),
                       QStringLiteral("Nothing to report: the project would be packed as it is.")};
    // ".." is taken from the link's target: {scratch}/jump is {project}/scenes, so jump/.. is the
    // project and not the scratch folder.
    QTest::newRow("a folder reached by going up from a link's target")
        << true << QStringList{QStringLiteral("{scratch}/jump -> {project}/scenes")} << ByteMap{} << QStringList{}
        << QStringList{QStringLiteral("--check"), QStringLiteral("{scratch}/jump/..")} << 0
        << QStringList{QStringLiteral("Project: {project}/"),
                       QStringLiteral("Nothing to report: the project would be packed as it is.")};
    // Qt's own options beside --check do not disturb the command or its status.
    QTest::newRow("Qt's own options beside the check")
        << true << QStringList{} << ByteMap{} << QStringList{}
        << check +
               QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--style=Fusion")}
        << 0 << QStringList{QStringLiteral("Nothing to report: the project would be packed as it is.")};
    // A leading dash and a character outside the Basic Multilingual Plane in the scene name; only
    // the blank is replaced.
    QTest::newRow("a name with an emoji and a leading dash")
        << true << QStringList{QStringLiteral("scenes/-\U0001F600 crate.lws => {project}/scenes/crate_turntable.lws")}
        << ByteMap{} << QStringList{QStringLiteral("scenes/crate_turntable.lws")} << check << 1
        << QStringList{QStringLiteral("Scene: -\U0001F600 crate.lws"),
                       QStringLiteral("Error: unauthorized space(s) in scene name"),
                       QStringLiteral("   '-\U0001F600 crate.lws' would be renamed to '-\U0001F600_crate.lws'")};
}

// The same row runs twice, as text and as JSON. Standard error must stay empty, and the tree is
// compared with its first snapshot after each run.
void TestCheckCommand::check()
{
    QFETCH(bool, fromExample);
    QFETCH(QStringList, layout);
    QFETCH(ByteMap, written);
    QFETCH(QStringList, removed);
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(QStringList, lines);

    Fixture fixture;
    QVERIFY(fixture.build(fromExample, layout, written, removed));
    const ByteMap before = snapshot(fixture.places.root);

    QString out;
    QString err;
    QCOMPARE(fixture.run(options, out, err), status);
    QCOMPARE(err, QString());
    const QString unexpected = unexpectedIn(out, fixture.places, lines);
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected));
    QCOMPARE(snapshot(fixture.places.root), before);

    // The JSON of the same check: one object, its verdict the status's.
    QString json;
    QCOMPARE(fixture.run(options + QStringList{QStringLiteral("--json")}, json, err), status);
    QJsonParseError parsed;
    const QJsonObject object = QJsonDocument::fromJson(json.toUtf8(), &parsed).object();
    QCOMPARE(parsed.error, QJsonParseError::NoError);
    // Statuses 0, 1 and 2 index the JSON verdicts ready, findings and refused.
    static const QStringList verdicts{QStringLiteral("ready"), QStringLiteral("findings"), QStringLiteral("refused")};
    QCOMPARE(object.value(QStringLiteral("verdict")).toString(), verdicts.at(status));
    // Every section key must be present even when the row has nothing to say in it.
    for (const char *key : {"refused", "renamed", "missing", "outside", "render", "tiles"})
        QVERIFY2(object.contains(QLatin1String(key)), key);
    QCOMPARE(snapshot(fixture.places.root), before);
}

namespace {

// What a press tells before packing, as the window's boxes show it and as the
// check reports it: the verdict (0 ready, 1 findings, 2 refused), the boxes
// that tell or ask something in their order (by title), and the refusal's box.
struct Told
{
    // The same 0, 1, 2 scale as the command's status.
    int verdict = 0;
    QStringList boxes;
    // The refusing box's title and text joined by a newline, empty when nothing is refused.
    QString refusal;
};

// The boxes that carry the answers given as options, not findings.
const QStringList answerBoxes{QStringLiteral("Lightwave version"), QStringLiteral("Lightwave compilation"),
                              QStringLiteral("Compression level")};

// The box each rename shows; an application's text is removed without one.
const QMap<QString, QString> renameBoxes{
    {QStringLiteral("blanks"), QStringLiteral("Error: unauthorized space(s) in scene name")},
    {QStringLiteral("extraDots"), QStringLiteral("Error: extra dots in scene name")},
    {QStringLiteral("tooLong"), QStringLiteral("Error: name too long")},
    {QStringLiteral("applicationText"), QString()}};

// Rebuilds from the JSON report the boxes the window would show, in its order: renames, files
// outside, missing files, render settings, then the refusal apart.
Told toldByCheck(const QJsonObject &report)
{
    Told told;
    // A verdict outside the three words gives -1, so it can match no window verdict.
    told.verdict = QStringList{QStringLiteral("ready"), QStringLiteral("findings"), QStringLiteral("refused")}.indexOf(
        report.value(QStringLiteral("verdict")).toString());
    const QJsonValue refused = report.value(QStringLiteral("refused"));
    // Absent keys give empty values, so a report without renames or a refusal yields no rename
    // boxes.
    for (const QJsonValue &step : report[u"renamed"][u"steps"].toArray()) {
        // The window tells of a rename once it is done: not of the one the disk refuses.
        if (refused[u"kind"].toString() == u"rename" &&
            refused[u"text"].toString().contains(u"'" + step[u"from"].toString() + u"'"))
            break;
        // A reason not in renameBoxes gives "?", a title no window box has, so the comparison
        // fails.
        const QString box = renameBoxes.value(step[u"why"].toString(), QStringLiteral("?"));
        if (!box.isEmpty())
            told.boxes.append(box);
    }
    if (!report[u"outside"][u"files"].toArray().isEmpty())
        told.boxes.append(QStringLiteral("Files outside the project"));
    // Counted by the total, so the section can be present and still add no box.
    if (report[u"missing"][u"total"].toInteger() > 0)
        told.boxes.append(QStringLiteral("Missing files"));
    if (!report[u"render"].toArray().isEmpty())
        told.boxes.append(QStringLiteral("Render settings"));
    // Only an object counts as a refusal. The title and text are joined by a newline, in the same
    // shape toldByWindow makes from the last shown box.
    if (refused.isObject())
        told.refusal = refused[u"title"].toString() + u'\n' + refused[u"text"].toString();
    return told;
}

// The folder the chooser gives the window for the check's options: the one
// after "--check" (or after "--"), as the system names it.
QString chosenFolder(const Places &places, const QStringList &options)
{
    // With no --check, indexOf gives -1 and at becomes 0. For {"--check", "--", "{project}"} at
    // moves from 1 to 2, past the "--".
    qsizetype at = options.indexOf(QStringLiteral("--check")) + 1;
    if (options.value(at) == u"--")
        ++at;
    // canonicalFilePath is empty for a folder that does not exist, which windowAgrees uses to
    // skip. It also turns {scratch}/jump/.. into the project folder itself.
    return QFileInfo(places.resolve(options.value(at))).canonicalFilePath();
}

// The press of "Prepare project" on `folder`, the person answering as the
// options say (the check's defaults otherwise), and what its boxes told.
Told toldByWindow(TestSession &ts, const QString &folder, const QStringList &options, const QString &sceneFolder)
{
    // The window needs the Lightwave profile chosen and the checklist already shown, so that the
    // disclaimer is the first box.
    ts.choose(QStringLiteral("Lightwave"));
    ts.session->checklistShown = true;
    MainWindow::open(*ts.session, 0, QSize());
    const QStringList scenesBefore = QDir(sceneFolder).entryList(QDir::Files);
    ts.windows.expectMessage(QStringLiteral("Disclaimer"),
                             QStringLiteral("I have prepared this project following the KORVO for Lightwave PDF user "
                                            "guide instructions"),
                             Platform::Buttons::YesNo, Platform::Answer::Yes);
    ts.windows.expectDirectory(QStringLiteral("Select the main path of your project"),
                               ts.session->settings.lastDirectory, folder);
    // Boxes with only Ok are acknowledged. Each question is answered Yes except the three the
    // options turn to No, so the window takes the same road as the check with those options.
    ts.windows.person = [&options](const ScriptedWindowSystem::Dialogue &box) {
        if (box.buttons == Platform::Buttons::Ok)
            return Platform::Answer::Ok;
        const bool no =
            (box.title == u"Lightwave version" && options.contains(QStringLiteral("--lightwave-9"))) ||
            (box.title == u"Lightwave compilation" && options.contains(QStringLiteral("--32-bit"))) ||
            (box.title == u"Files outside the project" && options.contains(QStringLiteral("--leave-outside-files")));
        return no ? Platform::Answer::No : Platform::Answer::Yes;
    };
    // The count before the press marks where this press's boxes begin in the shared list.
    const qsizetype before = ts.windows.shown.size();
    ProjectCheck::prepareProject(*ts.session);

    Told told;
    // Skips the disclaimer and the folder chooser scripted above, which the check has no
    // counterpart for.
    const QList<ScriptedWindowSystem::Dialogue> shown = ts.windows.shown.mid(before + 2);
    // Files outside left where they are: the question is answered by the option, and the files are missing.
    const bool outsideLeft = options.contains(QStringLiteral("--leave-outside-files"));
    // Questions whose answers are options appear in no report block and are dropped. So is the
    // outside-files question when those files are left outside, because the check then reports
    // them as missing.
    for (const ScriptedWindowSystem::Dialogue &box : shown) {
        if (!answerBoxes.contains(box.title) && !(outsideLeft && box.title == u"Files outside the project"))
            told.boxes.append(box.title);
    }
    // Packing is recognised by the log box's closing line.
    const bool packed =
        ts.windows.lines(Gadget::LogBox).contains(QStringLiteral("Your project is now ready to render!"));
    // When nothing was packed, the last box shown is the refusal. It is moved out of the list so
    // the boxes hold only what came before it, as in toldByCheck.
    if (!packed && !shown.isEmpty()) {
        told.refusal = shown.constLast().title + u'\n' + shown.constLast().text;
        told.boxes.removeLast();
    }
    // A rename that shows no box still changes the scene folder's listing, and makes the press's
    // verdict findings rather than ready.
    const bool renamed = QDir(sceneFolder).entryList(QDir::Files) != scenesBefore;
    // Not packed gives 2; packed with no boxes and no rename gives 0; anything else gives 1.
    told.verdict = !packed ? 2 : told.boxes.isEmpty() && !renamed ? 0 : 1;
    return told;
}

} // namespace

// The window and the check on the same project tell the same: the verdict,
// each box that tells or asks something before packing, in order, and the
// refusal in the same words. Every project of the check's table, and those
// where the two presses could part: a tile set with gaps, a rename followed by
// findings, odd entries after findings, a rename and a misnamed radiosity folder.
void TestCheckCommand::windowAgrees_data()
{
    // Every check row plus rows of its own; their expected lines are empty because only agreement
    // between window and check is tested.
    check_data();
    const QStringList check{QStringLiteral("--check"), QStringLiteral("{project}")};
    // Tiles 1001 and 1003 exist but 1002 does not, and the row still expects status 0.
    QTest::newRow("a tile set with gaps")
        << false << QStringList{}
        << ByteMap{{QStringLiteral("{project}/scenes/shot.lws"), scene({"objects/tiles.lwo"})},
                   {QStringLiteral("{project}/objects/tiles.lwo"),
                    LightwaveFixture::objectWithStills({"images/skin.<UDIM>.png"})},
                   {QStringLiteral("{project}/images/skin.1001.png"), "tile"},
                   {QStringLiteral("{project}/images/skin.1003.png"), "tile"}}
        << QStringList{} << check << 0 << QStringList{};
    // The blank rename, then the bump image missing: the rename box must come before the
    // missing-files box on both sides.
    QTest::newRow("a rename followed by findings")
        << true << QStringList{QStringLiteral("scenes/my shot.lws => {project}/scenes/crate_turntable.lws")}
        << ByteMap{}
        << QStringList{QStringLiteral("scenes/crate_turntable.lws"), QStringLiteral("images/crate_bump.tga")} << check
        << 1 << QStringList{};
    QTest::newRow("odd entries after findings")
        << true << QStringList{QStringLiteral("images/feed|")} << ByteMap{}
        << QStringList{QStringLiteral("images/crate_bump.tga")} << check << 2 << QStringList{};
    // The rename is refused before the radiosity folder's name is looked at, so both sides must
    // stop at the same refusal.
    QTest::newRow("a rename taken and radiosity named for 9.6")
        << true
        << QStringList{QStringLiteral("scenes/my shot.lws => {project}/scenes/crate_turntable.lws"),
                       QStringLiteral("scenes/my_shot.lws/"), QStringLiteral("radiositycache/")}
        << ByteMap{} << QStringList{QStringLiteral("scenes/crate_turntable.lws")} << check << 2 << QStringList{};
}

void TestCheckCommand::windowAgrees()
{
    QFETCH(bool, fromExample);
    QFETCH(QStringList, layout);
    QFETCH(ByteMap, written);
    QFETCH(QStringList, removed);
    QFETCH(QStringList, options);
    QFETCH(int, status);

    Fixture fixture;
    QVERIFY(fixture.build(fromExample, layout, written, removed));
    const QString folder = chosenFolder(fixture.places, options);
    if (folder.isEmpty())
        QSKIP("No chooser gives a folder that is not there");
    QString json;
    QString err;
    // The check runs first, while the base directory holds no 7za or archive folder.
    QCOMPARE(fixture.run(options + QStringList{QStringLiteral("--json")}, json, err), status);
    const Told byCheck = toldByCheck(QJsonDocument::fromJson(json.toUtf8()).object());

    // The window's press packs for real, so 7za and the archive folder must be in the base
    // directory.
    QVERIFY(fixture.ts.installSevenZip());
    QVERIFY(QDir().mkpath(fixture.ts.base() + QStringLiteral("/archive")));
    const Told byWindow = toldByWindow(fixture.ts, folder, options, folder + QStringLiteral("/scenes"));
    KORVO_VERIFY_SCRIPT(fixture.ts.windows);
    QCOMPARE(byWindow.boxes, byCheck.boxes);
    QCOMPARE(byWindow.refusal, byCheck.refusal);
    QCOMPARE(byWindow.verdict, byCheck.verdict);
}

// While another preparation holds the base directory's lock the window
// refuses to pack; the check foresees it in the same words, and takes no lock.
void TestCheckCommand::anotherPreparationRunning()
{
    Fixture fixture;
    QVERIFY(fixture.build(true, {}, {}, {}));
    QVERIFY(fixture.ts.installSevenZip());
    QVERIFY(QDir().mkpath(fixture.ts.base() + QStringLiteral("/archive")));
    const ByteMap before = snapshot(fixture.places.root);
    // The lock stays taken by this object for the rest of the test, so both the check and the
    // window meet it.
    Platform::Files::FileLock preparation;
    QCOMPARE(preparation.takeFolder(fixture.ts.base()), Platform::Files::FileLock::Outcome::Taken);

    const QStringList options{QStringLiteral("--check"), QStringLiteral("{project}")};
    QString json;
    QString err;
    QCOMPARE(fixture.run(options + QStringList{QStringLiteral("--json")}, json, err), 2);
    const QJsonObject report = QJsonDocument::fromJson(json.toUtf8()).object();
    // The check's refusal names its kind, and the snapshot shows the check wrote nothing beside
    // the held lock.
    QCOMPARE(report[u"refused"][u"kind"].toString(), QStringLiteral("anotherPreparation"));
    QCOMPARE(snapshot(fixture.places.root), before);
    const Told byCheck = toldByCheck(report);
    const Told byWindow =
        toldByWindow(fixture.ts, fixture.places.project, options, fixture.places.project + QStringLiteral("/scenes"));
    KORVO_VERIFY_SCRIPT(fixture.ts.windows);
    // The window's words are pinned here as well as compared with the check, so the two cannot
    // agree on a wrong message.
    QCOMPARE(byWindow.refusal, QStringLiteral("KORVObinder error\nAnother KORVObinder is preparing a project. Please "
                                              "wait until it has finished."));
    QCOMPARE(byWindow.refusal, byCheck.refusal);
    QCOMPARE(byWindow.boxes, byCheck.boxes);
    QCOMPARE(byWindow.verdict, byCheck.verdict);
}

void TestCheckCommand::usage_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    // Every usage error ends with this hint on standard error, and its status is 64.
    const QString tryHelp = QStringLiteral("\nTry 'KORVObinder --help'.\n");
    QTest::newRow("the version") << QStringList{QStringLiteral("--version")} << 0 << QStringLiteral("KORVObinder 1.6\n")
                                 << QString();
    QTest::newRow("an unknown option") << QStringList{QStringLiteral("--chek"), QStringLiteral("{project}")} << 64
                                       << QString() << QStringLiteral("KORVObinder: Unknown option 'chek'.") + tryHelp;
    QTest::newRow("--check without a folder")
        << QStringList{QStringLiteral("--check")} << 64 << QString()
        << QStringLiteral("KORVObinder: Missing value after '--check'.") + tryHelp;
    QTest::newRow("--json alone") << QStringList{QStringLiteral("--json")} << 64 << QString()
                                  << QStringLiteral("KORVObinder: Nothing to do: give --check and the project "
                                                    "directory.") +
                                         tryHelp;
    // A second folder after the first is an unexpected argument, while a second --check (below)
    // gets its own message.
    QTest::newRow("a second folder") << QStringList{QStringLiteral("--check"), QStringLiteral("{project}"),
                                                    QStringLiteral("{project}")}
                                     << 64 << QString()
                                     << QStringLiteral("KORVObinder: Unexpected argument '{project}'.") + tryHelp;
    QTest::newRow("an empty folder name") << QStringList{QStringLiteral("--check"), QString()} << 64 << QString()
                                          << QStringLiteral("KORVObinder: The project directory after '--check' is "
                                                            "empty.") +
                                                 tryHelp;
    QTest::newRow("two checks") << QStringList{QStringLiteral("--check"), QStringLiteral("{project}"),
                                               QStringLiteral("--check"), QStringLiteral("{project}")}
                                << 64 << QString()
                                << QStringLiteral("KORVObinder: --check takes one project directory.") + tryHelp;
}

void TestCheckCommand::usage()
{
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);

    Fixture fixture;
    QVERIFY(fixture.build(true, {}, {}, {}));
    const ByteMap before = snapshot(fixture.places.root);
    QString printed;
    QString complaint;
    QCOMPARE(fixture.run(options, printed, complaint), status);
    // Both streams are resolved because an error text can name {project}.
    QCOMPARE(printed, fixture.places.resolve(out));
    QCOMPARE(complaint, fixture.places.resolve(err));
    QCOMPARE(snapshot(fixture.places.root), before);
}

// The real program: no display, no GUI application object, the statuses and
// words of the command; its base directory, wherever this build puts it, and
// the project are left as they were.
void TestCheckCommand::realProgramWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("printed");

    QTest::newRow("the example project") << QStringList{QStringLiteral("--check"), QStringLiteral("{project}")} << 0
                                         << QStringLiteral("Nothing to report: the project would be packed as it is.");
    QTest::newRow("a folder that is not there")
        << QStringList{QStringLiteral("--check"), QStringLiteral("{scratch}/elsewhere")} << 2
        << QStringLiteral("The project would be refused:");
    QTest::newRow("the help") << QStringList{QStringLiteral("--help")} << 0
                              << QStringLiteral("Usage: KORVObinder --check <directory> [options]");
    QTest::newRow("a usage error") << QStringList{QStringLiteral("--check")} << 64
                                   << QStringLiteral("Missing value after '--check'.");
}

void TestCheckCommand::realProgramWithoutDisplay()
{
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(QString, printed);

    Fixture fixture;
    QVERIFY(fixture.build(true, {}, {}, {}));
    const ByteMap before = snapshot(fixture.places.root);
    // The installed base directory is snapshotted too, since the real program uses it and not the
    // fixture's.
    const QString installedBase = QStringLiteral(KORVO_BASE_DIRECTORY);
    const ByteMap baseBefore = snapshot(installedBase);

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With the display variables and any forced platform removed, a program that started its
    // window could not open one, and the row would fail.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(KORVO_PROGRAM), fixture.arguments(options).mid(1));
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), status);
    // Usage errors go to standard error, so both streams are searched together.
    const QString output = QString::fromUtf8(program.readAllStandardOutput() + program.readAllStandardError());
    QVERIFY2(output.contains(fixture.places.resolve(printed)), qPrintable(output));
    QCOMPARE(snapshot(fixture.places.root), before);
    QCOMPARE(snapshot(installedBase), baseBefore);
}

// Only what the check knows takes the check's road: Qt's own options, with one
// dash or two, and what macOS adds at a launch start the window as before.
void TestCheckCommand::windowOrCheck_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("check");

    QTest::newRow("nothing") << QStringList{} << false;
    QTest::newRow("the check") << QStringList{QStringLiteral("--check"), QStringLiteral("dir")} << true;
    // A short help option also takes the check's road.
    QTest::newRow("the help") << QStringList{QStringLiteral("-h")} << true;
    // A misspelt option takes the check's road so that it gets a usage error, as the row "an
    // unknown option" shows.
    QTest::newRow("a misspelt option") << QStringList{QStringLiteral("--chek"), QStringLiteral("dir")} << true;
    QTest::newRow("Qt's platform, two dashes")
        << QStringList{QStringLiteral("--platform"), QStringLiteral("offscreen")} << false;
    QTest::newRow("Qt's platform, one dash")
        << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen")} << false;
    QTest::newRow("Qt's style with its value") << QStringList{QStringLiteral("-style=Fusion")} << false;
    // The style's value is taken even when it starts with a dash, so "-weird" is not read as an
    // option.
    QTest::newRow("Qt's style, the value apart")
        << QStringList{QStringLiteral("-style"), QStringLiteral("-weird")} << false;
    QTest::newRow("Qt's right to left") << QStringList{QStringLiteral("--reverse")} << false;
    // The process serial number and the document revisions pair macOS passes at a launch start the
    // window.
    QTest::newRow("macOS's launch") << QStringList{QStringLiteral("-psn_0_123"),
                                                   QStringLiteral("-NSDocumentRevisionsDebugMode"),
                                                   QStringLiteral("YES")}
                                    << false;
    QTest::newRow("the check beside Qt's options")
        << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--check"),
                       QStringLiteral("dir")}
        << true;
    // A bare file name is no option of the check and starts the window.
    QTest::newRow("a file to open") << QStringList{QStringLiteral("shot.lws")} << false;
}

void TestCheckCommand::windowOrCheck()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, check);
    QCOMPARE(CheckCommand::wanted(QStringList{QStringLiteral("KORVObinder")} + arguments), check);
}

namespace {

// The real program on the example project without a display, its standard
// output made by `prepare` in the child before the program starts.
struct ProgramRun
{
    // The defaults stand when the program does not finish within 60 seconds.
    int status = -1;
    QProcess::ExitStatus exit = QProcess::CrashExit;
    QString output;
    QString errors;
};

ProgramRun runProgram(const QStringList &arguments, const std::function<void()> &prepare = {},
                      QProcessEnvironment environment = QProcessEnvironment::systemEnvironment(),
                      const QString &programFile = QStringLiteral(KORVO_PROGRAM))
{
    QProcess program;
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    program.setProcessEnvironment(environment);
    // The modifier runs in the child after the fork and before the program is executed, so
    // redirections and identity changes apply only to the program.
    if (prepare)
        program.setChildProcessModifier(prepare);
    program.start(programFile, arguments);
    ProgramRun run;
    if (!program.waitForFinished(60000))
        return run;
    run.exit = program.exitStatus();
    run.status = program.exitCode();
    run.output = QString::fromUtf8(program.readAllStandardOutput());
    run.errors = QString::fromUtf8(program.readAllStandardError());
    return run;
}

} // namespace

// A report that cannot be written is no verdict: a pipeline reading the status
// alone must not take "nothing to report" from a report that never arrived.
void TestCheckCommand::reportNotWritten_data()
{
    QTest::addColumn<QString>("output");

    // Writes to /dev/full fail with no space left on the device.
    QTest::newRow("a full disk") << QStringLiteral("/dev/full");
    QTest::newRow("closed") << QStringLiteral("closed");
    QTest::newRow("a pipe nobody reads, SIGPIPE ignored") << QStringLiteral("pipe");
}

void TestCheckCommand::reportNotWritten()
{
    QFETCH(QString, output);

    Fixture fixture;
    QVERIFY(fixture.build(true, {}, {}, {}));
    // Text, JSON and help each write to standard output, and each must end with status 74 when
    // that fails.
    for (const QStringList &options :
         {QStringList{QStringLiteral("--check"), QStringLiteral("{project}")},
          QStringList{QStringLiteral("--check"), QStringLiteral("{project}"), QStringLiteral("--json")},
          QStringList{QStringLiteral("--help")}}) {
        const ProgramRun run = runProgram(fixture.arguments(options).mid(1), [output] {
            // With descriptor 1 closed, every write to standard output fails.
            if (output == QLatin1String("closed")) {
                ::close(STDOUT_FILENO);
                return;
            }
            int descriptor = -1;
            if (output == QLatin1String("pipe")) {
                // The read end is closed at once, so writes meet a pipe with no reader. SIGPIPE is
                // ignored so the write fails with an error instead of killing the program, which
                // would give no exit status to compare.
                int ends[2];
                if (::pipe(ends) != 0)
                    ::_exit(125);
                ::close(ends[0]);
                descriptor = ends[1];
                ::signal(SIGPIPE, SIG_IGN);
            } else {
                descriptor = ::open("/dev/full", O_WRONLY);
            }
            // 125 marks a failure of the setup itself, distinct from the 74 expected of the
            // program.
            if (descriptor < 0 || ::dup2(descriptor, STDOUT_FILENO) < 0)
                ::_exit(125);
        });
        QCOMPARE(run.exit, QProcess::NormalExit);
        QCOMPARE(run.status, 74);
        QCOMPARE(run.errors, QStringLiteral("KORVObinder: the report could not be written to standard output.\n"));
    }
}

// As an ordinary user: files and folders that user cannot read are found
// before packing, a name inside a folder that cannot be entered cannot be read
// rather than missing, and the project is refused as the window refuses it.
void TestCheckCommand::asAnotherUser_data()
{
    QTest::addColumn<QStringList>("locked");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("an image the object names")
        << QStringList{QStringLiteral("images/crate_bump.tga")}
        << QStringList{QStringLiteral("The project would be refused:"),
                       QStringLiteral("images/crate_bump.tga: cannot be read with your permissions, so the farm "
                                      "cannot get it")};
    QTest::newRow("the folder of the images")
        << QStringList{QStringLiteral("images")}
        << QStringList{QStringLiteral("Missing files"), QStringLiteral("images/crate_bump.tga (cannot be read)"),
                       QStringLiteral("The project would be refused:"),
                       QStringLiteral("images: a folder that cannot be opened with your permissions, so the farm "
                                      "cannot get what it holds")};
}

void TestCheckCommand::asAnotherUser()
{
    QFETCH(QStringList, locked);
    QFETCH(QStringList, lines);
    // Changing the user in the child needs the superuser.
    if (::geteuid() != 0)
        QSKIP("Only the superuser can start the program as another user");

    Fixture fixture;
    QVERIFY(fixture.build(true, {}, {}, {}));
    const AnotherUser user(fixture.places.root);
    QVERIFY(user.owns());
    for (const QString &entry : std::as_const(locked))
        QCOMPARE(::chmod((fixture.places.project + u'/' + entry).toUtf8().constData(), 0), 0);
    const QProcessEnvironment environment = anotherUsersEnvironment(fixture.places.root);
    // A copy of the program where that user may run it: the build tree may lie
    // in a folder only its owner can enter.
    QTemporaryDir programFolder;
    const QString program = programFolder.filePath(QStringLiteral("KORVObinder"));
    // The program's folder and file are readable and executable by others, so the other user can
    // run the copy.
    const auto everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                          QFileDevice::ReadOther | QFileDevice::ExeOther;
    QVERIFY(QFile::setPermissions(programFolder.path(), everyone) &&
            QFile::copy(QStringLiteral(KORVO_PROGRAM), program) && QFile::setPermissions(program, everyone));
    const ByteMap before = snapshot(fixture.places.root);

    const ProgramRun run = runProgram(
        fixture.arguments({QStringLiteral("--check"), QStringLiteral("{project}")}).mid(1),
        [] {
            // Supplementary groups and the group are dropped before the user, because once the
            // user id changes the process can no longer change its groups.
            if (::setgroups(0, nullptr) != 0 || ::setgid(AnotherUser::id) != 0 || ::setuid(AnotherUser::id) != 0)
                ::_exit(125);
        },
        environment, program);
    QCOMPARE(run.exit, QProcess::NormalExit);
    QCOMPARE(run.status, 2);
    // Each line is searched from the end of the previous match, so the lines must appear in the
    // row's order, and a line may be part of a longer one.
    qsizetype from = 0;
    for (const QString &line : lines) {
        const qsizetype at = run.output.indexOf(line, from);
        QVERIFY2(at >= 0, qPrintable(line + QStringLiteral(" not in order in:\n") + run.output));
        from = at + line.size();
    }
    QCOMPARE(snapshot(fixture.places.root), before);
}

// The window refuses a rename the disk refuses; so does the check, in the same words.
void TestCheckCommand::renameRefusedByTheDisk()
{
    Fixture fixture;
    QVERIFY(fixture.build(true, {QStringLiteral("scenes/my shot.lws => {project}/scenes/crate_turntable.lws")}, {},
                          {QStringLiteral("scenes/crate_turntable.lws")}));
    // A read-only mount makes the rename fail though the new name is free, so the refusal is the
    // disk's and not a name clash.
    const ReadOnlyMount mount(fixture.places.project);
    if (!mount.mounted())
        QSKIP("A read-only mount needs the superuser");
    QString out;
    QString err;
    QCOMPARE(fixture.run({QStringLiteral("--check"), QStringLiteral("{project}")}, out, err), 2);
    QVERIFY2(out.contains(fixture.places.resolve(
                 QStringLiteral("The scene file 'my shot.lws' could not be renamed to 'my_shot.lws' in "
                                "{project}/scenes. Please check that the folder can be written to, then prepare the "
                                "project again."))),
             qPrintable(out));
}

// A project below a folder whose name is no UTF-8 (Latin-1, a lone byte) is
// checked where it lies: the real program is given the bytes as they are.
void TestCheckCommand::foldersNamedInOtherEncodings_data()
{
    QTest::addColumn<QByteArray>("parent");

    // é in Latin-1 is a single byte that is not valid UTF-8.
    QTest::newRow("Latin-1") << QByteArray("caf\xe9");
    QTest::newRow("a lone 0xff") << QByteArray("\xff");
}

void TestCheckCommand::foldersNamedInOtherEncodings()
{
    QFETCH(QByteArray, parent);

    Fixture fixture;
    QVERIFY(QDir().mkpath(fixture.places.scratch));
    // The folder is made with ::mkdir from raw bytes, since a QString could not hold this name.
    const QByteArray folder = QFile::encodeName(fixture.places.scratch) + '/' + parent;
    const QByteArray project = folder + "/project";
    QVERIFY(::mkdir(folder.constData(), 0700) == 0);
    // Copied where Qt can name it, then moved by its bytes.
    QVERIFY(copyTree(example, fixture.places.project));
    // The example is copied to a path Qt can name, then the whole project is moved below the
    // byte-named folder.
    QVERIFY(::rename(QFile::encodeName(fixture.places.project).constData(), project.constData()) == 0);
    // QTemporaryDir cannot remove a name that is no UTF-8; rm takes the bytes as they are.
    const auto remove = qScopeGuard([&] {
        QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), fixture.places.scratch});
    });

    // The bytes go to the program as they are: QProcess would convert the text.
    const QByteArray program = KORVO_PROGRAM;
    // The program list is empty because execv replaces the child with the program and its own
    // argv. Exit 126 reports an exec that failed.
    const ProgramRun run = runProgram({}, [&] {
        char *arguments[] = {const_cast<char *>(program.constData()), const_cast<char *>("--check"),
                             const_cast<char *>(project.constData()), nullptr};
        ::execv(program.constData(), arguments);
        ::_exit(126);
    });
    QCOMPARE(run.exit, QProcess::NormalExit);
    QCOMPARE(run.status, 0);
    QVERIFY2(run.output.contains(QStringLiteral("Nothing to report")), qPrintable(run.output + run.errors));
}

// Folders nested past the system's path limit (4,096 bytes on Linux), made one
// level at a time: no program opens them by their path. The check says so
// rather than calling the folder not there, and a relative name below a
// working folder that deep is refused rather than taken from another folder.
void TestCheckCommand::pathsPastTheSystemsLimit()
{
    Fixture fixture;
    QVERIFY(QDir().mkpath(fixture.places.scratch));
    const auto remove = qScopeGuard([&] {
        QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), fixture.places.scratch});
    });
    // Each level is a name of 200 bytes, within the usual 255-byte limit for one name.
    const QByteArray level(200, 'd');
    int folder = ::open(QFile::encodeName(fixture.places.scratch).constData(), O_RDONLY | O_DIRECTORY);
    QString deep = fixture.places.scratch;
    // Each level is made and entered through the descriptor of the one above, so no full path is
    // ever handed to the system. Twenty-five levels add 25 × 201 = 5025 characters to the path.
    for (int depth = 0; depth < 25 && folder >= 0; ++depth) {
        QCOMPARE(::mkdirat(folder, level.constData(), 0700), 0);
        const int next = ::openat(folder, level.constData(), O_RDONLY | O_DIRECTORY);
        ::close(folder);
        folder = next;
        deep += u'/' + QString::fromLatin1(level);
    }
    QVERIFY(folder >= 0);
    QCOMPARE(::mkdirat(folder, "project", 0700), 0);
    ::close(folder);
    QVERIFY(deep.size() > 4851);

    QString out;
    QString err;
    // The in-process check on the full path must report the path as too long, with status 2,
    // rather than calling the folder missing.
    QCOMPARE(fixture.run({QStringLiteral("--check"), deep + QStringLiteral("/project")}, out, err), 2);
    QVERIFY2(out.contains(QStringLiteral(" is longer than the system accepts. Please move the project to a shorter "
                                         "path.")),
             qPrintable(out));

    const QByteArray top = QFile::encodeName(fixture.places.scratch);
    const QByteArray name = level;
    // The child changes into the deep folder one level at a time, then the program is given the
    // relative name "project". Status 64 shows the working folder's path was refused.
    const ProgramRun run = runProgram({QStringLiteral("--check"), QStringLiteral("project")}, [&] {
        if (::chdir(top.constData()) != 0)
            ::_exit(125);
        for (int depth = 0; depth < 25; ++depth) {
            if (::chdir(name.constData()) != 0)
                ::_exit(125);
        }
    });
    QCOMPARE(run.exit, QProcess::NormalExit);
    QCOMPARE(run.status, 64);
    QVERIFY2(run.errors.startsWith(QStringLiteral("KORVObinder: The working folder's path is longer than the system "
                                                  "accepts")),
             qPrintable(run.errors));
}

QTEST_GUILESS_MAIN(TestCheckCommand)
#include "tst_check_command.moc"
