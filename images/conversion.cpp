/*
 * Reads size and colour depth from picture files, loads pictures, encodes them as GIF or JPEG, and
 * fills in the settings of a save dialog. Facts come from the header bytes where possible, with a
 * full decode by Qt as the fallback. Loading sends GIF data to giflib and the rest to Qt, with a
 * special path for some 16-bit PNGs. For GIF output EncodePictureGif8 counts colours to choose
 * between an exact table and a median cut. The functions share no changing state.
 */
#include "images/conversion.h"

#include "gif/gifblocks.h"
#include "gif/gifexport.h"
#include "shell/files.h"
#include "shell/globals.h"
#include "shell/numbers.h"

#include <QBuffer>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QImageWriter>
#include <QVector>

#include <cmath>
#include <cstring>
#include <gif_lib.h>
#include <vector>

// --- JPEG quality ----------------------------------------------------------

int JpegQualityFactor(double percent)
{
    // Maps 100 percent to 2 and 0 percent to 257, so a lower factor means better quality; 50 gives
    // 129.5, floored to 129.
    return int(std::floor(257.0 - percent * 2.55));
}

double JpegPresetPercent(const QString &caption) { return LeadingNumber(caption); }

int QtJpegQuality(int factor)
{
    // Inverse of JpegQualityFactor, rounded to absorb its floor: factor 129 gives 50.2, so 50. The
    // bounds hold factors outside 2..257 within Qt's 0..100.
    return qBound(0, int(std::lround((257.0 - factor) / 2.55)), 100);
}

// --- Image facts -------------------------------------------------------------

namespace {

// The casts to quint8 keep bytes from 80 hex up from being sign-extended into the result. None of
// these four readers checks bounds, so callers test the size first.
quint32 le16(const QByteArray &d, qsizetype at) { return quint8(d[at]) | quint32(quint8(d[at + 1])) << 8; }
quint32 be16(const QByteArray &d, qsizetype at) { return quint32(quint8(d[at])) << 8 | quint8(d[at + 1]); }
quint32 le32(const QByteArray &d, qsizetype at) { return le16(d, at) | le16(d, at + 2) << 16; }
quint32 be32(const QByteArray &d, qsizetype at) { return be16(d, at) << 16 | be16(d, at + 2); }

// Smallest bit count whose table of three-byte entries holds tableBytes, at least 1: 768 bytes
// give 8, 12 give 2, and 9 (three entries) also give 2.
int tableBits(qsizetype tableBytes)
{
    int bits = 1;
    while ((qsizetype(3) << bits) < tableBytes)
        ++bits;
    return bits;
}

std::optional<ImageFacts> gifFacts(const QByteArray &d)
{
    if (d.size() < 13)
        return std::nullopt;
    ImageFacts f;
    f.width = int(le16(d, 6));
    f.height = int(le16(d, 8));
    const quint8 packed = quint8(d[10]);
    // The low three bits hold the depth less one, so F7 gives 8. Without a global table the depth
    // stays 0, which makes ReadImageFacts decode the picture unless a local table supplies a
    // value.
    f.bitsPerPixel = (packed & 0x80) ? (packed & 7) + 1 : 0;
    // The first image's own table, when it has one, says what its pixels hold.
    if (const std::optional<GifLayout> gif = ReadGifLayout(d, QByteArrayLiteral("GIF"))) {
        for (const GifGraphic &g : gif->graphics) {
            if (!g.isImage)
                continue;
            if (g.localTable.isValid())
                f.bitsPerPixel = tableBits(g.localTable.size());
            // Stops at the first image even if it has no local table; later images do not count.
            break;
        }
    }
    return f;
}

// Walks the marker segments from just after the start-of-image marker until a frame header gives
// the size. Each pass needs four bytes, the marker and its length.
std::optional<ImageFacts> jpegFacts(const QByteArray &d)
{
    qsizetype at = 2;
    while (at + 4 <= d.size()) {
        if (quint8(d[at]) != 0xFF)
            return std::nullopt;
        const quint8 marker = quint8(d[at + 1]);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA)  // end of image, start of scan
            return std::nullopt;
        const qsizetype length = be16(d, at + 2);
        // C0 to CF are frame headers except C4 (Huffman tables), C8 (reserved) and CC (arithmetic
        // conditioning).
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 8 || at + 10 > d.size())
                return std::nullopt;
            ImageFacts f;
            f.height = int(be16(d, at + 5));
            f.width = int(be16(d, at + 7));
            // Sample precision times components: 8 bits and 3 components give 24.
            f.bitsPerPixel = quint8(d[at + 4]) * quint8(d[at + 9]);
            return f;
        }
        if (length < 2)
            return std::nullopt;
        // The length counts its own two bytes but not the marker: a segment at 2 with length 16
        // puts the next marker at 20.
        at += 2 + length;
    }
    return std::nullopt;
}

std::optional<ImageFacts> bmpFacts(const QByteArray &d)
{
    // 26 bytes cover the 14-byte file header and the 12-byte core header, enough for the first
    // branch; the newer header needs 30, up to its bit count.
    if (d.size() < 26)
        return std::nullopt;
    ImageFacts f;
    if (le32(d, 14) == 12) {  // the old core header: 16-bit sizes
        f.width = int(le16(d, 18));
        f.height = int(le16(d, 20));
        f.bitsPerPixel = int(le16(d, 24));
        return f;
    }
    if (d.size() < 30)
        return std::nullopt;
    f.width = int(qint32(le32(d, 18)));
    f.height = std::abs(int(qint32(le32(d, 22))));  // negative: stored top-down
    f.bitsPerPixel = int(le16(d, 28));
    return f;
}

std::optional<ImageFacts> pngFacts(const QByteArray &d)
{
    if (d.size() < 26 || d.mid(12, 4) != "IHDR")
        return std::nullopt;
    int channels = 0;
    switch (quint8(d[25])) {
    case 0: case 3: channels = 1; break;  // grey, palette
    case 2: channels = 3; break;          // RGB
    case 4: channels = 2; break;          // grey + alpha
    case 6: channels = 4; break;          // RGBA
    default: return std::nullopt;
    }
    ImageFacts f;
    f.width = int(be32(d, 16));
    f.height = int(be32(d, 20));
    // Bits per sample times samples: depth 8 with RGBA gives 32, while a palette picture counts
    // its index bits only.
    f.bitsPerPixel = quint8(d[24]) * channels;
    return f;
}

std::optional<ImageFacts> pcxFacts(const QByteArray &d)
{
    if (d.size() < 66)
        return std::nullopt;
    ImageFacts f;
    // The header stores inclusive corners, so 0 to 319 is a width of 320.
    f.width = int(le16(d, 8)) - int(le16(d, 4)) + 1;
    f.height = int(le16(d, 10)) - int(le16(d, 6)) + 1;
    f.bitsPerPixel = quint8(d[3]) * quint8(d[65]);
    return f;
}

std::optional<ImageFacts> headerFacts(const QByteArray &d)
{
    if (d.startsWith("GIF"))
        return gifFacts(d);
    if (d.startsWith("\xFF\xD8"))
        return jpegFacts(d);
    if (d.startsWith("BM"))
        return bmpFacts(d);
    if (d.startsWith("\x89PNG\r\n\x1A\n"))
        return pngFacts(d);
    if (d.size() > 3 && quint8(d[0]) == 0x0A && quint8(d[2]) == 1)  // PCX, run-length encoded
        return pcxFacts(d);
    return std::nullopt;
}

int pictureBits(const QImage &img)
{
    switch (img.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: return 1;
    // tableBits takes a size in bytes, hence the factor 3: 16 colours are 48 bytes, so 4 bits. At
    // least two entries are assumed.
    case QImage::Format_Indexed8: return tableBits(qsizetype(qMax(2, int(img.colorCount()))) * 3);
    case QImage::Format_Grayscale8: return 8;
    case QImage::Format_Grayscale16: return 16;
    default: return img.hasAlphaChannel() ? 32 : 24;
    }
}

} // namespace

int HeaderBitsPerPixel(const QByteArray &data)
{
    const std::optional<ImageFacts> f = headerFacts(data);
    return f ? f->bitsPerPixel : 0;
}

std::optional<QSize> HeaderSize(const QByteArray &data)
{
    const std::optional<ImageFacts> f = headerFacts(data);
    if (!f)
        return std::nullopt;
    return QSize(f->width, f->height);
}

std::optional<ImageFacts> ReadImageFacts(const QString &path)
{
    const std::optional<QByteArray> data = ReadWholeFile(path);
    if (!data)
        return std::nullopt;
    std::optional<ImageFacts> facts = headerFacts(*data);
    // A missing header result or a depth of 0 costs a full decode, whose size and depth then
    // replace the header's values.
    if (!facts || facts->bitsPerPixel <= 0) {
        QBuffer buffer;
        buffer.setData(*data);
        QImageReader reader(&buffer);
        const QImage img = reader.read();
        if (img.isNull())
            return std::nullopt;
        facts = ImageFacts{img.width(), img.height(), pictureBits(img), 0};
    }
    facts->bytes = data->size();
    return facts;
}

QString NumberText(qint64 n)
{
    // The space takes the place of a sign: 320 gives "Width : 320", -5 gives "Width :-5".
    return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}

QString WidthText(qint64 width) { return QStringLiteral("Width :") + NumberText(width); }
QString HeightText(qint64 height) { return QStringLiteral("Height :") + NumberText(height); }
QString BitsPerPixelText(qint64 bits) { return QStringLiteral("Bits Per Pixel :") + NumberText(bits); }
QString BytesText(qint64 bytes) { return QStringLiteral("Bytes :") + NumberText(bytes); }

// --- Pictures --------------------------------------------------------------

namespace {

struct MemoryInput {
    const QByteArray *data;
    qsizetype pos = 0;
};

int readMemory(GifFileType *gif, GifByteType *buffer, int length)
{
    auto *in = static_cast<MemoryInput *>(gif->UserData);
    // Near the end fewer bytes than asked for are copied, and at the end none; the short count
    // tells giflib that the data has run out.
    const qsizetype n = qBound(qsizetype(0), qsizetype(length), in->data->size() - in->pos);
    std::memcpy(buffer, in->data->constData() + in->pos, size_t(n));
    in->pos += n;
    return int(n);
}

int appendMemory(GifFileType *gif, const GifByteType *bytes, int length)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(bytes), length);
    return length;
}

// Pictures beyond this many pixels are refused rather than allocated.
constexpr qint64 kMaxPixels = qint64(1) << 27;

// Closes the handle on every way out of DecodeGifFirstImage; a handle that failed to open is null
// and skipped.
struct GifCloser {
    GifFileType *gif;
    ~GifCloser()
    {
        int error = 0;
        if (gif)
            DGifCloseFile(gif, &error);
    }
};

} // namespace

QImage DecodeGifFirstImage(const QByteArray &data)
{
    if (!data.startsWith("GIF"))
        return QImage();
    MemoryInput input{&data};
    int error = 0;
    // Declared after input, so it is destroyed first and giflib never holds a pointer to a dead
    // reader.
    GifCloser file{DGifOpen(&input, readMemory, &error)};
    GifFileType *gif = file.gif;
    if (!gif)
        return QImage();

    // Holds the index from the latest graphic control extension until the image it applies to
    // arrives; -1 means none.
    int transparent = -1;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR)
            return QImage();
        if (type == TERMINATE_RECORD_TYPE)
            return QImage();  // no image at all
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType *ext = nullptr;
            if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR)
                return QImage();
            if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4) {
                GraphicsControlBlock gcb;
                if (DGifExtensionToGCB(ext[0], ext + 1, &gcb) == GIF_OK)
                    transparent = gcb.TransparentColor;
            } else if (code == PLAINTEXT_EXT_FUNC_CODE) {
                transparent = -1;  // the control belonged to the text
            }
            // The remaining sub-blocks have to be consumed before the next record type can be
            // read; ext turns null after the last.
            while (ext)
                if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR)
                    return QImage();
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE)
            return QImage();
        if (DGifGetImageDesc(gif) == GIF_ERROR)
            return QImage();
        break;
    }

    const GifImageDesc &desc = gif->Image;
    const ColorMapObject *map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (!map || map->ColorCount < 1 || desc.Width < 1 || desc.Height < 1 || desc.Left < 0 || desc.Top < 0)
        return QImage();
    // The canvas grows when the image reaches past the screen: screen width 100, left 90 and width
    // 20 give 110. That keeps the row writes below inside the picture.
    const int width = qMax(gif->SWidth, desc.Left + desc.Width);
    const int height = qMax(gif->SHeight, desc.Top + desc.Height);
    if (qint64(width) * height > kMaxPixels)
        return QImage();

    QImage img(width, height, QImage::Format_Indexed8);
    if (img.isNull())
        return QImage();
    const int count = qMin(map->ColorCount, 256);
    QVector<QRgb> table(count);
    for (int i = 0; i < count; ++i)
        table[i] = qRgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue);
    img.setColorTable(table);
    // Pixels outside the image take the transparent entry, else the background colour; an index
    // not in the table falls back to 0.
    int around = transparent >= 0 && transparent < count ? transparent : gif->SBackGroundColor;
    if (around < 0 || around >= count)
        around = 0;
    img.fill(uint(around));

    std::vector<GifPixelType> line(size_t(desc.Width));
    // giflib delivers rows in stored order, so row says only where the next one lands; calls have
    // to follow the file's order.
    auto readRow = [&](int row) {
        if (DGifGetLine(gif, line.data(), desc.Width) == GIF_ERROR)
            return false;
        uchar *out = img.scanLine(desc.Top + row) + desc.Left;
        for (int x = 0; x < desc.Width; ++x)  // an index beyond the table reads as 0
            out[x] = line[size_t(x)] < count ? line[size_t(x)] : 0;
        return true;
    };
    if (desc.Interlace) {
        // Interlaced rows come in four passes. At height 10 these are 0, 8, then 4, then 2, 6,
        // then 1, 3, 5, 7, 9.
        static const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int row = start[pass]; row < desc.Height; row += step[pass])
                if (!readRow(row))
                    return QImage();
    } else {
        for (int row = 0; row < desc.Height; ++row)
            if (!readRow(row))
                return QImage();
    }
    return img;
}

namespace {

QImage readPicture(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    return reader.read();
}

// A 16-bit grey or RGB PNG with a transparent colour (tRNS): Qt's reader
// expands such a key wrongly (the rows come out as stripes of shifted bytes),
// so the picture is read without the chunk and the key applied here, on the
// exact 16-bit samples. No value for any other file.
std::optional<QImage> readKeyedPng16(const QByteArray &d)
{
    if (!d.startsWith("\x89PNG\r\n\x1A\n") || d.size() < 33 || d.mid(12, 4) != "IHDR")
        return std::nullopt;
    const quint8 depth = quint8(d[24]), type = quint8(d[25]);
    if (depth != 16 || (type != 0 && type != 2))
        return std::nullopt;
    qsizetype at = 8;
    // A chunk is length, type, data and checksum, so 12 bytes besides its data. The length is
    // compared by subtraction before at moves on, so at stays within d.
    while (at + 12 <= d.size()) {
        const qsizetype length = be32(d, at);
        if (length > d.size() - at - 12)
            return std::nullopt;
        const QByteArray kind = d.mid(at + 4, 4);
        if (kind == "IDAT" || kind == "IEND")
            return std::nullopt;  // no key before the pixels
        if (kind != "tRNS") {
            at += 12 + length;
            continue;
        }
        if (length < (type == 0 ? 2 : 6))
            return std::nullopt;
        const quint16 r = quint16(be16(d, at + 8));
        // A grey key is a single sample; repeating it lets one comparison serve grey and RGB once
        // the picture is RGBA64.
        const quint16 g = type == 0 ? r : quint16(be16(d, at + 10));
        const quint16 b = type == 0 ? r : quint16(be16(d, at + 12));
        QByteArray plain = d;
        plain.remove(at, 12 + length);
        QImage img = readPicture(plain);
        // A null image is returned as a value, so LoadPicture reports failure and does not try the
        // plain reader on the keyed file.
        if (img.isNull())
            return img;
        img = img.convertToFormat(QImage::Format_RGBA64);
        for (int y = 0; y < img.height(); ++y) {
            auto *line = reinterpret_cast<QRgba64 *>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x)
                if (line[x].red() == r && line[x].green() == g && line[x].blue() == b)
                    line[x] = QRgba64::fromRgba64(0, 0, 0, 0);
        }
        return img;
    }
    return std::nullopt;
}

} // namespace

QImage LoadPicture(const QString &path)
{
    const std::optional<QByteArray> data = ReadWholeFile(path);
    if (!data)
        return QImage();
    if (data->startsWith("GIF"))
        return DecodeGifFirstImage(*data);
    if (std::optional<QImage> keyed = readKeyedPng16(*data))
        return *keyed;
    return readPicture(*data);
}

std::optional<QByteArray> EncodeIndexedGif8(const QImage &indexed)
{
    if (indexed.format() != QImage::Format_Indexed8 || indexed.colorCount() < 1 || indexed.width() > 65535
        || indexed.height() > 65535)
        return std::nullopt;
    // Always 256 entries, the unused ones black: the table size matches the 8 bits announced
    // below, and every pixel byte has an entry.
    std::vector<GifColorType> colours(256, GifColorType{0, 0, 0});
    const QVector<QRgb> table = indexed.colorTable();
    for (int i = 0; i < table.size() && i < 256; ++i)
        colours[size_t(i)] = GifColorType{GifByteType(qRed(table[i])), GifByteType(qGreen(table[i])),
                                          GifByteType(qBlue(table[i]))};
    QByteArray out;
    int error = 0;
    GifFileType *gif = EGifOpen(&out, appendMemory, &error);
    if (!gif)
        return std::nullopt;
    ColorMapObject *map = GifMakeMapObject(256, colours.data());
    // Has to come before the screen descriptor, because giflib writes the signature together with
    // it.
    EGifSetGifVersion(gif, true);
    const int w = indexed.width(), h = indexed.height();
    bool ok = map && EGifPutScreenDesc(gif, w, h, 8, 0, map) == GIF_OK
        && EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < h; ++y)
        ok = EGifPutLine(gif, const_cast<GifPixelType *>(indexed.constScanLine(y)), w) == GIF_OK;
    // The close stands left of && so that it runs even after a failure, releasing the handle; its
    // own failure also rejects the output.
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    GifFreeMapObject(map);
    if (!ok)
        return std::nullopt;
    return out;
}

namespace {

// Pixels this transparent or more share one table entry of their own.
constexpr int kClearAlpha = 128;

bool isClear(QRgb c) { return qAlpha(c) < kClearAlpha; }

// A many-coloured picture in a median-cut table of `colours` entries.
QImage medianCut(const QImage &argb, int colours)
{
    const unsigned w = unsigned(argb.width()), h = unsigned(argb.height());
    const size_t pixels = size_t(w) * h;
    std::vector<GifByteType> red(pixels), green(pixels), blue(pixels), indices(pixels);
    for (unsigned y = 0; y < h; ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(argb.constScanLine(int(y)));
        for (unsigned x = 0; x < w; ++x) {
            const size_t i = size_t(y) * w + x;
            red[i] = GifByteType(qRed(in[x]));
            green[i] = GifByteType(qGreen(in[x]));
            blue[i] = GifByteType(qBlue(in[x]));
        }
    }
    GifColorType palette[256] = {};
    // colours goes in as the limit and comes back as the number of entries used, so the table
    // built below may be shorter than asked for.
    if (GifQuantizeBuffer(w, h, &colours, red.data(), green.data(), blue.data(), indices.data(), palette)
        == GIF_ERROR)
        return QImage();
    QImage out(argb.size(), QImage::Format_Indexed8);
    QVector<QRgb> table;
    for (int i = 0; i < colours; ++i)
        table << qRgb(palette[i].Red, palette[i].Green, palette[i].Blue);
    out.setColorTable(table);
    // Copied row by row because QImage pads scan lines to four bytes: a width of 10 takes 12.
    for (unsigned y = 0; y < h; ++y)
        std::memcpy(out.scanLine(int(y)), indices.data() + size_t(y) * w, w);
    return out;
}

} // namespace

// Indexed and one-bit pictures without alpha keep their table. Others are counted: up to 256
// distinct keys get an exact table, more go to a median cut. clearColour becomes the table colour
// of clear pixels; this function does not mark it transparent in the GIF.
std::optional<QByteArray> EncodePictureGif8(const QImage &picture, QRgb clearColour)
{
    if (picture.isNull())
        return std::nullopt;
    // A palette with clear entries (a PNG's, say) is read as colours below.
    if (picture.format() == QImage::Format_Indexed8 && !picture.hasAlphaChannel())
        return EncodeIndexedGif8(picture);
    if ((picture.format() == QImage::Format_Mono || picture.format() == QImage::Format_MonoLSB)
        && !picture.hasAlphaChannel())
        return EncodeIndexedGif8(picture.convertToFormat(QImage::Format_Indexed8));

    // Few colours: an exact table, so a colour seen in the picture is one of
    // the GIF's own; the median cut would round every colour. The clear
    // (alpha) area gets an entry of its own, so it is never taken for an
    // opaque colour of the same value.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    const bool alpha = picture.hasAlphaChannel();
    constexpr QRgb clearKey = 0;  // never the key of an opaque colour
    int clearIndex = -1;
    QHash<QRgb, int> index;
    QVector<QRgb> table;
    QImage out(argb.size(), QImage::Format_Indexed8);
    // A table size of 257 signals too many colours; it ends this loop and selects the median cut
    // further down.
    for (int y = 0; y < argb.height() && table.size() <= 256; ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        uchar *line = out.scanLine(y);
        for (int x = 0; x < argb.width(); ++x) {
            const bool clear = alpha && isClear(in[x]);
            // Opaque keys always carry FF in the alpha byte, so pixels of one colour with alpha
            // 200 and 255 share an entry, and none can equal clearKey.
            const QRgb key = clear ? clearKey : in[x] | 0xFF000000u;
            auto it = index.constFind(key);
            if (it == index.constEnd()) {
                if (table.size() == 256) {
                    table.append(key);  // one too many
                    break;
                }
                if (clear)
                    clearIndex = int(table.size());
                // The size before the append is the new entry's position, so hash and table stay
                // in step.
                it = index.insert(key, int(table.size()));
                table.append(clear ? clearColour | 0xFF000000u : key);
            }
            line[x] = uchar(*it);
        }
    }
    if (table.size() <= 256) {
        out.setColorTable(table);
        return EncodeIndexedGif8(out);
    }
    if (clearIndex < 0)
        return EncodeGif8(argb.convertToFormat(QImage::Format_RGB32));

    // Many colours and a clear area: 255 median-cut colours, the last entry
    // for the clear area.
    QImage cut = medianCut(argb, 255);
    if (cut.isNull())
        return std::nullopt;
    QVector<QRgb> cutTable = cut.colorTable();
    // The cut may use fewer colours, say 200; padding to 255 makes the appended clear entry land
    // at index 255, the value written below.
    cutTable.resize(255, qRgb(0, 0, 0));
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        uchar *line = cut.scanLine(y);
        for (int x = 0; x < argb.width(); ++x)
            if (isClear(in[x]))
                line[x] = 255;
    }
    cutTable << (clearColour | 0xFF000000u);
    cut.setColorTable(cutTable);
    return EncodeIndexedGif8(cut);
}

std::optional<QByteArray> EncodeJpeg24(const QImage &picture, int factor)
{
    if (picture.isNull())
        return std::nullopt;
    // RGB32 is always written with three components, even for a grey picture.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(QtJpegQuality(factor));
    if (!writer.write(rgb))
        return std::nullopt;
    return out;
}

// --- The dialogs -------------------------------------------------------------

SaveSetup MakeSaveSetup(const QString &source, const QString &original)
{
    // Folder and base name come from original, the extension from source: photo.bmp with a source
    // ending in gif is offered as photo.gif.
    SaveSetup s;
    const QString name = GetFileName(original);
    const QString ext = LastExtension(source);
    s.initDir = GetDirectory(original);
    s.title = ProgramTitle + QStringLiteral(" - Save Graphic As");
    if (ext == QLatin1String("jpg")) {
        s.filter = QStringLiteral("JPEG (*.jpg)|*.jpg|GIF (*.gif)|*.gif|All Files (*.*)|*.*");
    } else {
        s.filter = QStringLiteral("GIF (*.GIF)|*.gif|JPEG (*.JPG)|*.jpg|All Files (*.*)|*.*");
        // Any extension other than jpg, png included, offers GIF first and sets this flag.
        s.gifSave = true;
    }
    s.defaultExt = ext;
    s.fileName = name.isEmpty() ? QString() : StripExtension(name) + QLatin1Char('.') + ext;
    return s;
}
