/*
 * Checks the path helpers isInside, join, withTrailingSlash and withoutTrailingSlash against table
 * rows. isInside and join run once on QString and once on the UTF-8 bytes, so both forms must give
 * the same answers.
 */
#include "platform/paths.h"

#include <QTest>

namespace Paths = Platform::Paths;

class TestPaths : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void isInside_data();
    void isInside();
    void join_data();
    void join();
    void trailingSlash_data();
    void trailingSlash();
};

// Rows fix the rule: whole names are compared, a trailing slash on either side makes no
// difference, a path is inside itself, and an empty ancestor holds nothing.
void TestPaths::isInside_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("ancestor");
    QTest::addColumn<bool>("inside");

    QTest::newRow("itself") << QStringLiteral("/a/b") << QStringLiteral("/a/b") << true;
    QTest::newRow("itself, ancestor with a slash") << QStringLiteral("/a/b") << QStringLiteral("/a/b/") << true;
    QTest::newRow("itself, path with a slash") << QStringLiteral("/a/b/") << QStringLiteral("/a/b") << true;
    QTest::newRow("below") << QStringLiteral("/a/b/c") << QStringLiteral("/a/b") << true;
    QTest::newRow("deep below, ancestor with a slash") << QStringLiteral("/a/b/c/d") << QStringLiteral("/a/b/") << true;
    // A plain text-prefix test would wrongly accept this row.
    QTest::newRow("sibling sharing the start of the name")
        << QStringLiteral("/a/bc") << QStringLiteral("/a/b") << false;
    QTest::newRow("sibling sharing the start, ancestor with a slash")
        << QStringLiteral("/a/bc") << QStringLiteral("/a/b/") << false;
    QTest::newRow("above") << QStringLiteral("/a") << QStringLiteral("/a/b") << false;
    // Removing the slash from "/" would leave the empty ancestor of the row below, which must give
    // the opposite answer, so these rows keep the root apart.
    QTest::newRow("everything is inside the root") << QStringLiteral("/a") << QStringLiteral("/") << true;
    QTest::newRow("the root itself") << QStringLiteral("/") << QStringLiteral("/") << true;
    QTest::newRow("nothing is inside an empty path") << QStringLiteral("/a") << QString() << false;
    // A dash, a line feed and an emoji in a name must need no special handling.
    QTest::newRow("odd names") << QStringLiteral("/-n\n\U0001F600/x") << QStringLiteral("/-n\n\U0001F600") << true;
}

void TestPaths::isInside()
{
    QFETCH(QString, path);
    QFETCH(QString, ancestor);
    QFETCH(bool, inside);

    QCOMPARE(Paths::isInside(path, ancestor), inside);
    // The system's bytes judge the same.
    QCOMPARE(Paths::isInside(path.toUtf8(), ancestor.toUtf8()), inside);
}

// join places exactly one slash between directory and name, adds none after a slash already there,
// and leaves a relative directory relative.
void TestPaths::join_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("joined");

    QTest::newRow("without a slash") << QStringLiteral("/a") << QStringLiteral("b") << QStringLiteral("/a/b");
    QTest::newRow("with a slash") << QStringLiteral("/a/") << QStringLiteral("b") << QStringLiteral("/a/b");
    QTest::newRow("the root") << QStringLiteral("/") << QStringLiteral("b") << QStringLiteral("/b");
    QTest::newRow("relative") << QStringLiteral("scenes") << QStringLiteral("shot.lws")
                              << QStringLiteral("scenes/shot.lws");
}

void TestPaths::join()
{
    QFETCH(QString, directory);
    QFETCH(QString, name);
    QFETCH(QString, joined);

    QCOMPARE(Paths::join(directory, name), joined);
    QCOMPARE(Paths::join(directory.toUtf8(), name.toUtf8()), joined.toUtf8());
}

// withTrailingSlash adds a slash only when none is there, so "//" stays as given.
// withoutTrailingSlash removes every trailing slash but leaves "/" whole. An empty path stays
// empty in both, so it never turns into the root.
void TestPaths::trailingSlash_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("with");
    QTest::addColumn<QString>("without");

    QTest::newRow("none") << QStringLiteral("/a/b") << QStringLiteral("/a/b/") << QStringLiteral("/a/b");
    QTest::newRow("one") << QStringLiteral("/a/b/") << QStringLiteral("/a/b/") << QStringLiteral("/a/b");
    QTest::newRow("two") << QStringLiteral("/a/b//") << QStringLiteral("/a/b//") << QStringLiteral("/a/b");
    QTest::newRow("the root") << QStringLiteral("/") << QStringLiteral("/") << QStringLiteral("/");
    QTest::newRow("empty: a cancelled chooser") << QString() << QString() << QString();
}

void TestPaths::trailingSlash()
{
    QFETCH(QString, path);
    QFETCH(QString, with);
    QFETCH(QString, without);

    QCOMPARE(Paths::withTrailingSlash(path), with);
    QCOMPARE(Paths::withoutTrailingSlash(path), without);
}

QTEST_GUILESS_MAIN(TestPaths)
#include "tst_paths.moc"
