#include "applet/preview.h"

// Placeholder bodies; the preview code replaces them.
void ShowPreview(const QString &) {}
QString ChooseBrowser() { return {}; }
