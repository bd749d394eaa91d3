#pragma once
// Names for assistive tools. A control takes the text of its label (without
// the "&" of its access key) as its accessible name. On this platform a combo
// box would otherwise be announced by the item it shows, whatever name it
// was given, so the program's combo boxes get an interface of their own
// that reports the name as name and the shown text as value.
#include <QString>

class QLabel;
class QWidget;

// "&Host " -> "Host"
QString LabelName(const QString &caption);

// Names the control after the caption; an editable combo box's text field
// takes the same name.
void NameAfter(QWidget *control, const QString &caption);

// Names the label's buddy after the label's text.
void NameFromLabel(QLabel *label);
