/*
 * Tests describeTree by building real trees in a temporary folder and comparing what it reports.
 * Each test makes a "project" root and an "outside" folder beside it. It lays entries out with
 * build(), and with makeSpecial() for pipes, sockets and names that are not UTF-8. It then calls
 * describeTree with a callback that is handed each symbolic link met, and whose return decides
 * whether that link is entered. walk checks the callback's order, kinds and resolved targets.
 * description flattens the returned description with describedAs and compares the resulting lines.
 */
#include "platform/tree_description.h"
#include "special_entries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using Platform::Files::FollowedLink;

namespace {

// Lays out a tree below `root`: "name/" a directory, "name -> target" a
// symbolic link, anything else a small file. "{outside}" in a target stands
// for a folder beside the root, "{root}" for the root.
bool build(const QString &root, const QString &outside, const QStringList &layout)
{
    // Each entry is taken by value so its placeholders can be replaced in place, in the link
    // target as well as the path.
    for (QString entry : layout) {
        entry.replace(QStringLiteral("{outside}"), outside).replace(QStringLiteral("{root}"), root);
        // The part before " -> " is the entry's own path; section() returns the whole entry when
        // there is no arrow.
        const QString path = entry.section(QStringLiteral(" -> "), 0, 0);
        // Paths made absolute by "{outside}" or "{root}" are used as they are; the others go below
        // the root.
        const QString full = path.startsWith(u'/') ? path : root + u'/' + path;
        // Parent folders are made first, so "scenes/shot.lws" needs no separate "scenes/" entry.
        QDir().mkpath(QFileInfo(full).path());
        bool made = false;
        // The arrow is checked before the trailing slash, so a link whose target ends in '/' is
        // still made as a link.
        if (entry.contains(QStringLiteral(" -> "))) {
            // A link is made whether or not its target exists, which "points nowhere" and the "a
            // -> b", "b -> a" pair rely on.
            made = QFile::link(entry.section(QStringLiteral(" -> "), 1), full);
        } else if (entry.endsWith(u'/')) {
            made = QDir().mkpath(full);
        } else {
            QFile file(full);
            // Each file holds the single byte "x", which the "file 1" sizes in description_data
            // rely on.
            made = file.open(QIODevice::WriteOnly) && file.write("x") == 1;
        }
        // The first entry that cannot be made stops the build, and the caller's QVERIFY fails the
        // test.
        if (!made)
            return false;
    }
    return true;
}

// Gives the word the expected lists use for each link kind, with "again" standing for
// ReachedAgain.
QString kindName(FollowedLink::Kind kind)
{
    switch (kind) {
    case FollowedLink::Kind::File:
        return QStringLiteral("file");
    case FollowedLink::Kind::Directory:
        return QStringLiteral("directory");
    case FollowedLink::Kind::PointsNowhere:
        return QStringLiteral("nowhere");
    case FollowedLink::Kind::Loop:
        return QStringLiteral("loop");
    case FollowedLink::Kind::ReachedAgain:
        return QStringLiteral("again");
    }
    return {};
}

// Makes what the layout's special entries stand for: "name|" a named pipe,
// "name=" a socket, and "\\xff" in a name the byte 0xFF, which is no UTF-8.
bool makeSpecial(const QString &root, const QString &entry)
{
    // chopped(1) drops the marker, so "fifo|" makes a pipe named "fifo", and "../outside/fifo|"
    // puts one in the outside folder.
    if (entry.endsWith(u'|'))
        return SpecialEntries::makePipe(root + u'/' + entry.chopped(1));
    if (entry.endsWith(u'='))
        return SpecialEntries::makeSocket(root + u'/' + entry.chopped(1));
    // Only names holding the byte get their parent folders made; pipe and socket entries must name
    // a folder that already exists.
    QDir().mkpath(QFileInfo(root + u'/' + entry).path());
    return SpecialEntries::makeFileWithByteName(root + u'/' + entry);
}

// Turns a description into "path kind" lines, group by group: files with their size, then folders,
// links and odd entries. The order within each group is the description's own, so the expected
// lists pin it down.
QStringList describedAs(const Platform::Files::TreeDescription &description)
{
    using Platform::Files::OddEntry;
    QStringList lines;
    for (const Platform::Files::TreeFile &file : description.files)
        lines.append(file.relativePath + QStringLiteral(" file %1").arg(file.size));
    for (const QString &folder : description.folders)
        lines.append(folder + QStringLiteral(" folder"));
    for (const FollowedLink &link : description.links)
        lines.append(link.path + u' ' + kindName(link.kind));
    for (const OddEntry &entry : description.oddEntries) {
        // Any kind other than Pipe, Socket or Device is written as "not UTF-8".
        const QString kind = entry.kind == OddEntry::Kind::Pipe     ? QStringLiteral("pipe")
                             : entry.kind == OddEntry::Kind::Socket ? QStringLiteral("socket")
                             : entry.kind == OddEntry::Kind::Device ? QStringLiteral("device")
                                                                    : QStringLiteral("not UTF-8");
        lines.append(entry.path + u' ' + kind);
    }
    return lines;
}

} // namespace

class TestTreeDescription : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void walk_data();
    void walk();
    void declinedLinkIsNotEntered();
    void missingRootWalksNothing();
    void description_data();
    void description();
};

// Every link the walk meets, as "path kind", in the order met.
void TestTreeDescription::walk_data()
{
    QTest::addColumn<QStringList>("layout");
    QTest::addColumn<QStringList>("expected");

    // Files and folders alone never call the callback.
    QTest::newRow("no links") << QStringList{QStringLiteral("scenes/shot.lws"), QStringLiteral("images/")}
                              << QStringList();
    // A link to a file is reported as "file", under the link's own path.
    QTest::newRow("file outside") << QStringList{QStringLiteral("{outside}/tex.tga"),
                                                 QStringLiteral("images/tex.tga -> {outside}/tex.tga")}
                                  << QStringList{QStringLiteral("images/tex.tga file")};
    // Inside the linked folder, the relative link alias.tga is reported under the path through
    // "textures", after the folder link itself; the plain files there give no call.
    QTest::newRow("folder outside, links inside it followed too")
        << QStringList{QStringLiteral("{outside}/lib/wood.tga"), QStringLiteral("{outside}/lib/deep/metal.tga"),
                       QStringLiteral("{outside}/lib/alias.tga -> wood.tga"),
                       QStringLiteral("textures -> {outside}/lib")}
        << QStringList{QStringLiteral("textures directory"), QStringLiteral("textures/alias.tga file")};
    // A link to a folder that was already walked is not entered again; firstPath gives the path it
    // was first walked under.
    QTest::newRow("relative link inside the tree to a folder walked before")
        << QStringList{QStringLiteral("images/a.tga"), QStringLiteral("shortcut -> images")}
        << QStringList{QStringLiteral("shortcut again as images")};
    // The link is the entry to change, never the real folder.
    QTest::newRow("folder met after a link led into it")
        << QStringList{QStringLiteral("b/a.tga"), QStringLiteral("a -> b")}
        << QStringList{QStringLiteral("a directory"), QStringLiteral("a again as b")};
    // "two" leads into a folder already walked as a part of "one", so firstPath is the path
    // through the earlier link.
    QTest::newRow("link to a folder inside one walked before")
        << QStringList{QStringLiteral("{outside}/lib/deep/metal.tga"), QStringLiteral("one -> {outside}/lib"),
                       QStringLiteral("two -> {outside}/lib/deep")}
        << QStringList{QStringLiteral("one directory"), QStringLiteral("two again as one/deep")};
    // "two" is entered because lib itself was not walked, but its real subfolder "deep" was, so
    // the report names "two/deep", which is not a link.
    QTest::newRow("link to a folder that holds one walked before")
        << QStringList{QStringLiteral("{outside}/lib/deep/metal.tga"), QStringLiteral("one -> {outside}/lib/deep"),
                       QStringLiteral("two -> {outside}/lib")}
        << QStringList{QStringLiteral("one directory"), QStringLiteral("two directory"),
                       QStringLiteral("two/deep again as one")};
    // A target that does not exist is reported as "nowhere".
    QTest::newRow("points nowhere") << QStringList{QStringLiteral("images/gone.tga -> {outside}/missing.tga")}
                                    << QStringList{QStringLiteral("images/gone.tga nowhere")};
    // A target that goes through a plain file cannot resolve either, and also counts as "nowhere".
    QTest::newRow("path through a file") << QStringList{QStringLiteral("plain"), QStringLiteral("bad -> plain/x")}
                                         << QStringList{QStringLiteral("bad nowhere")};
    // A link to its own folder, and below to the parent, leads back into the tree being walked and
    // counts as a loop.
    QTest::newRow("to its own folder") << QStringList{QStringLiteral("loop/again -> .")}
                                       << QStringList{QStringLiteral("loop/again loop")};
    QTest::newRow("to the parent") << QStringList{QStringLiteral("loop/up -> ..")}
                                   << QStringList{QStringLiteral("loop/up loop")};
    // "{outside}/.." is the temporary folder that holds the root, so the link leads to an ancestor
    // of the root.
    QTest::newRow("to a folder above the root")
        << QStringList{QStringLiteral("all -> {outside}/..")} << QStringList{QStringLiteral("all loop")};
    // Two links that point at each other are each reported as a loop, in the order the walk meets
    // them.
    QTest::newRow("chain of links") << QStringList{QStringLiteral("a -> b"), QStringLiteral("b -> a")}
                                    << QStringList{QStringLiteral("a loop"), QStringLiteral("b loop")};
    // The cycle leaves the tree through "out" and comes back to the root through "back", which is
    // reported as a loop only once it is reached.
    QTest::newRow("round through a folder outside")
        << QStringList{QStringLiteral("{outside}/shared/back -> {root}"), QStringLiteral("out -> {outside}/shared")}
        << QStringList{QStringLiteral("out directory"), QStringLiteral("out/back loop")};
    // The folder is walked only through the first link, so alias.tga is reported once, under
    // "one".
    QTest::newRow("one folder by two links, entered once")
        << QStringList{QStringLiteral("{outside}/lib/alias.tga -> {outside}/lib/wood.tga"),
                       QStringLiteral("{outside}/lib/wood.tga"), QStringLiteral("one -> {outside}/lib"),
                       QStringLiteral("two -> {outside}/lib")}
        << QStringList{QStringLiteral("one directory"), QStringLiteral("one/alias.tga file"),
                       QStringLiteral("two again as one")};

    // Each level holds two links to the next: followed blindly, 2^26 ways down.
    QStringList levels{QStringLiteral("a -> {outside}/1"), QStringLiteral("b -> {outside}/1"),
                       QStringLiteral("{outside}/27/frame.tga")};
    QStringList deepest{QStringLiteral("a directory")};
    QStringList again{QStringLiteral("b again as a")};
    QString path = QStringLiteral("a");
    // For level 1 the loop adds links a and b in {outside}/1 to {outside}/2, expects "a/a
    // directory", and puts "a/b again as a/a" first in again. The expected list therefore holds
    // every "a" entered, depth first down to the 27th level, then each "b" from the deepest level
    // outwards. A walk that entered every link would not finish.
    for (int level = 1; level <= 26; ++level) {
        const QString next = QStringLiteral("{outside}/%1").arg(level + 1);
        levels << QStringLiteral("{outside}/%1/a -> ").arg(level) + next
               << QStringLiteral("{outside}/%1/b -> ").arg(level) + next;
        deepest.append(path + QStringLiteral("/a directory"));
        again.prepend(path + QStringLiteral("/b again as ") + path + QStringLiteral("/a"));
        path += QStringLiteral("/a");
    }
    // The folders come first, then the repeats, which follow because each b comes after its a at
    // the same level.
    QTest::newRow("two links to the next folder on 26 levels") << levels << deepest + again;
    // A leading dash, a line feed and non-ASCII characters pass through unchanged in the reported
    // path.
    QTest::newRow("odd names") << QStringList{QStringLiteral("{outside}/\U0001F600 tex.tga"),
                                              QStringLiteral("-n\nx -> {outside}/\U0001F600 tex.tga")}
                               << QStringList{QStringLiteral("-n\nx file")};
}

void TestTreeDescription::walk()
{
    QFETCH(QStringList, layout);
    QFETCH(QStringList, expected);

    // The temporary folder and everything built in it are removed when the test returns.
    QTemporaryDir temporary;
    // The root and outside are siblings, so a link can leave the tree and come back, as in "round
    // through a folder outside".
    const QString root = temporary.path() + QStringLiteral("/project");
    const QString outside = temporary.path() + QStringLiteral("/outside");
    QVERIFY(QDir().mkpath(root) && QDir().mkpath(outside));
    QVERIFY(build(root, outside, layout));

    // The root is given with a trailing slash here and without one in the other tests; the
    // expected paths are relative, with no leading slash, either way.
    QStringList met;
    (void)Platform::Files::describeTree(root + u'/', [&](const FollowedLink &link) {
        // firstPath is added only to ReachedAgain reports; for other kinds it is not checked.
        met.append(
            link.path + u' ' + kindName(link.kind) +
            (link.kind == FollowedLink::Kind::ReachedAgain ? QStringLiteral(" as ") + link.firstPath : QString()));
        // What a link that resolves points to, with every link on the way resolved.
        const QString expectedTarget = link.kind == FollowedLink::Kind::PointsNowhere ||
                                               (link.kind == FollowedLink::Kind::Loop && link.target.isEmpty())
                                           ? QString()
                                           : QFileInfo(root + u'/' + link.path).canonicalFilePath();
        // A mismatch adds a line that makes the comparison below fail and shows the target
        // reported. The expected target is empty only for "nowhere" and for loops that carry no
        // target.
        if (link.target != expectedTarget)
            met.append(QStringLiteral("wrong target ") + link.target);
        // Every link is accepted, so the walk enters whatever it can.
        return true;
    });
    QCOMPARE(met, expected);
}

void TestTreeDescription::declinedLinkIsNotEntered()
{
    QTemporaryDir temporary;
    const QString root = temporary.path() + QStringLiteral("/project");
    const QString outside = temporary.path() + QStringLiteral("/outside");
    QVERIFY(QDir().mkpath(root) && QDir().mkpath(outside));
    // lib holds a dangling link, so a walk into lib shows up as a report of "gone".
    QVERIFY(build(root, outside,
                  {QStringLiteral("{outside}/lib/gone -> nowhere"), QStringLiteral("declined -> {outside}/lib"),
                   QStringLiteral("followed -> {outside}/lib")}));

    QStringList met;
    (void)Platform::Files::describeTree(root, [&](const FollowedLink &link) {
        met.append(link.path);
        // Declining "declined" keeps lib's contents from being walked through it. "followed" is
        // then entered as a new folder rather than reported as "again", and "gone" is reported
        // only below it.
        return link.path != QLatin1String("declined");
    });
    QCOMPARE(met,
             (QStringList{QStringLiteral("declined"), QStringLiteral("followed"), QStringLiteral("followed/gone")}));
}

void TestTreeDescription::missingRootWalksNothing()
{
    QTemporaryDir temporary;
    // A root that does not exist must not call the callback; the returned description is
    // discarded.
    int calls = 0;
    (void)Platform::Files::describeTree(temporary.path() + QStringLiteral("/missing"), [&](const FollowedLink &) {
        ++calls;
        return true;
    });
    QCOMPARE(calls, 0);
}

// What the one walk describes: every file with its size (a link to a file as
// that file, files through a link to a folder too), every folder, every link,
// and what cannot be packed. Sizes are those of build()'s one-byte files.
void TestTreeDescription::description_data()
{
    QTest::addColumn<QStringList>("layout");
    QTest::addColumn<QStringList>("special");
    QTest::addColumn<QStringList>("expected");

    // Names starting with a dot are included, and "empty" is listed as a folder although it holds
    // no files.
    QTest::newRow("files and folders, hidden ones too")
        << QStringList{QStringLiteral("scenes/shot.lws"), QStringLiteral(".hidden"), QStringLiteral("empty/")}
        << QStringList{}
        << QStringList{QStringLiteral(".hidden file 1"), QStringLiteral("scenes/shot.lws file 1"),
                       QStringLiteral("empty folder"), QStringLiteral("scenes folder")};
    // The linked folder shows up three times: its files under the link's path, as a folder, and as
    // a link of kind "directory".
    QTest::newRow("files through a link to a folder outside")
        << QStringList{QStringLiteral("{outside}/lib/wood.tga"), QStringLiteral("textures -> {outside}/lib")}
        << QStringList{}
        << QStringList{QStringLiteral("textures/wood.tga file 1"), QStringLiteral("textures folder"),
                       QStringLiteral("textures directory")};
    // A link to a file is listed with the target's size, under the link's name, and is also
    // reported as a link.
    QTest::newRow("link to a file as the file")
        << QStringList{QStringLiteral("{outside}/tex.tga"), QStringLiteral("tex.tga -> {outside}/tex.tga")}
        << QStringList{} << QStringList{QStringLiteral("tex.tga file 1"), QStringLiteral("tex.tga file")};
    // The pipe becomes an odd entry, not a file.
    QTest::newRow("named pipe") << QStringList{QStringLiteral("a.txt")} << QStringList{QStringLiteral("fifo|")}
                                << QStringList{QStringLiteral("a.txt file 1"), QStringLiteral("fifo pipe")};
    // The pipe is made in the outside folder. The link to it is reported as "file" but gives no
    // file line, only an odd entry.
    QTest::newRow("link to a named pipe outside")
        << QStringList{QStringLiteral("fifo -> {root}/../outside/fifo")}
        << QStringList{QStringLiteral("../outside/fifo|")}
        << QStringList{QStringLiteral("fifo file"), QStringLiteral("fifo pipe")};
    QTest::newRow("socket") << QStringList{} << QStringList{QStringLiteral("s=")}
                            << QStringList{QStringLiteral("s socket")};
    // A device reached through a link is reported the same way as the pipe: a link of kind "file"
    // and an odd entry, with no size.
    QTest::newRow("device through a link") << QStringList{QStringLiteral("zero -> /dev/null")} << QStringList{}
                                           << QStringList{QStringLiteral("zero file"), QStringLiteral("zero device")};
    // The invalid byte shows up as U+FFFD in the reported path.
    QTest::newRow("name that is not UTF-8, not entered")
        << QStringList{QStringLiteral("ok.txt")} << QStringList{QStringLiteral("bad\\xff.txt")}
        << QStringList{QStringLiteral("ok.txt file 1"), QStringLiteral("bad\uFFFD.txt not UTF-8")};
}

void TestTreeDescription::description()
{
    QFETCH(QStringList, layout);
    QFETCH(QStringList, special);
    QFETCH(QStringList, expected);

    QTemporaryDir temporary;
    const QString root = temporary.path() + QStringLiteral("/project");
    const QString outside = temporary.path() + QStringLiteral("/outside");
    QVERIFY(QDir().mkpath(root) && QDir().mkpath(outside));
    // Special entries are made before build() lays out the rest; QVERIFY2 names the entry that
    // could not be made.
    for (const QString &entry : std::as_const(special))
        QVERIFY2(makeSpecial(root, entry), qPrintable(entry));
    QVERIFY(build(root, outside, layout));
    // Every link is accepted here; only the returned description is compared.
    QCOMPARE(describedAs(Platform::Files::describeTree(root, [](const FollowedLink &) { return true; })), expected);
}

QTEST_GUILESS_MAIN(TestTreeDescription)
#include "tst_tree_description.moc"
