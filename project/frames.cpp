/*
 * Rotates frame fields within the current sequence; a refused move, or a equal to b, leaves
 * ProjectDirty untouched.
 */
#include "project/frames.h"

#include "project/frameops.h"
#include "project/model.h"

void MoveFrame(qint32 a, qint32 b)
{
    if (MoveFrameOrder(CurrentSequence().FrameList, a, b) && a != b)
        ProjectDirty = true;
}

void MoveFrameFile(qint32 a, qint32 b)
{
    if (MoveFramePicture(CurrentSequence().FrameList, a, b) && a != b)
        ProjectDirty = true;
}
