#pragma once
// The frames of the current sequence in the main window: the thumbnails of
// the frame strip and the frame fields of the URL page (frmmain_frames.cpp).
// AddFrameFile, which the file manager calls too, is in project/mainwindow.h.
#include "project/mainwindow.h"

#include <QString>

class QLabel;

// Adds the thumbnail and number label of frame (1-based) at the strip's end.
void LoadFrameImage(qint32 frame);
// Fills an emptied strip with every frame of the current sequence.
void RefreshAllFrames();
// Shows the frame's picture, file and link on the URL page.
void ShowFrameFields(qint32 frame);

// Shows a picture file in an image box, decoded at the box's display size.
// False (the box unchanged) when the file cannot be read.
bool LoadPictureInto(QLabel *box, const QString &file);
