#pragma once
// The help layer. This platform has no viewer for the ".hlp" help files, so a
// request is recorded and the file is handed to the desktop only when it
// exists. F1 asks for the application's help file at the help context of the
// focused control (or of its nearest parent that has one).
#include <QString>
#include <functional>

class QWidget;

struct HelpRequest {
    QString file;
    int context = 0;
    bool handedOver = false;  // the file existed and went to the desktop
};

// The application's help file (full path), used by F1.
void SetHelpFile(const QString &path);
QString HelpFile();

// Records a request for file at context and opens the file when it exists.
void ShowHelp(const QString &file, int context = 0);
// The last request (empty file when there was none) and the number made.
HelpRequest LastHelpRequest();
int HelpRequestCount();

// A control's help context (0 when none).
void SetHelpContext(QWidget *control, int context);
int HelpContextOf(const QWidget *control);

// Makes F1 anywhere in the application call ShowHelp(HelpFile(), context).
void InstallHelpKey();
// Sends the F1 keystroke to the application, as a press of the key would.
void SendHelpKey();

// Test hook: replaces the desktop hand-over ({} restores it).
void SetHelpOpener(std::function<bool(const QString &file)> opener);
