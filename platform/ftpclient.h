#pragma once
// A small FTP client over Qt Network, with the operations the upload window
// uses. The login runs in the background (Connect returns at once; Connected
// or Failed follows); every other operation is an exchange on the control
// connection that returns when it is over. Its waits let the event loop run,
// so the window stays responsive; each ends when Timeout passes without
// progress, and Disconnect ends one under way. The client holds at most kMaxUnread bytes of server data
// that it has not taken as replies: a longer reply ends the session.
// A reply code outside 100..599 is a protocol error and ends the session too.
//
// Data connections are passive only (EPSV, then PASV), and always go to the
// address of the control connection, never to an address the server names.
// A host, user, password or name holding CR, LF or NUL is refused before
// anything is sent, so no outside text can add a command of its own.
// The password is kept only for the next login and is never logged.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QEventLoop;
class QTcpSocket;
class QTimer;

// The directory a PWD answer names: in double quotes, or bare as an absolute
// path (expected, the directory the client counted, where the answer begins
// with it; else the text before " is ", else the first word); "" when it
// names none.
QString DirectoryFromPwdReply(const QString &text, const QString &expected = QString());
// The directory a change by path leads to from from ("." and ".." resolved).
QString JoinRemoteDirectory(const QString &from, const QString &path);
// The path to change by from from to to (both as CurrentDirectory names
// them): to itself when absolute, "." when there already, "" when no way is
// known (a relative to from an absolute one, or back down after "..").
QString RemoteDirectoryMove(const QString &from, const QString &to);

class FtpClient : public QObject {
    Q_OBJECT
public:
    // Error codes of the client's own failures; a refusal by the server
    // gives its reply code (400 to 599) instead.
    enum ErrorCode {
        NoError = 0,
        ConnectFailed = 1,   // the host could not be reached
        TimedOut = 2,        // no answer within Timeout
        ConnectionLost = 3,  // the server closed the connection
        BadName = 4,         // an empty name, or CR, LF or NUL in a name
        LocalFileError = 5,  // the local file cannot be read
        NotConnected = 6,
        ProtocolError = 7,   // an answer that does not read as FTP
        Aborted = 8,         // the login or exchange was cancelled by Disconnect
        Busy = 9,            // another exchange is under way
    };

    // The most unread server data the client keeps (one reply, with any
    // lines before it and replies not yet taken).
    static constexpr qsizetype kMaxUnread = 64 * 1024;

    explicit FtpClient(QObject *parent = nullptr);
    ~FtpClient() override;

    // --- Settings of the next connection ------------------------------------
    QString HostName;
    QString UserName;
    void SetPassword(const QString &password);
    quint16 Port = 21;
    // ms a wait lasts without progress (a reply line, or bytes the data
    // connection takes): a transfer that keeps moving is never cut off.
    int Timeout = 20000;

    // --- Connection ----------------------------------------------------------
    // Starts connecting and logging in; returns at once. The error code is
    // cleared first. Ends in Connected() or in an error code and Failed().
    void Connect();
    bool IsConnected() const { return connected_; }
    bool IsConnecting() const;
    // Ends the connection (QUIT when logged in); cancels a login under way.
    void Disconnect();

    int Error() const { return error_; }
    void SetError(int code) { error_ = code; }
    // What the last error was, in words (never holds the password).
    QString ErrorText() const { return errorText_; }

    // --- Directories ---------------------------------------------------------
    bool ChangeDirectory(const QString &path);
    // The remote current directory, as of the login or the last change: as
    // the server names it, or, where it names none, counted by the client
    // from the last one it named; relative to the login directory ("" for
    // that one itself) when the server never named one.
    QString CurrentDirectory() const { return currentDir_; }
    // False while CurrentDirectory() is relative to a login directory the
    // server never named.
    bool DirectoryNamed() const { return dirNamed_; }
    // Changes to dir, a CurrentDirectory() of this session; nothing when the
    // session is there already.
    bool ReturnTo(const QString &dir);
    // The name MakeDirectory makes, in the current directory.
    QString Directory;
    bool MakeDirectory();
    // True when name is a directory the client can change into: it changes
    // into it and back, which every server answers (a refused MKD says
    // nothing of why, and not every server reports on directories otherwise).
    bool DirectoryExists(const QString &name);

    // --- Transfers -------------------------------------------------------------
    QString LocalFile;
    QString RemoteFile;  // relative to the current directory
    // Sends LocalFile to RemoteFile; Progress follows meanwhile.
    bool Put();
    // Error 0 when RemoteFile exists on the server, otherwise not 0. Runs in
    // binary mode (switching to it first when needed), so that a size the
    // server reports is the file's size in bytes.
    bool Query();
    // The size the last successful Query found, or -1 when the server named none.
    qint64 RemoteSize() const { return remoteSize_; }

    // The transfer mode the server has accepted: binary (TYPE I, which every
    // login sets) or ASCII (TYPE A). SetBinary sends TYPE and changes the mode
    // only when the server accepts it; it fails when not connected.
    bool Binary() const { return binary_; }
    bool SetBinary(bool binary);

    // Free text kept for the caller.
    QString Tag;

    // Commands sent so far, the password replaced by "****".
    QStringList CommandLog() const { return log_; }

signals:
    void Connected();
    void Disconnected();
    void Failed(int code);
    // Bytes of the local file sent so far, its size, and the percentage.
    void Progress(qint64 sent, qint64 total, int percent);

private:
    enum class Login { Idle, Connecting, Greeting, User, Pass, Type, Pwd };
    struct Reply {
        int code = 0;
        QString text;
        qsizetype bytes = 0;  // as received, for the bound on unread data
    };

    void onSocketConnected();
    void onReadyRead();
    void onSocketDisconnected();
    void onSocketError();
    void onLoginTimeout();
    void loginStep(int code, const QString &text);
    void failLogin(int code, const QString &text);
    void sendLine(const QString &line, const QString &logged = QString());
    void fail(int code, const QString &text);
    void dropConnection();

    void consume(const QByteArray &data);
    void takeLine(const QByteArray &line);
    void clearReplies();
    bool takeReply(int &code, QString &text);
    void endSession(int code, const QString &text);
    bool waitFor(const std::function<bool()> &done, int timeoutMs, QTcpSocket *data = nullptr,
                 const std::function<qint64()> &progress = {});
    int waitReply(QString *text = nullptr, int timeoutMs = -1);
    int command(const QString &line, QString *text = nullptr);
    bool checkName(const QString &name, const char *what);
    bool readyForCommand();
    QTcpSocket *openDataConnection();
    void refreshDirectory(const QString &path);

    QTcpSocket *socket_;
    QTimer *loginTimer_;
    // Server data not yet taken: the incomplete last line, the lines of the
    // reply being received, and complete replies; each byte is scanned once.
    QByteArray line_;
    int replyCode_ = -1;
    QStringList replyLines_;
    qsizetype replyBytes_ = 0;
    QList<Reply> replies_;
    qsizetype queuedBytes_ = 0;
    qint64 linesTaken_ = 0;       // server lines read so far, for the time-outs
    bool overflow_ = false;
    bool ended_ = false;          // the session ended during the last exchange
    QEventLoop *wait_ = nullptr;  // the exchange under way, if any
    QString password_;
    Login login_ = Login::Idle;
    bool connected_ = false;
    bool binary_ = true;
    bool epsvRefused_ = false;
    bool mlstRefused_ = false;
    qint64 remoteSize_ = -1;
    int error_ = 0;
    QString errorText_;
    QString currentDir_;
    bool dirNamed_ = false;
    QStringList log_;
};
