#pragma once
// The image conversion window's logic: the JPEG quality presets, the facts
// read from an image file's header, the information texts, the pictures the
// views show and the working copies they write.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

// --- JPEG quality ----------------------------------------------------------
// The quality factor of a preset of p percent: the integer part of
// 257 - p * 2.55 (100% gives 2, the best; lower factors mean better quality).
int JpegQualityFactor(double percent);
// The percentage a preset's caption names ("80%" gives 80).
double JpegPresetPercent(const QString &caption);
// The factor as a QImage JPEG quality 0..100: the inverse of the preset
// formula, rounded (2 -> 100, 53 -> 80, 129 -> 50, 15 -> 95).
int QtJpegQuality(int factor);

// --- Image facts -------------------------------------------------------------
struct ImageFacts {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    qint64 bytes = 0;  // size on disk
};
// Bits per pixel as the header of a GIF, JPEG, BMP, PNG or PCX file states
// it; 0 when the header is not one of these or is cut short.
int HeaderBitsPerPixel(const QByteArray &data);
// Width and height as that header states them, a GIF's its logical screen;
// no value when the header is not one of these or is cut short.
std::optional<QSize> HeaderSize(const QByteArray &data);
// Width, height, bits per pixel and size of an image file. Bits per pixel
// come from the header; for other formats that QImageReader reads, from the
// picture (indexed: the bits its colour count needs; else 24, or 32 with
// alpha). No value when the file cannot be read as a picture.
std::optional<ImageFacts> ReadImageFacts(const QString &path);

// A number as text with a leading blank when it is not negative (" 24").
QString NumberText(qint64 n);
// The information labels' texts ("Width : 32", "Bits Per Pixel : 8", ...).
QString WidthText(qint64 width);
QString HeightText(qint64 height);
QString BitsPerPixelText(qint64 bits);
QString BytesText(qint64 bytes);

// --- Pictures --------------------------------------------------------------
// The first image of a GIF on its logical screen, as an indexed picture in
// that image's own colour table (the local one, else the global one). Every
// pixel keeps its palette colour, the transparent one too; the screen around
// the image takes the transparent index when there is one, else the
// background index. A null image when data is not a readable GIF.
QImage DecodeGifFirstImage(const QByteArray &data);
// The picture a view shows for a file: a GIF as above, anything else as
// QImageReader reads it. A null image when the file cannot be read.
QImage LoadPicture(const QString &path);

// An indexed picture as an 8-bit GIF89a file whose colour table starts with
// the picture's own table unchanged (padded to 256 entries), each pixel
// keeping its index. No value for a picture that is not indexed.
std::optional<QByteArray> EncodeIndexedGif8(const QImage &indexed);
// Any picture as an 8-bit GIF89a file. An indexed picture, or one of at most
// 256 colours, keeps its exact colours; others get a median-cut palette. The
// pixels of a picture with alpha that are more than half transparent share
// one entry of their own, of colour clearColour (not marked transparent), so
// the area looks as it does drawn over that colour and can still be picked.
std::optional<QByteArray> EncodePictureGif8(const QImage &picture, QRgb clearColour = qRgb(192, 192, 192));
// The picture as a 24-bit (three-component) JPEG at a quality factor.
std::optional<QByteArray> EncodeJpeg24(const QImage &picture, int factor);

// --- The dialogs -------------------------------------------------------------
inline const QString OpenPictureFilter = QStringLiteral(
    "BMP (*.bmp)|*.bmp|GIF (*.gif)|*.gif|JPEG (*.jpg)|*.jpg|JIF (*.jif)|*.jif|PNG (*.png)|*.png|"
    "PCX (*.pcx)|*.pcx|TIF (*.tif)|*.tif|LZW (*.lzw)|*.lzw|WMF (*.wmf)|*.wmf|All Files (*.*)|*.*");

// How the save dialog is set up for a working copy.
struct SaveSetup {
    QString initDir;
    QString title;
    QString filter;
    QString defaultExt;
    QString fileName;
    bool gifSave = false;  // the copy gets the transparent colour when asked
};
// source: the working copy; original: the opened picture's path.
SaveSetup MakeSaveSetup(const QString &source, const QString &original);
