#pragma once
// Operations on the frames of the current sequence and its frame strip.
#include <QString>

void AddFrameFile(const QString &file);
void LoadFrameImage(qint32 frame);
void RefreshAllFrames();
void MoveFrame(qint32 a, qint32 b);
void MoveFrameFile(qint32 a, qint32 b);
void ShowFrameFields(qint32 frame);
