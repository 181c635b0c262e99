#include "clock.h"

#include <QElapsedTimer>
#include <QThread>
#include <time.h>

namespace Platform {

namespace {

// Started with the program, so every reading is taken against the same origin.
const QElapsedTimer programClock = [] {
    QElapsedTimer timer;
    timer.start();
    return timer;
}();

} // namespace

qint64 milliseconds()
{
    return programClock.elapsed();
}

QDateTime localDateTime()
{
    return QDateTime::currentDateTime();
}

qint64 threadProcessorMicroseconds()
{
    timespec time{};
    if (::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time) != 0)
        return 0;
    return qint64(time.tv_sec) * 1000000 + qint64(time.tv_nsec) / 1000;
}

void sleepMilliseconds(int milliseconds)
{
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

} // namespace Platform
