#pragma once
// A timer with the old interval rules: an interval of 0 disables it, and an
// interval outside 0..65535 ms is refused, the old one kept.
#include <QObject>
#include <QTimer>

class VelkTimer : public QObject {
    Q_OBJECT
public:
    explicit VelkTimer(QObject *parent = nullptr);
    VelkTimer(int interval, bool enabled, QObject *parent = nullptr);

    // False (and nothing changed) for an interval outside 0..65535.
    bool setInterval(int ms);
    int interval() const { return interval_; }
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    // True while it will fire: enabled with a non-zero interval.
    bool isRunning() const { return timer_.isActive(); }

signals:
    void Timer();

private:
    void update();
    QTimer timer_;
    int interval_ = 0;
    bool enabled_ = true;
};
