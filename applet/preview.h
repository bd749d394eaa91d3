#pragma once
// The browser preview and the browser choice.
#include <QString>
#include <QStringList>
#include <QTime>

// --- Plain parts ---------------------------------------------------------------

// The preview page around an applet text, every line ended by CrLf.
QString PreviewPageText(const QString &appletText);
// "vk", the time as hhmmss and ".htm".
QString PreviewPageName(const QTime &time);
// Deletes every "vk*.htm" page of dir (letter case ignored).
void RemovePreviewPages(const QString &dir);
// The DDE server name of a browser: its file name before the first dot.
QString DdeServerName(const QString &browser);

// --- The preview ---------------------------------------------------------------

// Writes a preview page of the project into the temporary directory and
// shows it in the browser: by DDE when a browser answers, else by starting
// the browser program with the page.
void ShowPreview(QString browser);
// The choice of the browser through the main window's dialog is
// ChooseBrowser (editor/toolbar.h).
