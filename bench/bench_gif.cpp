// Splitting and assembling animated GIFs: 300 frames of 640x480, against
// gifsicle (--explode, --merge) and a plain copy of the same bytes.
//
// The input files are made here with giflib. gifsicle is used when it is on
// PATH (bench/gif.sh installs it); otherwise only the copy ratios are printed.
#include "gif/gifexport.h"
#include "gif/gifimport.h"
#include "shell/globals.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <gif_lib.h>
#include <vector>

namespace {
constexpr int kFrames = 300, kWidth = 640, kHeight = 480, kRuns = 5;

// giflib hands encoded bytes to this function in pieces, with the QByteArray given to EGifOpen
// coming back as UserData. Returning the full length reports success; a smaller count would make
// giflib treat the write as failed.
int appendOutput(GifFileType *gif, const GifByteType *bytes, int length)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(bytes), length);
    return length;
}

// Frame i: moving bands with some noise, so the LZW data is of a realistic size.
std::vector<GifPixelType> framePixels(int i)
{
    std::vector<GifPixelType> px(size_t(kWidth) * kHeight);
    // The seed depends on the frame number alone, so repeated runs of the benchmark encode the
    // same pictures and their times can be compared.
    quint32 seed = 2166136261u ^ quint32(i);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // The pattern shifts 3 pixels left and 1 up per frame. At x = 32, y = 24 in frame 0
            // the band is 2 + 2 = 4, which gives colour 16 plus noise of 0 to 3. The mask keeps
            // the band at 63 or less, so the largest index is 63 * 4 + 3 = 255.
            const int band = ((x + 3 * i) / 16 + (y + i) / 12) & 63;
            // The noise is taken from bits 24 and 25, because the low bits of this kind of
            // generator repeat after a few steps.
            px[size_t(y) * kWidth + x] = GifPixelType((band * 4 + ((seed >> 24) & 3)) & 255);
        }
    return px;
}

ColorMapObject *palette(int shift)
{
    // GifMakeMapObject copies the colours, so the local array may go out of scope. The caller owns
    // the returned map and frees it with GifFreeMapObject.
    GifColorType colours[256];
    for (int c = 0; c < 256; ++c)
        colours[c] = {GifByteType(c), GifByteType((c * 3 + shift) & 255), GifByteType(255 - c)};
    return GifMakeMapObject(256, colours);
}

// frames: the pictures; animated: one file of all of them, else one file each.
bool encode(const std::vector<std::vector<GifPixelType>> &frames, QByteArray &out, int from, int count)
{
    int err = 0;
    GifFileType *gif = EGifOpen(&out, appendOutput, &err);
    // The version has to be chosen before EGifPutScreenDesc, which writes the file header. The
    // extensions below belong to GIF89a.
    EGifSetGifVersion(gif, true);
    ColorMapObject *map = palette(0);
    bool ok = EGifPutScreenDesc(gif, kWidth, kHeight, 8, 0, map) == GIF_OK;
    if (count > 1) {
        // The loop block is the sub-block number 1 followed by a 16-bit count, low byte first; a
        // count of 0 means repeat forever.
        const GifByteType loop[3] = {1, 0, 0};
        ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK
             && EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK
             && EGifPutExtensionBlock(gif, 3, loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
    }
    for (int i = from; ok && i < from + count; ++i) {
        // The delay is in hundredths of a second, so 10 is 100 ms, the same as the delay given to
        // the frames and to gifsicle in main.
        GraphicsControlBlock gcb{DISPOSE_BACKGROUND, false, 10, NO_TRANSPARENT_COLOR};
        GifByteType ext[4];
        EGifGCBToExtension(&gcb, ext);
        // A graphics control block applies to the image that follows it, so it is written just
        // before the image descriptor. The null colour map makes the frame use the global palette.
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_OK
             && EGifPutImageDesc(gif, 0, 0, kWidth, kHeight, false, nullptr) == GIF_OK;
        for (int y = 0; ok && y < kHeight; ++y)
            ok = EGifPutLine(gif, const_cast<GifPixelType *>(frames[size_t(i)].data()) + size_t(y) * kWidth, kWidth)
                 == GIF_OK;
    }
    // The close stands first in the condition so that it runs even after a failed step and
    // releases giflib's handle.
    ok = EGifCloseFile(gif, &err) == GIF_OK && ok;
    GifFreeMapObject(map);
    return ok;
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

// The best of kRuns runs of work, in milliseconds; prepare runs untimed first.
double best(const std::function<bool()> &work, const std::function<void()> &prepare = {})
{
    double fastest = 1e300;
    for (int r = 0; r < kRuns; ++r) {
        if (prepare)
            prepare();
        QElapsedTimer t;
        t.start();
        // A failed run ends the measurement at once with -1, and report leaves out the gifsicle
        // columns for a time that is not positive.
        if (!work()) {
            std::fprintf(stderr, "a run failed\n");
            return -1;
        }
        fastest = std::min(fastest, double(t.nsecsElapsed()) / 1e6);
    }
    return fastest;
}

bool run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    // The limit is ten minutes. A program that cannot be started, crashes or returns a code other
    // than 0 counts as a failure.
    return p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void report(const char *task, double ours, double copy, double gifsicle)
{
    std::printf("%-9s velk %8.1f ms   copy %8.1f ms   ratio to copy %5.2f (goal <= 2)", task, ours, copy, ours / copy);
    if (gifsicle > 0)
        std::printf("   gifsicle %8.1f ms   ratio to gifsicle %5.2f (goal < 1)", gifsicle, ours / gifsicle);
    std::printf("\n");
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    // The import and export code works under this temporary directory, which is deleted with its
    // contents when main returns.
    SetProgramDir(dir.path());
    QDir().mkpath(TempDir());

    std::printf("making %d frames of %dx%d with giflib...\n", kFrames, kWidth, kHeight);
    std::vector<std::vector<GifPixelType>> pictures;
    // The pictures take 300 * 640 * 480 bytes, about 92 MB; they are released again before the
    // timing starts.
    for (int i = 0; i < kFrames; ++i)
        pictures.push_back(framePixels(i));
    const QString animated = dir.filePath(QStringLiteral("anim.gif"));
    QByteArray animBytes;
    if (!encode(pictures, animBytes, 0, kFrames) || !writeFile(animated, animBytes))
        return 1;
    QDir().mkpath(dir.filePath(QStringLiteral("frames")));
    // Frames are counted from 1, so there is one entry more than there are frames and entry 0
    // stays empty.
    QVector<GifFrame> frames(kFrames + 1);
    QStringList framePaths;
    qint64 frameBytes = 0;
    for (int i = 0; i < kFrames; ++i) {
        QByteArray one;
        const QString path = dir.filePath(QStringLiteral("frames/f%1.gif").arg(i + 1, 3, 10, QLatin1Char('0')));
        if (!encode(pictures, one, i, 1) || !writeFile(path, one))
            return 1;
        frames[i + 1].FileName = path;
        frames[i + 1].Delay = QStringLiteral("10");
        framePaths << path;
        frameBytes += one.size();
    }
    pictures.clear();
    std::printf("animated GIF %.1f MB, %d frame files %.1f MB\n", animBytes.size() / 1e6, kFrames, frameBytes / 1e6);

    const QString gifsicle = QStandardPaths::findExecutable(QStringLiteral("gifsicle"));
    if (gifsicle.isEmpty())
        std::printf("gifsicle not found on PATH (bench/gif.sh installs it): its columns are left out\n");

    // Split.
    const QString copyOut = dir.filePath(QStringLiteral("copy.gif"));
    // The baseline reads the animated file whole and writes it out again, which is the least disk
    // work a split of those bytes could be compared with.
    const double copySplit = best([&] {
        QFile in(animated);
        return in.open(QIODevice::ReadOnly) && writeFile(copyOut, in.readAll());
    });
    // For 300 frames the list must have 301 entries, so an incomplete import counts as a failed
    // run and not as a fast one.
    const double split = best([&] { return ImportAnimatedGif(animated).FrameFiles.size() == kFrames + 1; });
    double gifsicleSplit = -1;
    if (!gifsicle.isEmpty()) {
        const QString out = dir.filePath(QStringLiteral("explode"));
        QDir().mkpath(out);
        // The gifsicle time includes starting its process, while the import above runs inside this
        // one.
        gifsicleSplit = best([&] {
            return run(gifsicle, {QStringLiteral("--explode"), animated, QStringLiteral("-o"), out + QStringLiteral("/x")});
        });
    }

    // Assemble.
    const QString merged = dir.filePath(QStringLiteral("merged.gif"));
    const double copyMerge = best([&] {
        QFile out(copyOut);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        // This baseline reads the same files in the same order as the assembly does, so both bear
        // the cost of 300 opens.
        for (const QString &p : framePaths) {
            QFile in(p);
            if (!in.open(QIODevice::ReadOnly))
                return false;
            const QByteArray bytes = in.readAll();
            if (out.write(bytes) != bytes.size())
                return false;
        }
        return true;
    });
    const double merge = best([&] { return ExportGif89a(frames, QStringLiteral("0"), false, merged); });
    double gifsicleMerge = -1;
    if (!gifsicle.isEmpty()) {
        const QString out = dir.filePath(QStringLiteral("gifsicle-merged.gif"));
        // gifsicle applies a delay to the frames named after it, so the options come before the
        // list of files.
        QStringList args{QStringLiteral("--merge"), QStringLiteral("--loopcount=forever"), QStringLiteral("--delay=10")};
        args << framePaths << QStringLiteral("-o") << out;
        gifsicleMerge = best([&] { return run(gifsicle, args); });
    }

    std::printf("best of %d runs\n", kRuns);
    report("split", split, copySplit, gifsicleSplit);
    report("assemble", merge, copyMerge, gifsicleMerge);
    return 0;
}
