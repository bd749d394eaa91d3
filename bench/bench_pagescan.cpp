// The page check's scan on large and hostile pages: a very long attribute
// value full of "&", tens of thousands of file names, a reference climbing
// far up, a page of nothing but tags, and whole pages of 1 MB and 10 MB read,
// scanned and checked against files on disk. Each case runs at
// two sizes, ten times apart, and prints how much longer the larger one took.
// Last, the main window's Check-It command, once each, on pages of 1,000 and
// 10,000 missing references (every box answered through the message seam).
#include "benchenv.h"
#include "editor/frmmain.h"
#include "platform/messages.h"
#include "publish/appletscan.h"
#include "shell/globals.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int Runs = 5;
constexpr double AllowedRatio = 15.0;

// The fastest of a few runs, in milliseconds.
double fastest(const std::function<void()> &run)
{
    double best = 1e300;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

QString applet(const QString &params)
{
    return QStringLiteral("<applet code=\"mova3simple.class\" width=\"468\" height=\"60\">\r\n") + params
        + QStringLiteral("</applet>\r\n");
}

QString longValuePage(int amps)
{
    return applet(QStringLiteral("<param name=\"text\" value=\"") + QString(amps, QLatin1Char('&'))
                  + QStringLiteral("\">\r\n"));
}

// names parameters of one file each, every name twice.
QString manyParamsPage(int names)
{
    QString params;
    for (int i = 0; i < names; ++i)
        params += QStringLiteral("<param name=\"f%1\" value=\"images/f%2.gif\">\r\n").arg(i).arg(i / 2);
    return applet(params);
}

// One parameter whose value lists names files.
QString longListPage(int names)
{
    QString value;
    for (int i = 0; i < names; ++i)
        value += QStringLiteral("images/f%1.gif, ").arg(i);
    return applet(QStringLiteral("<param name=\"frames\" value=\"") + value + QStringLiteral("\">\r\n"));
}

constexpr int SiteFiles = 2000;

// A page of about bytes characters: text with character references and
// applets whose parameters name the site's files.
QByteArray sitePage(qsizetype bytes)
{
    QString page = QStringLiteral("<html><head><title>Show &amp; tell</title></head><body>\n");
    int k = 0;
    while (page.size() < bytes) {
        page += QStringLiteral("<p>Some text &lt;with&gt; references &#65;&#x42; and a <a href=\"page%1.html\">link</a>.</p>\n")
                    .arg(k);
        QString params;
        for (int j = 0; j < 5; ++j, ++k)
            params += QStringLiteral("<param name=\"image%1\" value=\"images/f%2.gif\">\n").arg(j).arg(k % SiteFiles);
        params += QStringLiteral("<param name=\"link\" value=\"http://www.example.com/%1.html\">\n").arg(k);
        page += applet(params);
    }
    page += QStringLiteral("</body></html>\n");
    return page.toUtf8();
}

// The steps of the page check without its message boxes; the number of problems.
int checkPage(const QString &path)
{
    QString text;
    if (!ReadPageText(path, text))
        return -1;
    AppletRefs.clear();
    ScanAppletTags(text);
    int problems = 0;
    for (const QString &ref : QStringList(AppletRefs)) {
        PageProblem problem;
        if (CheckAppletRef(path, ref, problem))
            ++problems;
    }
    return problems;
}

// Peak resident memory (Linux), in MB; reset before a case.
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}
double peakMB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// A page of missing references, half pictures and half class files, in
// the site's folder beside its other files.
void writeMissingPage(const QString &path, int refs)
{
    QByteArray page = "<html><body>\r\n<applet code=\"mova3simple.class\" width=\"468\" height=\"60\">\r\n";
    for (int i = 0; i < refs; ++i)
        page += "<param name=\"p" + QByteArray::number(i) + "\" value=\"gone/f" + QByteArray::number(i)
            + (i % 2 ? ".class" : ".gif") + "\">\r\n";
    page += "</applet>\r\n</body></html>\r\n";
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(page);
}

// The main window's Check-It, the dialog answered with path and every box
// with OK; the time in ms and the number of boxes.
double checkItThroughWindow(frmMain &w, const QString &path, int &boxes, double &peak)
{
    boxes = 0;
    SetModalHandler([path](QDialog *d) {
        auto *fd = qobject_cast<QFileDialog *>(d);
        if (!fd)
            return int(QDialog::Rejected);
        fd->selectFile(path);
        return int(QDialog::Accepted);
    });
    SetMessageHandler([&boxes](const MessageRecord &) {
        ++boxes;
        return int(Msg::Ok);
    });
    QCoreApplication::processEvents();
    resetPeak();
    QElapsedTimer t;
    t.start();
    w.cmdCheckIt_Click();
    const double ms = t.nsecsElapsed() / 1e6;
    peak = peakMB();
    SetModalHandler({});
    SetMessageHandler({});
    return ms;
}

struct Case {
    const char *name;
    qsizetype small, large;
    double smallMs = 0, largeMs = 0;
    double ratio() const { return largeMs / std::max(smallMs, 1e-3); }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QList<Case> cases;

    {
        Case c{"attribute of \"&\" (characters)", 40000, 400000};
        const QString small = longValuePage(int(c.small)), large = longValuePage(int(c.large));
        c.smallMs = fastest([&] { CollectAppletRefs(small); });
        c.largeMs = fastest([&] { CollectAppletRefs(large); });
        cases << c;
    }
    {
        Case c{"parameters, each name twice", 4000, 40000};
        const QString small = manyParamsPage(int(c.small)), large = manyParamsPage(int(c.large));
        c.smallMs = fastest([&] { AppletRefs.clear(); ScanAppletTags(small); });
        c.largeMs = fastest([&] { AppletRefs.clear(); ScanAppletTags(large); });
        if (AppletRefs.size() != c.large / 2 + 1)
            std::printf("wrong number of references: %lld\n", static_cast<long long>(AppletRefs.size()));
        cases << c;
    }
    {
        Case c{"names in one value", 4000, 40000};
        const QString small = longListPage(int(c.small)), large = longListPage(int(c.large));
        c.smallMs = fastest([&] { AppletRefs.clear(); ScanAppletTags(small); });
        c.largeMs = fastest([&] { AppletRefs.clear(); ScanAppletTags(large); });
        cases << c;
    }

    {
        Case c{"page of bare tags (bytes)", 1000000, 10000000};
        const QString small = QStringLiteral("<b>").repeated(c.small / 3), large = QStringLiteral("<b>").repeated(c.large / 3);
        c.smallMs = fastest([&] { AppletRefs.clear(); ScanAppletTags(small); });
        c.largeMs = fastest([&] { AppletRefs.clear(); ScanAppletTags(large); });
        cases << c;
    }

    QTemporaryDir site;
    QDir().mkpath(site.filePath(QStringLiteral("images")));
    for (int i = 0; i < SiteFiles; ++i) {
        QFile f(site.filePath(QStringLiteral("images/f%1.gif").arg(i)));
        if (!f.open(QIODevice::WriteOnly))
            return 2;
        f.write("GIF89a");
    }
    QFile cls(site.filePath(QStringLiteral("mova3simple.class")));
    if (!cls.open(QIODevice::WriteOnly))
        return 2;
    cls.close();
    int problems = 0;
    {
        // A reference that climbs far above the page: the check resolves it
        // against the page's directory and reports it missing.
        Case c{"\"../\" in one reference", 30000, 300000};
        const QString page = site.filePath(QStringLiteral("climb.htm"));
        const auto climb = [&](qsizetype n) {
            return applet(QStringLiteral("<param name=\"p\" value=\"") + QStringLiteral("../").repeated(n)
                          + QStringLiteral("x.gif\">\r\n"));
        };
        const QString small = climb(c.small), large = climb(c.large);
        c.smallMs = fastest([&] { AppletRefs.clear(); ScanAppletTags(small); RefLocalPath(page, AppletRefs.value(0)); });
        c.largeMs = fastest([&] { AppletRefs.clear(); ScanAppletTags(large); RefLocalPath(page, AppletRefs.value(0)); });
        cases << c;
    }
    {
        Case c{"page checked (bytes)", 1000000, 10000000};
        const QString small = site.filePath(QStringLiteral("small.htm")), large = site.filePath(QStringLiteral("large.htm"));
        for (const auto &[path, size] : {std::pair{small, c.small}, std::pair{large, c.large}}) {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly))
                return 2;
            f.write(sitePage(size));
        }
        c.smallMs = fastest([&] { problems += checkPage(small); });
        c.largeMs = fastest([&] { problems += checkPage(large); });
        cases << c;
    }

    std::printf("%-32s %-10s %-10s %-10s %-10s %s\n", "case", "size", "ms", "size x10", "ms", "ratio");
    bool ok = problems == 0;
    for (const Case &c : cases) {
        std::printf("%-32s %-10lld %-10.1f %-10lld %-10.1f %.1f\n", c.name, static_cast<long long>(c.small),
                    c.smallMs, static_cast<long long>(c.large), c.largeMs, c.ratio());
        ok = ok && c.ratio() <= AllowedRatio;
    }
    if (problems != 0)
        std::printf("the site page reported %d problems\n", problems);

    // Check-It through the window, once each.
    QTemporaryDir program;
    UseProgramDir(program);
    frmMain w;
    w.EndProgram = [] {};
    w.Form_Load();
    QDir().mkpath(site.filePath(QStringLiteral("gone")));
    const QString smallMissing = site.filePath(QStringLiteral("missing1000.htm"));
    const QString largeMissing = site.filePath(QStringLiteral("missing10000.htm"));
    writeMissingPage(smallMissing, 1000);
    writeMissingPage(largeMissing, 10000);
    int smallBoxes = 0, largeBoxes = 0;
    double smallPeak = 0, largePeak = 0;
    const double smallCheck = checkItThroughWindow(w, smallMissing, smallBoxes, smallPeak);
    const double largeCheck = checkItThroughWindow(w, largeMissing, largeBoxes, largePeak);
    const double checkRatio = largeCheck / std::max(smallCheck, 1e-3);
    std::printf("\nCheck-It through the main window (one run each; every box answered OK)\n"
                "  %6d missing references: %8.1f ms, %d boxes, peak %.1f MB\n"
                "  %6d missing references: %8.1f ms, %d boxes, peak %.1f MB\n"
                "  x%.1f the time for ten times the references (target x11)%s\n",
                1000, smallCheck, smallBoxes, smallPeak, 10000, largeCheck, largeBoxes, largePeak, checkRatio,
                checkRatio <= 11.0 ? "" : " (over target)");
    ok = ok && checkRatio <= 11.0 && smallBoxes == 1000 && largeBoxes == 10000;
    std::printf("every case within %.0fx for ten times the size: %s\n", AllowedRatio, ok ? "OK" : "TOO SLOW");
    return ok ? 0 : 1;
}
