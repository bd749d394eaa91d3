// Frame strip figures: adding 500 frames of 320x240 to one sequence and
// switching between two such sequences, beside the time that decoding the
// same files at thumbnail size alone takes. Prints figures; checks nothing.
#include "editor/frmmain.h"
#include "project/frames.h"
#include "project/model.h"
#include "shell/globals.h"
#include "tests/gifmaker.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Number of files per format, the count each sequence is checked against and the divisor for the
// ms/frame figure.
constexpr int FrameCount = 500;
constexpr int Rounds = 7;

// Writes f000 to f499 with the given extension; "gif" uses WriteGifFile and anything else is saved
// as JPEG at quality 85. Hues step by 7 and wrap at 360, so f051 has 357 and f052 has 4. A failed
// write is reported, but its path stays in the list.
QStringList MakeFiles(const QString &dir, const char *ext)
{
    QStringList files;
    for (int i = 0; i < FrameCount; ++i) {
        const QString path = QStringLiteral("%1/f%2.%3").arg(dir).arg(i, 3, 10, QLatin1Char('0')).arg(ext);
        QImage img = TestPicture(320, 240, QColor::fromHsv((i * 7) % 360, 200, 220));
        const bool ok = qstrcmp(ext, "gif") == 0 ? WriteGifFile(img, path) : img.save(path, "JPEG", 85);
        if (!ok)
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        files << path;
    }
    return files;
}

double Milliseconds(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e6;
}

// What returning to the event loop does after a handler: pending events
// run and the strip members that were let go are deleted.
void ReturnToEventLoop()
{
    QCoreApplication::processEvents();
    // processEvents does not deliver deferred deletions here, so they are sent explicitly;
    // otherwise the cost of deleting old strip members would be missing from the figures.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The fastest round is the one least disturbed by other load on the machine. The vector must not
// be empty, which holds as long as Rounds is at least 1.
double Best(const std::vector<double> &v)
{
    return *std::min_element(v.begin(), v.end());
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

// 250 ms against 200 ms of decoding prints 0.500 ms/frame and a ratio of 1.25. The decoding rows
// are compared with themselves and show 1.00.
void Report(const char *what, double ms, double decodeMs)
{
    std::printf("  %-34s %8.1f ms  %7.3f ms/frame   ratio to decoding %.2f\n", what, ms,
                ms / FrameCount, ms / decodeMs);
}

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform when QApplication is constructed, so this has to come first. A value
    // already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    // Program directory and settings file are temporary, so the run does not write to a real
    // settings file. They are set before the form is created and loaded.
    QTemporaryDir program;
    SetProgramDir(program.path());
    IniFile = program.filePath(QStringLiteral("velk.ini"));
    {
        // The enclosing block closes the file, and so flushes it, before Form_Load runs.
        QFile ini(IniFile);
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[General]\r\nINI_GEN_TUTORIAL=Yes\r\n");
    }
    QTemporaryDir data;
    std::printf("writing %d JPEG and %d GIF files of 320x240 ...\n", FrameCount, FrameCount);
    const QStringList jpegs = MakeFiles(data.path(), "jpg");
    const QStringList gifs = MakeFiles(data.path(), "gif");

    frmMain w;
    w.EndProgram = [] {};
    w.Form_Load();
    // Taken after Form_Load from the label of frame 0, so the decoding baseline scales to the
    // strip's own display area.
    const QSize area = w.ledframe.value(0)->contentsRect().size();
    std::printf("thumbnail display area %dx%d pixels; best of %d rounds\n\n", area.width(), area.height(),
                Rounds);

    std::vector<double> decJ, decG, addJ, addG, toJ, toG;
    for (int r = 0; r < Rounds; ++r) {
        // Decoding is timed in every round next to the other work, so both meet similar conditions
        // on the machine.
        decJ.push_back(Milliseconds([&] { DecodeAll(jpegs, area); }));
        decG.push_back(Milliseconds([&] { DecodeAll(gifs, area); }));

        // Clearing and its deletions happen outside the timed part; each round starts from cleared
        // fields.
        w.ClearFields();
        ReturnToEventLoop();
        addJ.push_back(Milliseconds([&] {
            for (const QString &f : jpegs)
                AddFrameFile(f);
            ReturnToEventLoop();
        }));
        // Starts the second sequence, so the GIF files land in Animations[1] while the JPEG files
        // stay in Animations[0].
        w.cmdAddAnimation->click();
        ReturnToEventLoop();
        addG.push_back(Milliseconds([&] {
            for (const QString &f : gifs)
                AddFrameFile(f);
            ReturnToEventLoop();
        }));
        if (Animations[0].FrameCount() != FrameCount || Animations[1].FrameCount() != FrameCount)
            std::fprintf(stderr, "frames missing\n");

        // Switching empties the strip (the old members are deleted once the
        // handler returns) and loads the other sequence's frames.
        toJ.push_back(Milliseconds([&] {
            // The GIF sequence was filled last, so row 0 is a real change of selection; setting
            // the row that is already current would emit no signal and time nothing. The switch to
            // row 1 then is a real change too.
            w.cmbCurrentAnimation->setCurrentRow(0);
            ReturnToEventLoop();
        }));
        toG.push_back(Milliseconds([&] {
            w.cmbCurrentAnimation->setCurrentRow(1);
            ReturnToEventLoop();
        }));
        // Checked after the last switch, when the strip should hold the GIF sequence; a mismatch
        // is only printed and the run goes on.
        if (FramesShown != FrameCount)
            std::fprintf(stderr, "strip shows %d frames\n", int(FramesShown));
    }

    std::printf("JPEG frames\n");
    Report("decoding at thumbnail size alone", Best(decJ), Best(decJ));
    Report("adding to a sequence", Best(addJ), Best(decJ));
    Report("switching to the sequence", Best(toJ), Best(decJ));
    std::printf("GIF frames\n");
    Report("decoding at thumbnail size alone", Best(decG), Best(decG));
    Report("adding to a sequence", Best(addG), Best(decG));
    Report("switching to the sequence", Best(toG), Best(decG));
    return 0;
}
