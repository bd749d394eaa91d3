#pragma once
// Real FTP servers on loopback for the FTP tests: pyftpdlib (with fault modes)
// and vsftpd, each serving a fresh temporary root, on a free port; and a
// server that accepts connections and never says a word. Each is killed with
// its fixture.
#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <memory>
#include <csignal>
#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace ftptest {

// A python 3 that has pyftpdlib (Debian's package installs it for the
// system python, which need not be the first python3 on PATH).
inline QString PythonWithFtpServer()
{
    static const QString found = [] {
        for (const QString &candidate : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
            QProcess p;
            p.start(candidate, {QStringLiteral("-c"), QStringLiteral("import pyftpdlib")});
            if (p.waitForFinished(15000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
                return candidate;
        }
        return QString();
    }();
    return found;
}

// A server ends with the test that started it, also when the test is killed
// (a time-out, a crash), so that no server outlives it.
inline void EndsWithTheTest(QProcess &proc)
{
    proc.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

class ServerProcess {
public:
    virtual ~ServerProcess() { ServerProcess::stop(); }
    quint16 port = 0;
    QString error;

    virtual void stop()
    {
        if (proc_.state() != QProcess::NotRunning) {
            proc_.kill();
            proc_.waitForFinished(5000);
        }
    }

protected:
    // Runs script with args, writes input to its stdin, and reads the port it
    // prints first. Bounded by timeoutMs.
    bool launch(const QByteArray &script, const QStringList &args, const QByteArray &input, int timeoutMs)
    {
        const QString python = PythonWithFtpServer();
        if (python.isEmpty()) {
            error = QStringLiteral("no python3 with pyftpdlib (Debian package python3-pyftpdlib)");
            return false;
        }
        scriptPath_ = scriptDir_.filePath(QStringLiteral("server.py"));
        QFile f(scriptPath_);
        if (!f.open(QIODevice::WriteOnly) || f.write(script) != script.size()) {
            error = QStringLiteral("cannot write the server script");
            return false;
        }
        f.close();
        proc_.setProcessChannelMode(QProcess::SeparateChannels);
        // The server needs a current directory that exists for its whole life.
        proc_.setWorkingDirectory(scriptDir_.path());
        EndsWithTheTest(proc_);
        proc_.start(python, QStringList{scriptPath_} + args);
        if (!proc_.waitForStarted(10000)) {
            error = proc_.errorString();
            return false;
        }
        proc_.write(input);
        proc_.closeWriteChannel();
        QByteArray out;
        QDeadlineTimer deadline(timeoutMs);
        while (!out.contains('\n') && !deadline.hasExpired() && proc_.state() == QProcess::Running) {
            proc_.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
            out += proc_.readAllStandardOutput();
        }
        port = quint16(out.trimmed().toUInt());
        if (port == 0) {
            error = QStringLiteral("the server did not start: ") + QString::fromLocal8Bit(proc_.readAllStandardError());
            stop();
            return false;
        }
        return true;
    }

private:
    QTemporaryDir scriptDir_;
    QString scriptPath_;
    QProcess proc_;
};

// What a test needs of either real server.
class RealServer : public ServerProcess {
public:
    QString user;
    QString password;
    // The server's name in test rows.
    virtual QString name() const = 0;
    // The local folder behind the login directory, and a file in it.
    QString root() const { return root_.path(); }
    QString file(const QString &rel) const { return root_.filePath(rel); }
    // The login directory as the server names it (PWD).
    virtual QString loginDir() const = 0;
    // A remote path below the login directory as the server names it.
    QString remote(const QString &rel) const
    {
        const QString base = loginDir();
        return base.endsWith(QLatin1Char('/')) ? base + rel : base + QLatin1Char('/') + rel;
    }
    virtual bool start() = 0;

protected:
    QTemporaryDir root_;
};

// pyftpdlib with one user whose home is root(), run from tests/ftpserver.py;
// a mode makes it behave as a faulty server does (see the script).
class FtpServer : public RealServer {
public:
    FtpServer()
    {
        user = QStringLiteral("velk");
        password = QStringLiteral("pa55 word");
    }
    QString name() const override { return QStringLiteral("pyftpdlib"); }
    QString loginDir() const override { return QStringLiteral("/"); }
    bool start() override { return start(QStringLiteral("normal")); }

    // pasvOnly: the server refuses EPSV and names an unreachable address in
    // its PASV answers, as a server behind a badly set-up router does.
    bool start(bool pasvOnly, int timeoutMs = 20000)
    {
        return start(pasvOnly ? QStringLiteral("pasv-only") : QStringLiteral("normal"), timeoutMs);
    }
    bool start(const QString &mode, int timeoutMs = 20000)
    {
        QFile script(QStringLiteral(VELK_SOURCE_DIR "/tests/ftpserver.py"));
        if (!script.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("cannot read tests/ftpserver.py");
            return false;
        }
        return launch(script.readAll(), {root_.path(), user, mode}, password.toUtf8() + '\n', timeoutMs);
    }
};

// vsftpd (the Debian package) run by the launching user on a free loopback
// port: anonymous login, writes into a temporary root that is the login
// directory (no chroot, so the server names it by its full path). Settings
// that need root powers (the chroot, a user switch, the sandbox) are off, so
// it runs as root and as any other user alike.
class VsftpdServer : public RealServer {
public:
    VsftpdServer()
    {
        user = QStringLiteral("anonymous");
        password = QStringLiteral("velk@example.org");
    }
    ~VsftpdServer() override { stop(); }
    QString name() const override { return QStringLiteral("vsftpd"); }
    QString loginDir() const override { return root_.path(); }

    // The copy that scripts/setup unpacks from the Debian package first, then
    // an installed one.
    static QString program()
    {
        for (const QString &p : {QStringLiteral(VELK_TOOLS_DIR "/vsftpd/usr/sbin/vsftpd"),
                                 QStringLiteral("/usr/sbin/vsftpd"),
                                 QStandardPaths::findExecutable(QStringLiteral("vsftpd"))})
            if (!p.isEmpty() && QFileInfo(p).isExecutable())
                return p;
        return QString();
    }

    void stop() override
    {
        if (proc_.state() != QProcess::NotRunning) {
            proc_.kill();
            proc_.waitForFinished(5000);
        }
    }

    bool start() override
    {
        const QString vsftpd = program();
        if (vsftpd.isEmpty()) {
            error = QStringLiteral("no vsftpd (scripts/setup --tests unpacks it into build/tools)");
            return false;
        }
        // A port that was free a moment ago; another try takes a new one.
        for (int attempt = 0; attempt < 5; ++attempt) {
            QTcpServer probe;
            if (!probe.listen(QHostAddress::LocalHost))
                continue;
            const quint16 candidate = probe.serverPort();
            probe.close();
            if (launchOn(vsftpd, candidate))
                return true;
            stop();
        }
        return false;
    }

private:
    bool launchOn(const QString &vsftpd, quint16 candidate)
    {
        QDir().mkpath(conf_.filePath(QStringLiteral("empty")));
        const QString confPath = conf_.filePath(QStringLiteral("vsftpd.conf"));
        const QStringList lines{
            QStringLiteral("listen=YES"),
            QStringLiteral("listen_ipv6=NO"),
            QStringLiteral("listen_address=127.0.0.1"),
            QStringLiteral("listen_port=%1").arg(candidate),
            QStringLiteral("background=NO"),
            QStringLiteral("run_as_launching_user=YES"),
            QStringLiteral("seccomp_sandbox=NO"),
            QStringLiteral("anonymous_enable=YES"),
            // Anonymous sessions take the launching user's identity: the
            // system's "ftp" user exists only where the package was installed.
            QStringLiteral("ftp_username=") + launchingUser(),
            QStringLiteral("local_enable=NO"),
            QStringLiteral("no_anon_password=NO"),
            QStringLiteral("anon_root=") + root_.path(),
            QStringLiteral("write_enable=YES"),
            QStringLiteral("anon_upload_enable=YES"),
            QStringLiteral("anon_mkdir_write_enable=YES"),
            QStringLiteral("anon_other_write_enable=YES"),
            QStringLiteral("anon_umask=022"),
            QStringLiteral("pasv_enable=YES"),
            QStringLiteral("secure_chroot_dir=") + conf_.filePath(QStringLiteral("empty")),
            QStringLiteral("check_shell=NO"),
            QStringLiteral("xferlog_enable=NO"),
            QStringLiteral("syslog_enable=NO"),
            QStringLiteral("vsftpd_log_file=") + conf_.filePath(QStringLiteral("vsftpd.log")),
        };
        QFile conf(confPath);
        if (!conf.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || conf.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n') < 0) {
            error = QStringLiteral("cannot write the vsftpd settings");
            return false;
        }
        conf.close();
        proc_.setProcessChannelMode(QProcess::MergedChannels);
        proc_.setWorkingDirectory(conf_.path());
        EndsWithTheTest(proc_);
        proc_.start(vsftpd, {confPath});
        if (!proc_.waitForStarted(10000)) {
            error = proc_.errorString();
            return false;
        }
        // Up once it takes a connection and greets.
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired() && proc_.state() == QProcess::Running) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, candidate);
            if (s.waitForConnected(500) && s.waitForReadyRead(2000) && s.readAll().startsWith("220")) {
                port = candidate;
                return true;
            }
            QThread::msleep(50);
        }
        proc_.waitForFinished(1000);
        error = QStringLiteral("vsftpd did not start: ") + QString::fromLocal8Bit(proc_.readAll());
        return false;
    }

    static QString launchingUser()
    {
        const passwd *pw = getpwuid(getuid());
        return pw ? QString::fromLocal8Bit(pw->pw_name) : QStringLiteral("root");
    }

    QTemporaryDir conf_;
    QProcess proc_;
};

// Accepts every connection and never answers.
class SilentServer : public ServerProcess {
public:
    bool start(int timeoutMs = 20000)
    {
        static const QByteArray script = R"PY(
import socket
s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.1", 0))
s.listen(8)
print(s.getsockname()[1], flush=True)
held = []
while True:
    c, _ = s.accept()
    held.append(c)
)PY";
        return launch(script, {}, QByteArray(), timeoutMs);
    }
};

} // namespace ftptest
