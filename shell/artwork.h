#pragma once
// The shared artwork: a window that is never shown and holds the pictures
// other windows take (play-window faces, the guillotine stages), and the
// drawing surface picTool behind the pressed look of picture buttons.
#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QWidget>

class frmArtwork : public QWidget {
    Q_OBJECT
public:
    // The single instance, created with its pictures on first use.
    static frmArtwork *instance();
    ~frmArtwork() override;

    QLabel *picTool;          // 26 x 24; its picture slot: the raised picture of the last press
    QLabel *imgAnimPlay;      // 33 x 25
    QLabel *imgAnimFrame;
    QLabel *imgAnimStop;
    QList<QLabel *> imgTrash; // 4 stages, 41 x 66

    QPixmap toolSlot;         // picTool's picture slot

private:
    frmArtwork();
};

// Pictures by name, for the windows that take them.
QPixmap ArtworkPlayFace();
QPixmap ArtworkStepFace();
QPixmap ArtworkStopFace();
QPixmap ArtworkTrash(int stage);

// The pressed look of an image used as a button (mouse down): its picture
// with a black line along the top and left edges; the raised picture waits in
// picTool's slot. RestoreToolImage (mouse up) gives back the slot's picture.
void PressToolImage(QLabel *button);
void RestoreToolImage(QLabel *button);
