// Frame strip of the main window: scrolling, the guillotine and the labels.
#include "editor/frmmain.h"

#include <QScrollBar>
#include <QTimer>

void frmMain::HScroll1_Change()
{
    // One scroll unit is 10 twips.
    picFrameHolder->move(-(HScroll1->value() * 10) / 15, picFrameHolder->y());
}

void frmMain::HScroll1_Scroll() { HScroll1_Change(); }
void frmMain::Timer2_Timer() { Timer2->stop(); }
void frmMain::Change_LabelCaptions() {}
