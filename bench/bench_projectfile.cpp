// Writes and reads back ".vk3" projects of 1,000 and 10,000 frames with the
// file writer and reader alone, and checks that the cost grows linearly.
// Then opens hostile files of 200 MB of line feeds through the open
// procedures and measures the time and the peak memory each takes, which
// must stay under four times the file's size.
#include "editor/projectwindow.h"
#include "platform/messages.h"
#include "project/projectformat.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Sequences = 10;
constexpr int Runs = 7;
// Ten times the frames should take about ten times as long; 12 leaves room for noise, while
// quadratic growth would come near 100.
constexpr double AllowedRatio = 12.0;

MainFields fields()
{
    MainFields f;
    f.caption = QStringLiteral("Velk Animator - /home/user/web/show.vk3");
    f.txtprop[0] = QStringLiteral("468");
    f.txtprop[1] = QStringLiteral("60");
    f.txtprop[2] = QStringLiteral("255,255,255");
    f.txtEffect[0] = QStringLiteral("100");
    f.cmbCollision.items = QStringList{QStringLiteral("Overlap"), QStringLiteral("Bounce"), QStringLiteral("Go To URL")};
    f.cmbCollision.index = 0;
    f.cmbRollover.items = QStringList{QStringLiteral("True"), QStringLiteral("False")};
    f.cmbRollover.index = 1;
    // The names count down, so the priority list starts with "Animation 10" and ends with
    // "Animation 1".
    for (int i = Sequences; i >= 1; --i)
        f.cmbPriority.items << QStringLiteral("Animation %1").arg(i);
    return f;
}

QVector<Animation> project(int frames)
{
    QVector<Animation> anims(Sequences);
    for (int i = 0; i < Sequences; ++i) {
        Animation &a = anims[i];
        // The frame count should be a multiple of Sequences, since the division drops a remainder:
        // 1,000 frames give 100 for each sequence.
        const int n = frames / Sequences;
        a.SetFrameCount(n);
        // Frame entries are counted from 1; entry 0 is left as SetFrameCount made it.
        for (int j = 1; j <= n; ++j) {
            FrameEntry &e = a.FrameList[j];
            e.ImageFile = QStringLiteral("/home/user/web/images/seq%1/frame%2.gif").arg(i).arg(j);
            // Every fourth frame gets a link, so both empty and filled addresses are written and
            // read: 25 of 100 frames have one.
            e.LinkURL = j % 4 == 0 ? QStringLiteral("http://www.example.com/page%1.html").arg(j) : QString();
            e.Order = QString::number(j);
        }
        a.HDirection = 1;
        a.HSpeed = 5;
        a.Repeat = QStringLiteral("3");
    }
    return anims;
}

struct Timing {
    double writeMs = 0;
    double readMs = 0;
    qsizetype bytes = 0;
    double total() const { return writeMs + readMs; }
};

// The fastest of several runs, so that a stray pause does not count.
Timing measure(int frames)
{
    const MainFields f = fields();
    const QVector<Animation> anims = project(frames);
    Timing best;
    best.writeMs = best.readMs = 1e300;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer t;
        t.start();
        const QByteArray bytes = WriteProject3(f, anims);
        const double w = t.nsecsElapsed() / 1e6;

        // The target record is prepared before the timer restarts, so copying it is not charged to
        // the reader.
        MainFields back = f;
        QVector<Animation> read;
        t.restart();
        const bool ok = ReadProject3(bytes, back, read);
        const double r = t.nsecsElapsed() / 1e6;
        // A bad read ends the program with code 2, which keeps it apart from code 1 for a ratio
        // over the limit. The frame count is checked on the first sequence.
        if (!ok || read.size() != Sequences || read[0].FrameCount() != frames / Sequences) {
            std::printf("read back failed for %d frames\n", frames);
            std::exit(2);
        }
        // The two minima are kept apart, so the best write and the best read may come from
        // different runs.
        best.writeMs = std::min(best.writeMs, w);
        best.readMs = std::min(best.readMs, r);
        best.bytes = bytes.size();
    }
    return best;
}

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 when unknown.
long long statusKb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray want = QByteArray(field) + ':';
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(want))
            return line.mid(want.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Starts the peak-memory mark afresh at the present use.
bool resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

constexpr double AllowedMemoryRatio = 4.0;

struct Hostile {
    const char *name;
    QByteArray head; // before the filler lines
    bool version2;
    QByteArray line = "\n"; // the filler line, repeated to 200 MB
    bool refuse = true;      // false: a positional format cannot tell it from a project
};

// Opens each hostile file and prints its time and peak memory; false when
// one was accepted or took more than the allowed memory.
bool measureHostileFiles()
{
    constexpr qsizetype Feeds = 200LL * 1024 * 1024;
    QTemporaryDir dir;
    SetMessageHandler([](const MessageRecord &) { return int(Msg::Ok); });
    bool ok = true;
    std::printf("\nhostile file                 MB     ms        peak MB   ratio\n");
    for (const Hostile &h : {Hostile{"line feeds (.vk3)", {}, false}, Hostile{"line feeds (.vkr)", {}, true},
                             Hostile{"title, line feeds (.vk3)", "Velk Title:   Velk 3 Animation\r\n", false},
                             Hostile{"title, Latin-1 lines (.vk3)", "Velk Title:   Velk 3 Animation\r\n", false,
                                     "\xe9\n", false}}) {
        const QString path = dir.filePath(h.version2 ? QStringLiteral("hostile.vkr") : QStringLiteral("hostile.vk3"));
        {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly))
                return false;
            f.write(h.head);
            const QByteArray chunk = h.line.repeated((1 << 20) / h.line.size());
            for (qsizetype done = 0; done < Feeds; done += chunk.size())
                f.write(chunk);
        }
        const double fileMb = (h.head.size() + Feeds) / 1048576.0;
        const bool peakKnown = resetPeak();
        const long long before = statusKb("VmRSS");
        QElapsedTimer t;
        t.start();
        if (h.version2)
            LoadProject2(path);
        else
            LoadProject3(path);
        const double ms = t.nsecsElapsed() / 1e6;
        const double peakMb = (statusKb("VmHWM") - before) / 1024.0;
        const double ratio = peakMb / fileMb;
        const bool refused = ProjectPath().isEmpty();
        const bool fits = peakKnown && ratio < AllowedMemoryRatio;
        std::printf("%-28s %-6.0f %-9.1f %-9.1f %-5.2f %s%s\n", h.name, fileMb, ms, peakMb, ratio,
                    refused ? "refused" : h.refuse ? "ACCEPTED" : "read", fits ? "" : peakKnown ? " TOO MUCH MEMORY" : " (peak unknown)");
        ok = ok && (refused || !h.refuse) && fits;
        QFile::remove(path);
    }
    SetMessageHandler({});
    return ok;
}

} // namespace

int main()
{
    const Timing small = measure(1000);
    const Timing large = measure(10000);
    std::printf("frames   bytes      write ms   read ms    total ms\n");
    for (const auto &[frames, t] : {std::pair{1000, small}, std::pair{10000, large}})
        std::printf("%-8d %-10lld %-10.3f %-10.3f %-10.3f\n", frames, static_cast<long long>(t.bytes),
                    t.writeMs, t.readMs, t.total());
    const double ratio = large.total() / small.total();
    std::printf("ratio 10,000 / 1,000 frames: %.2f (limit %.0f) %s\n", ratio, AllowedRatio,
                ratio <= AllowedRatio ? "OK" : "TOO SLOW");
    const bool hostileOk = measureHostileFiles();
    std::printf("hostile files: peak memory limit %.0f x the file's size %s\n", AllowedMemoryRatio,
                hostileOk ? "OK" : "FAILED");
    return ratio <= AllowedRatio && hostileOk ? 0 : 1;
}
