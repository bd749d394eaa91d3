// In-window preview of the main window.
#include "editor/frmmain.h"

void frmMain::Make_PreviewFile() {}
void frmMain::cmdPreview_Click() {}
void frmMain::cmdStop_Click() {}
void frmMain::scrpreviewh_Change() {}
void frmMain::scrpreviewv_Change() {}
