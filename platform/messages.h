#pragma once
// The one seam for message boxes and modal dialogs. The program calls
// MsgBox (shell/errors.h), which gives every box its title, and ShowModal;
// tests install handlers that answer and record them.
#include <QString>
#include <functional>

class QDialog;

namespace Msg {
// Button sets, icons and answers, as the old message-box style numbers.
enum Buttons { OkOnly = 0, OkCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
enum Icon { NoIcon = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };
enum Answer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
// A style is buttons + icon, written Msg::YesNo | Msg::Question.
constexpr int operator|(Buttons b, Icon i) { return int(b) | int(i); }
constexpr int operator|(Icon i, Buttons b) { return int(b) | int(i); }
}

struct MessageRecord {
    QString text;
    int style = 0;   // buttons + icon
    QString title;   // as shown
    int buttons() const { return style & 15; }
    int icon() const { return style & (16 | 32 | 48 | 64); }
};

// Shows a message box with that title. Returns a Msg::Answer.
int ShowMessageBox(const QString &text, int style, const QString &title);

// Runs a modal dialog and returns its result code.
int ShowModal(QDialog *dialog);

// Test hooks: a handler answers instead of a real box. Pass {} to restore.
using MessageHandler = std::function<int(const MessageRecord &)>;
using ModalHandler = std::function<int(QDialog *)>;
void SetMessageHandler(MessageHandler handler);
void SetModalHandler(ModalHandler handler);

// While on, nobody is there to answer (the session is ending): no message box
// or modal dialog is shown. A box's title and text go to the log (standard
// error) and it is answered with Cancel, No or Abort where it has one of
// them, else OK (so is a box left waiting when it comes on); a dialog is
// cancelled.
void SetUnattended(bool on);
bool Unattended();
