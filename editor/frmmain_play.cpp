// The play window of the main window's "Frames" page.
#include "editor/frmmain.h"

#include "editor/framestrip.h"
#include "editor/playback.h"
#include "project/model.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTimer>

void frmMain::elaControls_Click(int index)
{
    if (PlayBusy)
        return;
    PlayBusy = true;

    PlayState state{PlayBusy, PlayRunning, PlayPosition};
    const PlayCommand cmd = PlayClick(state, index, txtEffect[0]->text());
    PlayRunning = state.PlayRunning;
    switch (cmd.timer) {
    case PlayCommand::Start:
        Timer1->setInterval(cmd.interval);
        Timer1->start();
        break;
    case PlayCommand::Stop:
        Timer1->stop();
        break;
    case PlayCommand::Keep:
        break;
    }
    if (cmd.stepNow)
        Timer1_Timer();

    // Other events run meanwhile; the busy flag keeps this from re-entering.
    QCoreApplication::processEvents();
    PlayBusy = false;
}

void frmMain::Timer1_Timer()
{
    PlayState state{PlayBusy, PlayRunning, PlayPosition};
    const qint16 position = PlayTick(state, FramesShown);
    PlayPosition = state.PlayPosition;
    if (position == 0 || !StripThumbs.at(position))  // a thumbnail there, with a control or not
        return;
    const Animation &seq = CurrentSequence();
    if (position > seq.FrameCount())
        return;
    // An unreadable file leaves the previous picture for this tick.
    LoadPictureInto(ledPlay, seq.FrameList[position].ImageFile);
}
