#include "platform/timer.h"

VelkTimer::VelkTimer(QObject *parent) : QObject(parent)
{
    // Never early: a coarse timer may fire up to 5% before its interval.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &VelkTimer::Timer);
}

VelkTimer::VelkTimer(int interval, bool enabled, QObject *parent) : VelkTimer(parent)
{
    enabled_ = enabled;
    setInterval(interval);
    update();
}

bool VelkTimer::setInterval(int ms)
{
    if (ms < 0 || ms > 65535)
        return false;
    interval_ = ms;
    update();
    return true;
}

void VelkTimer::setEnabled(bool on)
{
    enabled_ = on;
    update();
}

void VelkTimer::update()
{
    // Setting the interval or enabling again restarts the count, as it always has.
    if (enabled_ && interval_ > 0)
        timer_.start(interval_);
    else
        timer_.stop();
}
