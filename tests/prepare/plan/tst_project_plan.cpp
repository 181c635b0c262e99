// The plan made from a trace: a trace written here as a value (nothing read
// from a scene or object), real files in a temporary directory for the facts,
// and both answers to the question about files outside the project. What is
// missing, what is added under which archive name, and which names each
// rewritten copy replaces.

#include "prepare/plan/missing_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {

// One naming file of a trace: its path and the names it writes; "object:" marks
// an object the scene loads, "cache:" a file used only when it is there (the
// radiosity cache), "range:prefix:digits:first:last:suffix" a frame range.
struct TracedFile
{
    QString path;
    QStringList names;
    bool readable = true;
};

// Turns one test name into a reference by its prefix: "object:" (seven characters) and "cache:"
// (six) are cut off and the rest is named as an object or an optional file, a plain name takes the
// kind named() gives it, and a range is built from its fields. Example:
// "range:images/flag/flag_:3:1:4:.png" splits into prefix "images/flag/flag_", digits 3, first 1,
// last 4 and suffix ".png", and the reference is named after frame 1 of that range.
LightwaveFiles::Reference reference(const QString &name)
{
    if (name.startsWith(QStringLiteral("object:")))
        return *LightwaveFiles::named(name.mid(7).toUtf8(), LightwaveFiles::Kind::Object);
    if (name.startsWith(QStringLiteral("cache:")))
        return *LightwaveFiles::named(name.mid(6).toUtf8(), LightwaveFiles::Kind::OptionalFile);
    if (!name.startsWith(QStringLiteral("range:")))
        return *LightwaveFiles::named(name.toUtf8());
    // Index 0 is "range" itself, so fields 1 to 5 are prefix, digits, first, last and suffix; the
    // Range initialiser takes them in the order prefix, suffix, digits, first, last.
    const QStringList parts = name.split(u':');
    const ImageSequence::Range frames{parts.at(1), parts.at(5), parts.at(2).toInt(), parts.at(3).toInt(),
                                      parts.at(4).toInt()};
    return {ImageSequence::frameName(frames.prefix, frames.first, frames.digits, frames.suffix),
            LightwaveFiles::Kind::FrameRange, frames};
}

// A temporary directory holding the project, a library outside it and the
// base directory; "{project}", "{outside}", "{base}", "{added}" (the folder of
// additions) and "{origin}" (the library's place below it) in texts stand for them.
struct World
{
    // text is taken by value, so the chained replace calls change this copy only. {origin} is the
    // library path without its leading '/', so an absolute folder becomes a relative one below the
    // additions folder. Example: with root "/tmp/a", "{added}/{origin}/sky.png" becomes the
    // additions folder's name followed by "/tmp/a/library/sky.png".
    QString placed(QString text) const
    {
        return text.replace(QStringLiteral("{project}"), root + QStringLiteral("/project"))
            .replace(QStringLiteral("{outside}"), outside)
            .replace(QStringLiteral("{base}"), root + QStringLiteral("/base"))
            .replace(QStringLiteral("{added}"), OutsideFiles::folderName.toString())
            .replace(QStringLiteral("{origin}"), outside.mid(1));
    }

    // Empty files at the paths, their folders made.
    bool layOut(const QStringList &files) const
    {
        // std::all_of stops at the first file that fails, and an invalid temporary directory fails
        // before any file is made. Each file is created empty by opening it for writing, and it is
        // closed when the QFile goes out of scope.
        return directory.isValid() && std::all_of(files.cbegin(), files.cend(), [&](const QString &file) {
                   const QString path = placed(file);
                   QFile made(path);
                   return QDir().mkpath(QFileInfo(path).path()) && made.open(QIODevice::WriteOnly);
               });
    }

    // Declared before root and outside, so the directory already exists when they are initialised
    // from its path.
    QTemporaryDir directory;
    // canonicalPath resolves symbolic links in the temporary path, so every expected text built
    // from root is written in resolved form; it gives an empty string if the directory was not
    // made.
    const QString root = QDir(directory.path()).canonicalPath();
    // The library sits beside the project inside the temporary directory, so it is outside the
    // project but still cleaned up with it.
    const QString outside = root + QStringLiteral("/library");
};

} // namespace

// Needed so that QTest::addColumn and QFETCH can carry a list of TracedFile values.
Q_DECLARE_METATYPE(QList<TracedFile>)

class ProjectPlanTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each test slot with a _data partner runs once per row that its _data slot adds; the other
    // three run once.
    void plan_data();
    void plan();
    void tiles_data();
    void tiles();
    void absentTilesOfASetOnce();
    void diskQuestionsFollowTheFiles_data();
    void diskQuestionsFollowTheFiles();
    void projectSequenceGatheredOnce();
};

void ProjectPlanTest::plan_data()
{
    // Per row: the files laid out on disk, the trace, the missing lines when outside files are
    // copied, the archive names of the additions, one line per rewritten copy, and the missing
    // lines when outside files are left.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QList<TracedFile>>("trace");
    QTest::addColumn<QStringList>("missingWithCopies");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("rewrites");
    QTest::addColumn<QStringList>("missingWithout");

    const QString scene = QStringLiteral("{project}/scenes/shot.lws");
    // Appended to a name written in the scene to give its missing line; the scene is named
    // relative to the project.
    const QString namedIn = QStringLiteral(" (named in scenes/shot.lws)");
    // Every row starts from this scene and one image inside the project.
    const QStringList project{QStringLiteral("{project}/scenes/shot.lws"), QStringLiteral("{project}/images/wood.png")};

    // A name that resolves inside the project to a file that exists gives nothing to report and
    // nothing to add in either plan.
    QTest::newRow("in the project") << project << QList<TracedFile>{{scene, {QStringLiteral("images/wood.png")}}}
                                    << QStringList() << QStringList() << QStringList() << QStringList();
    // Inside the project the answer about outside files changes nothing, so both missing lists are
    // the same.
    QTest::newRow("missing") << project << QList<TracedFile>{{scene, {QStringLiteral("images/none.png")}}}
                             << QStringList{u"images/none.png" + namedIn} << QStringList() << QStringList()
                             << QStringList{u"images/none.png" + namedIn};
    // Two spellings of one outside file add one copy, and the scene's copy maps both spellings to
    // it; the names are sorted before joining, so the "./" spelling comes first. Left outside,
    // each spelling is listed on its own.
    QTest::newRow("outside, two spellings of one file")
        << project + QStringList{QStringLiteral("{outside}/sky.png")}
        << QList<TracedFile>{{scene, {QStringLiteral("{outside}/sky.png"), QStringLiteral("{outside}/./sky.png")}}}
        << QStringList() << QStringList{QStringLiteral("{added}/{origin}/sky.png")}
        << QStringList{QStringLiteral("scenes/shot.lws: {outside}/./sky.png -> {added}/{origin}/sky.png, "
                                      "{outside}/sky.png -> {added}/{origin}/sky.png")}
        << QStringList{u"{outside}/sky.png" + namedIn, u"{outside}/./sky.png" + namedIn};
    // The object is the trace's second naming file, so its own names are planned too: its outside
    // image is added and rewritten in the object's copy, which is named by its archive name, and
    // its relative name that resolves to nothing is missing. Left outside, only the object is
    // listed.
    QTest::newRow("outside object and its image")
        << project + QStringList{QStringLiteral("{outside}/crate.lwo"), QStringLiteral("{outside}/tex/bark.png")}
        << QList<TracedFile>{{scene, {QStringLiteral("object:{outside}/crate.lwo")}},
                             {QStringLiteral("{outside}/crate.lwo"),
                              {QStringLiteral("{outside}/tex/bark.png"), QStringLiteral("images/gone.png")}}}
        << QStringList{QStringLiteral("images/gone.png (named in {outside}/crate.lwo)")}
        << QStringList{QStringLiteral("{added}/{origin}/crate.lwo"), QStringLiteral("{added}/{origin}/tex/bark.png")}
        << QStringList{QStringLiteral("scenes/shot.lws: {outside}/crate.lwo -> {added}/{origin}/crate.lwo"),
                       QStringLiteral("{added}/{origin}/crate.lwo: {outside}/tex/bark.png -> "
                                      "{added}/{origin}/tex/bark.png")}
        << QStringList{u"{outside}/crate.lwo" + namedIn};
    // The object exists on disk, but its naming file is marked unreadable, and both plans list it
    // as unreadable instead of naming its scene.
    QTest::newRow("object that cannot be read")
        << project + QStringList{QStringLiteral("{project}/objects/broken.lwo")}
        << QList<TracedFile>{{scene, {QStringLiteral("object:objects/broken.lwo")}},
                             {QStringLiteral("{project}/objects/broken.lwo"), {}, false}}
        << QStringList{QStringLiteral("objects/broken.lwo (cannot be read)")} << QStringList() << QStringList()
        << QStringList{QStringLiteral("objects/broken.lwo (cannot be read)")};
    // The range runs from frame 1 to 4 with only frames 1 and 2 laid out, so frames 3 and 4 are
    // each listed as missing.
    QTest::newRow("frames of a range")
        << project + QStringList{QStringLiteral("{project}/images/flag/flag_001.png"),
                                 QStringLiteral("{project}/images/flag/flag_002.png")}
        << QList<TracedFile>{{scene, {QStringLiteral("range:images/flag/flag_:3:1:4:.png")}}}
        << QStringList{u"images/flag/flag_003.png" + namedIn, u"images/flag/flag_004.png" + namedIn} << QStringList()
        << QStringList() << QStringList{u"images/flag/flag_003.png" + namedIn, u"images/flag/flag_004.png" + namedIn};
    // Frames 1 and 3 exist outside and are added, frame 2 is missing, and the scene's copy
    // rewrites the range's prefix once rather than each frame. Left outside, every frame of the
    // range is listed, those present included.
    QTest::newRow("frames of a range outside")
        << project + QStringList{QStringLiteral("{outside}/flag_001.png"), QStringLiteral("{outside}/flag_003.png")}
        << QList<TracedFile>{{scene, {QStringLiteral("range:{outside}/flag_:3:1:3:.png")}}}
        << QStringList{u"{outside}/flag_002.png" + namedIn}
        << QStringList{QStringLiteral("{added}/{origin}/flag_001.png"), QStringLiteral("{added}/{origin}/flag_003.png")}
        << QStringList{QStringLiteral("scenes/shot.lws: {outside}/flag_ -> {added}/{origin}/flag_")}
        << QStringList{u"{outside}/flag_001.png" + namedIn, u"{outside}/flag_002.png" + namedIn,
                       u"{outside}/flag_003.png" + namedIn};
    // An optional file that resolves to nothing is not missing.
    QTest::newRow("a cache that is not there is not missing")
        << project << QList<TracedFile>{{scene, {QStringLiteral("cache:Radiosity/radiosity.cache")}}} << QStringList()
        << QStringList() << QStringList() << QStringList();
    // An optional file outside is added and rewritten like any other, but left outside it is not
    // listed as missing.
    QTest::newRow("a cache outside comes along")
        << project + QStringList{QStringLiteral("{outside}/radiosity.cache")}
        << QList<TracedFile>{{scene, {QStringLiteral("cache:{outside}/radiosity.cache")}}} << QStringList()
        << QStringList{QStringLiteral("{added}/{origin}/radiosity.cache")}
        << QStringList{QStringLiteral("scenes/shot.lws: {outside}/radiosity.cache -> {added}/{origin}/radiosity.cache")}
        << QStringList();
    // plan() lays this file out in the base directory, so it exists, yet it is listed as missing
    // in both plans and never added.
    QTest::newRow("the program's settings are never offered")
        << project << QList<TracedFile>{{scene, {QStringLiteral("{base}/KORVObinder.ini")}}}
        << QStringList{u"{base}/KORVObinder.ini" + namedIn} << QStringList() << QStringList()
        << QStringList{u"{base}/KORVObinder.ini" + namedIn};
    // A project entry whose name matches the additions folder's name in another letter case takes
    // that name, so the additions go to the same name with "_2" appended.
    QTest::newRow("a project entry takes the folder's name, letter case ignored")
        << project +
               QStringList{QStringLiteral("{project}/korvobinder_outside_files/x"), QStringLiteral("{outside}/sky.png")}
        << QList<TracedFile>{{scene, {QStringLiteral("{outside}/sky.png")}}} << QStringList()
        << QStringList{QStringLiteral("KORVObinder_outside_files_2/{origin}/sky.png")}
        << QStringList{QStringLiteral(
               "scenes/shot.lws: {outside}/sky.png -> KORVObinder_outside_files_2/{origin}/sky.png")}
        << QStringList{u"{outside}/sky.png" + namedIn};
}

void ProjectPlanTest::plan()
{
    QFETCH(QStringList, files);
    QFETCH(QList<TracedFile>, trace);
    QFETCH(QStringList, missingWithCopies);
    QFETCH(QStringList, added);
    QFETCH(QStringList, rewrites);
    QFETCH(QStringList, missingWithout);

    World world;
    // The settings file is laid out for every row, so the row that names it tests a file that
    // exists.
    QVERIFY(world.layOut(files + QStringList{QStringLiteral("{base}/KORVObinder.ini")}));
    const QString &root = world.root;
    const auto placed = [&](const QString &text) { return world.placed(text); };
    LightwaveTrace::Trace traced;
    for (const TracedFile &file : trace) {
        // Each naming file starts with no references; the test names are placed first, so the
        // reference is built from real paths.
        LightwaveTrace::NamingFile naming{placed(file.path), {}, file.readable, {}, {}};
        for (const QString &name : file.names)
            naming.references.append(reference(placed(name)));
        // The first naming file is the scene; each later one is registered as an object under its
        // path with the index it gets at the append below, for example index 1 for crate.lwo.
        if (!traced.files.isEmpty())
            traced.objects.insert(naming.path, traced.files.size());
        traced.files.append(naming);
    }

    // The facts know the project and base directories; one facts object serves both plans.
    FileFacts facts({root + QStringLiteral("/project"), {}, root + QStringLiteral("/base")});
    const MissingFiles::Plan with = MissingFiles::plan(traced, facts, MissingFiles::Copies::Added);
    const MissingFiles::Plan without = MissingFiles::plan(traced, facts, MissingFiles::Copies::Left);

    // Expected texts are placed only now, so their tokens become the same real paths the plans
    // use.
    for (QStringList *list : {&missingWithCopies, &added, &rewrites, &missingWithout}) {
        for (QString &line : *list)
            line = placed(line);
    }
    QCOMPARE(MissingFiles::listLines(with.missing), missingWithCopies);
    QStringList archiveNames;
    for (const OutsideFiles::AddedFile &file : with.additions.files)
        archiveNames.append(file.archiveName);
    QCOMPARE(archiveNames, added);
    QStringList rewritten;
    // Each rewritten copy becomes one line: its archive name, then its old-to-new name pairs
    // sorted and joined with ", ", which makes the line independent of the map's order.
    for (const OutsideFiles::RewrittenFile &file : with.additions.rewritten) {
        QStringList names;
        for (auto name = file.newNames.cbegin(); name != file.newNames.cend(); ++name)
            names.append(name.key() + QStringLiteral(" -> ") + name.value());
        names.sort();
        rewritten.append(file.archiveName + QStringLiteral(": ") + names.join(QStringLiteral(", ")));
    }
    QCOMPARE(rewritten, rewrites);
    QCOMPARE(MissingFiles::listLines(without.missing), missingWithout);
    // Leaving outside files adds no copy and rewrites no file.
    QVERIFY(without.additions.isEmpty());
    QVERIFY(without.additions.rewritten.isEmpty());
}

// UDIM tile sets, written with the token: at least one tile must be there, an
// absent one is no missing file but named in the log, a set outside comes along
// whole. A name written with a tile's number is that one file.
void ProjectPlanTest::tiles_data()
{
    // Per row: the files laid out, the one name the scene writes, the missing lines, the
    // absent-tile lines, the archive names added with copies, and the missing lines without
    // copies.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QStringList>("absent");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("missingWithout");

    const QString namedIn = QStringLiteral(" (named in scenes/shot.lws)");
    const QStringList set{QStringLiteral("{project}/tex/wood.1001.png"), QStringLiteral("{project}/tex/wood.1002.png"),
                          QStringLiteral("{project}/tex/wood.1005.png")};
    // A name written with a tile's number is that one file: its siblings are no set.
    QTest::newRow("a tile's number beside a set with gaps: that one file")
        << set << QStringLiteral("tex/wood.1001.png") << QStringList() << QStringList() << QStringList()
        << QStringList();
    // A sibling tile that exists does not stand in for the tile that is named.
    QTest::newRow("the tile named is not there, others are")
        << QStringList{QStringLiteral("{project}/tex/wood.1002.png")} << QStringLiteral("tex/wood.1001.png")
        << QStringList{u"tex/wood.1001.png" + namedIn} << QStringList() << QStringList()
        << QStringList{u"tex/wood.1001.png" + namedIn};
    // Tiles 1001, 1002 and 1005 exist, so 1003 and 1004 between them are absent tiles in the log
    // while nothing is missing.
    QTest::newRow("by the token") << set << QStringLiteral("tex/wood.<UDIM>.png") << QStringList()
                                  << QStringList{u"tex/wood.1003.png" + namedIn, u"tex/wood.1004.png" + namedIn}
                                  << QStringList() << QStringList();
    // A file of the same stem without a tile number counts as no tile.
    QTest::newRow("no tile at all") << QStringList{QStringLiteral("{project}/tex/wood.png")}
                                    << QStringLiteral("tex/wood.1001.png")
                                    << QStringList{u"tex/wood.1001.png" + namedIn} << QStringList() << QStringList()
                                    << QStringList{u"tex/wood.1001.png" + namedIn};
    // Each neighbour differs from the named tile in number, suffix or count of digits, and none
    // counts as that file.
    QTest::newRow("tiles beside that are no tiles")
        << QStringList{QStringLiteral("{project}/tex/wood.1000.png"), QStringLiteral("{project}/tex/wood.2000.png"),
                       QStringLiteral("{project}/tex/wood.1001.jpg"), QStringLiteral("{project}/tex/wood.01002.png")}
        << QStringLiteral("tex/wood.1001.png") << QStringList{u"tex/wood.1001.png" + namedIn} << QStringList()
        << QStringList() << QStringList{u"tex/wood.1001.png" + namedIn};
    // The three tiles are added and the eight between 1002 and 1011 are absent; wood.png is no
    // tile and stays behind. Left outside, the set is listed once by the name as written, token
    // included.
    QTest::newRow("a set outside comes along whole")
        << QStringList{QStringLiteral("{outside}/wood.1001.png"), QStringLiteral("{outside}/wood.1002.png"),
                       QStringLiteral("{outside}/wood.1011.png"), QStringLiteral("{outside}/wood.png")}
        << QStringLiteral("{outside}/wood.<UDIM>.png") << QStringList()
        << QStringList{QStringLiteral("{outside}/wood.1003.png") + namedIn,
                       QStringLiteral("{outside}/wood.1004.png") + namedIn,
                       QStringLiteral("{outside}/wood.1005.png") + namedIn,
                       QStringLiteral("{outside}/wood.1006.png") + namedIn,
                       QStringLiteral("{outside}/wood.1007.png") + namedIn,
                       QStringLiteral("{outside}/wood.1008.png") + namedIn,
                       QStringLiteral("{outside}/wood.1009.png") + namedIn,
                       QStringLiteral("{outside}/wood.1010.png") + namedIn}
        << QStringList{QStringLiteral("{added}/{origin}/wood.1001.png"),
                       QStringLiteral("{added}/{origin}/wood.1002.png"),
                       QStringLiteral("{added}/{origin}/wood.1011.png")}
        << QStringList{QStringLiteral("{outside}/wood.<UDIM>.png") + namedIn};
    // A render's first frame named as a still, its frames beside it: only the still comes along.
    QTest::newRow("a still outside named like a frame, its frames beside it")
        << QStringList{QStringLiteral("{outside}/shot.1001.png"), QStringLiteral("{outside}/shot.1002.png"),
                       QStringLiteral("{outside}/shot.1003.png")}
        << QStringLiteral("{outside}/shot.1001.png") << QStringList() << QStringList()
        << QStringList{QStringLiteral("{added}/{origin}/shot.1001.png")}
        << QStringList{QStringLiteral("{outside}/shot.1001.png") + namedIn};
    // Siblings present outside do not keep the tile named by its number from being missing.
    QTest::newRow("absent outside by its number, its siblings there")
        << QStringList{QStringLiteral("{outside}/wood.1002.png"), QStringLiteral("{outside}/wood.1011.png")}
        << QStringLiteral("{outside}/wood.1001.png") << QStringList{QStringLiteral("{outside}/wood.1001.png") + namedIn}
        << QStringList() << QStringList() << QStringList{QStringLiteral("{outside}/wood.1001.png") + namedIn};
}

void ProjectPlanTest::tiles()
{
    QFETCH(QStringList, files);
    QFETCH(QString, written);
    QFETCH(QStringList, missing);
    QFETCH(QStringList, absent);
    QFETCH(QStringList, added);
    QFETCH(QStringList, missingWithout);

    World world;
    QVERIFY(world.layOut(files + QStringList{QStringLiteral("{project}/scenes/shot.lws")}));
    const QString &root = world.root;
    const auto placed = [&](const QString &text) { return world.placed(text); };
    LightwaveTrace::Trace traced;
    // The trace holds only the scene, with the one written name as its reference and no objects.
    traced.files.append(
        {root + QStringLiteral("/project/scenes/shot.lws"), {}, true, {}, {reference(placed(written))}});
    // Checks reference() itself: a name with the tile token becomes a tile set, any other plain
    // name a single file.
    QCOMPARE(traced.scene().references.constFirst().kind,
             written.contains(LightwaveFiles::tileToken) ? LightwaveFiles::Kind::TileSet : LightwaveFiles::Kind::File);

    // No base directory is given, since no row names the settings file.
    FileFacts facts({root + QStringLiteral("/project"), {}, {}});
    const MissingFiles::Plan with = MissingFiles::plan(traced, facts, MissingFiles::Copies::Added);
    const MissingFiles::Plan without = MissingFiles::plan(traced, facts, MissingFiles::Copies::Left);
    for (QStringList *list : {&missing, &absent, &added, &missingWithout}) {
        for (QString &line : *list)
            line = placed(line);
    }
    QCOMPARE(MissingFiles::listLines(with.missing), missing);
    QCOMPARE(MissingFiles::listLines(with.absentTiles), absent);
    QStringList archiveNames;
    for (const OutsideFiles::AddedFile &file : with.additions.files)
        archiveNames.append(file.archiveName);
    QCOMPARE(archiveNames, added);
    // The copy of the scene names the set where its tiles lie in the archive, by the name as written.
    if (!added.isEmpty()) {
        // Only the scene names outside files here, so exactly one copy is rewritten.
        QCOMPARE(with.additions.rewritten.size(), 1);
        const QString name = placed(written);
        // The new name is the additions folder and library origin followed by the written name's
        // last part, token kept: "{outside}/wood.<UDIM>.png" maps to
        // "{added}/{origin}/wood.<UDIM>.png".
        QCOMPARE(with.additions.rewritten.constFirst().newNames.value(name),
                 placed(QStringLiteral("{added}/{origin}/")) + name.mid(name.lastIndexOf(u'/') + 1));
    }
    QCOMPARE(MissingFiles::listLines(without.missing), missingWithout);
}

// A set whose tiles span the whole range, named by two spellings: its absent
// tiles noted once and counted in full, the first ten named.
void ProjectPlanTest::absentTilesOfASetOnce()
{
    World world;
    // Only tiles 1001 and 1999 exist, so 997 of the numbers between them are absent.
    QVERIFY(world.layOut({QStringLiteral("{project}/scenes/shot.lws"), QStringLiteral("{project}/tex/wood.1001.png"),
                          QStringLiteral("{project}/tex/wood.1999.png")}));
    LightwaveTrace::Trace traced;
    // The two names are relative and contain no tokens, so they need no placing; both spell the
    // same set.
    traced.files.append(
        {world.placed(QStringLiteral("{project}/scenes/shot.lws")),
         {},
         true,
         {},
         {reference(QStringLiteral("tex/wood.<UDIM>.png")), reference(QStringLiteral("tex/./wood.<UDIM>.png"))}});

    FileFacts facts({world.root + QStringLiteral("/project"), {}, {}});
    const MissingFiles::Plan planned = MissingFiles::plan(traced, facts, MissingFiles::Copies::Added);
    // The set has tiles, so it is not missing.
    QCOMPARE(planned.missing.total, 0);
    QCOMPARE(planned.absentTiles.total, 997);
    const QStringList lines = MissingFiles::listLines(planned.absentTiles);
    // Ten named tiles and one line for the rest: 997 minus 10 leaves "and 987 more".
    QCOMPARE(lines.size(), 11);
    QCOMPARE(lines.constFirst(), QStringLiteral("tex/wood.1002.png (named in scenes/shot.lws)"));
    QCOMPARE(lines.constLast(), QStringLiteral("and 987 more"));
}

// Two hundred names of one sequence, marker or folder outside the project ask
// the disk what the files there are, not what the names are: each frame judged
// once, each folder listed and resolved once, and a second plan for the other
// answer asks nothing more. Counted, not timed: 200 clips over 32,767 frames
// took minutes when each clip judged its frames anew.
void ProjectPlanTest::diskQuestionsFollowTheFiles_data()
{
    // Per row: the files laid out, the 200 names the scene writes, and the expected counts of
    // files judged, folders listed, folders resolved and frame sets gathered.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<qint64>("judged");
    QTest::addColumn<qint64>("listed");
    QTest::addColumn<qint64>("resolved");
    QTest::addColumn<qint64>("gathered");

    QStringList frames;
    // Frames f_001 to f_050, three digits with leading zeros.
    for (int frame = 1; frame <= 50; ++frame)
        frames.append(QStringLiteral("{outside}/seq/f_%1.png").arg(frame, 3, 10, QLatin1Char('0')));
    QStringList ranges;
    QStringList markers;
    QStringList stills;
    QStringList stillFiles;
    for (int name = 0; name < 200; ++name) {
        // The last frame is 10 plus name modulo 41, so it runs from 10 to 50 and stays within the
        // frames laid out: name 40 gives 50, name 41 gives 10 again.
        ranges.append(QStringLiteral("range:{outside}/seq/f_:3:1:%1:.png").arg(10 + name % 41));
        markers.append(QStringLiteral("{outside}/seq/f_ (sequence)"));
        stills.append(QStringLiteral("{outside}/lib/s%1.png").arg(name));
        // The same 200 paths as the names, so each still exists and each is a distinct file.
        stillFiles.append(QStringLiteral("{outside}/lib/s%1.png").arg(name));
    }
    // 200 ranges over 50 frames judge each frame once and list and resolve the one folder once.
    QTest::newRow("two hundred ranges over one outside sequence")
        << frames << ranges << qint64(50) << qint64(1) << qint64(1) << qint64(0);
    // The markers ask the same as the ranges and gather the sequence's frames once.
    QTest::newRow("two hundred markers over one outside sequence")
        << frames << markers << qint64(50) << qint64(1) << qint64(1) << qint64(1);
    // 200 distinct stills are each judged, and their shared folder is resolved once without being
    // listed.
    QTest::newRow("two hundred stills in one outside folder")
        << stillFiles << stills << qint64(200) << qint64(0) << qint64(1) << qint64(0);
}

void ProjectPlanTest::diskQuestionsFollowTheFiles()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, names);
    QFETCH(qint64, judged);
    QFETCH(qint64, listed);
    QFETCH(qint64, resolved);
    QFETCH(qint64, gathered);

    World world;
    QVERIFY(world.layOut(files + QStringList{QStringLiteral("{project}/scenes/shot.lws")}));
    LightwaveTrace::Trace traced;
    traced.files.append({world.placed(QStringLiteral("{project}/scenes/shot.lws")), {}, true, {}, {}});
    // Every name goes to the scene, the only naming file.
    for (const QString &name : std::as_const(names))
        traced.files.first().references.append(reference(world.placed(name)));

    FileFacts facts({world.root + QStringLiteral("/project"), {}, {}});
    const MissingFiles::Plan with = MissingFiles::plan(traced, facts, MissingFiles::Copies::Added);
    QCOMPARE(with.missing.total, 0);
    // With copies nothing is missing and each outside file laid out is added once; the scene is
    // laid out but not in files, so the sizes match.
    QCOMPARE(with.additions.files.size(), files.size());
    const MissingFiles::Plan without = MissingFiles::plan(traced, facts, MissingFiles::Copies::Left);
    // Left outside, the same names must be reported as missing.
    QVERIFY(without.missing.total > 0);
    // The counts cover both plans made with this facts object.
    const FileFacts::Questions asked = facts.questions();
    QCOMPARE(asked.filesJudged, judged);
    QCOMPARE(asked.foldersListed, listed);
    QCOMPARE(asked.foldersResolved, resolved);
    QCOMPARE(asked.frameSetsGathered, gathered);
}

// Two hundred markers of one sequence inside the project, planned twice (with
// and without copies of outside files): its frames are gathered from its
// folder's listing once.
void ProjectPlanTest::projectSequenceGatheredOnce()
{
    QStringList files{QStringLiteral("{project}/scenes/shot.lws")};
    // Fifty frames inside the project, f_001 to f_050.
    for (int frame = 1; frame <= 50; ++frame)
        files.append(QStringLiteral("{project}/seq/f_%1.png").arg(frame, 3, 10, QLatin1Char('0')));
    World world;
    QVERIFY(world.layOut(files));
    LightwaveTrace::Trace traced;
    traced.files.append({world.placed(QStringLiteral("{project}/scenes/shot.lws")), {}, true, {}, {}});
    for (int name = 0; name < 200; ++name)
        traced.files.first().references.append(reference(world.placed(QStringLiteral("{project}/seq/f_ (sequence)"))));

    FileFacts facts({world.root + QStringLiteral("/project"), {}, {}});
    // Both plans use the same facts, and neither finds a frame missing.
    QCOMPARE(MissingFiles::plan(traced, facts, MissingFiles::Copies::Added).missing.total, 0);
    QCOMPARE(MissingFiles::plan(traced, facts, MissingFiles::Copies::Left).missing.total, 0);
    const FileFacts::Questions asked = facts.questions();
    QCOMPARE(asked.frameSetsGathered, qint64(1));
    QCOMPARE(asked.foldersListed, qint64(1));
    // The frames are known from the folder's listing, so no file is judged on its own.
    QCOMPARE(asked.filesJudged, qint64(0));
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(ProjectPlanTest)

#include "tst_project_plan.moc"
