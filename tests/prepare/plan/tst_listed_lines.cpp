/*
 * Checks ListedLines::firstLines, which keeps at most a given number of lines and replaces the
 * rest with one line built from their count. Along the way it shows control characters as U+FFFD
 * and keeps all other text. Each data row pairs the input lines with the exact list expected back.
 * The test function always passes a limit of five and a formatter that turns the left-out count
 * into "more: N".
 */
#include "prepare/plan/listed_lines.h"

#include <QTest>

class TestListedLines : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstLines_data();
    void firstLines();
};

// Five shown at most, the rest counted.
void TestListedLines::firstLines_data()
{
    // Input lines and the exact list firstLines is expected to return.
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("listed");

    const QStringList seven{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                            QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")};
    QTest::newRow("none") << QStringList{} << QStringList{};
    QTest::newRow("fewer than shown") << seven.first(2) << seven.first(2);
    QTest::newRow("exactly as many as shown") << seven.first(5) << seven.first(5);
    // Six lines: five are kept and the sixth is counted, giving "more: 1".
    QTest::newRow("one more") << seven.first(6) << seven.first(5) + QStringList{QStringLiteral("more: 1")};
    QTest::newRow("two more") << seven << seven.first(5) + QStringList{QStringLiteral("more: 2")};
    // Newline, carriage return, tab and DEL each become U+FFFD, while the emoji and U+2028 are
    // kept. The literal is split after \x7f so that "e" is not read as part of the escape.
    QTest::newRow("control characters shown, other text kept")
        << QStringList{QStringLiteral("a\nb\rc\td\x7f"
                                      "e"),
                       QStringLiteral("-n \U0001F600 \u2028")}
        << QStringList{QStringLiteral("a\uFFFDb\uFFFDc\uFFFDd\uFFFD"
                                      "e"),
                       QStringLiteral("-n \U0001F600 \u2028")};
    // Left-out entries are counted as list items, not as text lines, so "6\n7" counts as one.
    QTest::newRow("a line break in a line left out does not count twice")
        << seven.first(5) + QStringList{QStringLiteral("6\n7")}
        << seven.first(5) + QStringList{QStringLiteral("more: 1")};
}

void TestListedLines::firstLines()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, listed);

    // A limit of five and a formatter that turns the count into "more: N".
    QCOMPARE(ListedLines::firstLines(lines, 5, [](qsizetype more) { return QStringLiteral("more: %1").arg(more); }),
             listed);
}

QTEST_GUILESS_MAIN(TestListedLines)
#include "tst_listed_lines.moc"
