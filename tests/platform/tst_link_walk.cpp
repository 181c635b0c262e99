/*
 * Checks walkFollowingLinks, which goes through a root folder and hands each symbolic link it
 * meets to a callback as a FollowedLink: a path relative to the root, a kind, the resolved target
 * and, for a folder reached a second time, the path it was first entered by. build creates each
 * case's tree from a short text layout inside a new temporary directory, with an "outside" folder
 * beside the root for targets that leave it. walk turns every report into one line and compares
 * the lines, in order, with the expected list. It also checks each target against the system's
 * canonical path. The callback's return value decides whether a link is entered, and a missing
 * root must lead to no call.
 */
#include "platform/link_walk.h"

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
    // The entry is a copy, so the placeholders can be replaced in it without touching the layout.
    for (QString entry : layout) {
        // Targets get the same replacement, so "x -> {outside}/lib" becomes an absolute target,
        // while "a -> b" stays relative to the link's own folder.
        entry.replace(QStringLiteral("{outside}"), outside).replace(QStringLiteral("{root}"), root);
        // Takes the text before the first arrow, or the whole entry when there is no arrow; this
        // is the name of the thing to create.
        const QString path = entry.section(QStringLiteral(" -> "), 0, 0);
        // After replacement, a name such as "{outside}/tex.tga" is absolute and is used as it is;
        // every other name lies below the root.
        const QString full = path.startsWith(u'/') ? path : root + u'/' + path;
        // The parent folders are made first, so "images/tex.tga -> ..." needs no separate
        // "images/" entry.
        QDir().mkpath(QFileInfo(full).path());
        bool made = false;
        if (entry.contains(QStringLiteral(" -> "))) {
            // Everything after the first arrow is the target, stored exactly as written, which
            // keeps relative targets like "." and ".." relative.
            made = QFile::link(entry.section(QStringLiteral(" -> "), 1), full);
        } else if (entry.endsWith(u'/')) {
            made = QDir().mkpath(full);
        } else {
            QFile file(full);
            made = file.open(QIODevice::WriteOnly) && file.write("x") == 1;
        }
        // The first entry that cannot be made stops the layout, so walk fails at its QVERIFY
        // rather than comparing against a half-built tree.
        if (!made)
            return false;
    }
    return true;
}

// Maps each kind to the word used in the expected lines; a value outside the five named kinds
// gives an empty word.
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

} // namespace

class TestLinkWalk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void walk_data();
    void walk();
    void declinedLinkIsNotEntered();
    void missingRootWalksNothing();
};

// Every link the walk meets, as "path kind", in the order met.
void TestLinkWalk::walk_data()
{
    QTest::addColumn<QStringList>("layout");
    QTest::addColumn<QStringList>("expected");

    // Plain files and folders give no report at all.
    QTest::newRow("no links") << QStringList{QStringLiteral("scenes/shot.lws"), QStringLiteral("images/")}
                              << QStringList();
    QTest::newRow("file outside") << QStringList{QStringLiteral("{outside}/tex.tga"),
                                                 QStringLiteral("images/tex.tga -> {outside}/tex.tga")}
                                  << QStringList{QStringLiteral("images/tex.tga file")};
    // Once the folder link is entered, the link inside lib is reported by its path through
    // "textures"; plain files such as wood.tga and deep/metal.tga add nothing.
    QTest::newRow("folder outside, links inside it followed too")
        << QStringList{QStringLiteral("{outside}/lib/wood.tga"), QStringLiteral("{outside}/lib/deep/metal.tga"),
                       QStringLiteral("{outside}/lib/alias.tga -> wood.tga"),
                       QStringLiteral("textures -> {outside}/lib")}
        << QStringList{QStringLiteral("textures directory"), QStringLiteral("textures/alias.tga file")};
    // "images" comes before "shortcut" by name, so the folder is already walked when the link to
    // it is met.
    QTest::newRow("relative link inside the tree to a folder walked before")
        << QStringList{QStringLiteral("images/a.tga"), QStringLiteral("shortcut -> images")}
        << QStringList{QStringLiteral("shortcut again as images")};
    // b is created first, yet "a" is met first: b is entered through the link, and the real b is
    // the one reported as reached again.
    QTest::newRow("folder met after a link led into it")
        << QStringList{QStringLiteral("b/a.tga"), QStringLiteral("a -> b")}
        << QStringList{QStringLiteral("a directory"), QStringLiteral("b again as a")};
    // lib is entered through "one", so its subfolder deep is already known when "two" points at
    // it.
    QTest::newRow("link to a folder inside one walked before")
        << QStringList{QStringLiteral("{outside}/lib/deep/metal.tga"), QStringLiteral("one -> {outside}/lib"),
                       QStringLiteral("two -> {outside}/lib/deep")}
        << QStringList{QStringLiteral("one directory"), QStringLiteral("two again as one/deep")};
    // Here "one" enters only deep, and lib itself is still new, so "two" is entered. Only the deep
    // inside it is reported again.
    QTest::newRow("link to a folder that holds one walked before")
        << QStringList{QStringLiteral("{outside}/lib/deep/metal.tga"), QStringLiteral("one -> {outside}/lib/deep"),
                       QStringLiteral("two -> {outside}/lib")}
        << QStringList{QStringLiteral("one directory"), QStringLiteral("two directory"),
                       QStringLiteral("two/deep again as one")};
    QTest::newRow("points nowhere") << QStringList{QStringLiteral("images/gone.tga -> {outside}/missing.tga")}
                                    << QStringList{QStringLiteral("images/gone.tga nowhere")};
    // The target runs through the plain file "plain", so it cannot resolve, just like a missing
    // target.
    QTest::newRow("path through a file") << QStringList{QStringLiteral("plain"), QStringLiteral("bad -> plain/x")}
                                         << QStringList{QStringLiteral("bad nowhere")};
    // A link to a folder that holds the link, here itself or its parent, is a loop and is not
    // entered.
    QTest::newRow("to its own folder") << QStringList{QStringLiteral("loop/again -> .")}
                                       << QStringList{QStringLiteral("loop/again loop")};
    QTest::newRow("to the parent") << QStringList{QStringLiteral("loop/up -> ..")}
                                   << QStringList{QStringLiteral("loop/up loop")};
    // "{outside}/.." is the temporary directory that holds the root, so it counts as a loop, not
    // as a folder to walk.
    QTest::newRow("to a folder above the root")
        << QStringList{QStringLiteral("all -> {outside}/..")} << QStringList{QStringLiteral("all loop")};
    // Two links that point at each other never resolve; both are loops, and their target is empty.
    QTest::newRow("chain of links") << QStringList{QStringLiteral("a -> b"), QStringLiteral("b -> a")}
                                    << QStringList{QStringLiteral("a loop"), QStringLiteral("b loop")};
    // "back" inside the entered folder leads to the root, which holds the walk's current place, so
    // it is a loop.
    QTest::newRow("round through a folder outside")
        << QStringList{QStringLiteral("{outside}/shared/back -> {root}"), QStringLiteral("out -> {outside}/shared")}
        << QStringList{QStringLiteral("out directory"), QStringLiteral("out/back loop")};
    // lib is entered once, so alias.tga is reported only under "one".
    QTest::newRow("one folder by two links, entered once")
        << QStringList{QStringLiteral("{outside}/lib/alias.tga -> {outside}/lib/wood.tga"),
                       QStringLiteral("{outside}/lib/wood.tga"), QStringLiteral("one -> {outside}/lib"),
                       QStringLiteral("two -> {outside}/lib")}
        << QStringList{QStringLiteral("one directory"), QStringLiteral("one/alias.tga file"),
                       QStringLiteral("two again as one")};

    // Each level holds two links to the next: followed blindly, 2^26 ways down.
    QStringList levels{QStringLiteral("a -> {outside}/1"), QStringLiteral("b -> {outside}/1"),
                       QStringLiteral("{outside}/27/frame.tga")};
    // Every "a" is entered in turn, with the path growing "a", "a/a", "a/a/a" and so on.
    QStringList deepest{QStringLiteral("a directory")};
    // Every "b" is reported after the subtree of its sibling "a". Prepending puts the deepest "b"
    // first and the root's "b" last.
    QStringList again{QStringLiteral("b again as a")};
    QString path = QStringLiteral("a");
    // Level k adds links k/a and k/b to folder k+1. At level 1 the path is "a", which gives "a/a
    // directory" and "a/b again as a/a".
    for (int level = 1; level <= 26; ++level) {
        const QString next = QStringLiteral("{outside}/%1").arg(level + 1);
        levels << QStringLiteral("{outside}/%1/a -> ").arg(level) + next
               << QStringLiteral("{outside}/%1/b -> ").arg(level) + next;
        deepest.append(path + QStringLiteral("/a directory"));
        again.prepend(path + QStringLiteral("/b again as ") + path + QStringLiteral("/a"));
        path += QStringLiteral("/a");
    }
    // 27 folders entered and 27 links reported again: each folder once, not the 2^26 ways down.
    QTest::newRow("two links to the next folder on 26 levels") << levels << deepest + again;
    // Only the link with a dash, a line feed and an arrow in its name is reported; the emoji-named
    // file it points to adds nothing.
    QTest::newRow("odd names") << QStringList{QStringLiteral("{outside}/\U0001F600 tex.tga"),
                                              QStringLiteral("-n\nx -> {outside}/\U0001F600 tex.tga")}
                               << QStringList{QStringLiteral("-n\nx file")};
}

void TestLinkWalk::walk()
{
    QFETCH(QStringList, layout);
    QFETCH(QStringList, expected);

    QTemporaryDir temporary;
    // root and outside are siblings, so "{outside}/.." in a layout is their shared parent.
    const QString root = temporary.path() + QStringLiteral("/project");
    const QString outside = temporary.path() + QStringLiteral("/outside");
    QVERIFY(QDir().mkpath(root) && QDir().mkpath(outside));
    QVERIFY(build(root, outside, layout));

    QStringList met;
    // Here the root has a trailing slash and in declinedLinkIsNotEntered it has none; both are
    // expected to report paths without a leading slash.
    Platform::Files::walkFollowingLinks(root + u'/', [&](const FollowedLink &link) {
        met.append(
            link.path + u' ' + kindName(link.kind) +
            (link.kind == FollowedLink::Kind::ReachedAgain ? QStringLiteral(" as ") + link.firstPath : QString()));
        // What a link that resolves points to, with every link on the way resolved.
        const QString expectedTarget = link.kind == FollowedLink::Kind::PointsNowhere ||
                                               (link.kind == FollowedLink::Kind::Loop && link.target.isEmpty())
                                           ? QString()
                                           : QFileInfo(root + u'/' + link.path).canonicalFilePath();
        // Nowhere kinds and unresolved loops expect an empty target; all others expect the
        // canonical path of the link. A mismatch is added as a line rather than failing at once,
        // so the final QCOMPARE shows it in place.
        if (link.target != expectedTarget)
            met.append(QStringLiteral("wrong target ") + link.target);
        // Every link is entered.
        return true;
    });
    QCOMPARE(met, expected);
}

// Both links point at lib. Declining the first must keep its content unreported, and it must not
// count as entering lib: "followed" is then walked as a first visit, not reported again.
void TestLinkWalk::declinedLinkIsNotEntered()
{
    QTemporaryDir temporary;
    const QString root = temporary.path() + QStringLiteral("/project");
    const QString outside = temporary.path() + QStringLiteral("/outside");
    QVERIFY(QDir().mkpath(root) && QDir().mkpath(outside));
    QVERIFY(build(root, outside,
                  {QStringLiteral("{outside}/lib/gone -> nowhere"), QStringLiteral("declined -> {outside}/lib"),
                   QStringLiteral("followed -> {outside}/lib")}));

    QStringList met;
    Platform::Files::walkFollowingLinks(root, [&](const FollowedLink &link) {
        met.append(link.path);
        return link.path != QLatin1String("declined");
    });
    QCOMPARE(met,
             (QStringList{QStringLiteral("declined"), QStringLiteral("followed"), QStringLiteral("followed/gone")}));
}

// A root that does not exist must give no call and no failure.
void TestLinkWalk::missingRootWalksNothing()
{
    QTemporaryDir temporary;
    int calls = 0;
    Platform::Files::walkFollowingLinks(temporary.path() + QStringLiteral("/missing"), [&](const FollowedLink &) {
        ++calls;
        return true;
    });
    QCOMPARE(calls, 0);
}

QTEST_GUILESS_MAIN(TestLinkWalk)
#include "tst_link_walk.moc"
