#pragma once
// The export window "Export To Gif 89a": the frames of the current sequence
// with a delay and a disposal choice each, the local-palette choice and the
// repeat count; "Create GIF89a" writes them as one animated GIF89a file,
// "View GIF89a" shows an existing one in the default browser.
#include "gif/gifimport.h"

#include <QDialog>
#include <QVector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class frmGif89a : public QDialog {
    Q_OBJECT
public:
    explicit frmGif89a(QWidget *parent = nullptr);

    QLabel *picFrame;        // the frame shown
    QLabel *lblFrame;
    QSpinBox *spnFrame;      // steps through the frames
    QLabel *lblFileName;     // the shown frame's file
    QLabel *lblDelay;
    QLineEdit *txtDelay;     // the shown frame's delay, 1/100 s
    QLabel *lblDisposal;
    QComboBox *cmbDisposal;  // "Background Colour", "None"
    QLabel *lblPalette;
    QComboBox *cmbPalette;   // "off", "on"
    QLabel *lblRepeat;
    QLineEdit *txtRepeat;    // loop count; empty for none
    QPushButton *cmdCreate;
    QPushButton *cmdView;
    QPushButton *cmdClose;

    // Frames 1..n to export (element 0 unused).
    QVector<GifFrame> Frames;
    // The file written last by this window.
    QString LastGifFile;

    // Centres over the main window, takes frames 1..FramesShown of the
    // current sequence, resets the choices and fields, shows frame 1.
    void Form_Load();
    // Shows frame n (1-based) with its delay and disposal choice.
    void DisplayFrame(int n);
    int ShownFrame() const { return shown_; }

    void cmdCreate_Click();
    void cmdView_Click();
    void cmdClose_Click();

private:
    // The file to write or to view; "" when the dialog was cancelled.
    QString AskForFile(bool save);
    int shown_ = 0;
    bool loading_ = false;
};

// Creates the export window, shows it modally and releases it when it closes.
void ShowGif89aExport();
