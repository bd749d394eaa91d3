#pragma once
// The play window's rules without widgets: the interval read from "Time
// Between Frames", the play/pause/step/stop states and the frame order.
#include <QString>

// Interval used when the field gives no usable number of milliseconds.
inline constexpr int DefaultPlayInterval = 200;

// The timer interval for a "Time Between Frames" text: its leading number,
// rounded to a whole number (halves to even). A text that gives no interval
// a timer can run (empty, 0, no number, negative, above 65535) plays at 200 ms.
int PlayInterval(const QString &text);

struct PlayState {
    bool PlayBusy = false;     // a play-window command is running
    bool PlayRunning = false;  // the timer was started by the play button
    qint16 PlayPosition = 0;   // strip position shown last; 0 before the first tick
};

// What a button asks of the timer.
struct PlayCommand {
    enum Timer { Keep, Start, Stop };
    Timer timer = Keep;
    int interval = 0;        // with Start
    bool stepNow = false;    // run one tick at once
};

// Buttons of elaControls: 0 play or pause, 1 single step, 2 stop.
PlayCommand PlayClick(PlayState &state, int index, const QString &intervalText);

// One tick: the next strip position to show (wrapping to 1), or 0 when the
// strip is empty (nothing changes then).
qint16 PlayTick(PlayState &state, qint16 framesShown);
