#pragma once
// The transparent colour of a GIF file's first image: read and rewrite.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>

// The colour table of the GIF last examined by GetTransparentColour, three
// characters (red, green, blue; codes 0..255) per entry in palette order.
// Public text of the image conversion window.
extern QString sTableData;

// What the first image of a GIF says about transparency.
struct GifTransparency {
    QByteArray table;   // the first image's local colour table, else the global one
    QByteArray colour;  // red, green, blue of its transparent colour; empty when none
    int index = -1;     // its transparent index; -1 when none
};

// No value when data is not a well-formed file beginning with "GIF" (read as
// ReadGifLayout reads it). A transparent index beyond the table gives none.
std::optional<GifTransparency> ReadTransparency(const QByteArray &data);

// The file's content with colour index `index` made transparent in the first
// image: its graphic control extension changed, or a new one put before the
// image; the signature becomes "GIF89a"; nothing else changes. No value when
// data is not a well-formed GIF, has no image, or the index lies beyond the
// first image's colour table.
std::optional<QByteArray> WithTransparentIndex(const QByteArray &data, int index);

// Reads the colour table and transparent colour of gifPath's first image.
// Stores the table into sTableData (empty for a file that cannot be read as a
// GIF) and returns the transparent colour as three characters, or "" when
// the image has none.
QString GetTransparentColour(const QString &gifPath);
// The same, leaving sTableData alone (the second argument's value is not used).
QString GetTransparentColour(const QString &gifPath, const QVariant &anyValue);
// What GetTransparentColour(gifPath) reads, sTableData stored likewise; no
// value for a file that cannot be read as a GIF.
std::optional<GifTransparency> ExamineGif(const QString &gifPath);

// Marks palette index `index` transparent in gifPath's first image. False,
// with the file unchanged, when the index lies beyond that image's colour
// table or the file has no image (no message), or the file cannot be read or
// rewritten (a message). The new content is complete before it replaces the
// old file.
bool SetTransparentIndex(int index, const QString &gifPath);

// Marks colour (red in the lowest byte) transparent in gifPath's first image:
// the first entry of sTableData equal to it, as SetTransparentIndex. False,
// with the file unchanged and no message, when the colour is not in the table.
bool SetTransparentColour(qint32 colour, const QString &gifPath);

// Index of the first entry of sTableData equal to colour; -1 when none.
qint16 FindPaletteIndex(const QString &colour);
