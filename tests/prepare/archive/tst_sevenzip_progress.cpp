// Reading 7za's percentages: recorded output of the real 7za (p7zip 16.02 with
// -bsp1), delivered whole, byte by byte and in pieces of every size that split
// numbers, backspace runs and names; and hand-made pieces for what a recording
// cannot show on demand.

#include "prepare/archive/sevenzip_progress.h"

#include <QFile>
#include <QTest>

using Percentages = QList<int>;

namespace {

// Reads a recording found through QFINDTESTDATA below progress_recordings; a file that cannot be
// opened gives an empty array, which recordedRuns turns into a failure naming the file.
QByteArray recording(const QString &name)
{
    QFile file(QFINDTESTDATA(QStringLiteral("progress_recordings/") + name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every percentage, as a reader fed in pieces of `pieceSize` bytes reports them.
Percentages readInPieces(const QByteArray &bytes, qsizetype pieceSize)
{
    // A fresh reader for each call, so no state carries over from one piece size to the next.
    SevenZipProgress reader;
    Percentages seen;
    // mid clips the final piece, so it may be shorter than pieceSize.
    for (qsizetype at = 0; at < bytes.size(); at += pieceSize) {
        // Each feed reports at most one value, so several percentages inside one piece collapse
        // into the last of them.
        if (const std::optional<int> percent = reader.feed(bytes.mid(at, pieceSize)))
            seen.append(*percent);
    }
    return seen;
}

// True when the values of part appear in whole in the same order, with gaps allowed, each matching
// a later position than the one before; repeated values need as many matches. {0, 67} in {0, 81,
// 67} matches positions 0 and 2, while {67, 81} fails.
bool isSubsequence(const Percentages &part, const Percentages &whole)
{
    qsizetype at = 0;
    for (int value : part) {
        while (at < whole.size() && whole.at(at) != value)
            ++at;
        if (at == whole.size())
            return false;
        ++at;
    }
    return true;
}

} // namespace

class SevenZipProgressTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recordedRuns_data();
    void recordedRuns();
    void pieces_data();
    void pieces();
};

void SevenZipProgressTest::recordedRuns_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Percentages>("expected");

    QTest::newRow("7z at -mx=5, two files")
        << "compress_7z.out" << Percentages{0, 46, 56, 60, 63, 67, 72, 76, 79, 83, 86, 89, 93, 99};
    // The second number of "100% 2  : 0% : 0 MiB / 36 MiB : temporary archive moving" is not the run's.
    QTest::newRow("stored files added to an archive") << "append_stored.out" << Percentages{0, 100};
    // The expected list keeps 67 after 81: the reader passes a lower value through as it comes.
    QTest::newRow("zip at -mx1, stepping back once")
        << "zip_speed.out" << Percentages{0, 21, 25, 30, 35, 43, 48, 53, 58, 66, 75, 78, 81, 67, 87, 90, 94, 97, 99};
    QTest::newRow("between 7za's other lines") << "with_messages.out" << Percentages{0, 0, 12, 37, 75, 95, 99};
    QTest::newRow("on a terminal, with carriage returns")
        << "terminal.out" << Percentages{0, 51, 57, 62, 68, 73, 79, 83, 88, 93};
    QTest::newRow("percent signs and a line feed in names")
        << "percent_and_newline_in_names.out" << Percentages{0, 0, 10, 21, 31, 43, 55, 64, 75, 86};
    QTest::newRow("emoji and a leading dash in names")
        << "emoji_and_dash_names.out" << Percentages{0, 0, 12, 25, 38, 45, 55, 67, 76, 83, 88, 93, 98};
}

void SevenZipProgressTest::recordedRuns()
{
    QFETCH(QString, file);
    QFETCH(Percentages, expected);
    const QByteArray bytes = recording(file);
    QVERIFY2(!bytes.isEmpty(), qPrintable(file));

    // Byte by byte every percentage shows; all bytes in one feed leave only the recording's last.
    QCOMPARE(readInPieces(bytes, 1), expected);
    QCOMPARE(readInPieces(bytes, bytes.size()), Percentages{expected.back()});
    // Sizes from 2 to 97 cut numbers, backspace runs and names at many offsets. Merged pieces may
    // drop values, but what is seen must keep the recording's order and end on its final value.
    for (qsizetype pieceSize = 2; pieceSize <= 97; ++pieceSize) {
        const Percentages seen = readInPieces(bytes, pieceSize);
        QVERIFY2(isSubsequence(seen, expected), qPrintable(QString::number(pieceSize)));
        QCOMPARE(seen.back(), expected.back());
    }
}

void SevenZipProgressTest::pieces_data()
{
    QTest::addColumn<QList<QByteArray>>("pieces");
    // What each piece reports; -1 for nothing.
    QTest::addColumn<QList<int>>("reported");

    // The digits held from the first read join the next one; nothing is reported until the percent
    // sign arrives.
    QTest::newRow("number split across reads") << QList<QByteArray>{" 4", "2% + a.png"} << QList<int>{-1, 42};
    QTest::newRow("percent sign alone in the next read") << QList<QByteArray>{" 42", "%"} << QList<int>{-1, 42};
    QTest::newRow("last of several in one read")
        << QList<QByteArray>{"  3% + a\b\b\b\b\b\b\b\b      \b\b\b\b\b\b\b\b  7% + a"} << QList<int>{7};
    QTest::newRow("carriage return starts the line again")
        << QList<QByteArray>{" 10% + a\r 20% + a\r\n 30%"} << QList<int>{30};
    // Once a percentage has been read, digits later in the same line belong to the name. The
    // second read has no backspace or carriage return before it, so it continues that name.
    QTest::newRow("a number in the name is no percentage")
        << QList<QByteArray>{" 10% 1 + 99% done.png", " 98%.png"} << QList<int>{10, -1};
    // A lone backspace reports nothing, but it lets the next read start a fresh percentage.
    QTest::newRow("backspace inside the name starts a new state")
        << QList<QByteArray>{" 10% + a", "\b", "55%"} << QList<int>{10, -1, 55};
    QTest::newRow("megabytes scanned are no percentage") << QList<QByteArray>{"  12M Scan  ./"} << QList<int>{-1};
    QTest::newRow("more than 100 is no percentage") << QList<QByteArray>{" 101%", "\b1000%"} << QList<int>{-1, -1};
    QTest::newRow("hundred") << QList<QByteArray>{"100% 2 + x"} << QList<int>{100};
    QTest::newRow("number without percent sign") << QList<QByteArray>{" 42 files", "\b"} << QList<int>{-1, -1};
    // Empty reads report nothing and keep the digits held so far, so " 5" and "%" still give 5.
    QTest::newRow("empty reads") << QList<QByteArray>{"", " 5", "", "%"} << QList<int>{-1, -1, -1, 5};
    // The length argument keeps the zero byte, where a plain literal would end the array at it.
    QTest::newRow("zero bytes and high bytes")
        << QList<QByteArray>{QByteArray("\0\xff 9%", 5), "\b 8%"} << QList<int>{-1, 8};
}

void SevenZipProgressTest::pieces()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QList<int>, reported);
    SevenZipProgress reader;
    for (qsizetype i = 0; i < pieces.size(); ++i)
        QCOMPARE(reader.feed(pieces.at(i)).value_or(-1), reported.at(i));
}

QTEST_GUILESS_MAIN(SevenZipProgressTest)
#include "tst_sevenzip_progress.moc"
