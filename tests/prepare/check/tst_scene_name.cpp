/*
 * Tests the scene-renaming steps of prepareProject on real files. The steps remove " (gathered)"
 * from .tgd names, turn blanks and extra dots into underscores, and shorten base names over 20
 * UTF-16 units after a Yes/No question. Each step works on the name left by the one before, and
 * the expected boxes follow that order. Each renames row gives the layout, the boxes in order, the
 * names that must exist afterwards, and intermediate or old names that must not. A rename never
 * replaces an existing entry. Two tests make a rename fail, one by moving the scenes folder while
 * the length question is open and one by making the folder unchangeable, and check that the scene
 * keeps its name.
 */
#include "preparation_script.h"
#include "prepare/check/project_check.h"

#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

using namespace Script;

namespace {

const QString lightwave = QStringLiteral("Lightwave");
const QString maya = QStringLiteral("Maya");
const QString cinema4d = QStringLiteral("Cinema4D");
const QString terragen = QStringLiteral("Terragen");

const QString projectFolder = QStringLiteral("{project}");
const QString scenesFolder = QStringLiteral("{project}/scenes");

// What follows the scene steps when everything passes: the LightWave version
// question for LightWave, then the archive stage, which stops without 7za.
ExpectedBoxes rest(const QString &application)
{
    ExpectedBoxes boxes;
    if (application == lightwave)
        boxes.append(versionQuestion(Answer::Yes));
    // The archive boxes always come after the optional version question.
    return boxes + archiveWithoutSevenZip();
}

// Marks the scene folder unchangeable for as long as it lives: read-only
// permissions where they bind, the immutable flag for root. `active` is false
// when neither is possible here.
class UnchangeableFolder
{
public:
    explicit UnchangeableFolder(const QString &path)
        : m_path(path.toUtf8())
    {
        // Root ignores permission bits, so only a non-root run can rely on them; root uses the
        // immutable flag instead.
        if (::geteuid() != 0) {
            // Owner read and execute without write: the folder can still be listed and entered,
            // but no entry in it can be renamed.
            m_readOnly = QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            return;
        }
        m_immutable = setImmutable(true);
    }
    // The immutable flag is cleared first, and owner write is restored, so the folder's contents
    // can be changed and removed again.
    ~UnchangeableFolder()
    {
        if (m_immutable)
            setImmutable(false);
        if (m_readOnly)
            QFile::setPermissions(QString::fromUtf8(m_path),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // False when neither method succeeded, for example on a file system without the immutable
    // flag, or on another platform; the test then skips.
    bool active() const { return m_readOnly || m_immutable; }

private:
    // Sets or clears the immutable flag on the directory and reports whether the change succeeded.
    bool setImmutable(bool on)
    {
#if defined(__linux__)
        // O_DIRECTORY makes the open fail if the path is not a directory.
        const int descriptor = ::open(m_path.constData(), O_RDONLY | O_DIRECTORY);
        if (descriptor < 0)
            return false;
        int flags = 0;
        // The current flags are read first so that the other flags survive the change.
        bool done = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(descriptor);
        return done;
#elif defined(__APPLE__)
        struct stat info;
        if (::stat(m_path.constData(), &info) != 0)
            return false;
        const unsigned int flags = on ? info.st_flags | UF_IMMUTABLE : info.st_flags & ~UF_IMMUTABLE;
        // chflags replaces the whole flag word, so the new value is built from st_flags.
        return ::chflags(m_path.constData(), flags) == 0;
#else
        Q_UNUSED(on);
        return false;
#endif
    }

    // UTF-8 bytes kept for the POSIX calls; the destructor decodes them again for QFile.
    QByteArray m_path;
    bool m_readOnly = false;
    bool m_immutable = false;
};

} // namespace

class TestSceneName : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void renames_data();
    void renames();
    void renameFailsWhenTheFolderIsGone();
    void renameFailsInAnUnchangeableFolder_data();
    void renameFailsInAnUnchangeableFolder();
};

// The steps on real files: the boxes in their order, the names on disk after.
void TestSceneName::renames_data()
{
    QTest::addColumn<QString>("application");
    QTest::addColumn<QStringList>("layout");
    QTest::addColumn<ExpectedBoxes>("boxes");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    const QString workspace = QStringLiteral("workspace.mel");

    // " (gathered)" is removed first and without a box, then the blanks; "my scene final.tgd" in
    // the absent list shows that no intermediate name is left.
    QTest::newRow("Terragen: gathered text removed silently, then blanks")
        << terragen << QStringList{QStringLiteral("my scene (gathered) final.tgd")}
        << (ExpectedBoxes{spacesReplaced()} + rest(terragen)) << QStringList{QStringLiteral("my_scene_final.tgd")}
        << QStringList{QStringLiteral("my scene (gathered) final.tgd"), QStringLiteral("my scene final.tgd")};
    // Removing only " (gathered)" shows no box at all.
    QTest::newRow("Terragen: gathered text only, no box")
        << terragen << QStringList{QStringLiteral("land (gathered).tgd")} << rest(terragen)
        << QStringList{QStringLiteral("land.tgd")} << QStringList{QStringLiteral("land (gathered).tgd")};
    // "(gathered)" is matched case-sensitively, so "(Gathered)" stays and only its blank is
    // replaced.
    QTest::newRow("Terragen: Gathered compared exactly")
        << terragen << QStringList{QStringLiteral("land (Gathered).tgd")}
        << (ExpectedBoxes{spacesReplaced()} + rest(terragen)) << QStringList{QStringLiteral("land_(Gathered).tgd")}
        << QStringList{QStringLiteral("land (Gathered).tgd"), QStringLiteral("land.tgd")};
    // A leading dot is treated like any extra dot: ".backup.tgd" becomes "_backup.tgd" with the
    // dots box.
    QTest::newRow("Terragen: hidden scene loses its leading dot")
        << terragen << QStringList{QStringLiteral(".backup.tgd")} << (ExpectedBoxes{dotsReplaced()} + rest(terragen))
        << QStringList{QStringLiteral("_backup.tgd")} << QStringList{QStringLiteral(".backup.tgd")};
    // The gathered step applies only to .tgd scenes.
    QTest::newRow("Cinema4D: gathered text kept outside Terragen")
        << cinema4d << QStringList{QStringLiteral("land (gathered).c4d")}
        << (ExpectedBoxes{spacesReplaced()} + rest(cinema4d)) << QStringList{QStringLiteral("land_(gathered).c4d")}
        << QStringList{QStringLiteral("land (gathered).c4d")};

    // Blanks and dots are two separate renames, each with its own box, and the file stays inside
    // scenes/.
    QTest::newRow("Lightwave: blanks then dots inside scenes/")
        << lightwave << QStringList{QStringLiteral("scenes/shot 1.take2.lws")}
        << (ExpectedBoxes{spacesReplaced(), dotsReplaced()} + rest(lightwave))
        << QStringList{QStringLiteral("scenes/shot_1_take2.lws")}
        << QStringList{QStringLiteral("scenes/shot 1.take2.lws"), QStringLiteral("scenes/shot_1.take2.lws"),
                       QStringLiteral("shot_1_take2.lws")};
    // Only the space character is a blank; a tab is left alone and no box appears.
    QTest::newRow("Lightwave: tab is not a blank")
        << lightwave << QStringList{QStringLiteral("scenes/shot\t1.lws")} << rest(lightwave)
        << QStringList{QStringLiteral("scenes/shot\t1.lws")} << QStringList{};
    // The extension repeated inside the name is dropped regardless of case: "x.LWS.lws" becomes
    // "x.lws", not "x_LWS.lws".
    QTest::newRow("Lightwave: extension inside the name removed ignoring case")
        << lightwave << QStringList{QStringLiteral("scenes/x.LWS.lws")}
        << (ExpectedBoxes{dotsReplaced()} + rest(lightwave)) << QStringList{QStringLiteral("scenes/x.lws")}
        << QStringList{QStringLiteral("scenes/x.LWS.lws")};
    // ".MB" is dropped from inside, then the remaining dot becomes "_": a.MB.b.mb gives a.b.mb and
    // then a_b.mb.
    QTest::newRow("Maya: a.MB.b.mb") << maya << QStringList{workspace, QStringLiteral("scenes/a.MB.b.mb")}
                                     << (ExpectedBoxes{dotsReplaced()} + rest(maya))
                                     << QStringList{QStringLiteral("scenes/a_b.mb")}
                                     << QStringList{QStringLiteral("scenes/a.MB.b.mb")};
    // ".mb" is dropped even as the start of ".mbb", so "a.mbb.mb" gives "ab.mb"; the dots box is
    // still shown.
    QTest::newRow("Maya: a.mbb.mb") << maya << QStringList{workspace, QStringLiteral("scenes/a.mbb.mb")}
                                    << (ExpectedBoxes{dotsReplaced()} + rest(maya))
                                    << QStringList{QStringLiteral("scenes/ab.mb")}
                                    << QStringList{QStringLiteral("scenes/a.mbb.mb")};
    QTest::newRow("Cinema4D: main.c4d untouched")
        << cinema4d << QStringList{QStringLiteral("main.c4d")} << rest(cinema4d)
        << QStringList{QStringLiteral("main.c4d")} << QStringList{};
    // Only the counted scene is renamed; the xref_tree.c4d reference keeps its name.
    QTest::newRow("Cinema4D: the scene found, not the reference, is renamed")
        << cinema4d << QStringList{QStringLiteral("xref_tree.c4d"), QStringLiteral("main scene.c4d")}
        << (ExpectedBoxes{spacesReplaced()} + rest(cinema4d))
        << QStringList{QStringLiteral("main_scene.c4d"), QStringLiteral("xref_tree.c4d")}
        << QStringList{QStringLiteral("main scene.c4d")};

    // Twenty units is the largest base name that passes without the length question.
    const QString base20 = QStringLiteral("abcdefghijklmnopqrst");
    QTest::newRow("Cinema4D: base of 20 passes")
        << cinema4d << QStringList{base20 + QStringLiteral(".c4d")} << rest(cinema4d)
        << QStringList{base20 + QStringLiteral(".c4d")} << QStringList{};
    // No to the length question ends the run: no archive boxes, and the name stays as it was.
    QTest::newRow("Cinema4D: base of 21, No")
        << cinema4d << QStringList{base20 + QStringLiteral("u.c4d")}
        << ExpectedBoxes{nameTooLong(base20 + QStringLiteral(".c4d"), Answer::No)}
        << QStringList{base20 + QStringLiteral("u.c4d")} << QStringList{base20 + QStringLiteral(".c4d")};
    QTest::newRow("Cinema4D: base of 21, Yes")
        << cinema4d << QStringList{base20 + QStringLiteral("u.c4d")}
        << (ExpectedBoxes{nameTooLong(base20 + QStringLiteral(".c4d"), Answer::Yes)} + rest(cinema4d))
        << QStringList{base20 + QStringLiteral(".c4d")} << QStringList{base20 + QStringLiteral("u.c4d")};
    // The first 20 units of "a_very_long_scene_name_final" are "a_very_long_scene_na"; the
    // extension is kept.
    QTest::newRow("Cinema4D: a_very_long_scene_name_final, Yes")
        << cinema4d << QStringList{QStringLiteral("a_very_long_scene_name_final.c4d")}
        << (ExpectedBoxes{nameTooLong(QStringLiteral("a_very_long_scene_na.c4d"), Answer::Yes)} + rest(cinema4d))
        << QStringList{QStringLiteral("a_very_long_scene_na.c4d")}
        << QStringList{QStringLiteral("a_very_long_scene_name_final.c4d")};
    QTest::newRow("Cinema4D: a_very_long_scene_name_final, No")
        << cinema4d << QStringList{QStringLiteral("a_very_long_scene_name_final.c4d")}
        << ExpectedBoxes{nameTooLong(QStringLiteral("a_very_long_scene_na.c4d"), Answer::No)}
        << QStringList{QStringLiteral("a_very_long_scene_name_final.c4d")}
        << QStringList{QStringLiteral("a_very_long_scene_na.c4d")};
    // After the blank and dot renames the base "my_long_shot_final_take" has 23 units; the cut
    // would give "my_long_shot_final_t", and No keeps the already renamed long name.
    QTest::newRow("Lightwave: my long shot.final take, No after two renames")
        << lightwave << QStringList{QStringLiteral("scenes/my long shot.final take.lws")}
        << ExpectedBoxes{spacesReplaced(), dotsReplaced(),
                         nameTooLong(QStringLiteral("my_long_shot_final_t.lws"), Answer::No)}
        << QStringList{QStringLiteral("scenes/my_long_shot_final_take.lws")}
        << QStringList{QStringLiteral("scenes/my long shot.final take.lws"),
                       QStringLiteral("scenes/my_long_shot.final_take.lws"),
                       QStringLiteral("scenes/my_long_shot_final_t.lws")};
    // The cut counts UTF-16 code units and never keeps half a character.
    const QString smile = QStringLiteral("\U0001F600");
    // Nineteen letters followed by the two-unit emoji, whose pair fills units 20 and 21.
    const QString base19 = base20.left(19);
    // Cutting at 20 units would split the pair, so the cut keeps 19 units. The absent list makes
    // sure no "?" or U+FFFD stands in for the half pair.
    QTest::newRow("Cinema4D: pair at the 20th unit, 19 kept, Yes")
        << cinema4d << QStringList{base19 + smile + QStringLiteral("take.c4d")}
        << (ExpectedBoxes{nameTooLong(base19 + QStringLiteral(".c4d"), Answer::Yes)} + rest(cinema4d))
        << QStringList{base19 + QStringLiteral(".c4d")}
        << QStringList{base19 + smile + QStringLiteral("take.c4d"), base19 + QStringLiteral("?.c4d"),
                       base19 + QChar(0xFFFD) + QStringLiteral(".c4d")};
    // Eighteen letters plus the pair make exactly 20 units, so the emoji is kept and only "take"
    // is cut.
    QTest::newRow("Lightwave: pair at the 19th and 20th units stays, Yes")
        << lightwave << QStringList{QStringLiteral("scenes/") + base20.left(18) + smile + QStringLiteral("take.lws")}
        << (ExpectedBoxes{nameTooLong(base20.left(18) + smile + QStringLiteral(".lws"), Answer::Yes)} + rest(lightwave))
        << QStringList{QStringLiteral("scenes/") + base20.left(18) + smile + QStringLiteral(".lws")}
        << QStringList{QStringLiteral("scenes/") + base20.left(18) + smile + QStringLiteral("take.lws")};
    // " (gathered)" is removed before the length check; the base that remains is 20 units, so no
    // length question appears.
    QTest::newRow("Terragen: 21 characters only after the gathered text goes")
        << terragen << QStringList{QStringLiteral("abcdefghijklmnopqrst (gathered).tgd")} << rest(terragen)
        << QStringList{QStringLiteral("abcdefghijklmnopqrst.tgd")} << QStringList{};

    // A rename never replaces what is already there.
    QTest::newRow("Cinema4D: xref a.c4d beside xref_a.c4d")
        << cinema4d << QStringList{QStringLiteral("xref a.c4d"), QStringLiteral("xref_a.c4d")}
        << ExpectedBoxes{renameTaken(QStringLiteral("xref a.c4d"), QStringLiteral("xref_a.c4d"), projectFolder)}
        << QStringList{QStringLiteral("xref a.c4d"), QStringLiteral("xref_a.c4d")} << QStringList{};
    // A directory in the target name's way blocks the rename; both entries stay as they were.
    QTest::newRow("Maya: dotted name taken by a directory")
        << maya << QStringList{workspace, QStringLiteral("scenes/a.b.mb"), QStringLiteral("scenes/a_b.mb/")}
        << ExpectedBoxes{renameTaken(QStringLiteral("a.b.mb"), QStringLiteral("a_b.mb"), scenesFolder)}
        << QStringList{QStringLiteral("scenes/a.b.mb"), QStringLiteral("scenes/a_b.mb/")} << QStringList{};
    // The blank rename succeeds, then the dot rename is blocked, so the scene stays under its
    // intermediate name.
    QTest::newRow("Lightwave: blanks renamed, then the dotted name is taken")
        << lightwave
        << QStringList{QStringLiteral("scenes/shot 1.take2.lws"), QStringLiteral("scenes/shot_1_take2.lws/")}
        << ExpectedBoxes{spacesReplaced(), renameTaken(QStringLiteral("shot_1.take2.lws"),
                                                       QStringLiteral("shot_1_take2.lws"), scenesFolder)}
        << QStringList{QStringLiteral("scenes/shot_1.take2.lws")}
        << QStringList{QStringLiteral("scenes/shot 1.take2.lws")};
    // Yes to shortening, then a directory already holds the short name: the rename-taken box
    // follows and the long name stays.
    QTest::newRow("Lightwave: shortened name taken by a directory")
        << lightwave
        << QStringList{QStringLiteral("scenes/") + base20 + QStringLiteral("uv.lws"),
                       QStringLiteral("scenes/") + base20 + QStringLiteral(".lws/")}
        << ExpectedBoxes{nameTooLong(base20 + QStringLiteral(".lws"), Answer::Yes),
                         renameTaken(base20 + QStringLiteral("uv.lws"), base20 + QStringLiteral(".lws"), scenesFolder)}
        << QStringList{QStringLiteral("scenes/") + base20 + QStringLiteral("uv.lws")} << QStringList{};
    QTest::newRow("Terragen: shortened name taken by a directory")
        << terragen << QStringList{base20 + QStringLiteral("uv.tgd"), base20 + QStringLiteral(".tgd/")}
        << ExpectedBoxes{nameTooLong(base20 + QStringLiteral(".tgd"), Answer::Yes),
                         renameTaken(base20 + QStringLiteral("uv.tgd"), base20 + QStringLiteral(".tgd"), projectFolder)}
        << QStringList{base20 + QStringLiteral("uv.tgd")} << QStringList{};
    // The silent gathered removal is also refused when its target exists.
    QTest::newRow("Terragen: gathered name taken")
        << terragen << QStringList{QStringLiteral("land (gathered).tgd"), QStringLiteral("land.tgd/")}
        << ExpectedBoxes{renameTaken(QStringLiteral("land (gathered).tgd"), QStringLiteral("land.tgd"), projectFolder)}
        << QStringList{QStringLiteral("land (gathered).tgd")} << QStringList{};
}

void TestSceneName::renames()
{
    QFETCH(QString, application);
    QFETCH(QStringList, layout);
    QFETCH(ExpectedBoxes, boxes);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);

    TestSession ts;
    const QString project = projectForLaterPress(ts, application, layout);
    QVERIFY(!project.isEmpty());

    expectPress(ts, project);
    expectBoxes(ts, boxes, project);
    ProjectCheck::prepareProject(*ts.session);

    KORVO_VERIFY_SCRIPT(ts.windows);
    // project ends in "/", so layout names join it directly.
    for (const QString &name : std::as_const(present))
        QVERIFY2(entryExists(project + name), qPrintable(QStringLiteral("missing: ") + name));
    for (const QString &name : std::as_const(absent))
        QVERIFY2(!entryExists(project + name), qPrintable(QStringLiteral("still there: ") + name));
    // A directory standing in a scene's way is never touched.
    for (const QString &entry : std::as_const(layout)) {
        // Entries ending in "/" are directories; each must still be a directory after the run.
        if (entry.endsWith(u'/'))
            QVERIFY(QFileInfo(project + entry).isDir());
    }
    // No folder is shown on any path in these rows, even on refusal.
    QVERIFY(ts.opener.opened.isEmpty());
}

// The scene folder disappears while the length question is open (an unplugged
// volume): the rename fails, the user is told, and nothing goes on.
void TestSceneName::renameFailsWhenTheFolderIsGone()
{
    TestSession ts;
    ts.choose(lightwave);
    // Marked as shown so the checklist does not open and opened stays unused.
    ts.session->checklistShown = true;
    const QString longName = QStringLiteral("my_long_shot_final_take.lws");
    const QString project = newProject(ts, {QStringLiteral("scenes/") + longName});
    QVERIFY(!project.isEmpty());

    expectPress(ts, project);
    // The lambda runs as this box is answered, so the scenes folder moves to "away" between the
    // Yes and the rename it asks for.
    ts.windows.expectMessage(QStringLiteral("Error: name too long"),
                             QStringLiteral("Your scene will be renamed to 'my_long_shot_final_t.lws' (to prevent "
                                            "command-line length problems)"),
                             Buttons::YesNo, Answer::Yes, [project] {
                                 QDir().rename(project + QStringLiteral("scenes"), project + QStringLiteral("away"));
                             });
    // The failure box is the last one: no archive stage follows a failed rename.
    expectBoxes(ts, {renameFailed(longName, QStringLiteral("my_long_shot_final_t.lws"), scenesFolder)}, project);
    ProjectCheck::prepareProject(*ts.session);

    KORVO_VERIFY_SCRIPT(ts.windows);
    // The scene survives, under its long name, in the moved folder.
    QVERIFY(QFileInfo::exists(project + QStringLiteral("away/") + longName));
    QVERIFY(!entryExists(project + QStringLiteral("away/my_long_shot_final_t.lws")));
}

// A folder the program may not change: the first rename fails, no box claims
// it was done, and the scene keeps its name.
void TestSceneName::renameFailsInAnUnchangeableFolder_data()
{
    QTest::addColumn<QString>("application");
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<ExpectedBoxes>("before");

    QTest::newRow("Lightwave: blanks") << lightwave << QStringLiteral("my shot.lws") << QStringLiteral("my_shot.lws")
                                       << ExpectedBoxes{};
    QTest::newRow("Lightwave: extra dots")
        << lightwave << QStringLiteral("my.shot.lws") << QStringLiteral("my_shot.lws") << ExpectedBoxes{};
    QTest::newRow("Lightwave: length answered Yes")
        << lightwave << QStringLiteral("abcdefghijklmnopqrstu.lws") << QStringLiteral("abcdefghijklmnopqrst.lws")
        << ExpectedBoxes{nameTooLong(QStringLiteral("abcdefghijklmnopqrst.lws"), Answer::Yes)};
}

void TestSceneName::renameFailsInAnUnchangeableFolder()
{
    QFETCH(QString, application);
    QFETCH(QString, scene);
    QFETCH(QString, newName);
    QFETCH(ExpectedBoxes, before);

    TestSession ts;
    const QString project = projectForLaterPress(ts, application, {QStringLiteral("scenes/") + scene});
    QVERIFY(!project.isEmpty());
    // The guard lives to the end of the function and restores the folder even when a check returns
    // early.
    const UnchangeableFolder unchangeable(project + QStringLiteral("scenes"));
    if (!unchangeable.active())
        QSKIP("This file system lets neither permissions nor the immutable flag stop a rename");

    expectPress(ts, project);
    // For blanks and dots the failure box is the only box, so the success box for that step is
    // never shown; for the length row the question comes first.
    expectBoxes(ts, before + ExpectedBoxes{renameFailed(scene, newName, scenesFolder)}, project);
    ProjectCheck::prepareProject(*ts.session);

    KORVO_VERIFY_SCRIPT(ts.windows);
    // The scene keeps its old name, and no entry with the new name appears.
    QVERIFY(QFileInfo::exists(project + QStringLiteral("scenes/") + scene));
    QVERIFY(!entryExists(project + QStringLiteral("scenes/") + newName));
}

QTEST_GUILESS_MAIN(TestSceneName)
#include "tst_scene_name.moc"
