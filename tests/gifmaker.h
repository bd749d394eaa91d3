#pragma once
// Writes small real GIF files for the frame tests and benchmarks (Qt reads
// GIF but does not write it).
#include <QColor>
#include <QImage>
#include <QString>
#include <gif_lib.h>
#include <vector>

inline bool WriteGifFile(const QImage &source, const QString &path)
{
    const QImage img = source.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    std::vector<GifColorType> colours(256, GifColorType{0, 0, 0});
    const QVector<QRgb> table = img.colorTable();
    for (int i = 0; i < table.size() && i < 256; ++i)
        colours[i] = GifColorType{GifByteType(qRed(table[i])), GifByteType(qGreen(table[i])),
                                  GifByteType(qBlue(table[i]))};
    int err = 0;
    GifFileType *gif = EGifOpenFileName(path.toLocal8Bit().constData(), false, &err);
    if (!gif)
        return false;
    ColorMapObject *map = GifMakeMapObject(256, colours.data());
    bool ok = map && EGifPutScreenDesc(gif, img.width(), img.height(), 8, 0, map) == GIF_OK
              && EGifPutImageDesc(gif, 0, 0, img.width(), img.height(), false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < img.height(); ++y)
        ok = EGifPutLine(gif, const_cast<GifPixelType *>(img.constScanLine(y)), img.width()) == GIF_OK;
    ok = EGifCloseFile(gif, &err) == GIF_OK && ok;
    GifFreeMapObject(map);
    return ok;
}

// A picture of the size with a colour and a diagonal, so each file differs.
inline QImage TestPicture(int w, int h, QColor colour)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    for (int i = 0; i < qMin(w, h); ++i)
        img.setPixel(i, i, qRgb(0, 0, 0));
    return img;
}
