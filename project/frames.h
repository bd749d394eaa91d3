#pragma once
// Operations on the frames of the current sequence and the main window's
// frame strip that shows them.
#include <QString>

class QLabel;

// Appends an existing GIF or JPEG file as the last frame and shows it.
void AddFrameFile(const QString &file);
// Adds the thumbnail and number label of frame (1-based) at the strip's end.
void LoadFrameImage(qint32 frame);
// Fills an emptied strip with every frame of the current sequence.
void RefreshAllFrames();
// Moves frame a's loading-order number to frame b, shifting those between.
void MoveFrame(qint32 a, qint32 b);
// Moves frame a's picture and link to frame b; the numbers stay.
void MoveFrameFile(qint32 a, qint32 b);
// Shows the frame's picture, file and link on the URL page.
void ShowFrameFields(qint32 frame);

// Shows a picture file in an image box, decoded at the box's display size.
// False (the box unchanged) when the file cannot be read.
bool LoadPictureInto(QLabel *box, const QString &file);
