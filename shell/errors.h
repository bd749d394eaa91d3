#pragma once
// Shell services every window uses: the error box, the busy pointer, centring.
#include <QString>

class QWidget;

// An exclamation box with an OK button titled ProgramTitle + " - Error".
// The pointer is normal while it shows and put back afterwards.
void ShowError(const QString &message);
// The hourglass for the whole application / the normal pointer again.
void SetBusyPointer();
void ResetPointer();
// Moves the window to the middle of its screen (whole pixels).
void CenterForm(QWidget *form);
