#pragma once
// The browser preview and the browser choice.
#include <QString>

void ShowPreview(const QString &browser);
// The chosen browser's full path, "" when cancelled.
QString ChooseBrowser();
