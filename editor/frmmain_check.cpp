// The page check ("Check-It") of the main window.
#include "editor/frmmain.h"

void frmMain::cmdCheckIt_Click() {}
