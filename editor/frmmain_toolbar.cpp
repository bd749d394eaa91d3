// Toolbar commands of the main window.
#include "editor/frmmain.h"

void frmMain::elatool_Click(qint16) {}
void frmMain::cmdUpload_Click() {}
void frmMain::cmdImport_Click() {}
