// The progress bar across the runs of one job: each run's share by its weight,
// never moving back, never full before the job has ended.

#include "prepare/archive/job_progress.h"

#include <QTest>

// Pairs of run and percentage, in the order 7za reports them.
using Reports = QList<QPair<int, int>>;

class JobProgressTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void jobProgress_data();
    void jobProgress();
};

void JobProgressTest::jobProgress_data()
{
    QTest::addColumn<QList<qint64>>("weights");
    QTest::addColumn<Reports>("reports");
    QTest::addColumn<QList<int>>("bar");

    QTest::newRow("one run") << QList<qint64>{100} << Reports{{0, 0}, {0, 50}, {0, 99}, {0, 100}}
                             << QList<int>{0, 30, 59, 59};
    QTest::newRow("two runs by weight") << QList<qint64>{300, 100}
                                        << Reports{{0, 50}, {0, 100}, {1, 0}, {1, 50}, {1, 100}}
                                        << QList<int>{22, 45, 45, 52, 59};
    QTest::newRow("never back") << QList<qint64>{100} << Reports{{0, 81}, {0, 67}, {0, 87}} << QList<int>{48, 48, 52};
    QTest::newRow("out of range") << QList<qint64>{100} << Reports{{0, 20}, {1, 90}, {-1, 90}, {0, 250}}
                                  << QList<int>{12, 12, 12, 59};
    QTest::newRow("nothing to weigh") << QList<qint64>{0} << Reports{{0, 50}} << QList<int>{0};
}

void JobProgressTest::jobProgress()
{
    QFETCH(QList<qint64>, weights);
    QFETCH(Reports, reports);
    QFETCH(QList<int>, bar);
    JobProgress progress(weights, 60);
    for (qsizetype i = 0; i < reports.size(); ++i)
        QCOMPARE(progress.value(reports.at(i).first, reports.at(i).second), bar.at(i));
}

QTEST_GUILESS_MAIN(JobProgressTest)
#include "tst_job_progress.moc"
