#pragma once
// Operations on the frames of the current sequence. The strip of the main
// window that shows them is editor/'s (editor/framestrip.h).
#include <QtGlobal>

// Moves frame a's loading-order number to frame b, shifting those between.
void MoveFrame(qint32 a, qint32 b);
// Moves frame a's picture and link to frame b; the numbers stay.
void MoveFrameFile(qint32 a, qint32 b);
