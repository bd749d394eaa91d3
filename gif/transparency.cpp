/*
 * Finds or sets the transparent colour of a GIF's first image by working on the file's bytes
 * through the offsets ReadGifLayout gives. ReadTransparency and WithTransparentIndex work on bytes
 * in memory; the functions taking a path add file access around them. sTableData links the calls:
 * a read that stores the table has to come before SetTransparentColour or FindPaletteIndex, since
 * both search whatever table was stored last.
 */
#include "gif/transparency.h"

#include "gif/gifblocks.h"
#include "platform/filewrite.h"
#include "platform/messages.h"
#include "shell/errors.h"

QString sTableData;

namespace {
QByteArray spanBytes(const QByteArray &data, const GifSpan &span)
{
    return span.isValid() ? data.mid(span.start, span.size()) : QByteArray();
}

// The first image; a plain-text extension before it is not one.
const GifGraphic *firstImage(const GifLayout &gif)
{
    for (const GifGraphic &g : gif.graphics)
        if (g.isImage)
            return &g;
    return nullptr;
}

// The colour table that the first image's indices refer to.
GifSpan firstTable(const GifLayout &gif)
{
    const GifGraphic *image = firstImage(gif);
    return image && image->localTable.isValid() ? image->localTable : gif.globalTable;
}

std::optional<GifTransparency> readTransparent(const QString &gifPath, bool storeTable)
{
    std::optional<GifTransparency> info;
    if (const std::optional<QByteArray> data = ReadWholeFile(gifPath))
        info = ReadTransparency(*data);
    // A failed read clears the table, so later searches find nothing rather than entries of an
    // earlier file.
    if (storeTable)
        sTableData = info ? QString::fromLatin1(info->table) : QString();
    return info;
}

QString colourOf(const std::optional<GifTransparency> &info)
{
    return info ? QString::fromLatin1(info->colour) : QString();
}

void readError() { MsgBox(QStringLiteral("An error has occured reading the file.")); }
} // namespace

std::optional<GifTransparency> ReadTransparency(const QByteArray &data)
{
    const std::optional<GifLayout> gif = ReadGifLayout(data, QByteArrayLiteral("GIF"));
    if (!gif)
        return std::nullopt;
    GifTransparency info;
    info.table = spanBytes(data, firstTable(*gif));
    const GifGraphic *image = firstImage(*gif);
    if (image && image->control.isValid()) {
        const qsizetype at = image->control.start;
        // The control extension is 21 F9 04, flags, two delay bytes, index, 00: the flags are byte
        // 3 with the transparency bit lowest, the index is byte 6.
        const bool flag = quint8(data.at(at + 3)) & 1;
        const qsizetype index = quint8(data.at(at + 6));
        // The whole entry has to fit: in a 12-byte table index 3 ends at 12 and passes, index 4
        // would end at 15 and gives no colour.
        if (flag && index * 3 + 3 <= info.table.size()) {
            info.colour = info.table.mid(index * 3, 3);
            info.index = int(index);
        }
    }
    return info;
}

std::optional<QByteArray> WithTransparentIndex(const QByteArray &data, int index)
{
    const std::optional<GifLayout> gif = ReadGifLayout(data, QByteArrayLiteral("GIF"));
    const GifGraphic *image = gif ? firstImage(*gif) : nullptr;
    // The tests run left to right, so *gif is read only once an image proves that the layout
    // exists.
    if (!image || index < 0 || index > 255 || qsizetype(index) * 3 + 3 > firstTable(*gif).size())
        return std::nullopt;
    QByteArray out = data;
    // Six bytes replace six, so the offsets found in data still hold in out.
    out.replace(0, 6, "GIF89a");
    const GifGraphic &first = *image;
    if (first.control.isValid()) {
        const qsizetype at = first.control.start;
        // Only the lowest flag bit is set; the disposal method and the delay keep their values.
        out[at + 3] = char(quint8(out.at(at + 3)) | 1);
        out[at + 6] = char(index);
    } else {
        const char control[] = {'\x21', '\xF9', '\x04', '\x01', '\x00', '\x00', char(index), '\x00'};
        out.insert(first.block.start, control, sizeof control);
    }
    return out;
}

QString GetTransparentColour(const QString &gifPath) { return colourOf(readTransparent(gifPath, true)); }

QString GetTransparentColour(const QString &gifPath, const QVariant &)
{
    return colourOf(readTransparent(gifPath, false));
}

std::optional<GifTransparency> ExamineGif(const QString &gifPath) { return readTransparent(gifPath, true); }

bool SetTransparentColour(qint32 colour, const QString &gifPath)
{
    // Red is the lowest byte: 0x00FF8040 gives 40, 80, FF, the order of the table's entries.
    const char rgb[] = {char(colour & 0xFF), char((colour >> 8) & 0xFF), char((colour >> 16) & 0xFF)};
    const qint16 index = FindPaletteIndex(QString::fromLatin1(rgb, 3));
    return index >= 0 && SetTransparentIndex(index, gifPath);
}

bool SetTransparentIndex(int index, const QString &gifPath)
{
    const std::optional<QByteArray> data = ReadWholeFile(gifPath);
    if (!data || !data->startsWith("GIF") || !ReadGifLayout(*data, QByteArrayLiteral("GIF"))) {
        readError();
        return false;
    }
    // A well-formed file whose first image's table is too short for the
    // index, or that has no image, is left alone like a colour not in the table.
    const std::optional<QByteArray> content = WithTransparentIndex(*data, index);
    if (!content)
        return false;

    if (!WriteFileReplacing(gifPath, *content)) {
        MsgBox(QStringLiteral("An error has occured writing the file."));
        return false;
    }
    return true;
}

qint16 FindPaletteIndex(const QString &colour)
{
    if (colour.size() != 3)
        return -1;
    // Capped so that every index fits the qint16 result.
    const qsizetype entries = qMin<qsizetype>(sTableData.size() / 3, 32767);
    for (qsizetype i = 0; i < entries; ++i) {
        // Comparing at multiples of three keeps a match from straddling two entries.
        if (QStringView(sTableData).mid(i * 3, 3) == colour)
            return qint16(i);
    }
    return -1;
}
