/*
 * Speaks the FTP control protocol over one socket in two modes. During login, socket signals feed
 * buffer_ and loginStep advances login_ one reply at a time until Connected or Failed is emitted.
 * Afterwards login_ is Idle and blocking calls take over: command() discards stale replies, sends
 * a line, and waitReply takes the answer from the same buffer_. Replies are matched to commands by
 * order alone, so a late or lost one ends in dropConnection. Put adds a passive data socket,
 * opened before STOR is sent.
 */
#include "platform/ftpclient.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace {

constexpr qint64 kChunk = 64 * 1024;
constexpr int kQuitWait = 3000;  // ms the polite QUIT may take at most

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

FtpClient::FtpClient(QObject *parent)
    : QObject(parent), socket_(new QTcpSocket(this)), loginTimer_(new QTimer(this))
{
    // Starting a running timer restarts it, so Timeout limits one step of the login and not the
    // login as a whole.
    loginTimer_->setSingleShot(true);
    connect(loginTimer_, &QTimer::timeout, this, &FtpClient::onLoginTimeout);
    connect(socket_, &QTcpSocket::connected, this, &FtpClient::onSocketConnected);
    connect(socket_, &QTcpSocket::readyRead, this, &FtpClient::onReadyRead);
    connect(socket_, &QTcpSocket::disconnected, this, &FtpClient::onSocketDisconnected);
    connect(socket_, &QTcpSocket::errorOccurred, this, &FtpClient::onSocketError);
}

FtpClient::~FtpClient()
{
    // No signals from a client that is going away.
    disconnect(socket_, nullptr, this, nullptr);
    loginTimer_->stop();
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
    buffer_.clear();
    log_.clear();
    currentDir_.clear();
    // Aborted while login_ is still Idle, so signals from the socket's previous use are not taken
    // for a failure of the new login.
    socket_->abort();
    login_ = Login::Connecting;
    loginTimer_->start(Timeout);
    socket_->connectToHost(host, Port);
}

void FtpClient::onSocketConnected()
{
    if (login_ == Login::Connecting) {
        login_ = Login::Greeting;
        loginTimer_->start(Timeout);
    }
}

void FtpClient::onReadyRead()
{
    buffer_ += socket_->readAll();
    int code = 0;
    QString text;
    // Once login_ is Idle the loop stops and replies stay in buffer_ for waitReply, which depends
    // on this slot not consuming them during a blocking exchange.
    while (login_ != Login::Idle && login_ != Login::Connecting && takeReply(code, text))
        loginStep(code, text);
}

// Handles one reply: a case checks the answer to the last command, sends the next command and sets
// the state that waits for its answer. An unexpected code ends the login through failLogin, except
// after PWD.
void FtpClient::loginStep(int code, const QString &text)
{
    if (code >= 100 && code < 200)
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
        // A 230 straight after USER means no password is wanted: it falls through, passes the
        // check below and goes on to TYPE without a PASS.
        if (code != 230)
            return failLogin(code, code == 332 ? QStringLiteral("the server asks for an account") : text);
        [[fallthrough]];
    case Login::Pass:
        if (code != 230 && code != 202)
            return failLogin(code, QStringLiteral("login refused"));
        // Wiped as soon as it has served, here and in failLogin, so another Connect needs
        // SetPassword first; otherwise an empty password is sent when the server asks for one.
        password_.fill(QLatin1Char(' '));
        password_.clear();
        login_ = Login::Type;
        sendLine(binary_ ? QStringLiteral("TYPE I") : QStringLiteral("TYPE A"));
        return;
    case Login::Type:
        if (code != 200)
            return failLogin(code, text);
        login_ = Login::Pwd;
        sendLine(QStringLiteral("PWD"));
        return;
    case Login::Pwd:
        // A refused PWD does not fail the login; the directory is then unknown and left empty.
        currentDir_ = code == 257 ? quotedPath(text) : QString();
        loginTimer_->stop();
        login_ = Login::Idle;
        // Set before the signal, so a slot on Connected can run commands at once.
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
    // Idle is set before abort(), so a socket signal raised by it finds no login to fail a second
    // time.
    login_ = Login::Idle;
    password_.fill(QLatin1Char(' '));
    password_.clear();
    fail(code > 0 ? code : ProtocolError, text);
    socket_->abort();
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
        return;  // the blocking exchanges look at the socket themselves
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
    // connected_ is cleared before abort(), so onSocketDisconnected stays quiet and Disconnected
    // is emitted here once. When that slot ran first, was is false and nothing more is emitted.
    const bool was = connected_;
    connected_ = false;
    socket_->abort();
    buffer_.clear();
    if (was)
        emit Disconnected();
}

void FtpClient::Disconnect()
{
    if (login_ != Login::Idle) {
        failLogin(Aborted, QStringLiteral("login cancelled"));
        return;
    }
    if (!connected_) {
        socket_->abort();
        return;
    }
    if (socket_->state() == QAbstractSocket::ConnectedState) {
        // Sent with sendLine and not command(), whose waitReply would allow the full Timeout and
        // record an error. With Timeout 20000 the wait for the answer is 3000 ms, and the close
        // gets at most another 3000 ms.
        sendLine(QStringLiteral("QUIT"));
        QDeadlineTimer wait(qMin(Timeout, kQuitWait));
        int code = 0;
        QString text;
        while (!takeReply(code, text) && !wait.hasExpired()
               && socket_->state() == QAbstractSocket::ConnectedState) {
            socket_->waitForReadyRead(int(wait.remainingTime()));
            buffer_ += socket_->readAll();
        }
        socket_->disconnectFromHost();
        if (socket_->state() != QAbstractSocket::UnconnectedState)
            socket_->waitForDisconnected(qMin(Timeout, kQuitWait));
    }
    dropConnection();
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

// Takes one whole reply off the front of buffer_, or returns false and leaves buffer_ as it was
// for a new scan later. Example: the lines "220-Hello" and "220 Ready" give code 220 and the text
// "Hello", a line break, "220 Ready"; the first line alone loses its code.
bool FtpClient::takeReply(int &code, QString &text)
{
    qsizetype pos = 0;
    int first = -1;
    QStringList lines;
    for (;;) {
        const qsizetype nl = buffer_.indexOf('\n', pos);
        if (nl < 0)
            return false;
        QByteArray line = buffer_.mid(pos, nl - pos);
        if (line.endsWith('\r'))
            line.chop(1);
        pos = nl + 1;
        const bool coded = line.size() >= 3 && isDigit(line[0]) && isDigit(line[1]) && isDigit(line[2])
                           && (line.size() == 3 || line[3] == ' ' || line[3] == '-');
        if (first < 0) {
            if (!coded)
                continue;  // not a reply line: skipped
            first = line.left(3).toInt();
            lines << QString::fromUtf8(line.mid(4));
            if (line.size() == 3 || line[3] == ' ')
                break;
        } else {
            lines << QString::fromUtf8(line);
            // Lines inside a multi-line reply may start with digits too, so the end needs the same
            // code followed by a blank or by nothing.
            if (coded && line.left(3).toInt() == first && (line.size() == 3 || line[3] == ' '))
                break;
        }
    }
    buffer_.remove(0, pos);
    code = first;
    text = lines.join(QLatin1Char('\n'));
    return true;
}

// Returns the code of the next reply, or -1 once the error is recorded and the connection dropped.
// A refusal such as 550 is returned as it is, for the caller to judge. A negative timeoutMs means
// Timeout.
int FtpClient::waitReply(QString *text, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs < 0 ? Timeout : timeoutMs);
    for (;;) {
        int code = 0;
        QString t;
        if (takeReply(code, t)) {
            if (text)
                *text = t;
            if (code == 421) {  // the server is closing the connection
                fail(code, t);
                dropConnection();
                return -1;
            }
            return code;
        }
        if (socket_->state() != QAbstractSocket::ConnectedState) {
            // A closed socket can still hold unread bytes, perhaps the final answer, so they are
            // parsed before the connection counts as lost.
            if (socket_->bytesAvailable() > 0) {
                buffer_ += socket_->readAll();
                continue;
            }
            fail(ConnectionLost, QStringLiteral("the connection was closed"));
            dropConnection();
            return -1;
        }
        if (deadline.hasExpired()) {
            // A late answer would be taken for the next command's: start afresh.
            fail(TimedOut, QStringLiteral("no answer from the host"));
            dropConnection();
            return -1;
        }
        socket_->waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        buffer_ += socket_->readAll();
    }
}

bool FtpClient::readyForCommand()
{
    if (!connected_ || socket_->state() != QAbstractSocket::ConnectedState) {
        fail(NotConnected, QStringLiteral("not connected"));
        return false;
    }
    // Answers nobody asked for (a 421 before the server hangs up) are read now.
    buffer_ += socket_->readAll();
    int code = 0;
    QString text;
    while (takeReply(code, text)) {
        if (code == 421) {
            fail(code, text);
            dropConnection();
            return false;
        }
    }
    return true;
}

// Returns the reply code, or -1 with the error already recorded. A 1xx code is returned like any
// other, so a transfer needs a further waitReply for the final answer.
int FtpClient::command(const QString &line, QString *text)
{
    if (hasLineBreak(line)) {
        fail(BadName, QStringLiteral("line break in a command"));
        return -1;
    }
    if (!readyForCommand())
        return -1;
    sendLine(line);
    return waitReply(text);
}

void FtpClient::refreshDirectory()
{
    QString text;
    if (command(QStringLiteral("PWD"), &text) == 257)
        currentDir_ = quotedPath(text);
}

bool FtpClient::SetBinary(bool binary)
{
    binary_ = binary;
    if (!connected_)
        return true;
    QString text;
    const int code = command(binary ? QStringLiteral("TYPE I") : QStringLiteral("TYPE A"), &text);
    if (code < 0)
        return false;
    if (code != 200) {
        fail(code, text);
        return false;
    }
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
    refreshDirectory();
    return true;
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

bool FtpClient::Query()
{
    if (!checkName(RemoteFile, "remote file"))
        return false;
    QString text;
    int code = -1;
    if (!mlstRefused_) {
        code = command(QStringLiteral("MLST ") + RemoteFile, &text);
        if (code < 0)
            return false;
        if (code == 250) {
            error_ = NoError;
            return true;
        }
        // 500 and 502 say that the command is not supported, so SIZE is tried instead; other
        // refusals, such as 550, end the query.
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
        error_ = NoError;
        return true;
    }
    fail(code, text);
    return false;
}

// Returns a connected data socket that the caller must delete, or nullptr with the error recorded.
// An EPSV answer other than 229 sets epsvRefused_, and this and later calls then use PASV. Needs a
// live control connection, whose peer address is the target.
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
            // The delimiter is whatever character follows the bracket, three times before the
            // number and once after it: (|||50000|) gives port 50000.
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
        // The last two numbers are the high and low byte of the port: 195,80 gives 195 * 256 + 80
        // = 50000.
        port = m.captured(5).toInt() * 256 + m.captured(6).toInt();
    }
    if (port <= 0 || port > 65535) {
        fail(ProtocolError, QStringLiteral("unusable data port"));
        return nullptr;
    }
    auto *data = new QTcpSocket(this);
    data->connectToHost(host, quint16(port));
    if (!data->waitForConnected(Timeout)) {
        fail(data->error() == QAbstractSocket::SocketTimeoutError ? int(TimedOut) : int(ConnectFailed),
             data->errorString());
        delete data;
        return nullptr;
    }
    return data;
}

// Works in a fixed order: open the local file, connect the data socket, get a 1xx for STOR, send
// the bytes, close the data socket, read the final reply. The local checks come first, so an
// unreadable file costs no network exchange.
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
    qint64 sent = 0;
    char last = 0;
    int failure = NoError;
    QString failureText;
    emit Progress(0, total, total > 0 ? 0 : 100);
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(kChunk);
        if (chunk.isEmpty()) {
            failure = LocalFileError;
            failureText = file.errorString();
            break;
        }
        data->write(binary_ ? chunk : toNetworkAscii(chunk, last));
        // The chunk is written out before the next one is read, so a large file does not pile up
        // in memory. Timeout applies to each wait, not to the chunk.
        while (data->bytesToWrite() > 0 && failure == NoError) {
            if (!data->waitForBytesWritten(Timeout)) {
                failure = data->state() == QAbstractSocket::ConnectedState ? int(TimedOut) : int(ConnectionLost);
                failureText = data->errorString();
            }
        }
        if (failure != NoError)
            break;
        // Counts local bytes without the CRs added in ASCII mode, so it stays comparable with
        // total. Example: 65536 of 200000 bytes is reported as 32 percent, rounded down.
        sent += chunk.size();
        emit Progress(sent, total, total > 0 ? int(sent * 100 / total) : 100);
    }

    if (failure == NoError) {
        // Closing the data connection tells the server that the file is complete, so it must come
        // before the wait for the final reply.
        data->disconnectFromHost();
        if (data->state() != QAbstractSocket::UnconnectedState && !data->waitForDisconnected(Timeout)) {
            failure = TimedOut;
            failureText = QStringLiteral("the data connection did not close");
        }
    }
    data->abort();
    // After a timeout the server's reply could still arrive later and be taken for the next
    // command's, so the control connection is given up.
    if (failure == TimedOut) {
        fail(failure, failureText);
        dropConnection();
        return false;
    }
    // The server's final answer keeps the control connection in step.
    code = waitReply(&text);
    if (failure != NoError) {
        fail(failure, failureText);
        return false;
    }
    if (code < 0)
        return false;
    if (code / 100 != 2) {
        fail(code, text);
        return false;
    }
    return true;
}
