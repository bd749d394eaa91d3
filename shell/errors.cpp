#include "shell/errors.h"

#include "platform/busy.h"
#include "platform/messages.h"
#include "shell/globals.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

int MsgBox(const QString &text, int style, const QString &title)
{
    return ShowMessageBox(text, style, title.isEmpty() ? ProgramTitle : title);
}

void ShowError(const QString &message)
{
    // Must be read before SetBusy(false), or there would be no earlier pointer to put back after
    // the box.
    const int pointer = CurrentPointerCode();
    SetBusy(false);
    MsgBox(message, Msg::OkOnly | Msg::Exclamation, ProgramTitle + QStringLiteral(" - Error"));
    QCoreApplication::processEvents();
    SetPointerCode(pointer);
}

void SetBusyPointer() { SetBusy(true); }

void ResetPointer() { SetBusy(false); }

void CenterForm(QWidget *form)
{
    if (!form)
        return;
    QScreen *screen = form->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = form->frameGeometry().size();
    // The screen's own origin is added because a second screen need not start at 0. A width of 601
    // on 1920 gives an offset of 659.
    form->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}
