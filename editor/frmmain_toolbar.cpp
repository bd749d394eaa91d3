// Toolbar commands of the main window.
#include "editor/frmmain.h"
#include "editor/projectwindow.h"
#include "editor/toolbar.h"

#include "applet/appletgen.h"
#include "applet/frmbrowser.h"
#include "applet/frmcompile.h"
#include "applet/preview.h"
#include "images/frmfiles.h"
#include "images/frmimageproc.h"
#include "platform/messages.h"
#include "publish/frmupload.h"
#include "shell/errors.h"
#include "shell/files.h"
#include "shell/globals.h"
#include "shell/settings.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScopedValueRollback>

// Carries out the main window's toolbar commands, plus the upload and import buttons and the
// choice of a preview browser. Clicks arrive in elatool_Click, which commits the field being
// edited, shows the busy pointer and picks the command by button index. The commandRunning_ flag
// is shared by the click handlers, so a click that arrives while another command is still running
// is dropped. Preview, Save and Output first need frames in the sequences, while New and Open
// first ask about unsaved changes.
bool AllSequencesHaveFrames(const QVector<Animation> &anims)
{
    for (const Animation &a : anims)
        if (a.FrameCount() <= 0)
            return false;
    // An empty list also ends here and passes; frame counts of 3 and 0 fail at the second entry.
    return true;
}

// Letter case is ignored, so "demo.VKR" counts too. Open hands whatever fails this test to
// LoadProject3, whatever its extension.
bool IsVersion2Project(const QString &path)
{
    // The type is the last extension: "anim.v2.vkr" is a version-2 file.
    return LastExtension(path).compare(QLatin1String("vkr"), Qt::CaseInsensitive) == 0;
}

namespace {

// The frames check of Preview, Save and Output.
bool FramesCheck()
{
    if (AllSequencesHaveFrames(Animations))
        return true;
    MsgBox(NeedImagesMessage, Msg::OkOnly);
    return false;
}

// Places text on the clipboard; true only when it really arrived there.
bool PutOnClipboard(const QString &text)
{
    QClipboard *clip = QGuiApplication::clipboard();
    if (!clip)
        return false;
    // Emptying the clipboard first keeps an equal text from an earlier run from passing the
    // comparison below when setText has no effect.
    clip->clear();
    clip->setText(text);
    return clip->text() == text;
}

} // namespace

void frmMain::elatool_Click(qint16 index)
{
    // Message boxes and processEvents() let new clicks in while a command is under way. This
    // return comes before the pointer is touched, so the running command keeps its busy pointer.
    if (commandRunning_)
        return;
    // The old value comes back on each way out, including the early return of Quit.
    const QScopedValueRollback<bool> running(commandRunning_, true);
    CommitEditedField();
    SetBusyPointer();
    cmDlg.FileName.clear();

    switch (index) {
    case 0: { // Preview
        if (!FramesCheck())
            break;
        if (IniSettingIsYes(QStringLiteral("General"), QStringLiteral("Choose Browser Before Preview"))) {
            ShowBrowserChooser();
            break;
        }
        QString browser = GetIniString(QStringLiteral("File Locations"), QStringLiteral("Default Browser"));
        if (browser.isEmpty()) {
            // The normal pointer is shown while the question is open. The busy one returns before
            // the answer is tested, so both outcomes reach the common reset at the end in the same
            // state.
            ResetPointer();
            const int answer = MsgBox(NoBrowserMessage, Msg::OkCancel | Msg::Information,
                                      QStringLiteral("No Default Browser"));
            QCoreApplication::processEvents();
            SetBusyPointer();
            if (answer != Msg::Ok)
                break;
            browser = ChooseBrowser();
            if (browser.isEmpty() || !FileExists(browser))
                break;
        }
        ShowPreview(browser);
        break;
    }
    case 1: // New
        // This must come before ClearFields(), since a refusal has to leave the current project
        // untouched.
        if (!QuerySaveChanges())
            break;
        ClearFields();
        SaveProject(1);
        break;
    case 2: { // Open
        if (!QuerySaveChanges())
            break;
        ClearFields();
        cmDlg.FileName.clear();
        cmDlg.DialogTitle = ProgramTitle + QStringLiteral(" - Open File");
        cmDlg.InitDir = txtOptions[0]->text();
        cmDlg.Filter = QStringLiteral("Velk 3 Files (*.vk3)|*.vk3|Velk 2 Files (*.vkr)|*.vkr");
        cmDlg.FilterIndex = 1;
        cmDlg.DefaultExt = QStringLiteral("vk3");  // "demo" opens "demo.vk3"
        cmDlg.Flags = 4 | 4096 | 32768;
        cmDlg.CancelError = true;
        cmDlg.owner = this;
        const bool chosen = cmDlg.ShowOpen();
        // Cleared before the result is tested, so a cancelled dialog does not leave "vk3" behind
        // in the shared cmDlg.
        cmDlg.DefaultExt.clear();  // the other dialogs add no extension
        if (!chosen)
            break; // cancelled: the new empty project stays
        if (cmDlg.FileName.isEmpty()) {
            MsgBox(QStringLiteral("Resource shortage: filename not returned."), Msg::Exclamation,
                   QStringLiteral("Out of Memory"));
            break;
        }
        QCoreApplication::processEvents();
        // The chosen path reaches the readers exactly as chosen.
        const QString path = cmDlg.FileName;
        if (IsVersion2Project(path))
            LoadProject2(path);
        else
            LoadProject3(path);
        cmbCurrentAnimation_Click();
        break;
    }
    case 3: // Save
        if (!FramesCheck())
            break;
        SaveProject(2);
        break;
    case 4: // Add: the file manager
        frmFiles::instance()->show();
        break;
    case 5: { // Output
        if (!FramesCheck())
            break;
        if (!ShowCompileDialog())
            break;
        HtmlText = MakeAnimationApplet();
        HtmlText += MakeControlPanelApplet();
        // Stops only when both makers returned nothing; the text of either one alone goes on to
        // the clipboard.
        if (HtmlText.isEmpty())
            break;
        // On failure the AppletFiles lists stay filled; they are emptied only once the code has
        // arrived.
        if (!PutOnClipboard(HtmlText)) {
            ShowError(ClipboardFailedMessage);
            break;
        }
        MsgBox(CodeOnClipboardMessage, Msg::OkOnly);
        AppletFiles.Notice.clear();
        AppletFiles.FoundSounds.clear();
        AppletFiles.BackgroundFiles.clear();
        AppletFiles.SoundNames.clear();
        AppletFiles.SupportFiles.clear();
        break;
    }
    case 7: // Quit: what the close box does, so no change is lost unasked
        // The return below skips the common reset, so the pointer is restored here, before closing
        // can bring up a question.
        ResetPointer();
        close();
        return;
    case 8: // Help: F1 on the Help button
        elatool_KeyDown(8, 112, 0);
        break;
    default:
        break;
    }
    ResetPointer();
}

void frmMain::cmdUpload_Click()
{
    if (commandRunning_)
        return;
    // Held until the modal dialog ends, which keeps toolbar commands from starting meanwhile.
    const QScopedValueRollback<bool> running(commandRunning_, true);
    CommitEditedField();
    frmUpload dlg(this);
    ShowModal(&dlg);
}

void frmMain::cmdImport_Click()
{
    // The flag is tested but not set, because show() returns at once and leaves no span to
    // protect.
    if (commandRunning_)
        return;
    CommitEditedField();
    frmImageProc::instance()->show();
}

// ---------------------------------------------------------------------------
// The browser choice

QString ChooseBrowser()
{
    frmMain *main = frmMain::existing();
    CommonDialog own;
    // Without a main window the local dialog serves instead, so the function works either way.
    CommonDialog &dlg = main ? main->cmDlg : own;
    dlg.CancelError = true;
    dlg.FileName.clear();
    dlg.DialogTitle = ProgramTitle + QStringLiteral(" - Choose Browser");
    dlg.Filter = QStringLiteral("Program (*.exe)|*.exe|All(*.*)|*.*");
    dlg.FilterIndex = 1;
    dlg.Flags = 4096 | 2048 | 4;  // file and path must exist, no read-only box
    dlg.InitDir = CurrentMainFields().txtOptions[0];
    if (!dlg.ShowOpen())
        return QString();
    QCoreApplication::processEvents();
    const QString file = dlg.FileName;
    if (file.isEmpty())
        return QString();
    // Reached only with a non-empty choice, so cancelling keeps the stored browser. Preview reads
    // this same entry and then no longer has to ask.
    WriteIniString(QStringLiteral("File Locations"), QStringLiteral("Default Browser"), file);
    return file;
}
