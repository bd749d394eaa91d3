#pragma once
// The APPLET text of the animation applet and of the control-panel applet.
#include <QString>

extern bool PreviewMode;
extern bool InWindowPreview;
extern QString HtmlText;

// Read the project model and the main window's fields.
QString MakeAnimationApplet();
QString MakeControlPanelApplet();
