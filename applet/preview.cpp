/*
 * Makes a throwaway HTML page from the generated applet text and brings it up in a browser.
 * ShowPreview runs the steps in order: delete old pages, generate, wrap, write, then display by
 * DDE or by starting the program. The text passes through the global HtmlText, and PreviewMode is
 * on only while the two generators run.
 */
#include "applet/preview.h"

#include "applet/appletgen.h"
#include "applet/frmdde.h"
#include "platform/filewrite.h"
#include "platform/launch.h"
#include "platform/messages.h"
#include "shell/errors.h"
#include "shell/files.h"
#include "shell/globals.h"
#include "shell/settings.h"

#include <QCoreApplication>
#include <QDir>

namespace {

void letEventsRun() { QCoreApplication::processEvents(); }

// Shows the page through the browser's DDE topics. False when no link opens;
// the caller then starts the browser. *refused: the link opened but the
// browser turned the page down.
bool showByDde(const QString &server, const QString &page, bool *refused)
{
    *refused = false;
    // One text box serves every conversation, so any link it still holds is ended before topic and
    // item change.
    DdeTextBox *dde = frmDDE::instance()->txtDDE;
    dde->SetLinkMode(0);
    dde->clear();
    dde->LinkTopic = server + QStringLiteral("|WWW_ShowFile");
    // For the page /tmp/vk140509.htm the item reads "/tmp/vk140509.htm,text/html,-1,".
    dde->LinkItem = page + QStringLiteral(",text/html,") + QString::number(-1) + QStringLiteral(",");
    if (!dde->SetLinkMode(2))
        return false;
    if (!dde->LinkRequest()) {
        dde->SetLinkMode(0);
        *refused = true;
        // True although the page was not shown: false would make the caller start the browser.
        return true;
    }
    letEventsRun();
    dde->SetLinkMode(0);
    dde->LinkTopic = server + QStringLiteral("|WWW_Activate");
    dde->LinkItem = QString::number(-1) + QStringLiteral(",") + QString::number(0);
    // The outcome is ignored, since the browser has already accepted the page.
    if (dde->SetLinkMode(2))
        dde->LinkRequest();
    dde->SetLinkMode(0);
    return true;
}

void startBrowser(const QString &browser, const QString &page)
{
    const QString program = FindProgram(browser);
    if (program.isEmpty()) {
        MsgBox(QStringLiteral("Velk was unable to find your browser in the path specified."),
               Msg::OkOnly | Msg::Exclamation);
        return;
    }
    if (!StartProgram(program, {page})) {
        MsgBox(QStringLiteral("Velk was unable to start your browser (%1).").arg(program),
               Msg::OkOnly | Msg::Exclamation);
        return;
    }
    letEventsRun();
}

} // namespace

QString PreviewPageText(const QString &appletText)
{
    return QStringLiteral("<HTML><TITLE>") + ProgramTitle + QStringLiteral(" Animation Preview</TITLE>") + CrLf
        + QStringLiteral("<BODY>") + CrLf + appletText + CrLf + QStringLiteral("</BODY>") + CrLf
        + QStringLiteral("</HTML>") + CrLf;
}

QString PreviewPageName(const QTime &time)
{
    // 14:05:09 gives vk140509.htm. RemovePreviewPages finds pages by this prefix and ending, so
    // the two must change together.
    return QStringLiteral("vk") + time.toString(QStringLiteral("HHmmss")) + QStringLiteral(".htm");
}

void RemovePreviewPages(const QString &dir)
{
    QDir d(dir);
    // Listed without a name filter because the loop compares without regard to case; "VK.HTM" goes
    // too, while subdirectories stay.
    const QStringList files = d.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : files) {
        if (name.startsWith(QStringLiteral("vk"), Qt::CaseInsensitive)
            && name.endsWith(QStringLiteral(".htm"), Qt::CaseInsensitive))
            d.remove(name);
    }
}

QString DdeServerName(const QString &browser)
{
    return StripExtension(GetFileName(browser));
}

void ShowPreview(QString browser)
{
    SetBusyPointer();
    AppTempDir = TempDir();
    RemovePreviewPages(AppTempDir);

    PreviewMode = true;
    HtmlText = MakeAnimationApplet();
    HtmlText += MakeControlPanelApplet();
    PreviewMode = false;
    // Tested before wrapping, as the finished page is never empty.
    if (HtmlText.isEmpty()) {
        ResetPointer();
        return;
    }

    HtmlText = PreviewPageText(HtmlText);
    const QString page = QDir(AppTempDir).filePath(PreviewPageName(QTime::currentTime()));
    if (!WriteFileReplacing(page, HtmlText.toLocal8Bit(), nullptr, Durability::Unsynced)) {
        ShowError(QStringLiteral("Velk was unable to write the preview page %1.").arg(page));
        ResetPointer();
        return;
    }

    const QString server = DdeServerName(browser);
    SetBusyPointer();
    // Only "yes", in any letter case, turns DDE off.
    const bool ddeDisabled = GetIniString(QStringLiteral("General"), QStringLiteral("Disable DDE"))
                                 .compare(QStringLiteral("yes"), Qt::CaseInsensitive) == 0;
    bool refused = false;
    // With DDE disabled showByDde is not called, refused stays false and the browser is started
    // directly. The same happens when no link opens; a refusal starts nothing and only reports the
    // error.
    if (ddeDisabled || !showByDde(server, page, &refused)) {
        startBrowser(browser, page);
    } else if (refused) {
        ShowError(QStringLiteral("Velk attempted to communicate with the browser using DDE. This communication "
                                 "failed. Velk will start a new copy of the browser next time you choose Preview"));
        ResetPointer();
        return;
    }
    letEventsRun();
    ResetPointer();
}
