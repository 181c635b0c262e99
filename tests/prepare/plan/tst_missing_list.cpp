// The list of missing files as the box and the log show it: the first few in
// the order first named, each once, and the true count of all, frames kept as
// runs so that a range of a million frames costs no more than one of ten. A
// frame and the same name written out in full are one file.

#include "prepare/plan/missing_list.h"

#include <QTest>

namespace {

// "f:<path>" a file named in full; "r:<prefix>|<digits>|<suffix>|<first>|<last>" frames of a sequence.
MissingList listOf(const QStringList &steps, qsizetype shownAtMost)
{
    // The list caps the entries it shows at `shownAtMost`, while its total keeps counting past the
    // cap. counted() passes 3, so no row can show more than three paths.
    MissingList list(shownAtMost);
    for (const QString &step : steps) {
        if (step.startsWith(QLatin1String("f:"))) {
            // A file named in full is recorded as named in "scene", and a range below as named in
            // "object". The other two fields stay as written here.
            list.addFile({step.mid(2), QStringLiteral("scene"), false, {}});
            continue;
        }
        // The rest of a range step splits into five parts. For example,
        // "r:seq/f_|6|.exr|1|1000000" gives the prefix "seq/f_", a width of 6 digits, the suffix
        // ".exr" and frames 1 to 1000000.
        const QStringList part = step.mid(2).split(u'|');
        // The first and last frames are read as 64-bit numbers, so a million-frame range and the
        // negative frames fit.
        list.addFrames({part[0], part[1].toInt(), part[2]}, part[3].toLongLong(), part[4].toLongLong(),
                       QStringLiteral("object"));
    }
    return list;
}

// Turns plain UTF-8 literals into a QStringList, so each row can write its steps and expected
// paths inline.
QStringList strings(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

} // namespace

class MissingListTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void counted_data();
    void counted();
};

void MissingListTest::counted_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<qint64>("total");

    QTest::newRow("files each once, in the order first named")
        << strings({"f:b.png", "f:a.png", "f:b.png", "f:c.png"}) << strings({"b.png", "a.png", "c.png"}) << qint64(3);
    QTest::newRow("more than shown") << strings({"f:1.png", "f:2.png", "f:3.png", "f:4.png"})
                                     << strings({"1.png", "2.png", "3.png"}) << qint64(4);
    QTest::newRow("a range of a million frames")
        << strings({"r:seq/f_|6|.exr|1|1000000"})
        << strings({"seq/f_000001.exr", "seq/f_000002.exr", "seq/f_000003.exr"}) << qint64(1000000);
    // The ranges 10–20, 15–30 and 1–12 join into 1–30, so the total is 30. The shown paths stay
    // the first three frames added (10, 11 and 12), not the lowest frames.
    QTest::newRow("overlapping ranges of one sequence")
        << strings({"r:f|3|.png|10|20", "r:f|3|.png|15|30", "r:f|3|.png|1|12"})
        << strings({"f010.png", "f011.png", "f012.png"}) << qint64(30);
    // The ranges 1–5 and 6–9 touch and become 1–9. The range 2–8 lies inside it and adds nothing,
    // so the total is 9.
    QTest::newRow("adjacent ranges, then one inside") << strings({"r:f|3|.png|1|5", "r:f|3|.png|6|9", "r:f|3|.png|2|8"})
                                                      << strings({"f001.png", "f002.png", "f003.png"}) << qint64(9);
    // f012.png named in full is frame 12 of the 10–20 range, so the range adds only ten more
    // frames, for a total of 11. The full name keeps first place.
    QTest::newRow("a frame named in full first")
        << strings({"f:f012.png", "r:f|3|.png|10|20"}) << strings({"f012.png", "f010.png", "f011.png"}) << qint64(11);
    // f015.png falls inside 10–20 and adds nothing. f021.png matches the sequence's padding but
    // lies outside the range, so it adds one frame: 11 + 1 = 12.
    QTest::newRow("a frame named in full afterwards") << strings({"r:f|3|.png|10|20", "f:f015.png", "f:f021.png"})
                                                      << strings({"f010.png", "f011.png", "f012.png"}) << qint64(12);
    // With a width of 3, frame 1234 still prints as "f1234.png", so that name and the range's
    // frame are one file. The range 1233–1235 therefore gives a total of 3.
    QTest::newRow("a number wider than its padding") << strings({"f:f1234.png", "r:f|3|.png|1233|1235", "f:f1235.png"})
                                                     << strings({"f1234.png", "f1233.png", "f1235.png"}) << qint64(3);
    // A width-3 or width-4 sequence prints frame 12 as "f012.png" or "f0012.png". Neither matches
    // "f12.png", so the three are separate files.
    QTest::newRow("other padding, other files") << strings({"f:f12.png", "r:f|3|.png|12|12", "r:f|4|.png|12|12"})
                                                << strings({"f12.png", "f012.png", "f0012.png"}) << qint64(3);
    // The sign comes before the padded digits, so -2 prints as "f-002.png" and joins the range
    // -3..0. That range has four frames, so the total is 4. The full name stays first, then frames
    // -3 and -1.
    QTest::newRow("negative frames") << strings({"f:f-002.png", "r:f|3|.png|-3|0"})
                                     << strings({"f-002.png", "f-003.png", "f-001.png"}) << qint64(4);
    QTest::newRow("other suffix, other files")
        << strings({"r:f|2|.png|1|2", "r:f|2|.exr|1|2"}) << strings({"f01.png", "f02.png", "f01.exr"}) << qint64(4);
    // A range whose last frame is below its first adds no frames: nothing is shown and the total
    // is 0.
    QTest::newRow("a range ending before its start") << strings({"r:f|2|.png|5|1"}) << QStringList() << qint64(0);
    // The digit in "shot2" belongs to the folder, not to a frame number. So "shot2/f_01.png" is
    // frame 1 of the range, and the total stays 3.
    QTest::newRow("digits in the folder's name")
        << strings({"f:shot2/f_01.png", "r:shot2/f_|2|.png|1|3"})
        << strings({"shot2/f_01.png", "shot2/f_02.png", "shot2/f_03.png"}) << qint64(3);
}

void MissingListTest::counted()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, shown);
    QFETCH(qint64, total);

    // The cap of 3 matches the three paths that each row's "shown" column holds at most.
    const MissingList list = listOf(steps, 3);
    QStringList paths;
    for (const MissingFile &file : list.shown())
        paths.append(file.path);
    // Comparing QStringLists checks the order as well as the contents, so the order in which
    // frames were first named matters.
    QCOMPARE(paths, shown);
    QCOMPARE(list.total(), total);
}

QTEST_GUILESS_MAIN(MissingListTest)
#include "tst_missing_list.moc"
