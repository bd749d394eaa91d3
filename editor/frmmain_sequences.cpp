// Sequence list and screen priority of the main window.
#include "editor/frmmain.h"

void frmMain::cmdAddAnimation_Click() {}
void frmMain::cmdRemoveAnimations_Click() {}
void frmMain::cmbCurrentAnimation_Click() {}
void frmMain::cmdPUp_Click() {}
void frmMain::cmdPDown_Click() {}
