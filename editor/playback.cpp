/*
 * Decides what the play window's timer should do without touching a timer or widget. PlayClick
 * updates the caller's PlayState and returns the order to carry out, using PlayInterval when
 * playing starts; PlayTick then advances the position.
 */
#include "editor/playback.h"

#include "shell/numbers.h"

#include <cmath>

int PlayInterval(const QString &text)
{
    const double value = LeadingNumber(text);
    if (!std::isfinite(value))
        return DefaultPlayInterval;
    const double ms = std::nearbyint(value);  // ties to even: 150.5 gives 150
    // 0 would leave a timer that never ticks; outside 1..65535 a timer refuses it.
    if (ms < 1 || ms > 65535)
        return DefaultPlayInterval;
    return int(ms);
}

PlayCommand PlayClick(PlayState &state, int index, const QString &intervalText)
{
    PlayCommand cmd;
    switch (index) {
    case 0:
        if (state.PlayRunning) {
            state.PlayRunning = false;
            cmd.timer = PlayCommand::Stop;
        } else {
            state.PlayRunning = true;
            cmd.timer = PlayCommand::Start;
            cmd.interval = PlayInterval(intervalText);
        }
        break;
    // A single step also ends running play, so the timer cannot move on from the stepped frame.
    case 1:
        state.PlayRunning = false;
        cmd.timer = PlayCommand::Stop;
        cmd.stepNow = true;
        break;
    case 2:
        state.PlayRunning = false;
        cmd.timer = PlayCommand::Stop;
        break;
    default:
        break;
    }
    return cmd;
}

qint16 PlayTick(PlayState &state, qint16 framesShown)
{
    if (framesShown <= 0)
        return 0;
    ++state.PlayPosition;
    // With 3 frames, position 3 becomes 4 and wraps to 1. The lower test catches a counter that
    // ran past the qint16 maximum.
    if (state.PlayPosition > framesShown || state.PlayPosition < 1)
        state.PlayPosition = 1;
    return state.PlayPosition;
}
