#pragma once

#include <QList>

// Turns the percentages 7za reports for each run of a job into values of the
// progress bar across the whole job. The bar only moves forward (7za's zip
// writer sometimes steps back) and stays short of its maximum, which means
// that the job has ended.
class JobProgress
{
public:
    JobProgress(const QList<qint64> &runWeights, int maximum);

    // The bar's value for `percent` of run `run` (counted from 0).
    int value(int run, int percent);

private:
    QList<qint64> m_weights;
    qint64 m_total = 0;
    int m_maximum = 0;
    int m_last = 0;
};
