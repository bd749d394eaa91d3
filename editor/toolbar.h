#pragma once
// Plain rules of the toolbar commands, and the browser choice of the
// preview command.
#include "project/model.h"

#include <QString>
#include <QVector>

// True when every sequence has at least one frame.
bool AllSequencesHaveFrames(const QVector<Animation> &anims);
// True when the project file is of the older ".vkr" format (by the last
// extension of its file name, letter case ignored).
bool IsVersion2Project(const QString &path);

// Lets the user pick the browser program (through the main window's common
// dialog when there is a main window) and stores it as the default browser;
// the chosen full path, "" when cancelled.
QString ChooseBrowser();

// Texts of the toolbar commands.
inline const QString NeedImagesMessage =
    QStringLiteral("All animation sequences need at least one image.");
inline const QString NoBrowserMessage = QStringLiteral(
    "Please tell Velk the location of NetScape, Internet Explorer, or any other Browser program you want to use.");
inline const QString CodeOnClipboardMessage = QStringLiteral(
    "Code for your animation has been placed in the Clipboard. Use the Paste function in your editor to add "
    "this code to your HTML document. Make sure you have a copy of the files mova3simple.class and "
    "mova3complex.class in the same directory as your HTML document, as well as the class files "
    "dialknob.class, duzevod.arodi, cycler.class and flipsw.class if you are using the Velk Control Pannel.");
inline const QString ClipboardFailedMessage =
    QStringLiteral("The code could not be placed in the Clipboard.");
