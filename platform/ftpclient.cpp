#include "platform/ftpclient.h"

#include "platform/sessionend.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

#ifdef Q_OS_UNIX
#include <sys/ioctl.h>
#include <sys/socket.h>
#endif
#ifdef Q_OS_LINUX
#include <linux/sockios.h>
#endif

namespace {

constexpr qint64 kChunk = 64 * 1024;
constexpr int kQuitWait = 3000;  // ms the polite QUIT may take at most
constexpr int kPollInterval = 50;  // ms between looks at what the system has still to send

bool hasLineBreak(const QString &s)
{
    return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n')) || s.contains(QChar(0));
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The first reply line of a 257 answer holds the directory in double quotes,
// a quote inside it doubled.
QString quotedPath(const QString &text)
{
    // Example: "/a""b" followed by other words gives /a"b. Without an opening or a closing quote
    // the result is empty.
    const qsizetype open = text.indexOf(QLatin1Char('"'));
    if (open < 0)
        return QString();
    QString out;
    for (qsizetype i = open + 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                out += c;
                ++i;
                continue;
            }
            return out;
        }
        out += c;
    }
    return QString();
}

bool isAbsolute(const QString &dir) { return dir.startsWith(QLatin1Char('/')); }

// The parts of a directory path, "." and ".." resolved where they can be
// ("..", above a relative start, stays).
QStringList dirParts(const QString &dir, bool absolute)
{
    QStringList out;
    for (const QString &part : dir.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..") && !out.isEmpty() && out.last() != QLatin1String("..")) {
            out.removeLast();
            continue;
        }
        if (part == QLatin1String("..") && absolute)
            continue;  // nothing is above the root
        out << part;
    }
    return out;
}

QString joinParts(const QStringList &parts, bool absolute)
{
    const QString joined = parts.join(QLatin1Char('/'));
    return absolute ? QLatin1Char('/') + joined : joined;
}

// Bytes the system holds for a socket that the peer has not yet acknowledged.
qint64 unsentInSystem(const QTcpSocket *s)
{
#ifdef Q_OS_LINUX
    const qintptr fd = s->socketDescriptor();
    int n = 0;
    if (fd >= 0 && ::ioctl(int(fd), SIOCOUTQ, &n) == 0)
        return n;
#else
    Q_UNUSED(s);
#endif
    return 0;
}

// Ends the data that the socket sends (FIN after what the system holds)
// while it stays open; false where the system cannot.
bool endOfData(QTcpSocket *s)
{
#ifdef Q_OS_UNIX
    const qintptr fd = s->socketDescriptor();
    return fd >= 0 && ::shutdown(int(fd), SHUT_WR) == 0;
#else
    Q_UNUSED(s);
    return false;
#endif
}

// ASCII mode sends every line end as CR LF; a CR LF already there stays.
QByteArray toNetworkAscii(const QByteArray &in, char &last)
{
    // last holds the byte before this chunk and is updated for the next one, so a CR LF split
    // between two chunks gets no second CR. Example: with last 0, a LF b CR LF becomes a CR LF b
    // CR LF.
    QByteArray out;
    out.reserve(in.size() + in.size() / 16 + 1);
    for (const char c : in) {
        if (c == '\n' && last != '\r')
            out += '\r';
        out += c;
        last = c;
    }
    return out;
}

} // namespace

QString DirectoryFromPwdReply(const QString &text, const QString &expected)
{
    const QString first = text.section(QLatin1Char('\n'), 0, 0);
    if (first.contains(QLatin1Char('"')))
        return quotedPath(first);
    // Some servers name the directory bare: "257 /site is the current directory".
    // A bare name may hold blanks ("/my site is ..."): the directory the
    // client counted is taken where the answer begins with it, else the
    // text before " is ", else the first word.
    const QString line = first.trimmed();
    if (isAbsolute(expected) && line.startsWith(expected)
        && (line.size() == expected.size() || line[expected.size()] == QLatin1Char(' ')))
        return expected;
    const qsizetype is = line.indexOf(QLatin1String(" is "));
    const QString word = is > 0 ? line.left(is) : line.section(QLatin1Char(' '), 0, 0);
    return isAbsolute(word) ? word : QString();
}

QString JoinRemoteDirectory(const QString &from, const QString &path)
{
    if (isAbsolute(path))
        return joinParts(dirParts(path, true), true);
    return joinParts(dirParts(from + QLatin1Char('/') + path, isAbsolute(from)), isAbsolute(from));
}

QString RemoteDirectoryMove(const QString &from, const QString &to)
{
    if (isAbsolute(to))
        return joinParts(dirParts(to, true), true);
    if (isAbsolute(from))
        return QString();  // a directory named relative to a start the server never named
    const QStringList a = dirParts(from, false);
    const QStringList b = dirParts(to, false);
    if (a == b)
        return QStringLiteral(".");
    qsizetype common = 0;
    while (common < a.size() && common < b.size() && a[common] == b[common]
           && a[common] != QLatin1String(".."))
        ++common;
    QStringList steps;
    for (qsizetype i = common; i < a.size(); ++i) {
        if (a[i] == QLatin1String(".."))
            return QString();  // the way back down is not known
        steps << QStringLiteral("..");
    }
    steps += b.mid(common);
    return steps.isEmpty() ? QStringLiteral(".") : steps.join(QLatin1Char('/'));
}

FtpClient::FtpClient(QObject *parent)
    : QObject(parent), socket_(new QTcpSocket(this)), loginTimer_(new QTimer(this))
{
    loginTimer_->setSingleShot(true);
    connect(loginTimer_, &QTimer::timeout, this, &FtpClient::onLoginTimeout);
    connect(socket_, &QTcpSocket::connected, this, &FtpClient::onSocketConnected);
    connect(socket_, &QTcpSocket::readyRead, this, &FtpClient::onReadyRead);
    connect(socket_, &QTcpSocket::disconnected, this, &FtpClient::onSocketDisconnected);
    connect(socket_, &QTcpSocket::errorOccurred, this, &FtpClient::onSocketError);
    // Data beyond the bound waits in the system until the client reads it.
    socket_->setReadBufferSize(kMaxUnread);
}

FtpClient::~FtpClient()
{
    // No signals from a client that is going away.
    disconnect(socket_, nullptr, this, nullptr);
    loginTimer_->stop();
    if (wait_)
        wait_->quit();
    socket_->abort();
    password_.fill(QLatin1Char(' '));
}

void FtpClient::SetPassword(const QString &password) { password_ = password; }

bool FtpClient::IsConnecting() const { return login_ != Login::Idle; }

void FtpClient::fail(int code, const QString &text)
{
    error_ = code;
    errorText_ = text;
}

bool FtpClient::checkName(const QString &name, const char *what)
{
    if (name.isEmpty()) {
        fail(BadName, QStringLiteral("empty %1").arg(QLatin1String(what)));
        return false;
    }
    if (hasLineBreak(name)) {
        fail(BadName, QStringLiteral("line break in the %1").arg(QLatin1String(what)));
        return false;
    }
    return true;
}

// --- Login (in the background) ------------------------------------------------

void FtpClient::Connect()
{
    error_ = NoError;
    errorText_.clear();
    if (connected_ || login_ != Login::Idle)
        return;
    const QString host = HostName.trimmed();
    if (host.isEmpty() || hasLineBreak(host)) {
        failLogin(host.isEmpty() ? ConnectFailed : BadName, QStringLiteral("no usable host name"));
        return;
    }
    if (!checkName(UserName, "user name") || hasLineBreak(password_)) {
        failLogin(BadName, QStringLiteral("unusable user name or password"));
        return;
    }
    clearReplies();
    ended_ = false;
    log_.clear();
    currentDir_.clear();
    dirNamed_ = false;
    // What one server refused says nothing of the next one.
    epsvRefused_ = false;
    mlstRefused_ = false;
    socket_->abort();
    login_ = Login::Connecting;
    loginTimer_->start(Timeout);
    socket_->connectToHost(host, Port);
}

void FtpClient::onSocketConnected()
{
    // Commands are single small lines: each goes out at once.
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    if (login_ == Login::Connecting) {
        login_ = Login::Greeting;
        loginTimer_->start(Timeout);
    }
}

void FtpClient::onReadyRead()
{
    consume(socket_->readAll());
    if (overflow_) {
        const QString why = QStringLiteral("the server sent more than %1 KiB without a complete reply")
                                .arg(kMaxUnread / 1024);
        if (login_ != Login::Idle)
            failLogin(ProtocolError, why);
        else
            endSession(ProtocolError, why);
        return;
    }
    int code = 0;
    QString text;
    while (login_ != Login::Idle && login_ != Login::Connecting && takeReply(code, text))
        loginStep(code, text);
}

void FtpClient::loginStep(int code, const QString &text)
{
    if (code < 100 || code > 599)
        return failLogin(ProtocolError, QStringLiteral("reply code %1 is not an FTP reply").arg(code, 3, 10, QLatin1Char('0')));
    if (code < 200)
        return;  // preliminary: the real answer follows
    loginTimer_->start(Timeout);
    switch (login_) {
    case Login::Greeting:
        if (code != 220)
            return failLogin(code, text);
        login_ = Login::User;
        sendLine(QStringLiteral("USER ") + UserName);
        return;
    case Login::User:
        if (code == 331) {
            login_ = Login::Pass;
            sendLine(QStringLiteral("PASS ") + password_, QStringLiteral("PASS ****"));
            return;
        }
        if (code != 230)
            return failLogin(code, code == 332 ? QStringLiteral("the server asks for an account") : text);
        [[fallthrough]];
    case Login::Pass:
        if (code != 230 && code != 202)
            return failLogin(code, QStringLiteral("login refused"));
        password_.fill(QLatin1Char(' '));
        password_.clear();
        login_ = Login::Type;
        sendLine(QStringLiteral("TYPE I"));
        return;
    case Login::Type:
        if (code != 200)
            return failLogin(code, text);
        binary_ = true;
        login_ = Login::Pwd;
        sendLine(QStringLiteral("PWD"));
        return;
    case Login::Pwd:
        // A server that names no directory leaves the login directory as the
        // start that later changes are counted from.
        currentDir_ = code == 257 ? DirectoryFromPwdReply(text) : QString();
        dirNamed_ = !currentDir_.isEmpty();
        loginTimer_->stop();
        login_ = Login::Idle;
        connected_ = true;
        emit Connected();
        return;
    default:
        return;
    }
}

void FtpClient::failLogin(int code, const QString &text)
{
    loginTimer_->stop();
    login_ = Login::Idle;
    password_.fill(QLatin1Char(' '));
    password_.clear();
    fail(code > 0 ? code : ProtocolError, text);
    socket_->abort();
    clearReplies();
    emit Failed(error_);
}

void FtpClient::onLoginTimeout()
{
    if (login_ != Login::Idle)
        failLogin(TimedOut, QStringLiteral("no answer from the host"));
}

void FtpClient::onSocketError()
{
    if (login_ == Login::Idle)
        return;  // the exchanges look at the socket themselves
    failLogin(login_ == Login::Connecting ? ConnectFailed : ConnectionLost, socket_->errorString());
}

void FtpClient::onSocketDisconnected()
{
    if (connected_) {
        connected_ = false;
        emit Disconnected();
    }
}

void FtpClient::dropConnection()
{
    const bool was = connected_;
    connected_ = false;
    socket_->abort();
    clearReplies();
    if (wait_)
        wait_->quit();
    if (was)
        emit Disconnected();
}

void FtpClient::endSession(int code, const QString &text)
{
    fail(code, text);
    ended_ = true;
    dropConnection();
}

void FtpClient::Disconnect()
{
    if (login_ != Login::Idle) {
        failLogin(Aborted, QStringLiteral("login cancelled"));
        return;
    }
    if (wait_) {
        // An exchange is under way: it ends now, without a polite QUIT.
        endSession(Aborted, QStringLiteral("cancelled"));
        return;
    }
    if (!connected_) {
        socket_->abort();
        return;
    }
    if (socket_->state() == QAbstractSocket::ConnectedState) {
        sendLine(QStringLiteral("QUIT"));
        waitFor([this] { return !replies_.isEmpty(); }, qMin(Timeout, kQuitWait));
        if (socket_->state() == QAbstractSocket::ConnectedState) {
            socket_->disconnectFromHost();
            waitFor([this] { return socket_->state() == QAbstractSocket::UnconnectedState; },
                    qMin(Timeout, kQuitWait));
        }
    }
    dropConnection();
}

// --- Server replies -------------------------------------------------------------

void FtpClient::clearReplies()
{
    line_.clear();
    replyCode_ = -1;
    replyLines_.clear();
    replyBytes_ = 0;
    replies_.clear();
    queuedBytes_ = 0;
    overflow_ = false;
}

void FtpClient::consume(const QByteArray &data)
{
    if (overflow_)
        return;
    qsizetype start = 0;
    while (start < data.size()) {
        const qsizetype nl = data.indexOf('\n', start);
        if (nl < 0) {
            line_.append(data.constData() + start, data.size() - start);
            break;
        }
        line_.append(data.constData() + start, nl - start);
        start = nl + 1;
        takeLine(line_);
        line_.clear();
    }
    if (line_.size() + replyBytes_ + queuedBytes_ > kMaxUnread) {
        // Never held or scanned again: the session ends.
        clearReplies();
        overflow_ = true;
    }
}

void FtpClient::takeLine(const QByteArray &raw)
{
    QByteArray line = raw;
    if (line.endsWith('\r'))
        line.chop(1);
    replyBytes_ += raw.size() + 1;
    ++linesTaken_;
    const bool coded = line.size() >= 3 && isDigit(line[0]) && isDigit(line[1]) && isDigit(line[2])
                       && (line.size() == 3 || line[3] == ' ' || line[3] == '-');
    const bool last = line.size() == 3 || (line.size() > 3 && line[3] == ' ');
    if (replyCode_ < 0) {
        if (!coded)
            return;  // not a reply line: skipped (it still counts against the bound)
        replyCode_ = line.left(3).toInt();
        replyLines_ << QString::fromUtf8(line.mid(4));
        if (!last)
            return;
    } else {
        replyLines_ << QString::fromUtf8(line);
        if (!(coded && last && line.left(3).toInt() == replyCode_))
            return;
    }
    replies_.append(Reply{replyCode_, replyLines_.join(QLatin1Char('\n')), replyBytes_});
    queuedBytes_ += replyBytes_;
    replyCode_ = -1;
    replyLines_.clear();
    replyBytes_ = 0;
}

bool FtpClient::takeReply(int &code, QString &text)
{
    if (replies_.isEmpty())
        return false;
    const Reply r = replies_.takeFirst();
    queuedBytes_ -= r.bytes;
    code = r.code;
    text = r.text;
    return true;
}

// --- Control connection exchanges ---------------------------------------------

void FtpClient::sendLine(const QString &line, const QString &logged)
{
    // Callers check their names; this is the last guard against a second command.
    if (hasLineBreak(line))
        return;
    socket_->write(line.toUtf8() + "\r\n");
    socket_->flush();
    log_ << (logged.isEmpty() ? line : logged);
}

bool FtpClient::waitFor(const std::function<bool()> &done, int timeoutMs, QTcpSocket *data,
                        const std::function<qint64()> &progress)
{
    if (done())
        return true;
    // The time-out counts from the last progress: a reply line, bytes the
    // data connection took, or what progress() measures having grown.
    QDeadlineTimer deadline(timeoutMs);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    bool moved = false;
    for (QTcpSocket *s : {socket_, data}) {
        if (!s)
            continue;
        connect(s, &QTcpSocket::readyRead, &loop, &QEventLoop::quit);
        connect(s, &QTcpSocket::bytesWritten, &loop, &QEventLoop::quit);
        connect(s, &QTcpSocket::connected, &loop, &QEventLoop::quit);
        connect(s, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
        connect(s, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    }
    if (data)
        connect(data, &QTcpSocket::bytesWritten, &loop, [&moved](qint64 n) { moved = moved || n > 0; });
    qint64 lines = linesTaken_;
    qint64 measured = progress ? progress() : 0;
    QEventLoop *outer = wait_;
    wait_ = &loop;
    bool result = false;
    for (;;) {
        if (done()) {
            result = true;
            break;
        }
        if (ended_)
            break;
        // Once the program is ending its event loops return at once: a wait
        // would only spin until its time-out.
        if (SessionEnding()) {
            endSession(Aborted, QStringLiteral("the program is ending"));
            break;
        }
        // A connection that is gone stops the wait, once the data it left is read.
        if (socket_->state() != QAbstractSocket::ConnectedState) {
            onReadyRead();
            if (done()) {
                result = true;
            } else if (!ended_) {
                endSession(ConnectionLost, QStringLiteral("the connection was closed"));
            }
            break;
        }
        const qint64 now = progress ? progress() : 0;
        if (moved || lines != linesTaken_ || now > measured) {
            moved = false;
            lines = linesTaken_;
            measured = qMax(measured, now);
            deadline.setRemainingTime(timeoutMs);
        }
        if (deadline.hasExpired())
            break;
        qint64 wake = qMax<qint64>(1, deadline.remainingTime());
        if (progress)
            wake = qMin<qint64>(wake, kPollInterval);
        timer.start(int(wake));
        loop.exec();
    }
    wait_ = outer;
    return result;
}

int FtpClient::waitReply(QString *text, int timeoutMs)
{
    const bool got = waitFor([this] { return !replies_.isEmpty(); }, timeoutMs < 0 ? Timeout : timeoutMs);
    int code = 0;
    QString t;
    if (!got || !takeReply(code, t)) {
        // A late answer would be taken for the next command's: start afresh.
        if (!ended_)
            endSession(TimedOut, QStringLiteral("no answer from the host"));
        return -1;
    }
    if (text)
        *text = t;
    if (code < 100 || code > 599) {
        endSession(ProtocolError,
                   QStringLiteral("reply code %1 is not an FTP reply").arg(code, 3, 10, QLatin1Char('0')));
        return -1;
    }
    if (code == 421) {  // the server is closing the connection
        endSession(code, t);
        return -1;
    }
    return code;
}

bool FtpClient::readyForCommand()
{
    if (wait_) {
        fail(Busy, QStringLiteral("another exchange is under way"));
        return false;
    }
    if (!connected_ || socket_->state() != QAbstractSocket::ConnectedState) {
        fail(NotConnected, QStringLiteral("not connected"));
        return false;
    }
    // Answers nobody asked for (a 421 before the server hangs up) are read now.
    int code = 0;
    QString text;
    while (takeReply(code, text)) {
        if (code == 421) {
            endSession(code, text);
            return false;
        }
    }
    return true;
}

int FtpClient::command(const QString &line, QString *text)
{
    if (hasLineBreak(line)) {
        fail(BadName, QStringLiteral("line break in a command"));
        return -1;
    }
    if (!readyForCommand())
        return -1;
    ended_ = false;
    sendLine(line);
    return waitReply(text);
}

void FtpClient::refreshDirectory(const QString &path)
{
    QString text;
    const int code = command(QStringLiteral("PWD"), &text);
    if (code < 0)
        return;
    // Where the server does not say, the client counts the change itself, so
    // that it never takes another directory for the one it is in.
    const QString counted = JoinRemoteDirectory(currentDir_, path);
    const QString named = code == 257 ? DirectoryFromPwdReply(text, counted) : QString();
    currentDir_ = named.isEmpty() ? counted : named;
    dirNamed_ = dirNamed_ || !named.isEmpty();
    error_ = NoError;
}

bool FtpClient::SetBinary(bool binary)
{
    QString text;
    const int code = command(binary ? QStringLiteral("TYPE I") : QStringLiteral("TYPE A"), &text);
    if (code < 0)
        return false;
    if (code != 200) {
        fail(code, text);
        return false;
    }
    binary_ = binary;
    return true;
}

bool FtpClient::ChangeDirectory(const QString &path)
{
    if (!checkName(path, "directory"))
        return false;
    QString text;
    const int code = command(QStringLiteral("CWD ") + path, &text);
    if (code < 0)
        return false;
    if (code / 100 != 2) {
        fail(code, text);
        return false;
    }
    refreshDirectory(path);
    return !ended_;
}

bool FtpClient::ReturnTo(const QString &dir)
{
    if (dir == currentDir_)
        return true;
    const QString move = RemoteDirectoryMove(currentDir_, dir);
    if (move.isEmpty()) {
        fail(BadName, QStringLiteral("no way known from %1 to %2").arg(currentDir_, dir));
        return false;
    }
    if (move == QLatin1String("."))
        return true;
    return ChangeDirectory(move);
}

bool FtpClient::MakeDirectory()
{
    if (!checkName(Directory, "directory"))
        return false;
    QString text;
    const int code = command(QStringLiteral("MKD ") + Directory, &text);
    if (code < 0)
        return false;
    if (code != 257 && code != 250) {
        fail(code, text);
        return false;
    }
    return true;
}

bool FtpClient::DirectoryExists(const QString &name)
{
    if (!checkName(name, "directory"))
        return false;
    const QString here = currentDir_;
    if (!ChangeDirectory(name))
        return false;
    // Back where the caller was.
    return ReturnTo(here);
}

bool FtpClient::Query()
{
    remoteSize_ = -1;
    if (!checkName(RemoteFile, "remote file"))
        return false;
    if (!binary_ && !SetBinary(true))
        return false;
    QString text;
    int code = -1;
    if (!mlstRefused_) {
        code = command(QStringLiteral("MLST ") + RemoteFile, &text);
        if (code < 0)
            return false;
        if (code == 250) {
            static const QRegularExpression size(QStringLiteral("(?:^|[ ;])size=(\\d+);"),
                                                 QRegularExpression::CaseInsensitiveOption);
            const auto m = size.match(text);
            if (m.hasMatch())
                remoteSize_ = m.captured(1).toLongLong();
            error_ = NoError;
            return true;
        }
        if (code != 500 && code != 502) {
            fail(code, text);
            return false;
        }
        mlstRefused_ = true;
    }
    code = command(QStringLiteral("SIZE ") + RemoteFile, &text);
    if (code < 0)
        return false;
    if (code == 213) {
        bool ok = false;
        const qint64 n = text.trimmed().toLongLong(&ok);
        remoteSize_ = ok ? n : -1;
        error_ = NoError;
        return true;
    }
    fail(code, text);
    return false;
}

QTcpSocket *FtpClient::openDataConnection()
{
    // The data connection goes where the control connection goes, whatever
    // address a PASV answer names.
    const QHostAddress host = socket_->peerAddress();
    int port = -1;
    QString text;
    if (!epsvRefused_) {
        const int code = command(QStringLiteral("EPSV"), &text);
        if (code < 0)
            return nullptr;
        if (code == 229) {
            static const QRegularExpression re(QStringLiteral("\\((.)\\1\\1(\\d+)\\1\\)"));
            const auto m = re.match(text);
            if (!m.hasMatch()) {
                fail(ProtocolError, text);
                return nullptr;
            }
            port = m.captured(2).toInt();
        } else {
            epsvRefused_ = true;
        }
    }
    if (port < 0) {
        const int code = command(QStringLiteral("PASV"), &text);
        if (code < 0)
            return nullptr;
        static const QRegularExpression re(
            QStringLiteral("(\\d+),\\s*(\\d+),\\s*(\\d+),\\s*(\\d+),\\s*(\\d+),\\s*(\\d+)"));
        const auto m = re.match(text);
        if (code != 227 || !m.hasMatch()) {
            fail(code == 227 ? int(ProtocolError) : code, text);
            return nullptr;
        }
        port = m.captured(5).toInt() * 256 + m.captured(6).toInt();
    }
    if (port <= 0 || port > 65535) {
        fail(ProtocolError, QStringLiteral("unusable data port"));
        return nullptr;
    }
    auto *data = new QTcpSocket(this);
    data->connectToHost(host, quint16(port));
    const bool up = waitFor([data] { return data->state() == QAbstractSocket::ConnectedState
                                            || data->state() == QAbstractSocket::UnconnectedState; },
                            Timeout, data);
    if (data->state() != QAbstractSocket::ConnectedState) {
        if (!ended_)
            fail(up ? int(ConnectFailed) : int(TimedOut), data->errorString());
        delete data;
        return nullptr;
    }
    data->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    return data;
}

bool FtpClient::Put()
{
    if (LocalFile.isEmpty()) {
        fail(LocalFileError, QStringLiteral("no local file"));
        return false;
    }
    if (!checkName(RemoteFile, "remote file"))
        return false;
    QFile file(LocalFile);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(LocalFileError, file.errorString());
        return false;
    }
    if (!readyForCommand())
        return false;
    std::unique_ptr<QTcpSocket> data(openDataConnection());
    if (!data)
        return false;
    QString text;
    int code = command(QStringLiteral("STOR ") + RemoteFile, &text);
    if (code < 0)
        return false;
    if (code / 100 != 1) {
        fail(code / 100 == 2 ? int(ProtocolError) : code, text);
        return false;
    }

    const qint64 total = file.size();
    qint64 read = 0;    // bytes of the file handed to the socket
    qint64 handed = 0;  // bytes handed to the socket (more than read in ASCII mode)
    qint64 shown = -1;
    char last = 0;
    int failure = NoError;
    QString failureText;
    QTcpSocket *d = data.get();
    // What the network has taken: handed, less what Qt and the system still
    // hold. Progress follows it, in bytes of the file; 100 % waits for the
    // server's confirmation.
    const auto taken = [&]() -> qint64 {
        const qint64 net = qMax<qint64>(0, handed - d->bytesToWrite() - unsentInSystem(d));
        const qint64 sent = handed > 0 ? qint64(double(net) * double(read) / double(handed)) : 0;
        if (sent != shown) {
            shown = sent;
            emit Progress(sent, total, total > 0 ? int(qMin<qint64>(99, sent * 100 / total)) : 0);
        }
        return net;
    };
    const auto drained = [d] { return d->bytesToWrite() < kChunk || d->state() != QAbstractSocket::ConnectedState; };
    const auto stalled = [&] {
        failure = d->state() == QAbstractSocket::ConnectedState ? int(TimedOut) : int(ConnectionLost);
        failureText = d->state() == QAbstractSocket::ConnectedState ? QStringLiteral("the data connection stalled")
                                                                    : d->errorString();
    };
    taken();
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(kChunk);
        if (chunk.isEmpty()) {
            failure = LocalFileError;
            failureText = file.errorString();
            break;
        }
        const QByteArray out = binary_ ? chunk : toNetworkAscii(chunk, last);
        d->write(out);
        handed += out.size();
        read += chunk.size();
        d->flush();
        // One chunk stays queued, so the connection never runs dry.
        if (!waitFor(drained, Timeout, d, taken) || d->state() != QAbstractSocket::ConnectedState) {
            if (ended_)
                return false;
            stalled();
            break;
        }
        taken();
    }

    bool replied = false;
    if (failure == NoError) {
        // Everything to the system, then the end of the data; the socket stays
        // open meanwhile, so what the system still has to send is known.
        const auto flushed = [d] { return d->bytesToWrite() == 0 || d->state() != QAbstractSocket::ConnectedState; };
        if (!waitFor(flushed, Timeout, d, taken) || d->state() != QAbstractSocket::ConnectedState) {
            if (ended_)
                return false;
            stalled();
        } else if (endOfData(d)) {
            replied = waitFor([this] { return !replies_.isEmpty(); }, Timeout, d, taken);
            if (ended_)
                return false;
            if (!replied) {
                failure = TimedOut;
                failureText = unsentInSystem(d) > 0 ? QStringLiteral("the data connection stalled")
                                                    : QStringLiteral("no answer from the host");
            }
        } else {
            d->disconnectFromHost();
            if (!waitFor([d] { return d->state() == QAbstractSocket::UnconnectedState; }, Timeout, d)) {
                if (ended_)
                    return false;
                failure = TimedOut;
                failureText = QStringLiteral("the data connection did not close");
            }
        }
    }
    d->abort();
    if (failure == TimedOut) {
        endSession(failure, failureText);
        return false;
    }
    // The server's final answer keeps the control connection in step.
    code = waitReply(&text);
    if (failure != NoError) {
        if (!ended_)
            fail(failure, failureText);
        return false;
    }
    if (code < 0)
        return false;
    if (code / 100 != 2) {
        fail(code, text);
        return false;
    }
    emit Progress(total, total, 100);
    return true;
}
