/*
 * Splits an animated GIF by copying byte ranges, so no pixel is decoded or compressed again.
 * ReadGifLayout finds the ranges, framePieces lists those of one frame, and two users join them:
 * FrameFileBytes in memory, ImportAnimatedGif straight into files. Both append the same two
 * closing bytes, so the two ways give equal content and have to be changed together.
 */
#include "gif/gifimport.h"

#include "platform/filewrite.h"
#include "shell/files.h"
#include "shell/globals.h"

#include <QDir>
#include <QFile>

QString LoopCountText(const GifLayout &gif)
{
    if (!gif.hasLoop)
        return QStringLiteral("0");
    return gif.loopCount > 32767 ? QString() : QString::number(gif.loopCount);
}

namespace {
// The pieces of frame n, in file order.
struct FramePieces {
    const char *parts[4];
    qsizetype sizes[4];
};

// The pieces point into data rather than copy it, so they hold only while data is alive and
// unchanged; n has to be a valid index into gif.graphics.
FramePieces framePieces(const QByteArray &data, const GifLayout &gif, qsizetype n)
{
    static const char header[] = "GIF89a";
    const GifGraphic &g = gif.graphics.at(n);
    // The screen descriptor and the global colour table are contiguous.
    const qsizetype screenEnd = gif.globalTable.isValid() ? gif.globalTable.end : gif.screen.end;
    FramePieces p{};
    p.parts[0] = header;
    p.sizes[0] = 6;
    p.parts[1] = data.constData() + gif.screen.start;
    p.sizes[1] = screenEnd - gif.screen.start;
    // The control extension and the image, with any comment between them left out.
    if (g.control.isValid()) {
        p.parts[2] = data.constData() + g.control.start;
        p.sizes[2] = g.control.size();
    } else {
        // A frame without a control extension gets an empty piece with a valid pointer, so callers
        // can write all four without a test.
        p.parts[2] = header;
        p.sizes[2] = 0;
    }
    p.parts[3] = data.constData() + g.block.start;
    p.sizes[3] = g.block.size();
    return p;
}
} // namespace

QByteArray FrameFileBytes(const QByteArray &data, const GifLayout &gif, qsizetype n)
{
    const FramePieces p = framePieces(data, gif, n);
    QByteArray out;
    out.reserve(p.sizes[0] + p.sizes[1] + p.sizes[2] + p.sizes[3] + 2);
    for (int i = 0; i < 4; ++i)
        out.append(p.parts[i], p.sizes[i]);
    // The length is given because the second byte is zero and would otherwise end the string.
    out.append("\x3B\x00", 2);
    return out;
}

QString FrameFilePath(const QString &sourcePath, qsizetype n)
{
    return JoinPath(TempDir(), StripExtension(GetFileName(sourcePath)) + QStringLiteral("_frame")
                                   + QString::number(n) + QStringLiteral(".gif"));
}

GifImportResult ImportAnimatedGif(const QString &filePath)
{
    GifImportResult failed;
    failed.LoopCount = ImportFailedWord;

    const std::optional<QByteArray> data = ReadWholeFile(filePath);
    if (!data)
        return failed;
    const std::optional<GifLayout> gif = ReadGifLayout(*data, QByteArrayLiteral("GIF89a"));
    if (!gif)
        return failed;

    GifImportResult result;
    result.LoopCount = LoopCountText(*gif);
    const qsizetype count = gif->graphics.size();
    if (count == 0)
        return result;

    // Temporary files: each one whole, or the import fails.
    QDir().mkpath(TempDir());
    // One element more than there are frames: with 3 frames the vector has 4, and n = 0 fills
    // element 1.
    result.FrameFiles.resize(count + 1);
    for (qsizetype n = 0; n < count; ++n) {
        const QString path = FrameFilePath(filePath, n + 1);
        const FramePieces p = framePieces(*data, *gif, n);
        FileReplacer file(path, Durability::Unsynced);
        bool ok = file.open();
        // After the first failure ok skips the remaining writes, and the commit is reached only
        // when all of them succeeded.
        for (int i = 0; ok && i < 4; ++i)
            ok = file.write(p.parts[i], p.sizes[i]);
        ok = ok && file.write("\x3B\x00", 2) && file.commit();
        if (!ok)
            return failed;
        result.FrameFiles[n + 1].FileName = path;
    }
    return result;
}
