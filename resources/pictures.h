#pragma once
// The program's own pictures, drawn in code at their fixed sizes.
#include <QImage>

// Play-window button faces, 33 x 25: play, single step, stop.
QImage PlayFacePicture();
QImage StepFacePicture();
QImage StopFacePicture();
// The guillotine, 41 x 66: stage 0 blade up, 1 a quarter down, 2 half way,
// 3 down on the block with sparks.
QImage GuillotinePicture(int stage);
// The program's logo for the splash, 300 x 140.
QImage LogoPicture();
// The decorative picture of the tutorial prompt, 64 x 64.
QImage TutorialPicture();
