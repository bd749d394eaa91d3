// The play window of the main window's "Frames" page.
#include "editor/frmmain.h"

void frmMain::elaControls_Click(int) {}
void frmMain::Timer1_Timer() {}
