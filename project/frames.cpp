#include "project/frames.h"

// Placeholder bodies; the frame operations replace them.
void AddFrameFile(const QString &) {}
void LoadFrameImage(qint32) {}
void RefreshAllFrames() {}
void MoveFrame(qint32, qint32) {}
void MoveFrameFile(qint32, qint32) {}
void ShowFrameFields(qint32) {}
