// F1 on the main window's 3-D buttons: each shows its own help context.
#include "editor/frmmain.h"

#include "shell/files.h"
#include "shell/globals.h"

#include <QMap>
#include <QPushButton>
#include <QToolButton>

void frmMain::ShowButtonHelp(QWidget *button, qint32 context, const QString &helpFile)
{
    Q_UNUSED(button);
    cmdHELP.HelpContext = context;
    cmdHELP.HelpFile = helpFile;
    cmdHELP.ShowHelp();
}

namespace {
QString AppHelpFile() { return JoinPath(ProgramDir(), HelpFileName); }
}

void frmMain::elatool_KeyDown(int index, int keyCode, int)
{
    static const QMap<int, int> contexts = {{0, 136}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {7, 6}, {8, 7}};
    if (keyCode == 112 && contexts.contains(index))
        ShowButtonHelp(elatool.value(index), contexts.value(index), AppHelpFile());
}
void frmMain::cmdUpload_KeyDown(int keyCode, int) { if (keyCode == 112) ShowButtonHelp(cmdUpload, 58, AppHelpFile()); }
void frmMain::cmdCheckIt_KeyDown(int keyCode, int) { if (keyCode == 112) ShowButtonHelp(cmdCheckIt, 130, AppHelpFile()); }
void frmMain::cmdImport_KeyDown(int keyCode, int)
{
    if (keyCode == 112)
        ShowButtonHelp(cmdImport, 129, JoinPath(ProgramDir(), QStringLiteral("velk.hlp")));
}
void frmMain::cmdAddAnimation_KeyDown(int keyCode, int)
{
    if (keyCode == 112)
        ShowButtonHelp(cmdAddAnimation, 9, JoinPath(ProgramDir(), QStringLiteral("velk.hlp")));
}
void frmMain::cmdRemoveAnimations_KeyDown(int keyCode, int) { if (keyCode == 112) ShowButtonHelp(cmdRemoveAnimations, 10, AppHelpFile()); }
void frmMain::cmdPUp_KeyDown(int keyCode, int) { if (keyCode == 112) ShowButtonHelp(cmdPUp, 49, AppHelpFile()); }
void frmMain::cmdPDown_KeyDown(int keyCode, int) { if (keyCode == 112) ShowButtonHelp(cmdPDown, 50, AppHelpFile()); }
void frmMain::cmdPreview_KeyDown(int keyCode, int) { if (keyCode == 112) ShowButtonHelp(cmdPreview, 46, AppHelpFile()); }
void frmMain::cmdStop_KeyDown(int keyCode, int) { if (keyCode == 112) ShowButtonHelp(cmdStop, 940, AppHelpFile()); }
