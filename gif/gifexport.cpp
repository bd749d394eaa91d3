/*
 * Joins single pictures into one animated GIF89a by copying their compressed image data block by
 * block, without decoding it. ExportGif89a turns the window's texts into numbers, reads the GIF
 * frames as they are and converts other pictures with EncodeGif8, then passes everything to
 * WriteGif89a. That function and AssembleGif89a share the same two steps: parseFrames checks each
 * frame and works out the logical screen, and emitGif writes the result to a file or a byte array
 * through a small sink type. The parsed frames hold pointers and offsets into the caller's list,
 * which must stay unchanged until the writing is done.
 */
#include "gif/gifexport.h"

#include "platform/filewrite.h"
#include "shell/files.h"
#include "shell/globals.h"
#include "shell/numbers.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <cmath>
#include <gif_lib.h>
#include <vector>

int DisposalMethod(qint16 disposalFlag)
{
    return disposalFlag == 1 ? DisposalNone : DisposalBackground;
}

namespace {
// Gives -1 for an empty text, meaning "not given": a frame then keeps its own delay, or the file
// gets no loop block. Otherwise the result lies in 0..65535: "2.5" gives 2, "3.5" gives 4, "-3"
// gives 0 and "70000" gives 65535.
int readWord(const QString &text)
{
    if (text.isEmpty())
        return -1;
    const double value = std::nearbyint(LeadingNumber(text));  // halves to even
    // Written as a negated test so that a NaN also ends as 0.
    if (!(value > 0))
        return 0;
    return value > 65535 ? 65535 : int(value);
}

inline quint8 at(const QByteArray &data, qsizetype pos) { return quint8(data.at(pos)); }
// GIF stores 16-bit numbers low byte first: the bytes 2C 01 are 300.
inline quint16 word(const QByteArray &data, qsizetype pos) { return quint16(at(data, pos) | (at(data, pos + 1) << 8)); }

struct ParsedFrame {
    const ExportFrame *frame;
    GifLayout layout;
};
} // namespace

int ReadDelayText(const QString &text) { return readWord(text); }
int ReadRepeatText(const QString &text) { return readWord(text); }

namespace {
// The frames parsed, with the logical screen that holds them all.
struct ParsedFrames {
    std::vector<ParsedFrame> frames;
    // Wider than the 16 bits of the file format, because an image's offset plus its size can reach
    // 131070; emitGif caps the values when it writes them.
    quint32 width = 0, height = 0;
    qsizetype total = 0;  // about the size of the output
};

// Stops at the first frame that cannot be used and puts its 0-based index in badFrame. An empty
// list also fails, with the index left at 0.
bool parseFrames(const QVector<ExportFrame> &frames, ParsedFrames &out, qsizetype *badFrame)
{
    if (badFrame)
        *badFrame = 0;
    if (frames.isEmpty())
        return false;
    out.frames.reserve(frames.size());
    for (qsizetype i = 0; i < frames.size(); ++i) {
        std::optional<GifLayout> layout = ReadGifLayout(frames[i].gif, QByteArrayLiteral("GIF"));
        if (!layout || layout->graphics.isEmpty()) {
            if (badFrame)
                *badFrame = i;
            return false;
        }
        const QByteArray &d = frames[i].gif;
        // Only the first graphic of each frame is used, so an animated GIF given as a frame
        // contributes just its first picture.
        const GifGraphic &g = layout->graphics.first();
        out.width = qMax<quint32>(out.width, word(d, 6));
        out.height = qMax<quint32>(out.height, word(d, 8));
        if (g.isImage) {
            // The screen must also hold images that stick out of their own: left 40 plus width 100
            // needs 140, even if the frame's screen is 120 wide. The block starts at the 2C byte,
            // with left, top, width and height after it.
            out.width = qMax<quint32>(out.width, quint32(word(d, g.block.start + 1)) + word(d, g.block.start + 5));
            out.height = qMax<quint32>(out.height, quint32(word(d, g.block.start + 3)) + word(d, g.block.start + 7));
        }
        out.total += g.block.size() + layout->globalTable.size() + 8;
        out.frames.push_back({&frames[i], std::move(*layout)});
    }
    // The total only sizes the buffer. The 64 bytes cover the signature, screen descriptor, loop
    // block and trailer, 33 bytes together.
    out.total += out.frames.front().layout.globalTable.size() + 64;
    return true;
}

struct ByteSink {
    QByteArray &out;
    void append(const char *p, qsizetype n) { out.append(p, n); }
};

// Writes straight to a file, whose own buffer takes the small pieces.
struct FileSink {
    FileReplacer &file;
    bool ok = true;
    // After one failed write ok stays false and later pieces are skipped. emitGif does not notice,
    // so its caller has to check ok.
    void append(const char *p, qsizetype n) { ok = ok && file.write(p, n); }
};

// Expects what a successful parseFrames leaves: at least one frame, each with at least one
// graphic.
template <class Sink>
void emitGif(const ParsedFrames &parsed, const ExportOptions &options, Sink &out)
{
    auto put = [&out](std::initializer_list<quint8> bytes) {
        // Large enough for the lists passed below, the longest of which has 8 bytes.
        char b[16];
        qsizetype n = 0;
        for (quint8 v : bytes)
            b[n++] = char(v);
        out.append(b, n);
    };
    auto lo = [](quint32 v) { return quint8(v & 0xFF); };
    auto hi = [](quint32 v) { return quint8((v >> 8) & 0xFF); };

    const QByteArray &first = parsed.frames.front().frame->gif;
    const GifSpan &globalSpan = parsed.frames.front().layout.globalTable;
    const QByteArrayView globalTable = globalSpan.isValid()
        ? QByteArrayView(first.constData() + globalSpan.start, globalSpan.size()) : QByteArrayView();
    const quint32 width = qMin<quint32>(parsed.width, 65535), height = qMin<quint32>(parsed.height, 65535);

    out.append("GIF89a", 6);
    put({lo(width), hi(width), lo(height), hi(height)});
    // These bytes come from the same frame as the global table, because the packed byte states
    // that table's size.
    out.append(first.constData() + 10, 3);  // packed byte, background index, aspect
    out.append(globalTable.data(), globalTable.size());
    // A negative count leaves the block out, so the animation plays once; a count of 0 is written
    // and means endless repetition.
    if (options.loopCount >= 0) {
        const quint32 loop = quint32(qMin(options.loopCount, 65535));
        out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01", 16);
        put({lo(loop), hi(loop), 0});
    }

    for (const ParsedFrame &p : parsed.frames) {
        const QByteArray &d = p.frame->gif;
        const GifGraphic &g = p.layout.graphics.first();
        const int disposal = p.frame->disposal & 7;

        // Graphic control extension: own transparency kept, delay and disposal set.
        quint8 packed = 0, transparent = 0;
        quint32 delay = 0;
        // The offsets skip the bytes 21 F9 04. A frame without this extension starts from zeros
        // but still gets one written.
        if (g.control.isValid()) {
            packed = at(d, g.control.start + 3);
            delay = word(d, g.control.start + 4);
            transparent = at(d, g.control.start + 6);
        }
        if (p.frame->delay >= 0)
            delay = quint32(qMin(p.frame->delay, 65535));
        // Bits 2 to 4 hold the disposal method and the others are kept: disposal 2 turns 01, a
        // frame with transparency, into 09.
        packed = quint8((packed & ~0x1C) | (disposal << 2));
        put({0x21, 0xF9, 0x04, packed, lo(delay), hi(delay), transparent, 0});

        if (!g.isImage) {
            out.append(d.constData() + g.block.start, g.block.size());
            continue;
        }
        const GifSpan &ownGlobal = p.layout.globalTable;
        // A frame that relied on its own global table would be drawn in the first frame's colours
        // here. It gets that table as a local one when the two differ, or whenever localPalette
        // asks for it.
        const bool needsTable = !g.localTable.isValid() && ownGlobal.isValid()
            && (options.localPalette
                || QByteArrayView(d.constData() + ownGlobal.start, ownGlobal.size()) != globalTable);
        if (needsTable) {
            out.append(d.constData() + g.block.start, 9);
            const quint8 imagePacked = at(d, g.block.start + 9);
            const quint8 screenPacked = at(d, 10);
            // Marks a local table as present, keeps the image's interlace and sort bits and takes
            // the size from the frame's screen descriptor: 40 and F7 give C7.
            put({quint8(0x80 | (imagePacked & 0x60) | (screenPacked & 7))});
            out.append(d.constData() + ownGlobal.start, ownGlobal.size());
            out.append(d.constData() + g.dataStart, g.block.end - g.dataStart);
        } else {
            out.append(d.constData() + g.block.start, g.block.size());
        }
    }
    put({0x3B});
}
} // namespace

std::optional<QByteArray> AssembleGif89a(const QVector<ExportFrame> &frames, const ExportOptions &options,
                                         qsizetype *badFrame)
{
    ParsedFrames parsed;
    if (!parseFrames(frames, parsed, badFrame))
        return std::nullopt;
    QByteArray out;
    out.reserve(parsed.total);
    ByteSink sink{out};
    emitGif(parsed, options, sink);
    return out;
}

GifWriteResult WriteGif89a(const QVector<ExportFrame> &frames, const ExportOptions &options, const QString &path,
                           qsizetype *badFrame)
{
    ParsedFrames parsed;
    // Parsing comes before the file is opened, so a bad frame leaves the target untouched.
    if (!parseFrames(frames, parsed, badFrame))
        return GifWriteResult::BadFrame;
    FileReplacer file(path, Durability::Unsynced);  // made again from the frames at any time
    if (!file.open())
        return GifWriteResult::WriteFailed;
    FileSink sink{file};
    emitGif(parsed, options, sink);
    // commit is reached only when every piece was written.
    return sink.ok && file.commit() ? GifWriteResult::Written : GifWriteResult::WriteFailed;
}

namespace {
// giflib calls this for each piece of output; UserData is the byte array given to EGifOpen.
// Returning less than length would signal a failed write.
int appendOutput(GifFileType *gif, const GifByteType *bytes, int length)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(bytes), length);
    return length;
}
} // namespace

std::optional<QByteArray> EncodeGif8(const QImage &image)
{
    if (image.isNull() || image.width() > 65535 || image.height() > 65535)
        return std::nullopt;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const unsigned w = unsigned(rgb.width()), h = unsigned(rgb.height());
    const size_t pixels = size_t(w) * h;
    std::vector<GifByteType> red(pixels), green(pixels), blue(pixels), indices(pixels);
    for (unsigned y = 0; y < h; ++y) {
        // Each line is fetched separately because QImage pads lines to 4 bytes: a width of 3 has 9
        // bytes of pixels in a 12-byte line.
        const uchar *line = rgb.constScanLine(int(y));
        for (unsigned x = 0; x < w; ++x) {
            const size_t i = size_t(y) * w + x;
            red[i] = line[3 * x];
            green[i] = line[3 * x + 1];
            blue[i] = line[3 * x + 2];
        }
    }
    GifColorType palette[256] = {};
    int colours = 256;
    if (GifQuantizeBuffer(w, h, &colours, red.data(), green.data(), blue.data(), indices.data(), palette) == GIF_ERROR)
        return std::nullopt;

    QByteArray out;
    int error = 0;
    GifFileType *gif = EGifOpen(&out, appendOutput, &error);
    if (!gif)
        return std::nullopt;
    // Quantizing may leave fewer colours, but a colour map needs a power of two, so all 256
    // entries are used.
    ColorMapObject *map = GifMakeMapObject(256, palette);
    EGifSetGifVersion(gif, true);
    // The image gets no table of its own and uses the screen's, which emitGif turns into a local
    // one where needed.
    bool ok = map && EGifPutScreenDesc(gif, int(w), int(h), 8, 0, map) == GIF_OK
        && EGifPutImageDesc(gif, 0, 0, int(w), int(h), false, nullptr) == GIF_OK;
    for (unsigned y = 0; ok && y < h; ++y)
        ok = EGifPutLine(gif, indices.data() + size_t(y) * w, int(w)) == GIF_OK;
    // Closing comes first in the expression so that it runs after a failure too: it releases gif
    // and writes the trailer into out.
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    GifFreeMapObject(map);
    if (!ok)
        return std::nullopt;
    return out;
}

std::optional<QByteArray> SaveAs8BitGif(const QString &imagePath, const QString &gifPath)
{
    const std::optional<QByteArray> bytes = EncodeGif8(QImage(imagePath));
    if (!bytes || !WriteFileReplacing(gifPath, *bytes, nullptr, Durability::Unsynced))
        return std::nullopt;
    // The caller gets the very bytes that were written and need not read the file back.
    return bytes;
}

bool ExportGif89a(const QVector<GifFrame> &frames, const QString &repeat, bool localPalette,
                  const QString &outPath, QString *error)
{
    auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    const qsizetype count = frames.size() - 1;
    if (count < 1)
        return fail(QStringLiteral("There are no frames to export."));
    auto frameError = [&frames](qsizetype n) {
        return QStringLiteral("Unable to read frame %1 (%2).").arg(n).arg(frames[n].FileName);
    };

    QVector<ExportFrame> parts(count);
    QVector<qsizetype> toConvert;
    // GIF frames are read before any picture is converted, so a converted
    // file can never replace a frame that is still to be read.
    for (qsizetype n = 1; n <= count; ++n) {
        ExportFrame &part = parts[n - 1];
        part.delay = ReadDelayText(frames[n].Delay);
        part.disposal = DisposalMethod(frames[n].DisposalFlag);
        const std::optional<QByteArray> data = ReadWholeFile(frames[n].FileName);
        if (!data)
            return fail(frameError(n));
        // The content decides, not the extension: a GIF named ".bmp" is copied as it is. A damaged
        // one is caught later by WriteGif89a.
        if (data->startsWith("GIF"))
            part.gif = *data;
        else
            toConvert << n;
    }
    if (!toConvert.isEmpty())
        QDir().mkpath(TempDir());
    for (qsizetype n : toConvert) {
        // Frames such as "a.bmp" and "a.png" share one name here and the later file replaces the
        // earlier. The export is unaffected, since each frame's bytes are kept in parts.
        const QString gifPath = JoinPath(TempDir(), StripExtension(GetFileName(frames[n].FileName)) + QStringLiteral(".gif"));
        const std::optional<QByteArray> gif = SaveAs8BitGif(frames[n].FileName, gifPath);
        if (!gif)
            return fail(frameError(n));
        parts[n - 1].gif = *gif;
    }

    ExportOptions options;
    options.loopCount = ReadRepeatText(repeat);
    options.localPalette = localPalette;
    qsizetype bad = 0;
    switch (WriteGif89a(parts, options, outPath, &bad)) {
    case GifWriteResult::Written: return true;
    // The index counts from 0 and frame numbers from 1, so index 2 is reported as frame 3.
    case GifWriteResult::BadFrame: return fail(frameError(bad + 1));
    case GifWriteResult::WriteFailed: break;
    }
    return fail(QStringLiteral("Unable to write the file %1.").arg(outPath));
}
