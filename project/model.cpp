/*
 * Defines the project's shared global state; CurrentSequence repairs the list and the index on
 * access, so its callers get an existing element.
 */
#include "project/model.h"

QVector<Animation> Animations(1);
qint16 CurrentAnimation = 0;
qint16 LastAnimation = 0;
qint16 FramesShown = 0;
qint16 LastStripIndex = 0;
qint16 MaxFrameWidth = 0;
qint16 MaxFrameHeight = 0;
bool ProjectDirty = false;
qint16 DragFrameIndex = -1;
qint16 DropPosition = -1;
qint16 DeletePosition = 0;
qint16 CurrentFrame = 1;
QString DocumentPath;

void ResetAnimations()
{
    Animations = QVector<Animation>(1);
    LastAnimation = 0;
}

Animation &CurrentSequence()
{
    if (Animations.isEmpty())
        Animations.resize(1);
    // ResetAnimations leaves CurrentAnimation alone, so an index of 3 over one element becomes 0
    // here.
    if (CurrentAnimation < 0 || CurrentAnimation >= Animations.size())
        CurrentAnimation = 0;
    return Animations[CurrentAnimation];
}
