#pragma once
// Plain operations behind the frame strip and the sequence list: moves on a
// frame list, the strip's slot geometry, frame extents, sequence removal with
// its screen-priority list. No widgets here.
#include "project/model.h"

#include <QImage>
#include <QSize>
#include <QStringList>

// Moves the Order text of frame a to frame b, shifting those in between;
// files and links stay. False (nothing changed) when a or b is no frame.
bool MoveFrameOrder(QVector<FrameEntry> &frames, qint32 a, qint32 b);
// The same rotation for the (ImageFile, LinkURL) pair; each frame keeps its Order.
bool MoveFramePicture(QVector<FrameEntry> &frames, qint32 a, qint32 b);

// True when the last extension is "gif" or "jpg" (any letter case).
bool IsFrameFileType(const QString &path);
// An existing file of a frame type: the test a file passes to become a frame.
bool IsAcceptableFrameFile(const QString &path);

// A sequence holds at most this many frames: the frame counters of the
// model, the strip and the project file are 16-bit.
inline constexpr qint32 MaxSequenceFrames = 32767;

// Appends a frame (empty link, Order = the new count); returns its number,
// 0 (nothing appended) when the sequence holds MaxSequenceFrames already.
qint32 AppendFrame(Animation &seq, const QString &file);

// Geometry of the strip, in twips. A thumbnail goes right after the previous
// last one (or the parked template); the holder grows and the scroll bar's
// range follows (one unit = 10 twips).
inline constexpr int StripContainerWidth = 6135;
struct StripPlacement {
    int left = 0;         // the new thumbnail's (and label's) left
    int holderWidth = 0;
    int scrollMax = 0;
};
StripPlacement PlaceNextThumbnail(int prevLeft, int prevWidth,
                                  int containerWidth = StripContainerWidth);

// Rounds to the nearest whole number, halves to the even neighbour.
qint64 RoundHalfEven(double value);

// The size a frame file adds to its sequence's extent: the picture's own
// size when the picture can be decoded, invalid otherwise (a damaged file's
// header counts for nothing). The strip's thumbnails and every extent
// worked out from files take their size by this one rule.
QSize FrameExtent(const QString &path);
// Reads an image decoded straight at the given display size (stretched to
// it, as a picture box shows it); a null image when it cannot be read.
// original receives the file's own size, invalid when the picture cannot be
// decoded: the rule of FrameExtent.
QImage ReadScaledImage(const QString &path, QSize area, QSize *original = nullptr);
// Raises the sequence's extent to cover a frame of that size.
void RaiseExtent(Animation &seq, QSize frameSize);
// Works out the sequence's extent afresh from all of its frame files (FrameExtent).
void ComputeExtent(Animation &seq);

// The sequence list's name for record i (0-based): "Animation " and i + 1.
QString SequenceName(int index);
// The sequence number (1-based) that a list entry names, ignoring letter
// case ("animation 3" gives 3); 0 when the text names no sequence.
int SequenceNumberOf(const QString &name);

// Removes record k, moving the later ones down one place. False when k is
// out of range or it is the only sequence.
bool RemoveSequenceRecord(QVector<Animation> &anims, int k);
// The priority list after sequence k (0-based) is removed: that sequence's own
// entry goes, later sequences' entries are renumbered one lower and every entry
// keeps its place in the order. Entries naming no sequence stay as they are.
QStringList PriorityAfterRemoval(const QStringList &priority, int k);

// Exchanges the selected priority entry with its neighbour (delta -1 up,
// +1 down). Returns the new selection; unchanged when no move is possible.
int MovePriorityEntry(QStringList &priority, int selected, int delta);
