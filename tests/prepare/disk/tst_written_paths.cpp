// Where a written name leads, resolved the way the system opens it, against
// real folders and links: never above the root, each link before the ".."
// after it, the project decided on the resolved folder.

#include "prepare/disk/written_paths.h"
#include "test_session.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Checks WrittenPaths::Resolver against a real folder tree that is built fresh for each row.
// resolve makes project, lib and volumes folders plus three symbolic links, then compares the
// resolved path and its project flag with the row. pathsInTheProject uses plain sibling folders
// and accepts only a place in the project that names a file. Rows write "{root}" in their names,
// and each test slot replaces it with the canonical temporary folder, so expectations match
// resolved paths. Each *_data slot fills columns that the matching test slot fetches by name.
class WrittenPathsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void resolve_data();
    void resolve();
    void pathsInTheProject_data();
    void pathsInTheProject();
};

void WrittenPathsTest::resolve_data()
{
    // The name as a file would write it, before "{root}" is filled in.
    QTest::addColumn<QString>("written");
    // "{root}" stands for the temporary folder; empty when the name leads nowhere.
    QTest::addColumn<QString>("path");
    // Expected project flag; a row that resolves to nothing must expect false, since the check
    // reads place && place->inProject.
    QTest::addColumn<bool>("inProject");

    QTest::newRow("relative, in the project")
        << QStringLiteral("images/a.png") << QStringLiteral("{root}/project/images/a.png") << true;
    QTest::newRow("backslashes") << QStringLiteral("images\\a.png") << QStringLiteral("{root}/project/images/a.png")
                                 << true;
    // One ".." from the project lands beside it, in {root}/lib.
    QTest::newRow("up and out") << QStringLiteral("../lib/a.png") << QStringLiteral("{root}/lib/a.png") << false;
    // Extra ".." segments at the filesystem root stay at the root, so "/../../.." followed by the
    // root's own path comes to that path.
    QTest::newRow("absolute, climbing above the root")
        << QStringLiteral("/../../..{root}/lib/a.png") << QStringLiteral("{root}/lib/a.png") << false;
    // Sixteen climbs from the project pass the filesystem root and stop there; the root's absolute
    // text then follows as if written from "/".
    QTest::newRow("relative, climbing above the root")
        << QStringLiteral("../../../../../../../../../../../../../../../..{root}/lib/a.png")
        << QStringLiteral("{root}/lib/a.png") << false;
    // The climb starts in the volume's folder, {root}/volumes/Lib, and still stops at the
    // filesystem root instead of at the volume.
    QTest::newRow("volume, climbing out of it")
        << QStringLiteral("Lib:../../../../../../../../../../../../../../..{root}/lib/a.png")
        << QStringLiteral("{root}/lib/a.png") << false;
    // "Lib:" is looked up as the folder Lib under the volumes folder given to the Resolver; what
    // it leads to lies outside the project.
    QTest::newRow("volume") << QStringLiteral("Lib:tex/a.png") << QStringLiteral("{root}/volumes/Lib/tex/a.png")
                            << false;
    // The resolved path lies inside the project, yet the row expects the project flag false for a
    // name written on a volume.
    QTest::newRow("volume leading into the project")
        << QStringLiteral("Lib:../../project/images/a.png") << QStringLiteral("{root}/project/images/a.png") << false;
    // lib/lnk points to lib/deep/a, so following it first makes ".." go to lib/deep; collapsing
    // the text first would give lib/b/y.png. Only the folders must exist: y.png is never created.
    QTest::newRow("a link resolved before the \"..\" after it")
        << QStringLiteral("../lib/lnk/../b/y.png") << QStringLiteral("{root}/lib/deep/b/y.png") << false;
    // project/out is a link to lib, so a name that reads as inside the project resolves outside
    // it.
    QTest::newRow("a link in the project leading out")
        << QStringLiteral("out/a.png") << QStringLiteral("{root}/lib/a.png") << false;
    // into is a link to the project, so an absolute name through it resolves into the project and
    // counts as inside.
    QTest::newRow("an absolute path through a link into the project")
        << QStringLiteral("{root}/into/images/a.png") << QStringLiteral("{root}/project/images/a.png") << true;
    // No folder "nowhere" exists, so the row expects no place at all.
    QTest::newRow("a folder that is not there") << QStringLiteral("nowhere/a.png") << QString() << false;
    // The expected path is the project folder itself, with no file name.
    QTest::newRow("a name ending in \"..\" is its folder")
        << QStringLiteral("images/..") << QStringLiteral("{root}/project") << true;
    // Drive letters, network shares and an embedded zero character each lead to no place.
    QTest::newRow("Windows drive") << QStringLiteral("C:\\lib\\a.png") << QString() << false;
    QTest::newRow("network share") << QStringLiteral("\\\\server\\lib\\a.png") << QString() << false;
    QTest::newRow("zero character") << QStringLiteral("images/a.png") + QChar(0) + QStringLiteral("x") << QString()
                                    << false;
    QTest::newRow("empty") << QString() << QString() << false;
}

void WrittenPathsTest::resolve()
{
    QFETCH(QString, written);
    QFETCH(QString, path);
    QFETCH(bool, inProject);

    QTemporaryDir dir;
    // canonicalPath follows any links in the temporary folder's own path, so expected paths take
    // the same form as paths the resolver gives after following links.
    const QString root = QDir(dir.path()).canonicalPath();
    for (const QString &folder : {QStringLiteral("/project/images"), QStringLiteral("/lib/deep/a"),
                                  QStringLiteral("/lib/deep/b"), QStringLiteral("/volumes/Lib/tex")})
        QVERIFY(QDir().mkpath(root + folder));
    // QFile::link takes the target first and the new link second: lib/lnk points to lib/deep/a.
    QVERIFY(QFile::link(root + QStringLiteral("/lib/deep/a"), root + QStringLiteral("/lib/lnk")));
    QVERIFY(QFile::link(root + QStringLiteral("/lib"), root + QStringLiteral("/project/out")));
    QVERIFY(QFile::link(root + QStringLiteral("/project"), root + QStringLiteral("/into")));
    // The tree exists before the names are filled in; the placeholder only affects comparison
    // text.
    written.replace(QStringLiteral("{root}"), root);
    path.replace(QStringLiteral("{root}"), root);

    // The first folder is the project and the second holds the volumes that "Name:" prefixes look
    // up.
    WrittenPaths::Resolver resolver(root + QStringLiteral("/project"), root + QStringLiteral("/volumes"));
    const std::optional<WrittenPaths::Place> place = resolver.resolve(written);
    // An empty expected path stands for "no place".
    QCOMPARE(place ? place->path() : QString(), path);
    QCOMPARE(place && place->inProject, inProject);
}

// The text rules of written names, against a project "{root}/p" beside "{root}/q"
// and "{root}/pq": the path below the project a name leads to, or nothing.
void WrittenPathsTest::pathsInTheProject_data()
{
    // The name as written, with "{root}" filled in below.
    QTest::addColumn<QString>("written");
    // The path the name leads to inside the project, or empty for none.
    QTest::addColumn<QString>("expected");

    QTest::newRow("relative") << QStringLiteral("images/a.png") << QStringLiteral("{root}/p/images/a.png");
    QTest::newRow("backslashes") << QStringLiteral("images\\a.png") << QStringLiteral("{root}/p/images/a.png");
    // "." and ".." inside the name collapse within the project: scenes/.. returns to the project.
    QTest::newRow("dot segments inside") << QStringLiteral("scenes/../images/./a.png")
                                         << QStringLiteral("{root}/p/images/a.png");
    QTest::newRow("absolute inside") << QStringLiteral("{root}/p/images/a.png")
                                     << QStringLiteral("{root}/p/images/a.png");
    QTest::newRow("absolute outside") << QStringLiteral("{root}/q/images/a.png") << QString();
    // "pq" begins with the project's name but is a sibling folder, so a plain prefix test on the
    // text would wrongly take it as inside.
    QTest::newRow("sibling with the same start") << QStringLiteral("{root}/pq/a.png") << QString();
    QTest::newRow("up and out") << QStringLiteral("../q/a.png") << QString();
    // A drive letter leads nowhere whichever slash follows it.
    QTest::newRow("drive, backslash") << QStringLiteral("C:\\p\\images\\a.png") << QString();
    QTest::newRow("drive, slash") << QStringLiteral("c:/p/images/a.png") << QString();
    QTest::newRow("network share") << QStringLiteral("\\\\server\\p\\a.png") << QString();
    // A colon before the first slash marks the volume form, and the row expects no path in the
    // project.
    QTest::newRow("LightWave volume form") << QStringLiteral("Macintosh HD:p/images/a.png") << QString();
    // After a slash, a colon is just part of the file name.
    QTest::newRow("colon after a slash") << QStringLiteral("images/a:b.png")
                                         << QStringLiteral("{root}/p/images/a:b.png");
    // "." resolves to the project itself, which names no file, so the check below reduces it to
    // nothing.
    QTest::newRow("the project itself") << QStringLiteral(".") << QString();
    QTest::newRow("empty") << QString() << QString();
}

void WrittenPathsTest::pathsInTheProject()
{
    QFETCH(QString, written);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    const QString root = QDir(dir.path()).canonicalPath();
    for (const QString &folder :
         {QStringLiteral("/p/images"), QStringLiteral("/p/scenes"), QStringLiteral("/q/images"), QStringLiteral("/pq")})
        QVERIFY(QDir().mkpath(root + folder));
    written.replace(QStringLiteral("{root}"), root);
    expected.replace(QStringLiteral("{root}"), root);

    const QString project = root + QStringLiteral("/p");
    // No volumes folder is given, so only the text rules and the project folder decide.
    WrittenPaths::Resolver resolver(project, {});
    const std::optional<WrittenPaths::Place> place = resolver.resolve(written);
    // A name that ends in "." names a folder, and no file in it: the project itself leads to no file.
    QCOMPARE(place && place->inProject && !place->name.isEmpty() ? place->path() : QString(), expected);
}

QTEST_GUILESS_MAIN(WrittenPathsTest)
#include "tst_written_paths.moc"
