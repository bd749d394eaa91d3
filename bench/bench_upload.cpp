// Uploads 200 files of 100 KB to pyftpdlib and to vsftpd on loopback through
// the upload window's "&Send File(s)", and the same files with `curl -T` in
// one connection, in one run; prints both times and their ratio (the
// window's Send should stay within 1.1 times curl's). The window runs twice:
// never shown (offscreen), and shown on a real X display, where painting
// its labels and bar costs what the user sees; without DISPLAY the
// benchmark starts its own Xvfb when there is one, and skips that run with a
// message otherwise.
#include "ftpserver_fixture.h"
#include "platform/ftpclient.h"
#include "platform/messages.h"
#include "publish/frmupload.h"
#include "publish/uploadlist.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr int Files = 200;
constexpr int FileSize = 100 * 1024;
constexpr int Rounds = 5;  // curl now and then waits a second or more: the best of several counts
constexpr double AllowedRatio = 1.1;
const char *const ShownArg = "--shown";

QByteArray content(int n)
{
    QByteArray b(FileSize, '\0');
    quint32 x = 2463534242u + quint32(n);
    for (char &c : b) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x & 0xFF);
    }
    return b;
}

bool sameFiles(const QStringList &local, const QString &remoteDir)
{
    for (const QString &path : local) {
        QFile a(path);
        QFile b(remoteDir + QLatin1Char('/') + QFileInfo(path).fileName());
        if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.readAll() != b.readAll())
            return false;
    }
    return true;
}

// One send through the window into host directory dir, from the Send click
// to the final message; ms, or -1 on failure.
qint64 windowSend(const ftptest::RealServer &server, const QStringList &files, const QString &dir, bool shown)
{
    QStringList messages;
    QElapsedTimer t;
    qint64 ms = -1;
    SetMessageHandler([&](const MessageRecord &m) {
        if (messages.isEmpty())
            ms = t.elapsed();
        messages << m.text;
        return 1;
    });
    frmUpload w;
    w.ftp->Port = server.port;
    w.cmbHost->setEditText(QStringLiteral("127.0.0.1"));
    w.txtRemoteDirectory->setText(dir);
    w.txtLoginAs->setText(server.user);
    w.txtPassword->setText(server.password);
    w.lstFilesToSend->clear();
    for (const QString &f : files)
        w.lstFilesToSend->addItem(MakeUploadEntry(f, QString()).text);
    if (shown) {
        w.show();
        QElapsedTimer exposed;
        exposed.start();
        while (!w.windowHandle()->isExposed() && exposed.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        QApplication::processEvents();
    }
    t.start();
    w.btnSend[0]->click();
    w.btnClose->click();
    SetMessageHandler({});
    if (messages != QStringList{QStringLiteral("Finished uploading files.")}) {
        std::fprintf(stderr, "window: %s\n", qPrintable(messages.join(QLatin1Char('|'))));
        return -1;
    }
    return ms;
}

// The same files with curl, all in one connection; ms, or -1 on failure.
qint64 curlSend(const ftptest::RealServer &server, const QStringList &files, const QString &dir)
{
    QProcess curl;
    const QString url = QStringLiteral("ftp://127.0.0.1:%1/%2/").arg(server.port).arg(dir);
    const QStringList args{QStringLiteral("-s"), QStringLiteral("-S"), QStringLiteral("--user"),
                           server.user + QLatin1Char(':') + server.password, QStringLiteral("-T"),
                           QLatin1Char('{') + files.join(QLatin1Char(',')) + QLatin1Char('}'), url};
    QElapsedTimer t;
    t.start();
    curl.start(QStringLiteral("curl"), args);
    if (!curl.waitForFinished(120000) || curl.exitStatus() != QProcess::NormalExit || curl.exitCode() != 0) {
        std::fprintf(stderr, "curl: %s\n", curl.readAllStandardError().constData());
        return -1;
    }
    return t.elapsed();
}

// Rounds against one server; false when an upload failed or was too slow.
bool compare(ftptest::RealServer &server, const QStringList &files, bool shown)
{
    if (!server.start()) {
        std::fprintf(stderr, "no %s: %s\n", qPrintable(server.name()), qPrintable(server.error));
        return false;
    }
    const char *how = shown ? "shown on the display" : "never shown";
    // Rounds alternate, so both see the server in the same state; the best of each counts.
    qint64 bestWindow = -1;
    qint64 bestCurl = -1;
    for (int r = 0; r < Rounds; ++r) {
        const QString winDir = QStringLiteral("win%1").arg(r);
        const QString curlDir = QStringLiteral("curl%1").arg(r);
        QDir(server.root()).mkpath(winDir);
        QDir(server.root()).mkpath(curlDir);
        const qint64 w = windowSend(server, files, winDir, shown);
        const qint64 c = curlSend(server, files, curlDir);
        if (w < 0 || c < 0 || !sameFiles(files, server.file(winDir)) || !sameFiles(files, server.file(curlDir))) {
            std::fprintf(stderr, "%s, round %d: an upload failed or arrived altered\n", qPrintable(server.name()),
                         r + 1);
            return false;
        }
        std::printf("%s, window %s, round %d: window Send %lld ms, curl -T %lld ms\n", qPrintable(server.name()), how,
                    r + 1, static_cast<long long>(w), static_cast<long long>(c));
        bestWindow = bestWindow < 0 ? w : std::min(bestWindow, w);
        bestCurl = bestCurl < 0 ? c : std::min(bestCurl, c);
    }
    server.stop();
    const double ratio = double(bestWindow) / double(std::max<qint64>(1, bestCurl));
    std::printf("%s, window %s: %d files of %d KB: window Send %lld ms, curl -T %lld ms, ratio %.2f (allowed %.1f): "
                "%s\n",
                qPrintable(server.name()), how, Files, FileSize / 1024, static_cast<long long>(bestWindow),
                static_cast<long long>(bestCurl), ratio, AllowedRatio, ratio <= AllowedRatio ? "ok" : "TOO SLOW");
    std::fflush(stdout);
    return ratio <= AllowedRatio;
}

// A display number no X server uses now.
int freeDisplay()
{
    for (int n = 91; n < 120; ++n)
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))
            && !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            return n;
    return -1;
}

// Runs this benchmark again with the window shown on a real X display: the
// one in DISPLAY, or an Xvfb of its own. 0 when it ran and was fast enough,
// or was skipped.
int runShown(const QString &self)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    std::unique_ptr<QProcess> xvfb;
    if (env.value(QStringLiteral("DISPLAY")).isEmpty()) {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const int n = freeDisplay();
        if (program.isEmpty() || n < 0) {
            std::printf("window shown on a display: skipped (no DISPLAY, and no Xvfb on PATH)\n");
            return 0;
        }
        xvfb = std::make_unique<QProcess>();
        xvfb->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        xvfb->start(program, {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
                              QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QElapsedTimer t;
        t.start();
        while (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) && t.elapsed() < 10000
               && xvfb->state() != QProcess::NotRunning)
            xvfb->waitForFinished(50);
        if (xvfb->state() == QProcess::NotRunning) {
            std::printf("window shown on a display: skipped (Xvfb did not start)\n");
            return 0;
        }
        env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(n));
        std::printf("window shown on Xvfb :%d\n", n);
    }
    std::fflush(stdout);
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(self, {QString::fromLatin1(ShownArg)});
    child.waitForFinished(-1);
    const int rc = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : 1;
    if (xvfb) {
        xvfb->terminate();
        if (!xvfb->waitForFinished(5000)) {
            xvfb->kill();
            xvfb->waitForFinished(5000);
        }
    }
    return rc;
}

} // namespace

int main(int argc, char **argv)
{
    const bool shown = argc > 1 && qstrcmp(argv[1], ShownArg) == 0;
    if (!shown && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir local;
    QStringList files;
    for (int i = 0; i < Files; ++i) {
        const QString path = local.filePath(QStringLiteral("frame%1.gif").arg(i, 3, 10, QLatin1Char('0')));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(content(i)) != FileSize)
            return 1;
        files << path;
    }

    bool ok = true;
    {
        ftptest::FtpServer py;
        ok = compare(py, files, shown) && ok;
    }
    {
        ftptest::VsftpdServer vs;
        ok = compare(vs, files, shown) && ok;
    }
    if (!shown)
        ok = runShown(QCoreApplication::applicationFilePath()) == 0 && ok;
    return ok ? 0 : 1;
}
