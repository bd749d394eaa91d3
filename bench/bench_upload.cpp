// Uploads 200 files of 100 KB to pyftpdlib on loopback through the upload
// window's "&Send File(s)", and the same files with `curl -T` in one
// connection, in one run; prints both times and their ratio (the window's
// Send should stay within 1.1 times curl's).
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

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Files = 200;
constexpr int FileSize = 100 * 1024;
constexpr int Rounds = 3;
constexpr double AllowedRatio = 1.1;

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

// One send through the window into host directory dir; ms, or -1 on failure.
qint64 windowSend(const ftptest::FtpServer &server, const QStringList &files, const QString &dir)
{
    QStringList messages;
    SetMessageHandler([&messages](const MessageRecord &m) {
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
    QElapsedTimer t;
    t.start();
    w.btnSend[0]->click();
    const qint64 ms = t.elapsed();
    w.btnClose->click();
    SetMessageHandler({});
    if (messages != QStringList{QStringLiteral("Finished uploading files.")}) {
        std::fprintf(stderr, "window: %s\n", qPrintable(messages.join(QLatin1Char('|'))));
        return -1;
    }
    return ms;
}

// The same files with curl, all in one connection; ms, or -1 on failure.
qint64 curlSend(const ftptest::FtpServer &server, const QStringList &files, const QString &dir)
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

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    ftptest::FtpServer server;
    if (!server.start()) {
        std::fprintf(stderr, "no server: %s\n", qPrintable(server.error));
        return 1;
    }
    QTemporaryDir local;
    QStringList files;
    for (int i = 0; i < Files; ++i) {
        const QString path = local.filePath(QStringLiteral("frame%1.gif").arg(i, 3, 10, QLatin1Char('0')));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(content(i)) != FileSize)
            return 1;
        files << path;
    }

    // Rounds alternate, so both see the server in the same state; the best of each counts.
    qint64 bestWindow = -1;
    qint64 bestCurl = -1;
    for (int r = 0; r < Rounds; ++r) {
        const QString winDir = QStringLiteral("win%1").arg(r);
        const QString curlDir = QStringLiteral("curl%1").arg(r);
        QDir(server.root()).mkpath(winDir);
        QDir(server.root()).mkpath(curlDir);
        const qint64 w = windowSend(server, files, winDir);
        const qint64 c = curlSend(server, files, curlDir);
        if (w < 0 || c < 0 || !sameFiles(files, server.file(winDir)) || !sameFiles(files, server.file(curlDir))) {
            std::fprintf(stderr, "round %d: an upload failed or arrived altered\n", r + 1);
            return 1;
        }
        std::printf("round %d: window Send %lld ms, curl -T %lld ms\n", r + 1, static_cast<long long>(w),
                    static_cast<long long>(c));
        bestWindow = bestWindow < 0 ? w : std::min(bestWindow, w);
        bestCurl = bestCurl < 0 ? c : std::min(bestCurl, c);
    }
    const double ratio = double(bestWindow) / double(std::max<qint64>(1, bestCurl));
    std::printf("%d files of %d KB: window Send %lld ms, curl -T %lld ms, ratio %.2f (allowed %.1f): %s\n", Files,
                FileSize / 1024, static_cast<long long>(bestWindow), static_cast<long long>(bestCurl), ratio,
                AllowedRatio, ratio <= AllowedRatio ? "ok" : "TOO SLOW");
    return ratio <= AllowedRatio ? 0 : 1;
}
