/*
 * Table-driven checks of the global helpers textBefore, textAfter and leftWithoutSplitPair. Each
 * data function lists the input, the argument and the expected result, and the matching slot calls
 * the helper once and compares.
 */
#include "base/text_helpers.h"

#include <QTest>

class TestTextHelpers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textBefore_data();
    void textBefore();
    void textAfter_data();
    void textAfter();
    void leftWithoutSplitPair_data();
    void leftWithoutSplitPair();
};

// textBefore returns what precedes the first match of the separator, and it is case-sensitive. A
// missing separator, an empty separator or empty text gives an empty string, and a separator at
// the start does too.
void TestTextHelpers::textBefore_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("expected");

    const QString dot = QStringLiteral(".");
    QTest::newRow("scene name") << QStringLiteral("main.c4d") << dot << QStringLiteral("main");
    QTest::newRow("no separator gives nothing") << QStringLiteral("main") << dot << QString();
    QTest::newRow("first of several") << QStringLiteral("a.b.c") << dot << QStringLiteral("a");
    QTest::newRow("separator first") << QStringLiteral(".backup.tgd") << dot << QString();
    QTest::newRow("separator last") << QStringLiteral("main.") << dot << QStringLiteral("main");
    QTest::newRow("longer separator") << QStringLiteral("1.6-->1.7") << QStringLiteral("-->") << QStringLiteral("1.6");
    QTest::newRow("empty text") << QString() << dot << QString();
    QTest::newRow("empty separator") << QStringLiteral("main.c4d") << QString() << QString();
    QTest::newRow("case counts") << QStringLiteral("mainXc4d") << QStringLiteral("x") << QString();
    QTest::newRow("base of 21 characters")
        << QStringLiteral("abcdefghijklmnopqrstu.lws") << dot << QStringLiteral("abcdefghijklmnopqrstu");
}

void TestTextHelpers::textBefore()
{
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(QString, expected);

    QCOMPARE(::textBefore(text, separator), expected);
}

// textAfter returns the text after the separator. A missing one-character separator returns the
// text whole, and an empty separator does too. A separator at the end gives an empty string.
void TestTextHelpers::textAfter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("expected");

    const QString dash = QStringLiteral("-");
    QTest::newRow("version pair") << QStringLiteral("1.6-1.7") << dash << QStringLiteral("1.7");
    // The head "a" before the first dash is also removed where it appears again, so "a-b-a-c"
    // becomes "b-c" rather than "b-a-c".
    QTest::newRow("head repeated later goes too") << QStringLiteral("a-b-a-c") << dash << QStringLiteral("b-c");
    QTest::newRow("one-character separator absent") << QStringLiteral("1.7") << dash << QStringLiteral("1.7");
    QTest::newRow("empty text") << QString() << dash << QString();
    QTest::newRow("empty separator") << QStringLiteral("1.6-1.7") << QString() << QStringLiteral("1.6-1.7");
    QTest::newRow("separator last") << QStringLiteral("1.6-") << dash << QString();
    QTest::newRow("separator first") << QStringLiteral("-1.7") << dash << QStringLiteral("1.7");
    // With a two-character separator that never occurs, the first character is still dropped, so
    // "abc" gives "bc".
    QTest::newRow("longer separator absent keeps its first characters out")
        << QStringLiteral("abc") << QStringLiteral("--") << QStringLiteral("bc");
    QTest::newRow("longer separator") << QStringLiteral("key: value") << QStringLiteral(": ")
                                      << QStringLiteral("value");
}

void TestTextHelpers::textAfter()
{
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(QString, expected);

    QCOMPARE(::textAfter(text, separator), expected);
}

// leftWithoutSplitPair keeps at most the given number of UTF-16 code units. When the cut would
// fall inside a surrogate pair, the first half of the pair is dropped too.
void TestTextHelpers::leftWithoutSplitPair_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("units");
    QTest::addColumn<QString>("expected");

    const QString smile = QStringLiteral("\U0001F600");
    const QString nineteen = QStringLiteral("abcdefghijklmnopqrs");
    QTest::newRow("shorter stays whole") << QStringLiteral("shot") << 20 << QStringLiteral("shot");
    QTest::newRow("plain cut") << QStringLiteral("my_long_shot_final_take") << 20
                               << QStringLiteral("my_long_shot_final_t");
    // Nineteen letters plus a two-unit character: unit 20 is the first half of the pair, so only
    // the 19 letters remain.
    QTest::newRow("pair cut in two keeps 19") << QString(nineteen + smile + QStringLiteral("take")) << 20 << nineteen;
    // Eighteen letters plus the pair fill exactly 20 units, so the whole pair stays.
    QTest::newRow("pair ending at the cut stays")
        << QString(nineteen.left(18) + smile + QStringLiteral("take")) << 20 << QString(nineteen.left(18) + smile);
    QTest::newRow("pair as the whole rest stays") << QString(nineteen + smile) << 21 << QString(nineteen + smile);
    // The text is already 20 units long, so nothing is cut and the lone first half at its end
    // stays.
    QTest::newRow("text ends at the first half")
        << QString(nineteen + QChar(0xD83D)) << 20 << QString(nineteen + QChar(0xD83D));
    QTest::newRow("nothing") << QStringLiteral("shot") << 0 << QString();
}

void TestTextHelpers::leftWithoutSplitPair()
{
    QFETCH(QString, text);
    QFETCH(int, units);
    QFETCH(QString, expected);

    QCOMPARE(::leftWithoutSplitPair(text, units), expected);
}

QTEST_GUILESS_MAIN(TestTextHelpers)
#include "tst_text_helpers.moc"
