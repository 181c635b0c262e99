// Frames of an image sequence: which file names are frames of a name, and
// which frames a sequence found beside its older marker lacks, named with the
// digits and suffix the frames are written with.

#include "prepare/lightwave/image_sequence.h"

#include <QTest>

using ImageSequence::Frame;

namespace {

// Tests ImageSequence on lists of file names beside one base name, "fire_". framesOf keeps, in the
// given order, only names that frameOf takes as frames of the base. gaps turns those frames into
// inclusive ranges of missing numbers, plus the digit count and suffix to write them with.
// frameName spells each missing number, and a spread too wide is flagged by tooLong instead of
// listed.
QList<Frame> framesOf(const QString &base, const QStringList &names)
{
    QList<Frame> frames;
    for (const QString &name : names) {
        if (const std::optional<Frame> frame = ImageSequence::frameOf(base, name))
            frames.append(*frame);
    }
    return frames;
}

} // namespace

class ImageSequenceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void gaps_data();
    void gaps();
    void frameNames();
};

void ImageSequenceTest::gaps_data()
{
    // File names found beside the marker, in any order.
    QTest::addColumn<QStringList>("names");
    // The expected names of missing frames, each prefixed with "images/" by the check.
    QTest::addColumn<QStringList>("missing");

    QTest::newRow("complete") << QStringList{QStringLiteral("fire_001.png"), QStringLiteral("fire_002.png")}
                              << QStringList();
    QTest::newRow("one frame") << QStringList{QStringLiteral("fire_007.png")} << QStringList();
    // Four-digit frames give four-digit gaps: 9 and 12 leave 10 and 11.
    QTest::newRow("gap, padding kept") << QStringList{QStringLiteral("fire_0009.png"), QStringLiteral("fire_0012.png")}
                                       << QStringList{QStringLiteral("images/fire_0010.png"),
                                                      QStringLiteral("images/fire_0011.png")};
    // Unpadded frames give plain numbers: 8 and 11 leave 9 and 10.
    QTest::newRow("gap without padding") << QStringList{QStringLiteral("fire_8.png"), QStringLiteral("fire_11.png")}
                                         << QStringList{QStringLiteral("images/fire_9.png"),
                                                        QStringLiteral("images/fire_10.png")};
    // Order does not matter: frames 5 and 3 leave 4.
    QTest::newRow("found in any order") << QStringList{QStringLiteral("fire_005.png"), QStringLiteral("fire_003.png")}
                                        << QStringList{QStringLiteral("images/fire_004.png")};
    // fire_.txt has no digits, fire.png lacks the base's underscore and smoke_2.png has another
    // base, so only 1 and 3 are frames, leaving 2.
    QTest::newRow("other names beside it")
        << QStringList{QStringLiteral("fire_1.png"), QStringLiteral("fire_.txt"), QStringLiteral("fire.png"),
                       QStringLiteral("smoke_2.png"), QStringLiteral("fire_3.png")}
        << QStringList{QStringLiteral("images/fire_2.png")};
    // A 22-digit number is not taken as a frame, so frame 1 stands alone and nothing is missing.
    QTest::newRow("number too long to be a frame")
        << QStringList{QStringLiteral("fire_1.png"), QStringLiteral("fire_1234567890123456789012.png")}
        << QStringList();
    // fire.png is not a frame of "fire_", so there is nothing to fill.
    QTest::newRow("no frames") << QStringList{QStringLiteral("fire.png")} << QStringList();
}

void ImageSequenceTest::gaps()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, missing);
    const ImageSequence::Gaps gaps = ImageSequence::gaps(framesOf(QStringLiteral("fire_"), names));
    // No row here spreads wide enough to be refused.
    QVERIFY(!gaps.tooLong);
    QStringList named;
    // Each missing entry is an inclusive range, named one number at a time.
    for (const auto &[first, last] : gaps.missing) {
        for (qint64 number = first; number <= last; ++number)
            named.append(ImageSequence::frameName(QStringLiteral("images/fire_"), number, gaps.digits, gaps.suffix));
    }
    QCOMPARE(named, missing);
}

void ImageSequenceTest::frameNames()
{
    // Numbers are padded with zeros to the digit count: 7 with three digits is 007.
    QCOMPARE(ImageSequence::frameName(QStringLiteral("f"), 7, 3, QStringLiteral(".png")), QStringLiteral("f007.png"));
    // A number longer than the digit count is written in full, never cut.
    QCOMPARE(ImageSequence::frameName(QStringLiteral("f"), 1234, 3, QStringLiteral(".png")),
             QStringLiteral("f1234.png"));
    // A negative number keeps its sign before the padded digits, -2 giving -002, and an empty
    // suffix adds nothing.
    QCOMPARE(ImageSequence::frameName(QStringLiteral("f"), -2, 3, QStringLiteral("")), QStringLiteral("f-002"));

    // Spread wider than any sequence: not listed frame by frame.
    const QList<Frame> far{{1, 1, QStringLiteral(".png")},
                           {ImageSequence::maximumFrames + 1, 7, QStringLiteral(".png")}};
    const ImageSequence::Gaps gaps = ImageSequence::gaps(far);
    // The spread is reported by the flag alone.
    QVERIFY(gaps.tooLong);
    QVERIFY(gaps.missing.isEmpty());
}

QTEST_GUILESS_MAIN(ImageSequenceTest)
#include "tst_image_sequence.moc"
