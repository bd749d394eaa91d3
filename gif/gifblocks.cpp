#include "gif/gifblocks.h"

#include <QFile>

namespace {
inline quint8 byteAt(const QByteArray &data, qsizetype pos) { return quint8(data.at(pos)); }
}

// The low three bits give the size: 0x80 yields 3 << 1 = 6 bytes (2 colours), 0xF7 yields 3 << 8 =
// 768 bytes (256 colours).
qsizetype ColourTableBytes(quint8 packed)
{
    return (packed & 0x80) ? qsizetype(3) << ((packed & 7) + 1) : 0;
}

// Each length byte leads to the next one. With 02 AA BB 00 at offset 10, pos moves to 13, finds
// the 0 there and the result is 14.
qsizetype SkipSubBlocks(const QByteArray &data, qsizetype pos)
{
    const qsizetype size = data.size();
    while (pos >= 0 && pos < size) {
        const quint8 len = byteAt(data, pos);
        if (len == 0)
            return pos + 1;
        pos += qsizetype(len) + 1;
    }
    return -1;
}

std::optional<GifLayout> ReadGifLayout(const QByteArray &data, const QByteArray &requireSignature)
{
    const qsizetype size = data.size();
    if (!data.startsWith(requireSignature) || size < 13)
        return std::nullopt;

    GifLayout gif;
    gif.signature = data.left(6);
    gif.screen = {6, 13};
    qsizetype pos = 13;
    if (const qsizetype table = ColourTableBytes(byteAt(data, 10))) {
        if (pos + table > size)
            return std::nullopt;
        gif.globalTable = {pos, pos + table};
        pos += table;
    }

    GifSpan control;  // waiting for the graphic it belongs to
    // A block cut short or malformed ends the file at the last complete
    // block before it, as other readers read such a file, whatever the bytes
    // from there are; before any graphic, nothing of the file is readable.
    auto broken = [&gif, &pos]() -> std::optional<GifLayout> {
        if (gif.graphics.isEmpty())
            return std::nullopt;
        gif.end = pos;
        return gif;
    };
    for (;;) {
        // The trailer, or what other readers take for the end: no more
        // bytes, or bytes that begin no block after the last complete one.
        const quint8 introducer = pos < size ? byteAt(data, pos) : 0x3B;
        if (introducer != 0x21 && introducer != 0x2C) {
            gif.end = pos;
            return gif;
        }
        if (introducer == 0x21) {
            if (pos + 2 >= size)
                return broken();
            const quint8 label = byteAt(data, pos + 1);
            const qsizetype next = SkipSubBlocks(data, pos + 2);
            if (next < 0)
                return broken();
            if (label == 0xF9) {
                if (byteAt(data, pos + 2) != 4)
                    return broken();
                control = {pos, next};
            } else if (label == 0x01) {
                GifGraphic g;
                g.control = control;
                g.block = {pos, next};
                g.isImage = false;
                gif.graphics << g;
                control = {};
            } else if (label == 0xFF) {
                // The sub-blocks were walked above, so each one lies inside [pos + 2, next).
                const qsizetype idLen = byteAt(data, pos + 2);
                const qsizetype second = pos + 3 + idLen;
                if (idLen >= 8 && data.mid(pos + 3, 8) == "NETSCAPE" && second < next) {
                    const qsizetype len = byteAt(data, second);
                    if (len >= 3 && byteAt(data, second + 1) == 1) {
                        gif.hasLoop = true;
                        gif.loopCount = quint16(byteAt(data, second + 2) | (byteAt(data, second + 3) << 8));
                    }
                }
            }
            // Comments and unknown extensions are passed over.
            pos = next;
            continue;
        }
        if (introducer == 0x2C) {
            if (pos + 10 > size)
                return broken();
            GifGraphic g;
            g.control = control;
            control = {};
            const qsizetype table = ColourTableBytes(byteAt(data, pos + 9));
            if (table)
                g.localTable = {pos + 10, pos + 10 + table};
            g.dataStart = pos + 10 + table;
            if (g.dataStart >= size)
                return broken();
            const quint8 codeSize = byteAt(data, g.dataStart);
            if (codeSize < 1 || codeSize > 11)
                return broken();
            const qsizetype next = SkipSubBlocks(data, g.dataStart + 1);
            if (next < 0)
                return broken();
            g.block = {pos, next};
            gif.graphics << g;
            pos = next;
            continue;
        }
    }
}

std::optional<QByteArray> ReadWholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.isSequential())
        return std::nullopt;
    QByteArray data = file.readAll();
    // The size comparison turns a short read into a failure; it needs a file with a known size,
    // hence the refusal of sequential ones above.
    if (file.error() != QFileDevice::NoError || data.size() != file.size())
        return std::nullopt;
    return data;
}
