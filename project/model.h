#pragma once
// The project in memory: sequences of frames and the values around them.
#include <QString>
#include <QVector>

struct FrameEntry {
    QString ImageFile;  // full path of a GIF or JPEG file
    QString LinkURL;    // may be empty
    QString Order;      // loading-order number as decimal digits
};

struct Animation {
    QString Repeat;
    QString TimeOut;     // seconds
    qint16 Edge = 0;     // 0 bounce off edge, 1 disappear off edge
    qint16 HDirection = 0;
    qint16 HSpeed = 0;
    qint16 VDirection = 0;
    qint16 VSpeed = 0;
    qint16 StartLeft = 0;
    qint16 StartTop = 0;
    qint16 AnimWidth = 0;   // extent of the largest frame
    qint16 AnimHeight = 0;
    QString AnimSound;
    // Frames are elements 1..n; element 0 exists once the list was ever
    // given a frame and is never used. An empty vector means no frames.
    QVector<FrameEntry> FrameList;

    // Number of frames, 0 for a list never grown or shrunk to element 0.
    int FrameCount() const { return FrameList.isEmpty() ? 0 : int(FrameList.size()) - 1; }
    // Makes room for n frames (1..n), keeping the existing ones.
    void SetFrameCount(int n) { FrameList.resize(n < 0 ? 0 : n + 1); }
};

// The project: Animations[0..LastAnimation].
extern QVector<Animation> Animations;
extern qint16 CurrentAnimation;
extern qint16 LastAnimation;
extern qint16 FramesShown;
extern qint16 LastStripIndex;
extern qint16 MaxFrameWidth;
extern qint16 MaxFrameHeight;
extern bool ProjectDirty;
extern qint16 DragFrameIndex;
extern qint16 DropPosition;
extern qint16 DeletePosition;
extern qint16 CurrentFrame;
// The project path shown in the main window's caption; empty while untitled.
extern QString DocumentPath;

// Makes the project one cleared sequence.
void ResetAnimations();
// The current sequence (always valid: the project has at least one).
Animation &CurrentSequence();
