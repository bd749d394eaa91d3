#pragma once
// The animated GIF89a assembler: one file made from the frames' own GIF data,
// with a delay and a disposal method per frame, the local-palette choice and a
// loop count. Image data is copied, never decoded or encoded again.
#include "gif/gifimport.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <optional>

class QImage;

// GIF disposal methods written for the export window's two choices.
enum GifDisposal { DisposalNone = 0, DisposalBackground = 2 };
// DisposalFlag 0 ("Background Colour") or 1 ("None") as a GIF disposal method.
int DisposalMethod(qint16 disposalFlag);

// A delay or repeat text as a number 0..65535 (leading-number rule, rounded,
// clamped); -1 for an empty text, which keeps the frame's own delay or
// writes no loop extension.
int ReadDelayText(const QString &text);
int ReadRepeatText(const QString &text);

struct ExportFrame {
    QByteArray gif;     // the bytes of a GIF file; its first image is the frame
    int delay = -1;     // 1/100 s; -1 keeps the delay of its own control extension
    int disposal = DisposalBackground;
};

struct ExportOptions {
    int loopCount = -1;         // -1: no loop extension; 0: loop for ever
    bool localPalette = false;  // give every image its colour table as a local one
};

// The animated GIF89a file. The logical screen holds the largest frame; the
// global colour table, background index and aspect come from frame 0. An
// image keeps its own local table; an image without one gets its file's
// global table as a local table when localPalette is on or when that table
// differs from the output's global one (so colours never change). No value
// when a frame is not a well-formed GIF with an image, or there is no frame;
// badFrame then gets the (0-based) index of the frame at fault.
std::optional<QByteArray> AssembleGif89a(const QVector<ExportFrame> &frames, const ExportOptions &options,
                                         qsizetype *badFrame = nullptr);

// The same written to path, replacing it only once complete.
enum class GifWriteResult { Written, BadFrame, WriteFailed };
GifWriteResult WriteGif89a(const QVector<ExportFrame> &frames, const ExportOptions &options, const QString &path,
                           qsizetype *badFrame = nullptr);

// The picture as an 8-bit GIF89a file (median-cut palette of 256 colours).
std::optional<QByteArray> EncodeGif8(const QImage &image);
// Loads imagePath (JPEG or any picture QImage reads), writes it to gifPath as
// an 8-bit GIF and returns the bytes; no value when either step fails.
std::optional<QByteArray> SaveAs8BitGif(const QString &imagePath, const QString &gifPath);

// Writes frames 1..n (element 0 unused) as one animated GIF89a file at
// outPath. A frame file that is not a GIF is first saved as an 8-bit GIF in
// the temporary directory. False, with outPath untouched and error set to a
// message, when a frame cannot be read or the file cannot be written.
bool ExportGif89a(const QVector<GifFrame> &frames, const QString &repeat, bool localPalette,
                  const QString &outPath, QString *error = nullptr);
