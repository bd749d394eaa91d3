#pragma once
// The GIF block reader: finds where every block of a GIF file lies, without
// decoding any image data. Every length is checked against the data, so a
// block cut short or malformed ends the reading instead of a read past its end.
#include <QByteArray>
#include <QVector>
#include <optional>

// Offsets into the file's bytes; a span is [start, end).
struct GifSpan {
    qsizetype start = -1;
    qsizetype end = -1;
    bool isValid() const { return start >= 0; }
    qsizetype size() const { return end - start; }
};

// One image (or plain-text extension) with the graphic control extension that
// belongs to it.
struct GifGraphic {
    GifSpan control;        // graphic control extension, invalid when absent
    GifSpan block;          // image descriptor up to the end of its data, or the plain-text extension
    bool isImage = true;
    GifSpan localTable;     // the image's local colour table, invalid when absent
    qsizetype dataStart = -1;  // the image's LZW minimum code size byte
};

struct GifLayout {
    // The first six bytes ("GIF87a", "GIF89a", ...).
    QByteArray signature;
    GifSpan screen;         // logical screen descriptor (7 bytes)
    GifSpan globalTable;    // invalid when the file has none
    QVector<GifGraphic> graphics;
    bool hasLoop = false;   // a NETSCAPE application extension was met
    quint16 loopCount = 0;  // its count (the last one met)
    qsizetype end = -1;     // where the blocks end: the trailer (3B), the end of the data, or the
                            // first byte after the last complete block that begins none
};

// Colour table size in bytes for a packed byte whose high bit says a table
// follows (3 * 2^(bits + 1)), 0 when the bit is clear.
qsizetype ColourTableBytes(quint8 packed);

// Offset just past the block terminator of the sub-blocks starting at pos;
// -1 when a sub-block runs past the end of data.
qsizetype SkipSubBlocks(const QByteArray &data, qsizetype pos);

// The layout of a GIF file up to its trailer. A file without a trailer, or
// with bytes after its last complete block that begin no block or form no
// complete block (one cut short, running past the end, or malformed: a
// graphic control extension whose block is not 4 bytes, an LZW code size
// outside 1..11), is read up to that block, as other GIF readers do,
// whatever the bytes after it are. requireSignature: the exact first bytes
// asked for ("GIF89a" or just "GIF"). No value when the data does not begin
// so, is shorter than its screen descriptor and global colour table, or has
// such a broken block before its first image or plain-text extension.
std::optional<GifLayout> ReadGifLayout(const QByteArray &data, const QByteArray &requireSignature);

// The whole content of a regular file; no value when it cannot be read.
std::optional<QByteArray> ReadWholeFile(const QString &path);
