// The page check ("Check-It") of the main window: every file that the applet
// elements of an HTML page refer to must exist, and class files must have
// lower-case names.
#include "editor/frmmain.h"

#include "platform/messages.h"
#include "publish/appletscan.h"
#include "shell/errors.h"
#include "shell/files.h"
#include "shell/globals.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QScopedValueRollback>

void frmMain::cmdCheckIt_Click()
{
    if (commandRunning_)
        return;
    const QScopedValueRollback<bool> running(commandRunning_, true);
    CommitEditedField();
    cmDlg.FileName.clear();
    cmDlg.DialogTitle = ProgramTitle + QStringLiteral(" - Please Select The HTML File To Check");
    cmDlg.Filter = QStringLiteral("All Files|*.*|HTML files|*.htm*;*.ht3;*.pub");
    cmDlg.FilterIndex = 2;
    cmDlg.Flags = 4 | 2048 | 32768 | 2;
    cmDlg.InitDir = txtOptions[0]->text();
    cmDlg.CancelError = true;
    cmDlg.owner = this;
    const bool confirmed = cmDlg.ShowOpen();
    QCoreApplication::processEvents();
    if (!confirmed)
        return;

    QString page = cmDlg.FileName;
    if (page.isEmpty())
        return;
    // The default extension, for a name typed without one.
    if (!QFileInfo::exists(page) && GetExtension(page).isEmpty() && QFileInfo(page + QStringLiteral(".htm")).isFile())
        page += QStringLiteral(".htm");

    QString text;
    if (!ReadPageText(page, text)) {
        ShowError(QStringLiteral("The HTML file ") + page + QStringLiteral(" could not be read."));
        return;
    }

    AppletRefs.clear();
    ScanAppletTags(text);
    bool problemFound = false;
    DirListings listings;
    // Each reference is examined only once the box about the one before has
    // been closed; Cancel (or Escape) at any box ends the check.
    for (const QString &ref : QStringList(AppletRefs)) {
        PageProblem problem;
        if (CheckAppletRef(page, ref, problem, &listings)) {
            problemFound = true;
            if (MsgBox(problem.message, problem.style) == Msg::Cancel)
                break;
        }
    }
    if (!problemFound)
        MsgBox(QStringLiteral("There were no errors found."));
}
