#pragma once
// What the windows of the other subsystems (file manager, conversion,
// upload, compile, export, browser chooser) use of the main window. It stands
// below all of them; the main window in editor/ implements it
// (editor/mainwindow.cpp and the frmmain_*.cpp files). Each of them also
// works without one.
#include "project/fields.h"

#include <QString>

class QWidget;

// The invisible common dialog: open, save and colour dialogs, set up through
// properties as the callers expect and run through ShowModal (non-native).
class CommonDialog {
public:
    QString DialogTitle;
    QString FileName;     // in: preset name; out: the chosen path
    QString Filter;       // "desc|pattern|desc|pattern"
    int FilterIndex = 1;  // 1-based
    QString InitDir;
    QString DefaultExt;   // added to a typed name that has no extension
    int Flags = 0;        // open/save flags (4 hide read-only, 2 overwrite prompt, ...)
    bool CancelError = false;
    quint32 Color = 0;    // colour dialog: red in the low byte

    QWidget *owner = nullptr;
    // True when the user confirmed. An open confirms only an existing file
    // when flag 4096 is given; confirming makes the file's folder current.
    bool ShowOpen();
    bool ShowSave();
    bool ShowColor();
};

// The members of the main window (frmMain) the other windows reach.
class MainWindow {
public:
    // The main window once created; nullptr when none.
    static MainWindow *existing();
    // The main window while it is the loaded one (MainForm); nullptr otherwise.
    static MainWindow *loaded();

    virtual QWidget *widget() = 0;
    // The values kept in the controls.
    virtual MainFields ReadFields() const = 0;
    // The default directory of the Options page ("" when none is set).
    virtual QString DefaultDirectory() const = 0;
    // The window's common dialog (cmDlg).
    virtual CommonDialog &CommonDialogControl() = 0;
    // Shows file at context through the window's help control (cmdHELP).
    virtual void ShowHelpThrough(const QString &file, qint32 context) = 0;

protected:
    ~MainWindow() = default;
};

// --- Procedures of the main window the file manager calls ------------------
// (declared with the rest of their areas in editor/framestrip.h and
// editor/projectwindow.h)

// What became of a file offered as a frame.
enum class FrameAdded { Added, NotAFrame, SequenceFull };
// Appends an existing GIF or JPEG file as the last frame and shows it. Other
// files are passed over without a word; a frame beyond the most a sequence
// holds is refused with FrameLimitMessage.
FrameAdded AddFrameFile(const QString &file);
// True, after FrameLimitMessage, when the current sequence can take no further frame.
bool RefuseFrameBeyondLimit();
inline const QString FrameLimitMessage = QStringLiteral("An animation sequence can hold at most 32,767 frames.");
// Mode 0 save, 1 new name, 2 save as. True when the file was written; false
// when no name was chosen or the file could not be written (reported), and
// then the caption and ProjectDirty are as they were.
bool SaveProject(qint16 mode);
// The project's file path, "" while untitled (read from the main window's
// caption when there is one).
QString ProjectPath();
