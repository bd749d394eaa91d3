#include "applet/appletgen.h"

bool PreviewMode = false;
bool InWindowPreview = false;
QString HtmlText;

// Placeholder bodies; the generators replace them.
QString MakeAnimationApplet() { return {}; }
QString MakeControlPanelApplet() { return {}; }
