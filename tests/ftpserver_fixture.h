#pragma once
// A real FTP server on loopback for the FTP tests: pyftpdlib serving a fresh
// temporary root to one user, on a port the system picks; and a server that
// accepts connections and never says a word. Both are killed with the fixture.
#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <memory>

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

class ServerProcess {
public:
    ~ServerProcess() { stop(); }
    quint16 port = 0;
    QString error;

    void stop()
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

// pyftpdlib with one user whose home is root().
class FtpServer : public ServerProcess {
public:
    const QString user = QStringLiteral("velk");
    const QString password = QStringLiteral("pa55 word");

    QString root() const { return root_.path(); }
    QString file(const QString &rel) const { return root_.filePath(rel); }

    // pasvOnly: the server refuses EPSV and names an unreachable address in
    // its PASV answers, as a server behind a badly set-up router does.
    bool start(bool pasvOnly = false, int timeoutMs = 20000)
    {
        static const QByteArray script = R"PY(
import logging, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
logging.basicConfig(level=logging.CRITICAL)
logging.getLogger("pyftpdlib").setLevel(logging.CRITICAL)
root, user, pasv_only = sys.argv[1], sys.argv[2], sys.argv[3] == "1"
password = sys.stdin.readline().rstrip("\n")
auth = DummyAuthorizer()
auth.add_user(user, password, root, perm="elradfmwMT")
class Handler(FTPHandler):
    def ftp_EPSV(self, line):
        if pasv_only:
            self.respond("502 Command not implemented.")
        else:
            FTPHandler.ftp_EPSV(self, line)
Handler.authorizer = auth
if pasv_only:
    Handler.masquerade_address = "192.0.2.1"

Handler.banner = "velk test server ready"
server = FTPServer(("127.0.0.1", 0), Handler)
print(server.socket.getsockname()[1], flush=True)
server.serve_forever()
)PY";
        return launch(script, {root_.path(), user, pasvOnly ? QStringLiteral("1") : QStringLiteral("0")},
                      password.toUtf8() + '\n', timeoutMs);
    }

private:
    QTemporaryDir root_;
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
