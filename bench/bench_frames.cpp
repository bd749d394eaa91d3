// Frame strip figures, for what the user waits for: opening projects of
// 1,000 and 10,000 frames through the main window's Open command, adding
// 500 frames to a sequence (empty, and at the end of a long strip) and
// switching to a long sequence, each beside decoding the same files at
// thumbnail size alone. The frames are real GIF and JPEG files, half each.
// Then, one run each: the first in-window preview of those projects beside
// copying the same files with cp, and Open of a crafted project of 100
// sequences of 32,767 frames whose files do not exist, beside reading its
// lines and looking once for each frame's file.
// Prints times, ratios and peak memory; checks nothing.
#include "editor/framestrip.h"
#include "benchenv.h"
#include "editor/frmmain.h"
#include "platform/appletcontainer.h"
#include "platform/messages.h"
#include "project/model.h"
#include "project/projectformat.h"
#include "shell/globals.h"
#include "tests/gifmaker.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int SmallProject = 1000;
constexpr int LargeProject = 10000;
constexpr int AddedFrames = 500;
constexpr int PictureWidth = 160;
constexpr int PictureHeight = 120;
constexpr double LengthTarget = 11.0;  // 10x the frames within 11x the time
constexpr double DecodeTarget = 1.3;   // within 1.3x of decoding alone
constexpr double CopyTarget = 3.0;     // the first preview within 3x of cp
constexpr int CraftedSequences = 100;
constexpr int CraftedFrames = 32767;
constexpr double CraftedTarget = 3.0;        // within 3x of reading and looking
constexpr double CraftedMemoryTarget = 15.0; // peak within 15x the file

// Frame files f00000.gif, f00001.jpg, ...: every other one a GIF.
QStringList MakeFiles(const QString &dir, int count, int first = 0)
{
    QStringList files;
    for (int i = first; i < first + count; ++i) {
        const bool gif = i % 2 == 0;
        const QString path = QStringLiteral("%1/f%2.%3").arg(dir).arg(i, 5, 10, QLatin1Char('0'))
                                 .arg(gif ? QStringLiteral("gif") : QStringLiteral("jpg"));
        const QImage img = TestPicture(PictureWidth, PictureHeight, QColor::fromHsv((i * 7) % 360, 200, 220));
        if (!(gif ? WriteGifFile(img, path) : img.save(path, "JPEG", 85)))
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        files << path;
    }
    return files;
}

// The moment the user confirmed the last file dialog.
QElapsedTimer Confirmed;

// What returning to the event loop does after a command: pending events
// run and the controls that were let go are deleted.
void ReturnToEventLoop()
{
    QCoreApplication::processEvents();
    // processEvents does not deliver deferred deletions here, so they are sent explicitly;
    // otherwise the cost of deleting old strip members would be missing from the figures.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Peak resident memory since the last reset, in MB (Linux).
void ResetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

double StatusMB(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

struct Measure {
    double ms = 0;
    double waitMs = 0;    // Open: from the file's confirmation in the dialog to the end
    double peakMB = 0;
    double growthMB = 0;  // peak over the resident memory at the case's start
};

// Best time of the rounds; the peak memory is the highest seen.
Measure Run(int rounds, const std::function<void()> &prepare, const std::function<void()> &work)
{
    Measure m{1e300, 1e300, 0, 0};
    for (int r = 0; r < rounds; ++r) {
        prepare();
        ReturnToEventLoop();
        ResetPeak();
        const double base = StatusMB("VmRSS:");
        QElapsedTimer t;
        t.start();
        work();
        ReturnToEventLoop();
        m.ms = std::min(m.ms, t.nsecsElapsed() / 1e6);
        m.waitMs = std::min(m.waitMs, Confirmed.isValid() ? Confirmed.nsecsElapsed() / 1e6 : 0.0);
        Confirmed.invalidate();
        const double peak = StatusMB("VmHWM:");
        m.peakMB = std::max(m.peakMB, peak);
        m.growthMB = std::max(m.growthMB, peak - base);
    }
    return m;
}

// Decoding alone: header size, then the picture at the thumbnail's area.
void DecodeAll(const QStringList &files, QSize area)
{
    for (const QString &f : files) {
        QImageReader reader(f);
        const QSize size = reader.size();
        reader.setScaledSize(area);
        const QImage img = reader.read();
        if (img.isNull() || !size.isValid())
            std::fprintf(stderr, "could not read %s\n", qPrintable(f));
    }
}

struct Case {
    Measure decode;  // the same files decoded alone
    Measure run;
};

// Rounds of decoding the files alone and of the case, in turn, so that both
// meet the same load of the machine; best of each.
Case Compare(int rounds, const QStringList &files, QSize area, const std::function<void()> &prepare,
             const std::function<void()> &work)
{
    Case c{Measure{1e300, 1e300, 0, 0}, Measure{1e300, 1e300, 0, 0}};
    for (int r = 0; r < rounds; ++r) {
        const Measure d = Run(1, [] {}, [&] { DecodeAll(files, area); });
        const Measure m = Run(1, prepare, work);
        c.decode.ms = std::min(c.decode.ms, d.ms);
        c.decode.peakMB = std::max(c.decode.peakMB, d.peakMB);
        c.decode.growthMB = std::max(c.decode.growthMB, d.growthMB);
        c.run.ms = std::min(c.run.ms, m.ms);
        c.run.waitMs = std::min(c.run.waitMs, m.waitMs);
        c.run.peakMB = std::max(c.run.peakMB, m.peakMB);
        c.run.growthMB = std::max(c.run.growthMB, m.growthMB);
    }
    return c;
}

void WriteProject(frmMain &w, const QString &path, const QStringList &files)
{
    QVector<Animation> anims(1);
    anims[0].SetFrameCount(int(files.size()));
    for (int i = 0; i < files.size(); ++i)
        anims[0].FrameList[i + 1] = {files[i], QString(), QString::number(i + 1)};
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(WriteProject3(w.ReadFields(), anims)) < 0)
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
}

// The main window's Open command, the file dialog answered with the path.
void Open(frmMain &w, const QString &path)
{
    ProjectDirty = false;  // no save prompt for the project before
    SetModalHandler([path](QDialog *d) {
        auto *fd = qobject_cast<QFileDialog *>(d);
        if (!fd)
            return int(QDialog::Rejected);
        fd->selectFile(path);
        Confirmed.start();
        return int(QDialog::Accepted);
    });
    w.elatool_Click(2);
    SetModalHandler({});
}

void Check(bool ok, const char *what)
{
    if (!ok)
        std::fprintf(stderr, "failed: %s\n", what);
}

void Line(const char *what, int frames, const Measure &m, const Measure &decode)
{
    const double ratio = m.ms / decode.ms;
    std::printf("  %-34s %6d frames %8.1f ms %6.3f ms/frame  x%.2f of decoding%s  peak %6.1f MB (+%.1f)\n",
                what, frames, m.ms, m.ms / frames, ratio, ratio <= DecodeTarget ? "" : " (over target)", m.peakMB,
                m.growthMB);
}

void DecodeLine(int frames, const Measure &m)
{
    std::printf("  %-34s %6d frames %8.1f ms %6.3f ms/frame                    peak %6.1f MB (+%.1f)\n",
                "decoding at thumbnail size alone", frames, m.ms, m.ms / frames, m.peakMB, m.growthMB);
}

// An applet container that is always ready and starts at once: the preview
// is measured up to the page's handover.
class StandInContainer : public AppletContainer {
public:
    bool Ready() const override { return true; }
    bool Start() override { return true; }
    void Stop() override {}
};

// cp of the files into an empty directory, in ms.
double CopyWithCp(const QStringList &files, const QString &dir)
{
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    QElapsedTimer t;
    t.start();
    const int rc = QProcess::execute(QStringLiteral("cp"), QStringList(files) << dir);
    const double ms = t.nsecsElapsed() / 1e6;
    Check(rc == 0, "cp of the frame files");
    return ms;
}

// A ".vk3" of many long sequences whose every frame, link and order line is
// one character and a line feed: the frames name files that do not exist.
QByteArray CraftedProject(frmMain &w)
{
    QVector<Animation> anims(CraftedSequences);
    QByteArray bytes = WriteProject3(w.ReadFields(), anims);
    // Each sequence's block begins with its frame count: 0 becomes the most
    // frames a sequence holds, followed by their lines.
    QByteArray frames;
    frames.reserve(CraftedFrames * 6);
    for (int j = 0; j < CraftedFrames; ++j)
        frames += "x\nx\nx\n";
    for (int i = CraftedSequences - 1; i >= 0; --i) {
        const QByteArray count = "TotalFrames_" + QByteArray::number(i) + ": 0\r\n";
        const qsizetype at = bytes.indexOf(count);
        if (at < 0) {
            Check(false, "crafted project's frame count line");
            continue;
        }
        bytes.replace(at, count.size(),
                      "TotalFrames_" + QByteArray::number(i) + ": " + QByteArray::number(CraftedFrames) + "\r\n" + frames);
    }
    return bytes;
}

// The yardstick: the file's lines read, and each frame's file looked for once.
int ReadAndLook(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = f.readAll();
    int found = 0;
    qsizetype start = 0;
    bool inFrames = false;
    qsizetype framesLeft = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        const QByteArrayView text(bytes.constData() + start, end - start);
        if (inFrames) {
            // Frame, link and order: the frame's file is the first of three.
            if (framesLeft % 3 == 0 && QFileInfo(QString::fromUtf8(text.size() > 14 ? text.sliced(14) : QByteArrayView())).isFile())
                ++found;
            if (--framesLeft == 0)
                inFrames = false;
        } else if (text.startsWith("TotalFrames_")) {
            framesLeft = 3 * qsizetype(CraftedFrames);
            inFrames = true;
        }
        start = end + 1;
    }
    return found;
}


// Open of a crafted project in a fresh window: 100 sequences of 32,767
// frames that do not exist, beside reading its lines and looking once for
// each frame's file.
int RunCrafted()
{
    QTemporaryDir program;
    UseProgramDir(program);
    QTemporaryDir data;
    frmMain w;
    w.EndProgram = [] {};
    w.Form_Load();
    const auto clear = [&] {
        ProjectDirty = false;
        w.ClearFields();
    };
    const double startMB = StatusMB("VmRSS:");
    // Open of a crafted project: 100 sequences of 32,767 frames that do not exist.
    const QString crafted = data.filePath(QStringLiteral("crafted.vk3"));
    {
        QFile f(crafted);
        if (!f.open(QIODevice::WriteOnly) || f.write(CraftedProject(w)) < 0)
            std::fprintf(stderr, "could not write %s\n", qPrintable(crafted));
    }
    const double fileMB = QFileInfo(crafted).size() / 1048576.0;
    Measure look;
    int foundFrames = 0;
    look = Run(1, [] {}, [&] { foundFrames = ReadAndLook(crafted); });
    Check(foundFrames == 0, "no frame file of the crafted project exists");
    const Measure openCrafted = Run(1, clear, [&] { Open(w, crafted); });
    Check(Animations.size() == CraftedSequences, "the crafted project opened");
    const double craftedRatio = openCrafted.waitMs / look.ms;
    // The memory the Open takes, over the file's size: what the program held
    // before (its libraries and window) is the same for any file.
    const double memoryRatio = openCrafted.growthMB / fileMB;
    std::printf("\nOpen of a crafted project (%.1f MB, %d sequences of %d frames that do not exist; one run)\n"
                "  reading its lines, looking once for each frame  %8.1f ms  peak %6.1f MB (+%.1f)\n"
                "  Open, after choosing the file                   %8.1f ms  peak %6.1f MB (+%.1f)\n"
                "  x%.2f the time (target x%.0f)%s; the Open's peak growth x%.1f the file (target x%.0f)%s;\n"
                "  the whole program's peak x%.1f the file, with %.1f MB resident before the Open\n",
                fileMB, CraftedSequences, CraftedFrames, look.ms, look.peakMB, look.growthMB, openCrafted.waitMs,
                openCrafted.peakMB, openCrafted.growthMB, craftedRatio, CraftedTarget,
                craftedRatio <= CraftedTarget ? "" : " (over target)", memoryRatio, CraftedMemoryTarget,
                memoryRatio <= CraftedMemoryTarget ? "" : " (over target)", openCrafted.peakMB / fileMB, startMB);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--crafted") == 0)
        return RunCrafted();

    QTemporaryDir program;
    UseProgramDir(program);
    QTemporaryDir data;
    std::printf("writing %d GIF and JPEG files of %dx%d ...\n", LargeProject + AddedFrames, PictureWidth,
                PictureHeight);
    // The frames in a folder of their own, as a user keeps them: the Open
    // dialog lists the projects' folder, not 10,000 pictures.
    const QString frames = data.filePath(QStringLiteral("frames"));
    QDir().mkpath(frames);
    const QStringList all = MakeFiles(frames, LargeProject);
    const QStringList added = MakeFiles(frames, AddedFrames, LargeProject);
    const QStringList small = all.mid(0, SmallProject);

    frmMain w;
    w.EndProgram = [] {};
    w.Form_Load();
    const QSize area = w.ThumbnailArea();
    const QString smallPath = data.filePath(QStringLiteral("small.vk3"));
    const QString largePath = data.filePath(QStringLiteral("large.vk3"));
    WriteProject(w, smallPath, small);
    WriteProject(w, largePath, all);
    std::printf("thumbnail display area %dx%d pixels; best of the rounds; peak is the resident memory\n"
                "while the case runs, (+) its growth over the start of the case\n\n",
                area.width(), area.height());
    std::printf("start: resident %.1f MB\n\n", StatusMB("VmRSS:"));

    const auto clear = [&] {
        ProjectDirty = false;
        w.ClearFields();
    };
    const auto addAll = [&] {
        for (const QString &f : added)
            AddFrameFile(f);
    };

    // Opening: ClearFields first, so each Open starts from the same empty window.
    const Case openSmall = Compare(5, small, area, clear, [&] { Open(w, smallPath); });
    Check(FramesShown == SmallProject, "1,000 frames shown");
    const Case openLarge = Compare(3, all, area, clear, [&] { Open(w, largePath); });
    Check(FramesShown == LargeProject, "10,000 frames shown");

    // Adding to the end of the long strip, then to an empty sequence.
    const Case addLong = Compare(3, added, area, [&] { Open(w, largePath); }, addAll);
    Check(FramesShown == LargeProject + AddedFrames, "frames added to the long strip");
    const Case addEmpty = Compare(5, added, area, clear, addAll);
    Check(FramesShown == AddedFrames, "frames added to an empty sequence");

    // Switching from a new, empty sequence back to the long one.
    Open(w, largePath);
    ReturnToEventLoop();
    const Case switchLong = Compare(3, all, area, [&] { w.cmdAddAnimation->click(); },
                                    [&] { w.cmbCurrentAnimation->setCurrentRow(0); });
    Check(FramesShown == LargeProject, "switched to the long sequence");
    const int controls = int(w.ledframe.size() + w.lblFrame.size());

    // The dialog itself takes the same time for any project (tens of ms to
    // build and list its folder); the wait after choosing the file is the
    // project's and the strip's.
    const auto waited = [](const Measure &m) {
        Measure r = m;
        r.ms = m.waitMs;
        return r;
    };
    std::printf("Opening a project through the Open command\n");
    DecodeLine(SmallProject, openSmall.decode);
    Line("Open, after choosing the file", SmallProject, waited(openSmall.run), openSmall.decode);
    Line("Open, the whole command", SmallProject, openSmall.run, openSmall.decode);
    DecodeLine(LargeProject, openLarge.decode);
    Line("Open, after choosing the file", LargeProject, waited(openLarge.run), openLarge.decode);
    Line("Open, the whole command", LargeProject, openLarge.run, openLarge.decode);
    const double growth = openLarge.run.waitMs / openSmall.run.waitMs;
    std::printf("  10,000 frames take x%.2f the time of 1,000 after choosing the file, x%.2f for the whole\n"
                "  command (target x%.0f)%s\n\n",
                growth, openLarge.run.ms / openSmall.run.ms, LengthTarget,
                growth <= LengthTarget ? "" : " (over target)");
    std::printf("Adding %d frames\n", AddedFrames);
    DecodeLine(AddedFrames, addEmpty.decode);
    Line("adding to an empty sequence", AddedFrames, addEmpty.run, addEmpty.decode);
    DecodeLine(AddedFrames, addLong.decode);
    Line("adding after 10,000 frames", AddedFrames, addLong.run, addLong.decode);
    std::printf("\nSwitching sequences\n");
    DecodeLine(LargeProject, switchLong.decode);
    Line("switching to a sequence of 10,000", LargeProject, switchLong.run, switchLong.decode);
    std::printf("\nstrip controls in the window with 10,000 frames: %d (templates included)\n", controls);

    // The first in-window preview: every frame is copied into the emptied
    // temporary directory beside the page.
    w.SetPreviewContainer(new StandInContainer);
    const QString cpDir = data.filePath(QStringLiteral("copied"));
    struct PreviewCase {
        int frames;
        Measure preview;
        double cpMs;
    };
    QList<PreviewCase> previews;
    for (const auto &[path, files] : {std::pair{smallPath, small}, std::pair{largePath, all}}) {
        Open(w, path);  // a new project: the temporary directory is emptied
        w.tabMain->setCurrentIndex(frmMain::PagePreview);
        ReturnToEventLoop();
        const Measure m = Run(1, [] {}, [&] { w.cmdPreview_Click(); });
        Check(QDir(TempDir()).entryList(QDir::Files).size() >= files.size(), "the frames copied for the preview");
        previews << PreviewCase{int(files.size()), m, CopyWithCp(files, cpDir)};
    }
    std::printf("\nThe first in-window preview (one run each)\n");
    for (const PreviewCase &p : previews) {
        const double ratio = p.preview.ms / p.cpMs;
        std::printf("  %6d frames: preview %8.1f ms, cp of the same files %8.1f ms, x%.2f of cp (target x%.0f)%s"
                    "  peak %6.1f MB (+%.1f)\n",
                    p.frames, p.preview.ms, p.cpMs, ratio, CopyTarget, ratio <= CopyTarget ? "" : " (over target)",
                    p.preview.peakMB, p.preview.growthMB);
    }
    const double previewGrowth = previews[1].preview.ms / previews[0].preview.ms;
    std::printf("  10,000 frames take x%.2f the time of 1,000 (target x%.0f)%s\n", previewGrowth, LengthTarget,
                previewGrowth <= LengthTarget ? "" : " (over target)");

    // The crafted project opens in a program of its own, so that its peak
    // memory is that of a program which opened nothing before.
    std::fflush(stdout);
    QProcess::execute(QCoreApplication::applicationFilePath(), {QStringLiteral("--crafted")});
    std::printf("end: resident %.1f MB, peak %.1f MB since the last case began\n", StatusMB("VmRSS:"),
                StatusMB("VmHWM:"));
    return 0;
}
