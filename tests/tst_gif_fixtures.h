#pragma once
// Small GIF files for the GIF tests: blocks written byte by byte, and
// giflib to make and to decode real files.
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QVector>
#include <gif_lib.h>
#include <optional>

namespace gifx {

// A colour table of `entries` (a power of two, 2..256) distinct colours.
inline QByteArray Palette(int entries, int seed = 0)
{
    QByteArray t;
    // The casts wrap at 256. The first byte repeats after 16 entries and the second after 32, but
    // the third moves in steps of 3, an odd number, so even 256 entries stay distinct.
    for (int i = 0; i < entries; ++i)
        t.append(char(i * 16 + seed)).append(char(200 - i * 8 + seed)).append(char(i * 3 + 5 + seed));
    return t;
}

// Table size bits of a table of `bytes` bytes.
inline int SizeBits(qsizetype bytes)
{
    int bits = 0;
    // GIF stores n for a table of 2^(n+1) colours of three bytes. For 12 bytes, 6 is too small and
    // 12 fits, giving 1; 768 bytes give 7, the largest value the three-bit field holds.
    while ((qsizetype(3) << (bits + 1)) < bytes)
        ++bits;
    return bits;
}

inline void PutWord(QByteArray &b, int v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); }

// Signature, logical screen descriptor and global colour table.
inline QByteArray Screen(int w, int h, const QByteArray &table, int background = 0, const char *signature = "GIF89a")
{
    QByteArray b(signature);
    PutWord(b, w);
    PutWord(b, h);
    // The top bit announces the table and the low three bits give its size, so four colours make
    // 0xF1. The table itself starts at byte 13.
    b.append(char(table.isEmpty() ? 0x70 : 0xF0 | SizeBits(table.size())));
    b.append(char(background)).append('\0');
    b.append(table);
    return b;
}

inline QByteArray Gce(int disposal, int delay, bool transparent = false, int index = 0, bool userInput = false)
{
    QByteArray b("\x21\xF9\x04", 3);
    // Disposal sits above the user input and transparency bits: Gce(2, 20, true, 3) packs to 9.
    b.append(char((disposal << 2) | (userInput ? 2 : 0) | (transparent ? 1 : 0)));
    PutWord(b, delay);
    b.append(char(index)).append('\0');
    return b;
}

inline QByteArray Comment(const QByteArray &text)
{
    QByteArray b("\x21\xFE", 2);
    // The text is a single sub-block, so it must be 1 to 255 bytes long; a zero length would
    // already end the extension.
    b.append(char(text.size())).append(text).append('\0');
    return b;
}

inline QByteArray Loop(int count)
{
    QByteArray b("\x21\xFF\x0BNETSCAPE2.0\x03\x01", 16);
    PutWord(b, count);
    b.append('\0');
    return b;
}

// Image data of code size m: literal codes only, a clear code often enough
// that the code width never grows.
inline QByteArray Lzw(const QByteArray &pixels, int m = 2)
{
    // Values below clear are pixels, clear resets the decoder and clear + 1 ends the data. With m
    // = 2 these are 0 to 3, 4 and 5, each in three bits.
    const int clear = 1 << m, width = m + 1;
    QByteArray bytes;
    quint32 acc = 0;
    int bits = 0;
    auto put = [&](int code) {
        // Codes are packed from the low bit up, and whole bytes leave at once, so at most 7 bits
        // wait between calls.
        acc |= quint32(code) << bits;
        bits += width;
        while (bits >= 8) {
            bytes.append(char(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    };
    put(clear);
    int run = 0;
    for (char p : pixels) {
        // A decoder adds a table entry for each literal but the first after a clear, starting at
        // clear + 2. With m = 2, two literals add code 6; a third would add 7 and widen the codes
        // to four bits. This needs m of at least 2, as m = 1 would make the limit zero.
        if (run == clear - 2) {
            put(clear);
            run = 0;
        }
        put(quint8(p));
        ++run;
    }
    put(clear + 1);
    if (bits)
        bytes.append(char(acc & 0xFF));
    QByteArray out(1, char(m));
    // A sub-block length is one byte, hence the cut at 255. Sixteen pixels with m = 2 make 25
    // codes, or 75 bits, and so one sub-block of 10 bytes.
    for (qsizetype i = 0; i < bytes.size(); i += 255) {
        const qsizetype n = qMin<qsizetype>(255, bytes.size() - i);
        out.append(char(n)).append(bytes.mid(i, n));
    }
    out.append('\0');
    return out;
}

// Image descriptor, local colour table and data; pixels default to 0,1,2,...
inline QByteArray Image(int left, int top, int w, int h, const QByteArray &local = {}, QByteArray pixels = {})
{
    // The default pixels alternate between 0 and 1 and so fit even a two-colour table. Pixels
    // passed in must be below 4, because Lzw runs with its default code size.
    if (pixels.isEmpty())
        for (int i = 0; i < w * h; ++i)
            pixels.append(char(i % 2));
    QByteArray b(1, '\x2C');
    PutWord(b, left);
    PutWord(b, top);
    PutWord(b, w);
    PutWord(b, h);
    b.append(char(local.isEmpty() ? 0 : 0x80 | SizeBits(local.size())));
    b.append(local);
    b.append(Lzw(pixels));
    return b;
}

inline QByteArray PlainText(const QByteArray &text)
{
    QByteArray b("\x21\x01\x0C", 3);
    b.append(QByteArray(12, '\x01'));
    b.append(char(text.size())).append(text).append('\0');
    return b;
}

inline QByteArray Trailer() { return QByteArray(1, '\x3B'); }

inline bool WriteBytes(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

inline QByteArray ReadBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// --- giflib ----------------------------------------------------------------

struct Decoded {
    int width = 0, height = 0;
    int loop = -1;                   // -1 without a loop extension
    // These lists run in step with images; -1 as delay or disposal means the image had no graphic
    // control extension.
    QVector<int> delays, disposals, transparent;  // per image; transparent -1 when none
    QVector<bool> localTable;
    QVector<QImage> images;          // each image's own pixels in RGB
};

namespace detail {
struct Reader { const QByteArray *data; qsizetype pos; };
inline int readInput(GifFileType *gif, GifByteType *buf, int len)
{
    auto *r = static_cast<Reader *>(gif->UserData);
    // At the end of the data fewer bytes are returned than asked for, which giflib treats as a
    // read error, so a cut file fails instead of being read past its end.
    const int n = int(qMin<qsizetype>(len, r->data->size() - r->pos));
    memcpy(buf, r->data->constData() + r->pos, size_t(n));
    r->pos += n;
    return n;
}
inline int writeOutput(GifFileType *gif, const GifByteType *buf, int len)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(buf), len);
    return len;
}
} // namespace detail

inline std::optional<Decoded> Decode(const QByteArray &data)
{
    detail::Reader reader{&data, 0};
    int err = 0;
    GifFileType *gif = DGifOpen(&reader, detail::readInput, &err);
    if (!gif)
        return std::nullopt;
    if (DGifSlurp(gif) != GIF_OK) {
        DGifCloseFile(gif, &err);
        return std::nullopt;
    }
    Decoded d;
    d.width = gif->SWidth;
    d.height = gif->SHeight;
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage &img = gif->SavedImages[i];
        // giflib keeps the later sub-blocks of an extension as entries of their own, so the count
        // is in the entry after the identifier. Stopping one short keeps e + 1 in range.
        for (int e = 0; e + 1 < img.ExtensionBlockCount; ++e) {
            const ExtensionBlock &b = img.ExtensionBlocks[e];
            if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11
                && memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0) {
                const ExtensionBlock &s = img.ExtensionBlocks[e + 1];
                if (s.ByteCount >= 3 && s.Bytes[0] == 1)
                    d.loop = s.Bytes[1] | (s.Bytes[2] << 8);
            }
        }
        GraphicsControlBlock gcb{};
        if (DGifSavedExtensionToGCB(gif, i, &gcb) == GIF_OK) {
            d.delays << gcb.DelayTime;
            d.disposals << gcb.DisposalMode;
            d.transparent << gcb.TransparentColor;
        } else {
            d.delays << -1;
            d.disposals << -1;
            d.transparent << -1;
        }
        // A local table takes precedence over the global one. With neither, or with an index
        // beyond the table, the pixel becomes black.
        const ColorMapObject *map = img.ImageDesc.ColorMap ? img.ImageDesc.ColorMap : gif->SColorMap;
        d.localTable << (img.ImageDesc.ColorMap != nullptr);
        QImage rgb(img.ImageDesc.Width, img.ImageDesc.Height, QImage::Format_RGB32);
        for (int y = 0; y < rgb.height(); ++y)
            for (int x = 0; x < rgb.width(); ++x) {
                const int index = img.RasterBits[y * rgb.width() + x];
                const GifColorType c = map && index < map->ColorCount ? map->Colors[index] : GifColorType{0, 0, 0};
                rgb.setPixel(x, y, qRgb(c.Red, c.Green, c.Blue));
            }
        d.images << rgb;
    }
    // Closing frees the saved images and tables, so it has to wait until the pixels are copied.
    DGifCloseFile(gif, &err);
    return d;
}

// One frame made by giflib: a w x h picture of a colour table of 256 entries.
struct Frame {
    QImage picture;          // Format_Indexed8 with a colour table
    int delay = -1;          // -1: no graphic control extension
    // Encode writes disposal and transparent only if delay is 0 or more.
    int disposal = 0;
    int transparent = -1;
};

// A picture of distinct stripes, so every frame differs.
inline QImage Stripes(int w, int h, int seed, int colours = 256)
{
    QImage img(w, h, QImage::Format_Indexed8);
    QVector<QRgb> table;
    for (int i = 0; i < colours; ++i)
        table << qRgb((i * 7 + seed * 13) & 255, (i * 3 + seed * 29) & 255, (255 - i + seed) & 255);
    img.setColorTable(table);
    for (int y = 0; y < h; ++y) {
        uchar *line = img.scanLine(y);
        for (int x = 0; x < w; ++x)
            line[x] = uchar(((x / 4) * 5 + (y / 3) * 3 + seed * 11 + ((x * y) % 7)) % colours);
    }
    return img;
}

// A GIF89a file of the frames (global table from frame 0, every other frame
// with its own local table when its colours differ), with an optional loop count.
inline QByteArray Encode(const QVector<Frame> &frames, int loop = -1)
{
    auto mapOf = [](const QImage &img) {
        // giflib wants a power of two as the number of colours, so a shorter table is filled up to
        // 256 with black.
        QVector<GifColorType> c(256, GifColorType{0, 0, 0});
        const QVector<QRgb> t = img.colorTable();
        for (int i = 0; i < t.size() && i < 256; ++i)
            c[i] = GifColorType{GifByteType(qRed(t[i])), GifByteType(qGreen(t[i])), GifByteType(qBlue(t[i]))};
        return GifMakeMapObject(256, c.data());
    };
    QByteArray out;
    int err = 0;
    GifFileType *gif = EGifOpen(&out, detail::writeOutput, &err);
    EGifSetGifVersion(gif, true);
    // The list must not be empty: the first picture gives the screen size and the global table.
    const QImage &first = frames.first().picture;
    ColorMapObject *global = mapOf(first);
    bool ok = EGifPutScreenDesc(gif, first.width(), first.height(), 8, 0, global) == GIF_OK;
    if (loop >= 0) {
        const GifByteType sub[3] = {1, GifByteType(loop & 255), GifByteType(loop >> 8)};
        ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK
             && EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK
             && EGifPutExtensionBlock(gif, 3, sub) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
    }
    for (const Frame &f : frames) {
        if (f.delay >= 0) {
            GraphicsControlBlock gcb{f.disposal, false, f.delay, f.transparent};
            GifByteType ext[4];
            EGifGCBToExtension(&gcb, ext);
            ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_OK;
        }
        ColorMapObject *local = f.picture.colorTable() == first.colorTable() ? nullptr : mapOf(f.picture);
        ok = ok && EGifPutImageDesc(gif, 0, 0, f.picture.width(), f.picture.height(), false, local) == GIF_OK;
        for (int y = 0; ok && y < f.picture.height(); ++y)
            ok = EGifPutLine(gif, const_cast<GifPixelType *>(f.picture.constScanLine(y)), f.picture.width()) == GIF_OK;
        if (local)
            GifFreeMapObject(local);
    }
    // Closing also writes the trailer and frees gif, so it stands before the && and runs even when
    // an earlier step failed.
    ok = EGifCloseFile(gif, &err) == GIF_OK && ok;
    GifFreeMapObject(global);
    return ok ? out : QByteArray();
}

// --- gifsicle -------------------------------------------------------------

// What "gifsicle --info" reports of a file: its images and each one's
// transparent index (-1 when none). No value when gifsicle cannot be run.
struct GifsicleInfo {
    int images = 0;
    QVector<int> transparent;
};

inline std::optional<GifsicleInfo> Gifsicle(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("gifsicle"), {QStringLiteral("--info"), path});
    // It reports what it read also when it warns about the file (exit code 1).
    if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    GifsicleInfo info;
    static const QRegularExpression image(QStringLiteral("^\\s*\\+ image #(\\d+)(?:.* transparent (\\d+))?"));
    for (const QString &line : QString::fromLocal8Bit(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = image.match(line);
        if (!m.hasMatch())
            continue;
        ++info.images;
        info.transparent << (m.captured(2).isEmpty() ? -1 : m.captured(2).toInt());
    }
    return info;
}

// The RGB picture of an indexed one.
inline QImage Rgb(const QImage &indexed) { return indexed.convertToFormat(QImage::Format_RGB32); }

} // namespace gifx
