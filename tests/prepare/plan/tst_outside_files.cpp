// Files a scene and its objects load from outside the project, through the
// whole "Prepare project" press with the real 7za: the question, the copies
// and rewritten scene and objects in the archive, the customer's files untouched.

#include "archive_run.h"
#include "base/settings_file_head.h"
#include "lightwave_fixtures.h"
#include "preparation_script.h"
#include "prepare/check/project_check.h"
#include "prepare/plan/missing_files.h"

#include <QDirIterator>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <functional>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ArchiveTest;
using namespace LightwaveFixture;

using Snapshot = QMap<QString, QByteArray>;

namespace {

// The title of the box that lists files the farm will not find. answeredNo,
// filesNotNamesThroughTheFlow and eachFileReadOnce all expect it.
const QString missingTitle = QStringLiteral("Missing files");
const QString sceneName = QStringLiteral("scenes/shot.lws");
// The archive folder that holds copies from outside the project. An absolute outside path is
// appended as it stands, e.g. folder + "/…/library/sky.png". Files named in volume form go below
// folder + "/Volumes".
const QString folder = QStringLiteral("KORVObinder_outside_files");

// Builds a line as the questions and the Missing files box write it. For example,
// named("../shared/tex/crate.png", "objects/crate.lwo") gives "../shared/tex/crate.png (named in
// objects/crate.lwo)".
QString named(const QString &path, const QString &namedIn)
{
    return path + QStringLiteral(" (named in ") + namedIn + u')';
}

// Every file below `root` with its bytes; links as "->target".
Snapshot snapshot(const QString &root)
{
    Snapshot files;
    // QDir::System lets special entries such as named pipes into the snapshot. Without it, a pipe
    // created outside would never show up as a change.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // Keys are the path below `root`, starting with "/". state() and namesClimbingAboveTheRoot
        // prefix the root again when merging. A file that cannot be opened is kept with the bytes
        // "?" rather than dropped, so its presence still counts.
        files.insert(path.mid(root.size()), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?"));
    }
    return files;
}

// A project whose scene loads an object inside it and one by absolute path
// outside; the inside object names a texture by "../", the outside one an image
// by volume form and a sequence by absolute path.
struct OutsideWorld
{
    // The project path ends in "/". chopped(1) drops that slash so path() returns the project's
    // parent, which puts "shared" beside the project. crate.lwo's "../shared/tex/crate.png" leads
    // there.
    explicit OutsideWorld(Fixture &run)
        : outside(run.ts.scratch() + QStringLiteral("/library"))
        , volumes(run.ts.session->context.volumesFolder)
        , shared(QFileInfo(run.project.chopped(1)).path() + QStringLiteral("/shared"))
    {}

    bool write(Fixture &run) const
    {
        // tree.lwo holds a still in volume form (the "ä" is given as UTF-8 bytes) and a sequence
        // clip under an absolute "…/seq/leaf_" prefix with ".png". The frames it names are written
        // below as leaf_001 to leaf_003.
        const QByteArray tree = form("LWO2", geometry() + stillClip(1, "Textures:wood/bark \xc3\xa4.png") +
                                                 sequenceClip(2, 3, 1, 3, outside.toUtf8() + "/seq/leaf_", ".png"));
        // crate.lwo names one image inside the project and one by "../", which leaves the project
        // for the shared folder.
        const QByteArray crate = objectWithStills({"images/wood.png", "../shared/tex/crate.png"});
        // Each write is chained with &&, so the first failure skips the rest and write() returns
        // false. OutsideRun stores that result in `ready`.
        bool written =
            writeFile(run.project + sceneName, scene({"objects/crate.lwo", outside.toUtf8() + "/objects/tree.lwo"}));
        written = written && writeFile(run.project + QStringLiteral("objects/crate.lwo"), crate);
        written = written && writeFile(run.project + QStringLiteral("images/wood.png"), "wood");
        written = written && writeFile(outside + QStringLiteral("/objects/tree.lwo"), tree);
        written = written && writeFile(volumes + QStringLiteral("/Textures/wood/bark \u00e4.png"), "bark");
        // The "00%1" pattern yields three-digit names only because the frames run from 1 to 3.
        for (int frame = 1; frame <= 3; ++frame)
            written = written && writeFile(outside + QStringLiteral("/seq/leaf_00%1.png").arg(frame), "leaf");
        return written && writeFile(shared + QStringLiteral("/tex/crate.png"), "crate");
    }

    // As the question lists them, in the order they are named.
    QStringList listed() const
    {
        const QString tree = outside + QStringLiteral("/objects/tree.lwo");
        // The scene's own outside name comes first, then what crate.lwo names, then what tree.lwo
        // names. crate.lwo itself and images/wood.png lie inside the project and are never listed.
        return {named(tree, sceneName),
                named(QStringLiteral("../shared/tex/crate.png"), QStringLiteral("objects/crate.lwo")),
                named(QStringLiteral("Textures:wood/bark \u00e4.png"), tree),
                named(outside + QStringLiteral("/seq/leaf_001.png"), tree),
                named(outside + QStringLiteral("/seq/leaf_002.png"), tree),
                named(outside + QStringLiteral("/seq/leaf_003.png"), tree)};
    }

    // Merges the snapshots of the project, the outside library, the volumes and the shared folder
    // under full paths. A single comparison then shows whether the press touched any of the
    // customer's files.
    Snapshot state(const Fixture &run) const
    {
        Snapshot all;
        for (const QString &root : {run.project, outside, volumes, shared}) {
            const Snapshot files = snapshot(root);
            for (auto it = files.cbegin(); it != files.cend(); ++it)
                all.insert(root + it.key(), it.value());
        }
        return all;
    }

    QString outside;
    QString volumes;
    QString shared;
};

// The outside world laid out with the real 7za, and everything on disk as it was before the press.
struct OutsideRun
{
    // `world` reads `run` in its constructor. This works only because `run` is declared before
    // `world` and members are initialised in declaration order.
    OutsideRun()
        : world(run)
    {
        run.ts.session->checklistShown = true;
        // `ready` is false if 7za cannot be installed or any file of the layout fails to be
        // written. Every test that uses OutsideRun checks it first.
        ready = run.ts.installSevenZip() && world.write(run);
        // The snapshot is taken after the layout is written, so it is the state the press must
        // leave unchanged.
        before = world.state(run);
    }

    // The press up to the question about the outside files, answered `answer`.
    void expectUpToOutsideQuestion(Answer answer)
    {
        // The press, then the version question answered Yes, then the outside-files question
        // listing world.listed() in order, answered with `answer`. Callers add the boxes that
        // follow.
        Script::expectPress(run.ts, run.project);
        Script::expectBoxes(run.ts,
                            {Script::versionQuestion(Answer::Yes),
                             Script::outsideFilesQuestion(world.listed(), QStringLiteral("0.00"), answer)},
                            run.project);
    }

    // Keep this member before `world`; see the constructor.
    Fixture run;
    OutsideWorld world;
    Snapshot before;
    bool ready = false;
};

// Lays out `files`, their paths and link targets filled in by `placed`
// ("{pipe}": a named pipe, "{link}target" and "{hardlink}target": links, else
// a file of those bytes), and a scene of `sceneLines` at `sceneFile`.
bool layOut(const Snapshot &files, const QByteArrayList &sceneLines, const std::function<QString(QString)> &placed,
            const QString &sceneFile)
{
    // Each key is a path pattern filled by `placed`. Its value is either file bytes or one of the
    // markers described above.
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString path = placed(it.key());
        // The target is the text after the first "}". For "{link}{outside}/deep/a" the first "}"
        // closes "{link}", so the target is "{outside}/deep/a", which `placed` then fills. For
        // plain bytes without a "}", indexOf gives -1 and the whole value is taken, but only the
        // marker branches use the target.
        const QByteArray target = placed(QString::fromUtf8(it.value().mid(it.value().indexOf('}') + 1))).toUtf8();
        // Parent folders are made first, so nested keys such as "{outside}/lib/Tex/A.png" can be
        // written.
        bool made = QDir().mkpath(QFileInfo(path).path());
        if (it.value() == "{pipe}")
            made = made && ::mkfifo(path.toUtf8().constData(), 0600) == 0;
        else if (it.value().startsWith("{link}"))
            made = made && ::symlink(target.constData(), path.toUtf8().constData()) == 0;
        else if (it.value().startsWith("{hardlink}"))
            made = made && ::link(target.constData(), path.toUtf8().constData()) == 0;
        else
            made = made && writeFile(path, it.value());
        // Stops at the first entry that cannot be made, leaving the scene unwritten.
        if (!made)
            return false;
    }
    // Starts from a scene that loads no objects and appends each filled line, ending with a
    // newline.
    QByteArray text = scene({});
    for (const QByteArray &line : sceneLines)
        text += placed(QString::fromUtf8(line)).toUtf8() + '\n';
    return writeFile(sceneFile, text);
}

// The paths whose bytes differ, or that are in one snapshot only.
QStringList changedPaths(const Snapshot &before, const Snapshot &after)
{
    QStringList changed;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        // A path missing from `after` reads as "(gone)", so a deleted file counts as changed.
        if (after.value(it.key(), "(gone)") != it.value())
            changed.append(it.key());
    }
    // The second loop adds only paths new in `after`. A path present in both is listed at most
    // once, by the first loop.
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (!before.contains(it.key()))
            changed.append(it.key());
    }
    return changed;
}

bool unpack(const QString &archive, const QString &into)
{
    QProcess sevenZip;
    // "x" extracts with full paths, "-y" answers every prompt yes, and "-o" takes the output
    // folder joined to it with no space.
    sevenZip.start(sevenZipProgram(), {QStringLiteral("x"), QStringLiteral("-y"), u"-o" + into, archive});
    // waitForFinished(-1) waits with no time limit. It returns false if 7za could not start, so a
    // missing program fails here rather than at the exit code.
    return sevenZip.waitForFinished(-1) && sevenZip.exitCode() == 0;
}

} // namespace

class OutsideFilesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void copiesReachTheFarm();
    void answeredNo();
    void addedOrMissing_data();
    void addedOrMissing();
    void filesNotNamesThroughTheFlow_data();
    void filesNotNamesThroughTheFlow();
    void eachFileReadOnce();
    void fileGoneBeforeSevenZip_data();
    void fileGoneBeforeSevenZip();
    void fileReplacedBeforeSevenZip_data();
    void fileReplacedBeforeSevenZip();
    void longOutsidePath();
    void namesClimbingAboveTheRoot_data();
    void namesClimbingAboveTheRoot();
};

void OutsideFilesTest::copiesReachTheFarm()
{
    OutsideRun outside;
    QVERIFY(outside.ready);
    Fixture &run = outside.run;
    const OutsideWorld &world = outside.world;
    const Snapshot &before = outside.before;

    // Yes to the copies, then Yes to the final question. The press is scripted in full before
    // prepareProject runs.
    outside.expectUpToOutsideQuestion(Answer::Yes);
    run.expectQuestion(Answer::Yes);
    ProjectCheck::prepareProject(*run.ts.session);
    KORVO_VERIFY_SCRIPT(run.ts.windows);

    const QString archive = run.archive(QStringLiteral("shot.vul"));
    QVERIFY(QFileInfo::exists(archive));
    // The rewritten scene and objects live only in the archive. Every file in the project, the
    // library, the volumes and the shared folder still has its earlier bytes.
    QCOMPARE(world.state(run), before);

    // Unpacked, the project's own readers find every file inside it.
    const QString unpacked = run.ts.scratch() + QStringLiteral("/unpacked");
    QVERIFY(unpack(archive, unpacked));
    // find() runs over the unpacked tree with its scene. A total of 0 means every name in the
    // rewritten scene and objects resolves inside the archive's own tree.
    const MissingFiles::Findings found = MissingFiles::find(unpacked, unpacked + u'/' + sceneName);
    QVERIFY2(found.total == 0, qPrintable(MissingFiles::listLines(found).join(u'\n')));
    // The copy's archive name is `folder` followed directly by the absolute outside path, which
    // starts with "/".
    const QString tree = folder + world.outside + QStringLiteral("/objects/tree.lwo");
    QCOMPARE(readFile(unpacked + u'/' + folder + QStringLiteral("/Volumes/Textures/wood/bark \u00e4.png")),
             QByteArray("bark"));
    QCOMPARE(readFile(unpacked + u'/' + folder + world.outside + QStringLiteral("/seq/leaf_002.png")),
             QByteArray("leaf"));
    // The archived scene names tree.lwo by its copy's name, not by the outside path it was written
    // with.
    QVERIFY(readFile(unpacked + u'/' + sceneName).contains(tree.toUtf8()));

    // The log, box and file, names each addition and each rewritten copy.
    const QStringList box = run.boxLines();
    const QString treeSource = world.outside + QStringLiteral("/objects/tree.lwo");
    for (const QString &line :
         QStringList{QStringLiteral("Copies of files outside the project added to the archive:"),
                     QStringLiteral("   ") + treeSource + QStringLiteral(" as ") + tree,
                     QStringLiteral("   ") + world.volumes + QStringLiteral("/Textures/wood/bark \u00e4.png as ") +
                         folder + QStringLiteral("/Volumes/Textures/wood/bark \u00e4.png"),
                     QStringLiteral("Rewritten in the archive to name them there:"), QStringLiteral("   ") + sceneName,
                     QStringLiteral("   objects/crate.lwo"), QStringLiteral("   ") + tree,
                     QStringLiteral("Your project is now ready to render!")})
        QVERIFY2(box.contains(line), qPrintable(line));
    // The log packed into the archive records the same addition as the box does.
    const QStringList file = fileLines(readFile(unpacked + QStringLiteral("/KORVObinder.log")));
    QVERIFY(file.contains(QStringLiteral("   ") + treeSource + QStringLiteral(" as ") + tree));
}

void OutsideFilesTest::answeredNo()
{
    OutsideRun outside;
    QVERIFY(outside.ready);
    Fixture &run = outside.run;
    const OutsideWorld &world = outside.world;
    const Snapshot &before = outside.before;

    outside.expectUpToOutsideQuestion(Answer::No);
    // With the copies declined, only names written in the scene and in crate.lwo are listed. What
    // tree.lwo itself names (the volume still and the frames) does not appear.
    const QStringList missing{named(world.outside + QStringLiteral("/objects/tree.lwo"), sceneName),
                              named(QStringLiteral("../shared/tex/crate.png"), QStringLiteral("objects/crate.lwo"))};
    run.ts.windows.expectMessage(
        missingTitle,
        (missing + QStringList{QStringLiteral("The farm will not find these files. Continue anyway?")}).join(u'\n'),
        Buttons::YesNo, Answer::Yes);
    // The missing box is answered Yes to continue anyway, and then the final question.
    run.expectQuestion(Answer::Yes);
    ProjectCheck::prepareProject(*run.ts.session);
    KORVO_VERIFY_SCRIPT(run.ts.windows);

    // Today's archive and log: the project as it is, the missing files listed.
    const QString archive = run.archive(QStringLiteral("shot.vul"));
    QCOMPARE(world.state(run), before);
    // The expected success lines get the missing title, the two missing lines and an empty line
    // inserted from index 3, so the note follows the first three lines of the box.
    QStringList box = successBox(run.base(), QStringLiteral("shot.vul"));
    const QStringList note = QStringList{missingTitle} + missing + QStringList{QString()};
    for (qsizetype i = 0; i < note.size(); ++i)
        box.insert(3 + i, note[i]);
    QCOMPARE(normalised(run.boxLines()), box);
    const Listing listing = list(archive);
    // With no copies, the archive holds only the project's own files and the log, with no folder
    // of additions.
    QCOMPARE(listing.files, (QSet<QString>{sceneName, QStringLiteral("objects/crate.lwo"),
                                           QStringLiteral("images/wood.png"), QStringLiteral("KORVObinder.log")}));
    // The scene is packed exactly as it is on disk, without any rewriting.
    QCOMPARE(extract(archive, sceneName), before.value(run.project + sceneName));
}

void OutsideFilesTest::addedOrMissing_data()
{
    QTest::addColumn<QByteArrayList>("sceneLines");
    QTest::addColumn<Snapshot>("files");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("missing");
    // With the copies left out: every name that leads outside the project, as written.
    QTest::addColumn<QStringList>("missingWithout");

    // One outside file with the bytes "sky", shared by rows whose scene may name something else.
    const Snapshot sky{{QStringLiteral("{outside}/sky.png"), "sky"}};
    // The tokens {outside}, {volumes}, {base} and {project} are filled by `placed` in
    // addedOrMissing, in file paths, scene lines and expected lines alike. For example, folder +
    // "{outside}/sky.png" becomes folder + scratch + "/library/sky.png".
    QTest::newRow("absolute path") << QByteArrayList{"BGImage {outside}/sky.png"} << sky
                                   << QStringList{folder + QStringLiteral("{outside}/sky.png")} << QStringList()
                                   << QStringList{named(QStringLiteral("{outside}/sky.png"), sceneName)};
    QTest::newRow("a deleted file stays missing")
        << QByteArrayList{"BGImage {outside}/gone.png"} << sky << QStringList()
        << QStringList{named(QStringLiteral("{outside}/gone.png"), sceneName)}
        << QStringList{named(QStringLiteral("{outside}/gone.png"), sceneName)};
    // A drive-letter path names nothing on this system, so it stays missing whether copies are
    // taken or not.
    QTest::newRow("a Windows path stays missing") << QByteArrayList{"BGImage C:\\tex\\sky.png"} << sky << QStringList()
                                                  << QStringList{named(QStringLiteral("C:\\tex\\sky.png"), sceneName)}
                                                  << QStringList{named(QStringLiteral("C:\\tex\\sky.png"), sceneName)};
    // "Textures:sky/blue sky.png" is looked up below the volumes folder as Textures/sky/blue
    // sky.png and archived under folder + "/Volumes/…". The quotes keep the space in the name.
    QTest::newRow("volume form") << QByteArrayList{"BGImage \"Textures:sky/blue sky.png\""}
                                 << Snapshot{{QStringLiteral("{volumes}/Textures/sky/blue sky.png"), "sky"}}
                                 << QStringList{folder + QStringLiteral("/Volumes/Textures/sky/blue sky.png")}
                                 << QStringList()
                                 << QStringList{named(QStringLiteral("Textures:sky/blue sky.png"), sceneName)};
    QTest::newRow("a volume not mounted stays missing")
        << QByteArrayList{"BGImage Backup:sky.png"} << sky << QStringList()
        << QStringList{named(QStringLiteral("Backup:sky.png"), sceneName)}
        << QStringList{named(QStringLiteral("Backup:sky.png"), sceneName)};
    // The program's own settings file in the base directory is not copied, even when a scene names
    // it directly.
    QTest::newRow("the program's own settings stay missing")
        << QByteArrayList{"BGImage {base}/KORVObinder.ini"}
        << Snapshot{{QStringLiteral("{base}/KORVObinder.ini"), "pw"}} << QStringList()
        << QStringList{named(QStringLiteral("{base}/KORVObinder.ini"), sceneName)}
        << QStringList{named(QStringLiteral("{base}/KORVObinder.ini"), sceneName)};
    // The symbolic link lies outside, but the file it reaches is the settings file, so the name is
    // judged by that file and stays missing.
    QTest::newRow("a link outside into the base directory stays missing")
        << QByteArrayList{"BGImage {outside}/login.png"}
        << Snapshot{{QStringLiteral("{base}/KORVObinder.ini"), "pw"},
                    {QStringLiteral("{outside}/login.png"), "{link}{base}/KORVObinder.ini"}}
        << QStringList() << QStringList{named(QStringLiteral("{outside}/login.png"), sceneName)}
        << QStringList{named(QStringLiteral("{outside}/login.png"), sceneName)};
    QTest::newRow("a pipe stays missing")
        << QByteArrayList{"BGImage {outside}/feed.png"} << Snapshot{{QStringLiteral("{outside}/feed.png"), "{pipe}"}}
        << QStringList() << QStringList{named(QStringLiteral("{outside}/feed.png"), sceneName)}
        << QStringList{named(QStringLiteral("{outside}/feed.png"), sceneName)};
    QTest::newRow("a folder stays missing")
        << QByteArrayList{"BGImage {outside}/dir.png"} << Snapshot{{QStringLiteral("{outside}/dir.png/x"), "x"}}
        << QStringList() << QStringList{named(QStringLiteral("{outside}/dir.png"), sceneName)}
        << QStringList{named(QStringLiteral("{outside}/dir.png"), sceneName)};
    // "(sequence)" names the frames found under "f_". Frames 1, 2 and 4 are copied and the gap at
    // frame 3 is listed with copies. Without copies, the sequence name is listed as written.
    QTest::newRow("older sequence with a gap")
        << QByteArrayList{"Image \"{outside}/seq/f_ (sequence)\""}
        << Snapshot{{QStringLiteral("{outside}/seq/f_1.png"), "1"},
                    {QStringLiteral("{outside}/seq/f_2.png"), "2"},
                    {QStringLiteral("{outside}/seq/f_4.png"), "4"}}
        << QStringList{folder + QStringLiteral("{outside}/seq/f_1.png"),
                       folder + QStringLiteral("{outside}/seq/f_2.png"),
                       folder + QStringLiteral("{outside}/seq/f_4.png")}
        << QStringList{named(QStringLiteral("{outside}/seq/f_3.png"), sceneName)}
        << QStringList{named(QStringLiteral("{outside}/seq/f_ (sequence)"), sceneName)};
    // Frames 1 and 2000002 span more than two million frame numbers. The sequence is then listed
    // by its written name, and no frame is copied.
    QTest::newRow("older sequence spread wider than a sequence is listed, nothing added")
        << QByteArrayList{"Image \"{outside}/seq/f_ (sequence)\""}
        << Snapshot{{QStringLiteral("{outside}/seq/f_1.png"), "1"},
                    {QStringLiteral("{outside}/seq/f_2000002.png"), "2"}}
        << QStringList() << QStringList{named(QStringLiteral("{outside}/seq/f_ (sequence)"), sceneName)}
        << QStringList{named(QStringLiteral("{outside}/seq/f_ (sequence)"), sceneName)};
    // The project already holds a folder whose name differs from `folder` only in letter case, so
    // the additions go below folder + "_2".
    QTest::newRow("a project folder of the name")
        << QByteArrayList{"BGImage {outside}/sky.png"}
        << Snapshot{{QStringLiteral("{outside}/sky.png"), "sky"},
                    {QStringLiteral("{project}korvobinder_OUTSIDE_files/mine.png"), "mine"}}
        << QStringList{folder + QStringLiteral("_2{outside}/sky.png")} << QStringList()
        << QStringList{named(QStringLiteral("{outside}/sky.png"), sceneName)};
    // The system resolves the link before the ".." after it; cleaning the text would pack another file.
    QTest::newRow("a link before \"..\" leads where the system goes")
        << QByteArrayList{"BGImage {outside}/lnk/../b/y.png"}
        << Snapshot{{QStringLiteral("{outside}/deep/a/x"), "x"},
                    {QStringLiteral("{outside}/deep/b/y.png"), "used"},
                    {QStringLiteral("{outside}/b/y.png"), "never used"},
                    {QStringLiteral("{outside}/lnk"), "{link}{outside}/deep/a"}}
        << QStringList{folder + QStringLiteral("{outside}/deep/b/y.png")} << QStringList()
        << QStringList{named(QStringLiteral("{outside}/lnk/../b/y.png"), sceneName)};
    // A hard link shares the settings file itself, so only the file's identity, not its name, can
    // keep it out. It stays missing.
    QTest::newRow("a hard link to the program's settings stays missing")
        << QByteArrayList{"BGImage {outside}/login.png"}
        << Snapshot{{QStringLiteral("{base}/KORVObinder.ini"), "pw"},
                    {QStringLiteral("{outside}/login.png"), "{hardlink}{base}/KORVObinder.ini"}}
        << QStringList() << QStringList{named(QStringLiteral("{outside}/login.png"), sceneName)}
        << QStringList{named(QStringLiteral("{outside}/login.png"), sceneName)};
    // A hard link to another outside file is a plain file to copy, and it is archived under the
    // name the scene used.
    QTest::newRow("a hard link to another file outside is added")
        << QByteArrayList{"BGImage {outside}/b.png"}
        << Snapshot{{QStringLiteral("{base}/KORVObinder.ini"), "pw"},
                    {QStringLiteral("{outside}/a.png"), "sky"},
                    {QStringLiteral("{outside}/b.png"), "{hardlink}{outside}/a.png"}}
        << QStringList{folder + QStringLiteral("{outside}/b.png")} << QStringList()
        << QStringList{named(QStringLiteral("{outside}/b.png"), sceneName)};
    // A plain path, a path through "./tex/.." and a symbolic link all reach sky.png, so they make
    // one addition. "{outside}/tex/x" makes tex a real folder for ".." to leave. Without copies,
    // each spelling is listed as written.
    QTest::newRow("two spellings of one file are one addition")
        << QByteArrayList{"BGImage {outside}/sky.png", "FGImage {outside}/./tex/../sky.png",
                          "FGAlphaImage {outside}/same.png"}
        << Snapshot{{QStringLiteral("{outside}/sky.png"), "sky"},
                    {QStringLiteral("{outside}/tex/x"), "x"},
                    {QStringLiteral("{outside}/same.png"), "{link}{outside}/sky.png"}}
        << QStringList{folder + QStringLiteral("{outside}/sky.png")} << QStringList()
        << QStringList{named(QStringLiteral("{outside}/sky.png"), sceneName),
                       named(QStringLiteral("{outside}/./tex/../sky.png"), sceneName),
                       named(QStringLiteral("{outside}/same.png"), sceneName)};
    // "Tex" and "tex" clash once letter case is ignored, so the second folder becomes "tex_2" and
    // the file keeps its name.
    QTest::newRow("folders that differ only in letter case are numbered")
        << QByteArrayList{"BGImage {outside}/lib/Tex/A.png", "FGImage {outside}/lib/tex/a.png"}
        << Snapshot{{QStringLiteral("{outside}/lib/Tex/A.png"), "A"}, {QStringLiteral("{outside}/lib/tex/a.png"), "a"}}
        << QStringList{folder + QStringLiteral("{outside}/lib/Tex/A.png"),
                       folder + QStringLiteral("{outside}/lib/tex_2/a.png")}
        << QStringList()
        << QStringList{named(QStringLiteral("{outside}/lib/Tex/A.png"), sceneName),
                       named(QStringLiteral("{outside}/lib/tex/a.png"), sceneName)};
    // "Sky.png" and "sky.png" clash, so the second is numbered before its extension as
    // "sky_2.png". "SKY" has no ".png", clashes with neither and keeps its name.
    QTest::newRow("files that differ only in letter case are numbered")
        << QByteArrayList{"BGImage {outside}/t/Sky.png", "FGImage {outside}/t/sky.png", "FGAlphaImage {outside}/t/SKY"}
        << Snapshot{{QStringLiteral("{outside}/t/Sky.png"), "1"},
                    {QStringLiteral("{outside}/t/sky.png"), "2"},
                    {QStringLiteral("{outside}/t/SKY"), "3"}}
        << QStringList{folder + QStringLiteral("{outside}/t/Sky.png"), folder + QStringLiteral("{outside}/t/sky_2.png"),
                       folder + QStringLiteral("{outside}/t/SKY")}
        << QStringList()
        << QStringList{named(QStringLiteral("{outside}/t/Sky.png"), sceneName),
                       named(QStringLiteral("{outside}/t/sky.png"), sceneName),
                       named(QStringLiteral("{outside}/t/SKY"), sceneName)};
    // Each ".." at the root stays at the root, so the name reaches {outside}/sky.png. The archive
    // name holds no "..".
    QTest::newRow("a name that climbs above the root")
        << QByteArrayList{"BGImage /../../..{outside}/sky.png"} << sky
        << QStringList{folder + QStringLiteral("{outside}/sky.png")} << QStringList()
        << QStringList{named(QStringLiteral("/../../..{outside}/sky.png"), sceneName)};
    // Eleven ".." climb past the Textures volume up to the root, from where the name leads to
    // {outside}/sky.png.
    QTest::newRow("a volume name that climbs out of its volume")
        << QByteArrayList{"BGImage Textures:../../../../../../../../../../..{outside}/sky.png"}
        << Snapshot{{QStringLiteral("{outside}/sky.png"), "sky"}, {QStringLiteral("{volumes}/Textures/x"), "x"}}
        << QStringList{folder + QStringLiteral("{outside}/sky.png")} << QStringList()
        << QStringList{named(QStringLiteral("Textures:../../../../../../../../../../..{outside}/sky.png"), sceneName)};
}

void OutsideFilesTest::addedOrMissing()
{
    QFETCH(QByteArrayList, sceneLines);
    QFETCH(Snapshot, files);
    QFETCH(QStringList, added);
    QFETCH(QStringList, missing);
    QFETCH(QStringList, missingWithout);

    Fixture run;
    const QString outside = run.ts.scratch() + QStringLiteral("/library");
    const QString volumes = run.ts.session->context.volumesFolder;
    // `text` is taken by value so the chained replace() calls work on a copy. `run` is captured by
    // reference for base() and project.
    const auto placed = [&](QString text) {
        return text.replace(QStringLiteral("{outside}"), outside)
            .replace(QStringLiteral("{volumes}"), volumes)
            .replace(QStringLiteral("{base}"), run.base())
            .replace(QStringLiteral("{project}"), run.project);
    };
    QVERIFY(layOut(files, sceneLines, placed, run.project + sceneName));

    const QString sceneFile = run.project + sceneName;
    // One set of facts, over the project, volumes and base folders, is shared by the trace and by
    // every plan below.
    FileFacts facts({run.project, volumes, run.base()});
    const LightwaveTrace::Trace traced = MissingFiles::trace(facts, sceneFile);
    // Copies::Added plans the copies. planned.missing holds what stays unfound even with them.
    const MissingFiles::Plan planned = MissingFiles::plan(traced, facts, MissingFiles::Copies::Added);
    const MissingFiles::Findings &found = planned.missing;
    const OutsideFiles::Additions &additions = planned.additions;
    QStringList archiveNames;
    for (const OutsideFiles::AddedFile &file : additions.files)
        archiveNames.append(file.archiveName);
    // Expected names get the same filling as the layout, so the scratch paths match.
    for (QString &name : added)
        name = placed(name);
    QCOMPARE(archiveNames, added);
    for (QString &line : missing)
        line = placed(line);
    QCOMPARE(MissingFiles::listLines(found), missing);

    // Read once for both answers: planned again from the same trace and facts,
    // with the copies as before, without them as a check that collects none finds it.
    const MissingFiles::Plan again = MissingFiles::plan(traced, facts, MissingFiles::Copies::Added);
    const MissingFiles::Plan without = MissingFiles::plan(traced, facts, MissingFiles::Copies::Left);
    const MissingFiles::Findings unfollowed = MissingFiles::find(run.project, sceneFile);
    QCOMPARE(MissingFiles::listLines(again.missing), missing);
    for (QString &line : missingWithout)
        line = placed(line);
    QCOMPARE(MissingFiles::listLines(without.missing), missingWithout);
    // The plan without copies must match find() over the project line for line and in its total.
    QCOMPARE(MissingFiles::listLines(without.missing), MissingFiles::listLines(unfollowed));
    QCOMPARE(without.missing.total, unfollowed.total);
    // Without copies, the plan must hold no additions at all.
    QVERIFY(without.additions.isEmpty());
}

// Names judged by the files they lead to, through the whole press with the real
// 7za: a link before a "..", names that differ only in letter case, a hard
// link to the program's settings. The question lists what is offered, the
// archive holds each file under a name of its own, the settings never leave.
void OutsideFilesTest::filesNotNamesThroughTheFlow_data()
{
    QTest::addColumn<QByteArrayList>("sceneLines");
    QTest::addColumn<Snapshot>("files");
    // As the question lists them; none: no question.
    QTest::addColumn<QStringList>("offered");
    // Below the archive's folder of additions, with their bytes.
    QTest::addColumn<Snapshot>("archived");
    // As the Missing files box lists them (answered No: nothing written); none: no box.
    QTest::addColumn<QStringList>("missing");

    // lnk reaches deep/a, so "lnk/../b" opens deep/b. deep/b/y.png ("used") is archived, while the
    // offered line keeps the name as written.
    QTest::newRow("a link before \"..\" packs the file LightWave opens")
        << QByteArrayList{"BGImage {outside}/lnk/../b/y.png"}
        << Snapshot{{QStringLiteral("{outside}/deep/a/x"), "x"},
                    {QStringLiteral("{outside}/deep/b/y.png"), "used"},
                    {QStringLiteral("{outside}/b/y.png"), "never used"},
                    {QStringLiteral("{outside}/lnk"), "{link}{outside}/deep/a"}}
        << QStringList{named(QStringLiteral("{outside}/lnk/../b/y.png"), sceneName)}
        << Snapshot{{QStringLiteral("{outside}/deep/b/y.png"), "used"}} << QStringList();
    // The archive keeps both files apart by numbering the second folder "tex_2".
    QTest::newRow("names that differ only in letter case stay apart")
        << QByteArrayList{"BGImage {outside}/lib/Tex/A.png", "FGImage {outside}/lib/tex/a.png"}
        << Snapshot{{QStringLiteral("{outside}/lib/Tex/A.png"), "A"}, {QStringLiteral("{outside}/lib/tex/a.png"), "a"}}
        << QStringList{named(QStringLiteral("{outside}/lib/Tex/A.png"), sceneName),
                       named(QStringLiteral("{outside}/lib/tex/a.png"), sceneName)}
        << Snapshot{{QStringLiteral("{outside}/lib/Tex/A.png"), "A"},
                    {QStringLiteral("{outside}/lib/tex_2/a.png"), "a"}}
        << QStringList();
    // The settings are never offered, so there is no outside question and nothing is archived. The
    // Missing files box is answered No, so no archive is written.
    QTest::newRow("a hard link to the program's settings is never offered")
        << QByteArrayList{"BGImage {outside}/login.png"}
        << Snapshot{{QStringLiteral("{base}/KORVObinder.ini"), "login and password"},
                    {QStringLiteral("{outside}/login.png"), "{hardlink}{base}/KORVObinder.ini"}}
        << QStringList() << Snapshot() << QStringList{named(QStringLiteral("{outside}/login.png"), sceneName)};
    // A frame named as a still too is one file in the archive, under the sequence's name.
    const Snapshot shots{{QStringLiteral("{outside}/seq/shot_0001.png"), "1"},
                         {QStringLiteral("{outside}/seq/shot_0002.png"), "2"},
                         {QStringLiteral("{outside}/seq/shot_0003.png"), "3"}};
    const QStringList shotsOffered{named(QStringLiteral("{outside}/seq/shot_0001.png"), sceneName),
                                   named(QStringLiteral("{outside}/seq/shot_0002.png"), sceneName),
                                   named(QStringLiteral("{outside}/seq/shot_0003.png"), sceneName)};
    // shot_0003.png named as a still is frame 3 of the sequence, so it is offered once and
    // archived once. The frames are offered in order.
    QTest::newRow("a frame also named as a still, the sequence first")
        << QByteArrayList{"Image \"{outside}/seq/shot_ (sequence)\"", "BGImage {outside}/seq/shot_0003.png"} << shots
        << shotsOffered << shots << QStringList();
    // Here the still is named first, so frame 3 leads the offered list, followed by frames 1 and
    // 2. The archive holds the same three files.
    QTest::newRow("a frame also named as a still, the still first")
        << QByteArrayList{"BGImage {outside}/seq/shot_0003.png", "Image \"{outside}/seq/shot_ (sequence)\""} << shots
        << QStringList{shotsOffered.at(2), shotsOffered.at(0), shotsOffered.at(1)} << shots << QStringList();
    // Names a Mac unpacks into one: the frame keeps its name, the still is numbered.
    QTest::newRow("a frame beside a still of another letter case")
        << QByteArrayList{"Image \"{outside}/seq/s_ (sequence)\"", "BGImage {outside}/seq/S_002.png"}
        << Snapshot{{QStringLiteral("{outside}/seq/s_001.png"), "frame 1"},
                    {QStringLiteral("{outside}/seq/s_002.png"), "frame 2"},
                    {QStringLiteral("{outside}/seq/S_002.png"), "still"}}
        << QStringList{named(QStringLiteral("{outside}/seq/s_001.png"), sceneName),
                       named(QStringLiteral("{outside}/seq/s_002.png"), sceneName),
                       named(QStringLiteral("{outside}/seq/S_002.png"), sceneName)}
        << Snapshot{{QStringLiteral("{outside}/seq/s_001.png"), "frame 1"},
                    {QStringLiteral("{outside}/seq/s_002.png"), "frame 2"},
                    {QStringLiteral("{outside}/seq/S_002_2.png"), "still"}}
        << QStringList();
    // The same clash in the other order: the frame still keeps "s_002.png", and the still still
    // becomes "S_002_2.png".
    QTest::newRow("a still beside a frame of another letter case, the still first")
        << QByteArrayList{"BGImage {outside}/seq/S_002.png", "Image \"{outside}/seq/s_ (sequence)\""}
        << Snapshot{{QStringLiteral("{outside}/seq/s_001.png"), "frame 1"},
                    {QStringLiteral("{outside}/seq/s_002.png"), "frame 2"},
                    {QStringLiteral("{outside}/seq/S_002.png"), "still"}}
        << QStringList{named(QStringLiteral("{outside}/seq/S_002.png"), sceneName),
                       named(QStringLiteral("{outside}/seq/s_001.png"), sceneName),
                       named(QStringLiteral("{outside}/seq/s_002.png"), sceneName)}
        << Snapshot{{QStringLiteral("{outside}/seq/s_001.png"), "frame 1"},
                    {QStringLiteral("{outside}/seq/s_002.png"), "frame 2"},
                    {QStringLiteral("{outside}/seq/S_002_2.png"), "still"}}
        << QStringList();
    // "é" as one code point and "e" plus a combining accent differ in bytes but match once
    // decomposed. The second is numbered "_2".
    QTest::newRow("names alike once decomposed")
        << QByteArrayList{"BGImage {outside}/t/caf\xc3\xa9.png", "FGImage {outside}/t/cafe\xcc\x81.png"}
        << Snapshot{{QStringLiteral("{outside}/t/caf\u00e9.png"), "composed"},
                    {QStringLiteral("{outside}/t/cafe\u0301.png"), "decomposed"}}
        << QStringList{named(QStringLiteral("{outside}/t/caf\u00e9.png"), sceneName),
                       named(QStringLiteral("{outside}/t/cafe\u0301.png"), sceneName)}
        << Snapshot{{QStringLiteral("{outside}/t/caf\u00e9.png"), "composed"},
                    {QStringLiteral("{outside}/t/cafe\u0301_2.png"), "decomposed"}}
        << QStringList();
    // Two sequences clash in one folder. The second sequence's folder is numbered "seq_2", so its
    // frames keep their own names together.
    QTest::newRow("two sequences whose names differ only in letter case")
        << QByteArrayList{"Image \"{outside}/seq/s_ (sequence)\"", "Image \"{outside}/seq/S_ (sequence)\""}
        << Snapshot{{QStringLiteral("{outside}/seq/s_001.png"), "small"},
                    {QStringLiteral("{outside}/seq/S_001.png"), "capital"}}
        << QStringList{named(QStringLiteral("{outside}/seq/s_001.png"), sceneName),
                       named(QStringLiteral("{outside}/seq/S_001.png"), sceneName)}
        << Snapshot{{QStringLiteral("{outside}/seq/s_001.png"), "small"},
                    {QStringLiteral("{outside}/seq_2/S_001.png"), "capital"}}
        << QStringList();
}

void OutsideFilesTest::filesNotNamesThroughTheFlow()
{
    QFETCH(QByteArrayList, sceneLines);
    QFETCH(Snapshot, files);
    QFETCH(QStringList, offered);
    QFETCH(Snapshot, archived);
    QFETCH(QStringList, missing);

    Fixture run;
    run.ts.session->checklistShown = true;
    QVERIFY(run.ts.installSevenZip());
    const QString outside = run.ts.scratch() + QStringLiteral("/library");
    const auto placed = [&](QString text) {
        return text.replace(QStringLiteral("{outside}"), outside).replace(QStringLiteral("{base}"), run.base());
    };
    QVERIFY(layOut(files, sceneLines, placed, run.project + sceneName));
    for (QString &line : offered)
        line = placed(line);
    for (QString &line : missing)
        line = placed(line);

    Script::expectPress(run.ts, run.project);
    ExpectedBoxes boxes{Script::versionQuestion(Answer::Yes)};
    // The outside question is expected only when something is offered.
    if (!offered.isEmpty())
        boxes.append(Script::outsideFilesQuestion(offered, QStringLiteral("0.00"), Answer::Yes));
    Script::expectBoxes(run.ts, boxes, run.project);
    // A Missing files box answered No ends the press before the final question. Otherwise the
    // final question is answered Yes.
    if (!missing.isEmpty()) {
        run.ts.windows.expectMessage(
            missingTitle,
            (missing + QStringList{QStringLiteral("The farm will not find these files. Continue anyway?")}).join(u'\n'),
            Buttons::YesNo, Answer::No);
    } else {
        run.expectQuestion(Answer::Yes);
    }
    ProjectCheck::prepareProject(*run.ts.session);
    KORVO_VERIFY_SCRIPT(run.ts.windows);

    const QString archive = run.archive(QStringLiteral("shot.vul"));
    // An archive exists exactly when there was no Missing files box.
    QCOMPARE(QFileInfo::exists(archive), missing.isEmpty());
    if (!missing.isEmpty())
        return;
    // Each archived copy is checked byte for byte. Its name is case-folded so clashes can be
    // counted below.
    QSet<QString> folded;
    for (auto it = archived.cbegin(); it != archived.cend(); ++it) {
        const QString name = folder + placed(it.key());
        QCOMPARE(extract(archive, name), it.value());
        folded.insert(name.toCaseFolded());
    }
    QSet<QString> expected{sceneName, QStringLiteral("KORVObinder.log")};
    for (auto it = archived.cbegin(); it != archived.cend(); ++it)
        expected.insert(folder + placed(it.key()));
    // The archive holds exactly the scene, the log and the expected copies, nothing more.
    QCOMPARE(list(archive).files, expected);
    // Equal sizes mean no two copies collide once letter case is folded.
    QCOMPARE(folded.size(), archived.size());
}

// Answering No to the copies and Yes to the missing files reads nothing again:
// by the time 7za is about to start, the scene and each object were opened once
// by the readers; the walk of the project opens a file of a settings file's size
// (the object here) once more, for its first line alone.
void OutsideFilesTest::eachFileReadOnce()
{
    OutsideRun outside;
    QVERIFY(outside.ready);
    Fixture &run = outside.run;
    const OutsideWorld &world = outside.world;
    const QStringList watched{run.project + sceneName, run.project + QStringLiteral("objects/crate.lwo"),
                              world.outside + QStringLiteral("/objects/tree.lwo")};
    // Non-blocking, so takeEvents' read() returns -1 once the queue is empty, and its loop ends
    // instead of waiting.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(watch >= 0);
    QHash<int, QString> watches;
    for (const QString &file : watched)
        watches.insert(::inotify_add_watch(watch, file.toUtf8().constData(), IN_OPEN), file);
    QMap<QString, int> opened;
    const auto takeEvents = [&] {
        // Each event is an inotify_event followed by `len` name bytes. Stepping by
        // sizeof(inotify_event) + len reaches the next event, and the buffer is aligned so the
        // cast reads a whole header.
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = ::read(watch, buffer, sizeof buffer)) > 0;) {
            for (char *at = buffer; at < buffer + got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(at);
                opened[watches.value(event->wd)] += 1;
                at += sizeof(inotify_event) + event->len;
            }
        }
    };

    outside.expectUpToOutsideQuestion(Answer::No);
    run.ts.windows.expectMessage(
        missingTitle,
        (QStringList{named(world.outside + QStringLiteral("/objects/tree.lwo"), sceneName),
                     named(QStringLiteral("../shared/tex/crate.png"), QStringLiteral("objects/crate.lwo")),
                     QStringLiteral("The farm will not find these files. Continue anyway?")})
            .join(u'\n'),
        Buttons::YesNo, Answer::Yes);
    // Events are taken while the final question waits, after the readers and before 7za starts, so
    // opens by 7za are not counted.
    run.expectQuestion(Answer::Yes, takeEvents);
    ProjectCheck::prepareProject(*run.ts.session);
    KORVO_VERIFY_SCRIPT(run.ts.windows);
    ::close(watch);

    // The walk's look at the first line of files of a settings file's size:
    // the scene's open is told apart from the reader's only where another
    // open came between (the system joins two alike events in a row).
    for (const QString &file : {watched.at(0), watched.at(1)})
        QVERIFY(QFileInfo(file).size() >= SettingsFileHead::smallestSize);
    // crate.lwo counts twice: once by the reader and once by the walk's first-line look. The
    // scene's two opens come in a row and are joined, so they count as one.
    const QMap<QString, int> once{{watched.at(0), 1}, {watched.at(1), 2}, {watched.at(2), 1}};
    QCOMPARE(opened, once);
}

// An outside file deleted between the question and 7za: the failure names the file on the disk.
// A file from outside deleted after the questions: a frame linked into the
// scratch folder, or an object whose copy is rewritten there. The box names
// the file on the disk.
void OutsideFilesTest::fileGoneBeforeSevenZip_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("frame") << QStringLiteral("/seq/leaf_002.png");
    QTest::newRow("object rewritten") << QStringLiteral("/objects/tree.lwo");
}

void OutsideFilesTest::fileGoneBeforeSevenZip()
{
    QFETCH(QString, name);
    OutsideRun outside;
    QVERIFY(outside.ready);
    Fixture &run = outside.run;
    const QString gone = outside.world.outside + name;
    outside.expectUpToOutsideQuestion(Answer::Yes);
    // The file is deleted while the final question waits, after the plan judged it and before 7za
    // runs.
    run.expectQuestion(Answer::Yes, [&] { QVERIFY(QFile::remove(gone)); });
    run.expectFailureBox();
    ProjectCheck::prepareProject(*run.ts.session);
    KORVO_VERIFY_SCRIPT(run.ts.windows);

    const QString said = QStringLiteral("The file ") + gone +
                         QStringLiteral(", to be added to the archive from outside the project, is no longer there.");
    QVERIFY2(run.boxLines().contains(said), qPrintable(run.boxLines().join(u'\n')));
    // A failed press leaves no archive behind, and the scratch folder of additions is removed.
    QCOMPARE(QDir(run.archiveFolder()).entryList(QDir::Files | QDir::System | QDir::Hidden), QStringList());
    QVERIFY(!QFileInfo::exists(run.base() + QStringLiteral("/temp/additions")));
}

// A file from outside swapped, while "Compression level" waits, for a hard
// link to the program's settings or for another file: the plan judged another
// file, so nothing is packed and the box names the file on the disk; the
// login never reaches an archive.
void OutsideFilesTest::fileReplacedBeforeSevenZip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("bySettings");
    QTest::newRow("frame, by the settings") << QStringLiteral("/seq/leaf_002.png") << true;
    QTest::newRow("object rewritten, by the settings") << QStringLiteral("/objects/tree.lwo") << true;
    QTest::newRow("frame, by another file of the same size") << QStringLiteral("/seq/leaf_002.png") << false;
}

void OutsideFilesTest::fileReplacedBeforeSevenZip()
{
    QFETCH(QString, name);
    QFETCH(bool, bySettings);
    OutsideRun outside;
    QVERIFY(outside.ready);
    Fixture &run = outside.run;
    const QString settings = run.base() + QStringLiteral("/KORVObinder.ini");
    // Settings holding a login, so the check at the end can show they never left the base
    // directory.
    QVERIFY(writeFile(settings, "login and password"));
    const QString swapped = outside.world.outside + name;
    const QString other = run.ts.scratch() + QStringLiteral("/other.png");
    // `other` gets the same bytes, so its size and content match the planned file. Only the file's
    // identity differs.
    QVERIFY(writeFile(other, readFile(swapped)));
    outside.expectUpToOutsideQuestion(Answer::Yes);
    run.expectQuestion(Answer::Yes, [&] {
        QVERIFY(QFile::remove(swapped));
        // The old name now leads to the settings or to `other` through a hard link. The plan,
        // though, judged the file that was deleted.
        QCOMPARE(::link(QFile::encodeName(bySettings ? settings : other).constData(),
                        QFile::encodeName(swapped).constData()),
                 0);
    });
    run.expectFailureBox();
    ProjectCheck::prepareProject(*run.ts.session);
    KORVO_VERIFY_SCRIPT(run.ts.windows);

    const QString said =
        QStringLiteral("The file ") + swapped +
        QStringLiteral(", to be added to the archive from outside the project, was replaced by another file before 7za "
                       "started.");
    QVERIFY2(run.boxLines().contains(said), qPrintable(run.boxLines().join(u'\n')));
    QCOMPARE(QDir(run.archiveFolder()).entryList(QDir::Files | QDir::System | QDir::Hidden), QStringList());
    QVERIFY(!QFileInfo::exists(run.base() + QStringLiteral("/temp/additions")));
    // The settings keep their bytes, and no archive holds them.
    QCOMPARE(readFile(settings), QByteArray("login and password"));
}

// A file outside whose path is nearly as long as the system allows: its copy's
// name in the archive is shortened, so the scratch folder's link and 7za's
// path to it stay within the limit, and the scene names the copy there.
void OutsideFilesTest::longOutsidePath()
{
    Fixture run;
    run.ts.session->checklistShown = true;
    QVERIFY(run.ts.installSevenZip());
    const QString library = run.ts.scratch() + QStringLiteral("/library");
    // QDir cannot remove what lies deeper than the path limit; rm works part by part.
    const auto removeDeep = qScopeGuard([library] {
        QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), library});
    });
    QString deep = library;
    // Adds 200-character folders until the path reaches 3900 characters. Each part stays under the
    // system's 255-byte limit for a single name.
    while (deep.size() < 3900)
        deep += u'/' + QString(200, u'd');
    const QString sky = deep + QStringLiteral("/sky.png");
    QVERIFY(QDir().mkpath(deep));
    QVERIFY(writeFile(sky, "sky"));
    // The scene loads no objects and names the deep file as a background image.
    QVERIFY(writeFile(run.project + sceneName, scene({}, {"BGImage " + sky.toUtf8()})));

    Script::expectPress(run.ts, run.project);
    Script::expectBoxes(run.ts,
                        {Script::versionQuestion(Answer::Yes),
                         Script::outsideFilesQuestion({named(sky, sceneName)}, QStringLiteral("0.00"), Answer::Yes)},
                        run.project);
    run.expectQuestion(Answer::Yes);
    ProjectCheck::prepareProject(*run.ts.session);
    KORVO_VERIFY_SCRIPT(run.ts.windows);

    QVERIFY2(run.boxLines().contains(QStringLiteral("Your project is now ready to render!")),
             qPrintable(run.boxLines().join(u'\n')));
    const QString archive = run.archive(QStringLiteral("shot.vul"));
    const QString unpacked = run.ts.scratch() + QStringLiteral("/unpacked");
    QVERIFY(unpack(archive, unpacked));
    const MissingFiles::Findings found = MissingFiles::find(unpacked, unpacked + u'/' + sceneName);
    QVERIFY2(found.total == 0, qPrintable(MissingFiles::listLines(found).join(u'\n')));
    // Each name inside the archive must stay below 1024 bytes, so 7za's path to its scratch link
    // stays within the limit.
    for (const QString &name : list(archive).files)
        QVERIFY2(name.toUtf8().size() < 1024, qPrintable(name));
}

// A name with more ".." than its path is deep climbs no higher than the root,
// as the system reads it: the file it finds is packed under a name inside the
// additions' folder, and nothing is written outside the scratch folder (an
// archive name that kept the ".." once replaced the customer's own object).
void OutsideFilesTest::namesClimbingAboveTheRoot_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("extra");
    QTest::addColumn<bool>("object");

    // Three forms × three extras × object or image give 18 rows, named like "absolute, 3 more,
    // object".
    for (const QString &form : {QStringLiteral("absolute"), QStringLiteral("relative"), QStringLiteral("volume")}) {
        for (const int extra : {3, 4, 5}) {
            for (const bool object : {true, false}) {
                const QString name =
                    form + u", " + QString::number(extra) + u" more, " + (object ? u"object" : u"image");
                QTest::newRow(qPrintable(name)) << form << extra << object;
            }
        }
    }
}

void OutsideFilesTest::namesClimbingAboveTheRoot()
{
    QFETCH(QString, form);
    QFETCH(int, extra);
    QFETCH(bool, object);

    Fixture run;
    run.ts.session->checklistShown = true;
    QVERIFY(run.ts.installSevenZip());
    const QString library = run.ts.scratch() + QStringLiteral("/library");
    const QString volumes = run.ts.session->context.volumesFolder;
    // The Lib volume folder must exist for "Lib:" to resolve to it.
    QVERIFY(QDir().mkpath(volumes + QStringLiteral("/Lib")));
    const QString target = library + (object ? QStringLiteral("/tree.lwo") : QStringLiteral("/sky.png"));
    QVERIFY(writeFile(library + QStringLiteral("/sky.png"), "sky"));
    // The object names sky.png by absolute path, so a second outside file is offered, named in
    // `written`.
    if (object)
        QVERIFY(writeFile(target, objectWithStills({library.toUtf8() + "/sky.png"})));

    // Up from where the name counts, `extra` levels past the root, then down to the file.
    const auto depth = [](const QString &folder) { return int(folder.count(u'/')); };
    const auto up = [](int levels) { return QStringLiteral("../").repeated(levels); };
    QString written;
    // For example, with extra 3 and target "/t/library/sky.png", `written` is
    // "/../../../t/library/sky.png".
    if (form == u"absolute")
        written = u'/' + up(extra) + target.mid(1);
    else if (form == u"relative")
        written = up(depth(run.project.chopped(1)) + extra) + target.mid(1);
    else
        written = QStringLiteral("Lib:") + up(depth(volumes + QStringLiteral("/Lib")) + extra) + target.mid(1);
    // An object is loaded by the scene itself, and an image is named as a background.
    const QByteArray sceneText = object ? scene({written.toUtf8()}) : scene({}, {"BGImage " + written.toUtf8()});
    QVERIFY(writeFile(run.project + sceneName, sceneText));
    // Snapshots the scratch and base folders, leaving out what a preparation makes. Anything else
    // that differs afterwards was written by the press where it should not be.
    const auto everything = [&] {
        Snapshot all;
        for (const QString &root : {run.ts.scratch(), run.base()}) {
            const Snapshot files = snapshot(root);
            for (auto it = files.cbegin(); it != files.cend(); ++it) {
                // What a preparation makes: its archive, log and lock.
                const QString key = it.key();
                if (!key.startsWith(QStringLiteral("/archive/")) && key != u"/KORVObinder.log" &&
                    key != u"/KORVObinder.lock")
                    all.insert(root + it.key(), it.value());
            }
        }
        return all;
    };
    const Snapshot before = everything();

    // For an object, its own still is listed as named in the object, under the name the scene
    // wrote.
    QStringList listed{named(written, sceneName)};
    if (object)
        listed.append(named(library + QStringLiteral("/sky.png"), written));
    Script::expectPress(run.ts, run.project);
    Script::expectBoxes(run.ts,
                        {Script::versionQuestion(Answer::Yes),
                         Script::outsideFilesQuestion(listed, QStringLiteral("0.00"), Answer::Yes)},
                        run.project);
    run.expectQuestion(Answer::Yes);
    ProjectCheck::prepareProject(*run.ts.session);
    KORVO_VERIFY_SCRIPT(run.ts.windows);

    // On failure, the changed paths are printed so the stray write can be seen.
    const QStringList changed = changedPaths(before, everything());
    QVERIFY2(changed.isEmpty(), qPrintable(changed.join(u'\n')));
    const QString archive = run.archive(QStringLiteral("shot.vul"));
    const Listing listing = list(archive);
    // The target sits directly below `folder`, with every ".." resolved, as does the object's
    // still.
    QSet<QString> expected{sceneName, QStringLiteral("KORVObinder.log"), folder + target};
    if (object)
        expected.insert(folder + library + QStringLiteral("/sky.png"));
    QCOMPARE(listing.files, expected);
    // The archived scene names the copy, not the climbing name it was written with.
    QVERIFY(extract(archive, sceneName).contains((folder + target).toUtf8()));
    QVERIFY(run.boxLines().contains(QStringLiteral("Your project is now ready to render!")));
}

QTEST_GUILESS_MAIN(OutsideFilesTest)
#include "tst_outside_files.moc"
