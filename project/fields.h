#pragma once
// The values the main window keeps in its controls, as one plain record.
// The window (editor/) fills it (frmMain::ReadFields) and applies it back
// (frmMain::ApplyFields); the applet generators, the project writer and the
// upload list read it instead of widgets.
#include <QString>
#include <QStringList>

struct ComboValue {
    QString text;       // text shown (the edit text of an editable box)
    int index = -1;     // selected item, -1 when none
    QStringList items;  // the list's entries in order
};

struct MainFields {
    QString caption;          // window caption: ProgramTitle[, " - ", path]

    QString txtprop[8];       // 0 width, 1 height, 2 background colour "r,g,b",
                              // 3 background image, 4 soundtrack, 5 startup image,
                              // 6 start left, 7 start top
    QString txtEffect[6];     // 0 time between frames, 1 delay before restarting,
                              // 2 repeat, 3 horz speed, 4 vert speed, 5 stop after
    QString txtOptions[3];    // 0 default directory, 1 default browser, 2 class-file directory
    bool chkOptions[3] = {false, false, false};

    QString txtSoundStop;
    ComboValue cmbCollision;  // "Overlap", "Bounce", "Go To URL" (or the chosen address)
    ComboValue cmbWrap;
    ComboValue cmbDirection[2];
    ComboValue cmbURL;
    ComboValue cmbFrameURL;
    ComboValue cmbEndURL;
    ComboValue cmbPriority;   // sequence names in screen-priority order
    ComboValue cmbCurrentAnimation;
    ComboValue cmbRollover;   // "True", "False"
    ComboValue cmbTransitions;
    QString txtFadeDelay;
    QString txtAnimSound;
    QString txtCollSound;
    QString txtEndImage;

    bool chkcntSpeed = false;
    bool chkcntDirection = false;
    bool chkcntBehaviour = false;
    bool chkcntSound = false;
    bool chkcntPause = false;
    QString txtcntDelay;
    QString txtcntIncrement;

    bool opttweening = false;
    int backColour[3] = {255, 255, 255};  // the swatch Picture2
};
