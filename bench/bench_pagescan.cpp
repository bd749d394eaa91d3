// The page check's scan on large and hostile pages: a very long attribute
// value full of "&", tens of thousands of file names, a reference climbing
// far up, a page of nothing but tags, and whole pages of 1 MB and 10 MB read,
// scanned and checked against files on disk. Each case runs at
// two sizes, ten times apart, and prints how much longer the larger one took.
#include "publish/appletscan.h"

#include <QDir>
#include <QElapsedTimer>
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

struct Case {
    const char *name;
    qsizetype small, large;
    double smallMs = 0, largeMs = 0;
    double ratio() const { return largeMs / std::max(smallMs, 1e-3); }
};

} // namespace

int main()
{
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
    std::printf("every case within %.0fx for ten times the size: %s\n", AllowedRatio, ok ? "OK" : "TOO SLOW");
    return ok ? 0 : 1;
}
