#pragma once
// Splitting an animated GIF89a file into one GIF file per frame.
#include "gif/gifblocks.h"

#include <QString>
#include <QVector>

// One frame file.
struct GifFrame {
    QString FileName;        // full path
    qint16 DisposalFlag = 0; // export choice: 0 "Background Colour", 1 "None"
    QString Delay;           // export delay in 1/100 s; "" keeps the frame's own
};

struct GifImportResult {
    QString LoopCount;             // decimal, "" above 32767, "Quabbit" on failure
    qint32 Reserved = 0;           // not filled by the import
    QVector<GifFrame> FrameFiles;  // elements 1..n; element 0 unused; empty for no frame
};

// The word LoopCount holds when a file could not be imported.
inline const QString ImportFailedWord = QStringLiteral("Quabbit");

// LoopCount of a layout: the count in decimal, "0" without a loop extension,
// "" when the count exceeds 32767.
QString LoopCountText(const GifLayout &gif);

// The bytes of frame file n (0-based): "GIF89a", the source's screen
// descriptor and global colour table, the frame's graphic control extension
// and image (or plain-text extension), 3B 00.
QByteArray FrameFileBytes(const QByteArray &data, const GifLayout &gif, qsizetype n);

// Where frame n (1-based) of sourcePath is written: the temporary directory,
// the source's name before its first dot, "_frame", n, ".gif".
QString FrameFilePath(const QString &sourcePath, qsizetype n);

// Splits the GIF89a file at filePath into frame files in the temporary
// directory (replacing files of the same name), read as ReadGifLayout reads
// it (so up to its last complete block when the trailer is missing, whatever
// follows that block). A file that does not begin with "GIF89a", has a block
// cut short or malformed before its first frame, or whose frames cannot all
// be written, gives LoopCount "Quabbit" and no frames.
GifImportResult ImportAnimatedGif(const QString &filePath);
