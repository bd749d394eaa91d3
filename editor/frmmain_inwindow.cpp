// In-window preview of the main window: the page of the applet texts in the
// temporary directory, shown by the applet container behind olePreview.
#include "editor/frmmain.h"

#include "applet/appletgen.h"
#include "applet/preview.h"
#include "editor/fieldrules.h"
#include "editor/framestrip.h"
#include "platform/appletcontainer.h"
#include "platform/filewrite.h"
#include "platform/messages.h"
#include "project/model.h"
#include "shell/errors.h"
#include "shell/files.h"
#include "shell/globals.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTime>

namespace {

// Shows the container's place and visibility in the preview area.
void Mirror(frmMain &w, const AppletContainer &c)
{
    w.olePreview->setGeometry(c.Geometry());
    w.olePreview->setVisible(c.Visible());
}

const QString kJdkProblem = QStringLiteral("There is a problem with your Java Development Kit Installation!");

} // namespace

AppletContainer *frmMain::PreviewContainer()
{
    if (!previewContainer_)
        SetPreviewContainer(new AppletViewerContainer(this));
    return previewContainer_;
}

void frmMain::SetPreviewContainer(AppletContainer *container)
{
    previewContainer_ = container;
    if (!container)
        return;
    if (container->Geometry().isNull())
        container->SetGeometry(DesignPreviewGeometry());
    Mirror(*this, *container);
}

void frmMain::cmdPreview_Click()
{
    if (FramesShown == 0)
        return;
    CurrentFrame = 1;
    ShowFrameFields(CurrentFrame);
    if (tabMain->currentIndex() != PagePreview)
        return;
    if (windowTitle().compare(ProgramTitle, Qt::CaseInsensitive) == 0)
        return;  // never saved
    if (PreviewContainer()->Ready()) {
        Make_PreviewFile();
        ResetPointer();
    } else {
        ResetPointer();
        MsgBox(kJdkProblem, Msg::OkOnly | Msg::Exclamation);
    }
}

void frmMain::Make_PreviewFile()
{
    SetBusyPointer();
    AppTempDir = TempDir();
    RemovePreviewPages(AppTempDir);

    InWindowPreview = true;
    HtmlText = MakeAnimationApplet();
    HtmlText += MakeControlPanelApplet();
    InWindowPreview = false;
    if (HtmlText.isEmpty())
        return;

    const QString page = JoinPath(AppTempDir, PreviewPageName(QTime::currentTime()));
    if (!WriteFileReplacing(page, PreviewPageBytes(HtmlText), nullptr, Durability::Unsynced)) {
        // Nothing is handed to the container: it would show a missing or old page.
        ShowError(QStringLiteral("Velk was unable to write the preview page %1.").arg(page));
        return;
    }

    AppletContainer *c = PreviewContainer();
    c->SetPage(page);
    const PreviewLayout l = PreviewLayoutFor(c->Geometry(), txtprop[0]->text(), txtprop[1]->text());
    c->SetGeometry(l.container);
    scrpreviewv->setEnabled(l.vScroll);
    if (l.vScroll)
        scrpreviewv->setMaximum(l.vMax);
    scrpreviewh->setEnabled(l.hScroll);
    if (l.hScroll)
        scrpreviewh->setMaximum(l.hMax);
    c->SetVisible(true);
    Mirror(*this, *c);
    if (!c->Start()) {
        // Ready, yet the viewer would not start: say so rather than show an
        // empty area as if the preview ran.
        c->SetVisible(false);
        Mirror(*this, *c);
        ResetPointer();
        MsgBox(kJdkProblem, Msg::OkOnly | Msg::Exclamation);
    }
}

void frmMain::cmdStop_Click()
{
    AppletContainer *c = PreviewContainer();
    c->SetVisible(false);
    Mirror(*this, *c);
    c->Stop();
}

void frmMain::scrpreviewh_Change()
{
    AppletContainer *c = PreviewContainer();
    QRect r = c->Geometry();
    r.moveLeft(0 - scrpreviewh->value());
    c->SetGeometry(r);
    Mirror(*this, *c);
}

void frmMain::scrpreviewv_Change()
{
    AppletContainer *c = PreviewContainer();
    QRect r = c->Geometry();
    r.moveTop(0 - scrpreviewv->value());
    c->SetGeometry(r);
    Mirror(*this, *c);
}
