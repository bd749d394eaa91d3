#pragma once
// Shell services every window uses: the message and error boxes, the busy
// pointer, centring.
#include "platform/messages.h"

#include <QString>

class QWidget;

// Shows a message box; an empty title shows ProgramTitle. Returns a Msg::Answer.
int MsgBox(const QString &text, int style = 0, const QString &title = QString());
// An exclamation box with an OK button titled ProgramTitle + " - Error".
// The pointer is normal while it shows and put back afterwards.
void ShowError(const QString &message);
// The hourglass for the whole application / the normal pointer again.
void SetBusyPointer();
void ResetPointer();
// Moves the window to the middle of its screen (whole pixels).
void CenterForm(QWidget *form);
