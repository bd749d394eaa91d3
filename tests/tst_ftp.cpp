// The FTP client against a real FTP server on loopback.
#include "ftpserver_fixture.h"
#include "platform/ftpclient.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>

using ftptest::FtpServer;
using ftptest::RealServer;
using ftptest::SilentServer;
using ftptest::VsftpdServer;

namespace {

// A missing file and an empty one both give an empty array. Where that difference matters, a test
// also has to ask whether the file exists.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // Success needs every byte written. The file closes on return, so the client or server can
    // open it straight away.
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Waits (bounded) for a login to end; true when it ended in a connection.
bool waitLogin(FtpClient &c, int ms = 15000)
{
    // The login proceeds through the event loop, and qWait keeps that running between looks. A
    // plain sleep would hold up the very login being waited for.
    QElapsedTimer t;
    t.start();
    while (c.IsConnecting() && t.elapsed() < ms)
        QTest::qWait(20);
    // The loop also ends when the login fails or the time runs out, so the result asks for a
    // connection and not just for an end to connecting.
    return c.IsConnected();
}

// Resident memory of this process, in KiB.
qint64 residentKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // The whole file is read at once because files under /proc report a size of 0. The label
    // "VmRSS:" is 6 characters long, so mid(6) leaves the padded number and its unit: "VmRSS:
    // 5120 kB" gives 5120.
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

std::unique_ptr<RealServer> makeServer(const QString &name)
{
    // Any name other than "vsftpd" gives the default FtpServer. The caller still has to start the
    // server that is returned.
    if (name == QLatin1String("vsftpd"))
        return std::make_unique<VsftpdServer>();
    return std::make_unique<FtpServer>();
}

std::unique_ptr<FtpClient> loginTo(const RealServer &server, int timeout = 5000)
{
    auto c = std::make_unique<FtpClient>();
    c->HostName = QStringLiteral("127.0.0.1");
    c->Port = server.port;
    c->Timeout = timeout;
    c->UserName = server.user;
    c->SetPassword(server.password);
    c->Connect();
    // The result is dropped on purpose: a failed login also returns a client, and the caller
    // checks IsConnected or Error. The server must already be started, since its port is read
    // here.
    waitLogin(*c);
    return c;
}

} // namespace

// One FtpServer is shared by the tests that need ordinary behaviour. Tests that need a special
// mode, or that stop their server, start one of their own so that the shared one stays usable.
class TestFtp : public QObject {
    Q_OBJECT
    std::unique_ptr<FtpServer> server;
    // All tests put their local files in this directory, which is removed together with the test
    // object.
    QTemporaryDir local;

    // A client logged in to the server (or failed: checked by the caller).
    std::unique_ptr<FtpClient> login(const QString &password)
    {
        // The same steps as loginTo, but against the shared server and with the password chosen by
        // the caller.
        auto c = std::make_unique<FtpClient>();
        c->HostName = QStringLiteral("127.0.0.1");
        c->Port = server->port;
        c->Timeout = 5000;
        c->UserName = server->user;
        c->SetPassword(password);
        c->Connect();
        waitLogin(*c);
        return c;
    }

private slots:
    void initTestCase()
    {
        server = std::make_unique<FtpServer>();
        // A failure in initTestCase makes Qt Test skip the remaining tests, so none of them runs
        // without the shared server.
        QVERIFY2(server->start(), qPrintable(server->error));
    }
    void cleanupTestCase() { server.reset(); }

    void loginSendsBinaryModeAndNeverLogsThePassword()
    {
        auto c = std::make_unique<FtpClient>();
        // The spy is set up before Connect so that the signal cannot be missed.
        QSignalSpy connected(c.get(), &FtpClient::Connected);
        c->HostName = QStringLiteral("127.0.0.1");
        c->Port = server->port;
        c->UserName = server->user;
        c->SetPassword(server->password);
        c->Connect();
        // No event has been processed since Connect, so the client must report a login under way
        // and not yet a connection.
        QVERIFY(c->IsConnecting());
        QVERIFY(!c->IsConnected());  // Connect returns at once
        QVERIFY(connected.wait(15000));
        QVERIFY(c->IsConnected());
        QCOMPARE(c->Error(), 0);
        QCOMPARE(c->CurrentDirectory(), QStringLiteral("/"));
        // The log fixes the order of the login commands: name, password, binary mode, then the
        // question for the current directory. The password is already masked when it enters the
        // log.
        QCOMPARE(c->CommandLog(), (QStringList{QStringLiteral("USER velk"), QStringLiteral("PASS ****"),
                                                QStringLiteral("TYPE I"), QStringLiteral("PWD")}));
        QSignalSpy gone(c.get(), &FtpClient::Disconnected);
        c->Disconnect();
        QVERIFY(!c->IsConnected());
        // The count is read without running the event loop, so Disconnected has to be emitted
        // inside Disconnect, and only once.
        QCOMPARE(gone.count(), 1);
        QVERIFY(!c->CommandLog().join(QLatin1Char('\n')).contains(server->password));
    }

    void badPasswordFailsWithTheServersCode()
    {
        auto c = std::make_unique<FtpClient>();
        QSignalSpy failed(c.get(), &FtpClient::Failed);
        c->HostName = QStringLiteral("127.0.0.1");
        c->Port = server->port;
        c->UserName = server->user;
        c->SetPassword(QStringLiteral("wrong"));
        c->Connect();
        QVERIFY(failed.wait(15000));
        QVERIFY(!c->IsConnected());
        // Error passes on the server's own reply code; 530 is the FTP answer for not being logged
        // in.
        QCOMPARE(c->Error(), 530);
        QVERIFY(!c->ErrorText().contains(QStringLiteral("wrong")));
        // The same client logs in once given the right password; the error is cleared.
        c->SetPassword(server->password);
        c->Connect();
        // The old 530 is gone as soon as Connect returns, before the new login has had time to
        // finish.
        QCOMPARE(c->Error(), 0);
        QVERIFY(waitLogin(*c));
    }

    void directories()
    {
        auto c = login(server->password);
        QVERIFY(c->IsConnected());
        // MakeDirectory takes its argument from the Directory field, while ChangeDirectory is
        // given a path.
        c->Directory = QStringLiteral("made");
        QVERIFY(c->MakeDirectory());
        QVERIFY(QFileInfo(server->file(QStringLiteral("made"))).isDir());
        // The second attempt is refused by the server. Only the 5xx class is checked, as the exact
        // code for an existing directory is the server's choice.
        QVERIFY(!c->MakeDirectory());  // already there
        QVERIFY(c->Error() >= 500);

        QVERIFY(c->ChangeDirectory(QStringLiteral("made")));
        QCOMPARE(c->CurrentDirectory(), QStringLiteral("/made"));
        // Clears the error left by the failed MakeDirectory, so the 550 below can only come from
        // this change of directory.
        c->SetError(0);
        QVERIFY(!c->ChangeDirectory(QStringLiteral("nosuch")));
        QCOMPARE(c->Error(), 550);
        // A refused change must leave the client's idea of the directory as it was, or later
        // relative moves would start from the wrong place.
        QCOMPARE(c->CurrentDirectory(), QStringLiteral("/made"));
        QVERIFY(c->ChangeDirectory(QStringLiteral("/")));
        QCOMPARE(c->CurrentDirectory(), QStringLiteral("/"));
    }

    void pwdAnswers_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("counted");  // the directory the client counted
        QTest::addColumn<QString>("dir");
        QTest::newRow("quoted") << QStringLiteral("\"/site\" is the current directory.") << QString()
                                << QStringLiteral("/site");
        // Inside the quotes, two quote marks stand for one. The reply \"/a \"\"b\"\"\" therefore
        // reads as /a \"b\", and the third mark at the end is the one that closes the name.
        QTest::newRow("doubled quote") << QStringLiteral("\"/a \"\"b\"\"\" here") << QString()
                                       << QStringLiteral("/a \"b\"");
        QTest::newRow("bare") << QStringLiteral("/site is the current directory") << QString() << QStringLiteral("/site");
        QTest::newRow("bare, alone") << QStringLiteral("/") << QString() << QStringLiteral("/");
        // Without quotes the end of the path is uncertain. The wording after it is recognised and
        // cut off, so the blank inside "/my site" survives.
        QTest::newRow("bare, a blank in it") << QStringLiteral("/my site is the current directory.") << QString()
                                             << QStringLiteral("/my site");
        // "ok" is not the usual wording, so the reply alone does not show where the path ends. It
        // begins with the counted directory followed by a blank, and that settles it.
        QTest::newRow("bare, a blank, counted") << QStringLiteral("/my site/images ok") << QStringLiteral("/my site/images")
                                                << QStringLiteral("/my site/images");
        // The counted directory does not match the reply, so the reply wins.
        QTest::newRow("bare, counted elsewhere") << QStringLiteral("/site is the current directory")
                                                 << QStringLiteral("/other") << QStringLiteral("/site");
        // "/site" is the beginning of "/site2", but no blank follows it there. A plain prefix test
        // would return the wrong directory.
        QTest::newRow("bare, counted a part of it") << QStringLiteral("/site2 is the current directory")
                                                    << QStringLiteral("/site") << QStringLiteral("/site2");
        QTest::newRow("no path") << QStringLiteral("PWD ok") << QString() << QString();
        // A name with no closing quote is rejected as a whole and not used up to the end of the
        // line.
        QTest::newRow("unclosed quote") << QStringLiteral("\"/site") << QString() << QString();
        // Only the first line is read, so a quoted path on a later line gives an empty result.
        QTest::newRow("second line") << QStringLiteral("Here you are\n\"/site\"") << QString() << QString();
    }
    void pwdAnswers()
    {
        QFETCH(QString, reply);
        QFETCH(QString, counted);
        QFETCH(QString, dir);
        QCOMPARE(DirectoryFromPwdReply(reply, counted), dir);
    }

    void directoryMoves_data()
    {
        // An empty from stands for a login directory the server has not named. Paths that begin
        // with a slash are known from the root; others are counted from the login directory.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reached");
        QTest::addColumn<QString>("back");  // the move from reached back to from
        QTest::newRow("named, down") << QStringLiteral("/") << QStringLiteral("site") << QStringLiteral("/site")
                                     << QStringLiteral("/");
        // From a named directory the way back is simply its absolute path, however many levels
        // were crossed.
        QTest::newRow("named, two down") << QStringLiteral("/a") << QStringLiteral("b/c") << QStringLiteral("/a/b/c")
                                         << QStringLiteral("/a");
        QTest::newRow("named, up") << QStringLiteral("/a/b") << QStringLiteral("..") << QStringLiteral("/a")
                                   << QStringLiteral("/a/b");
        // The "." step and the trailing slash are dropped, so /x/./y/ becomes /x/y.
        QTest::newRow("named, absolute") << QStringLiteral("/a") << QStringLiteral("/x/./y/") << QStringLiteral("/x/y")
                                         << QStringLiteral("/a");
        // With no absolute name for the login directory, the way back has to be relative: one
        // level down needs one "..".
        QTest::newRow("unnamed login, down") << QString() << QStringLiteral("site") << QStringLiteral("site")
                                             << QStringLiteral("..");
        // Going from site/images/x back to site climbs two levels, hence "../..".
        QTest::newRow("unnamed, deeper") << QStringLiteral("site") << QStringLiteral("images/x")
                                         << QStringLiteral("site/images/x") << QStringLiteral("../..");
        // ".." removes images and sounds is added, giving site/sounds. The two paths share site,
        // so the way back is one step up and then down into images.
        QTest::newRow("unnamed, sideways") << QStringLiteral("site/images") << QStringLiteral("../sounds")
                                           << QStringLiteral("site/sounds") << QStringLiteral("../images");
        QTest::newRow("unnamed, above the login") << QString() << QStringLiteral("..") << QStringLiteral("..")
                                                  << QString();  // the way back down is not known
        // An absolute path has no known relation to one counted from an unnamed login directory,
        // so there is no way back and the result is empty.
        QTest::newRow("unnamed, absolute") << QStringLiteral("site") << QStringLiteral("/pub")
                                           << QStringLiteral("/pub") << QString();
    }
    void directoryMoves()
    {
        QFETCH(QString, from);
        QFETCH(QString, path);
        QFETCH(QString, reached);
        QFETCH(QString, back);
        QCOMPARE(JoinRemoteDirectory(from, path), reached);
        // RemoteDirectoryMove takes the starting directory first and the goal second. Here it goes
        // from the directory just reached to the one it came from.
        QCOMPARE(RemoteDirectoryMove(reached, from), back);
        // A move to the same directory still yields a usable path: a named one gives its own
        // absolute path, an unnamed one gives ".".
        QCOMPARE(RemoteDirectoryMove(reached, reached), reached.startsWith(QLatin1Char('/')) ? reached : QStringLiteral("."));
    }

    // Servers that name the directory bare or not at all: the client knows
    // where it is and finds its way back.
    void directoriesTheServerDoesNotQuote_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("images");
        QTest::newRow("bare") << QStringLiteral("pwd-unquoted") << QStringLiteral("/") << QStringLiteral("/site")
                              << QStringLiteral("/site/images");
        // When the server refuses to name the directory, the login directory is the empty string
        // and the others are counted from it without a leading slash.
        QTest::newRow("refused") << QStringLiteral("pwd-refused") << QString() << QStringLiteral("site")
                                 << QStringLiteral("site/images");
    }
    void directoriesTheServerDoesNotQuote()
    {
        QFETCH(QString, mode);
        QFETCH(QString, login);
        QFETCH(QString, site);
        QFETCH(QString, images);
        FtpServer own;
        QVERIFY2(own.start(mode), qPrintable(own.error));
        QVERIFY(QDir(own.root()).mkpath(QStringLiteral("site/images")));
        // site2 lies beside site. Changing into it by its bare name later works only if the client
        // is really back in the login directory.
        QVERIFY(QDir(own.root()).mkpath(QStringLiteral("site2")));
        auto c = loginTo(own);
        QVERIFY(c->IsConnected());
        QCOMPARE(c->CurrentDirectory(), login);
        // DirectoryNamed tells a known login directory from one that is only counted from. In the
        // refused row it is false.
        QCOMPARE(c->DirectoryNamed(), !login.isEmpty());
        QVERIFY(c->ChangeDirectory(QStringLiteral("site")));
        QCOMPARE(c->CurrentDirectory(), site);
        QCOMPARE(c->Error(), 0);
        QVERIFY(c->DirectoryExists(QStringLiteral("images")));
        // DirectoryExists changes into the directory and comes back, so the current directory must
        // read the same afterwards.
        QCOMPARE(c->CurrentDirectory(), site);
        QVERIFY(c->ChangeDirectory(QStringLiteral("images")));
        QCOMPARE(c->CurrentDirectory(), images);
        const QString src = local.filePath(QStringLiteral("where.gif"));
        QVERIFY(writeFile(src, "GIF89a-where"));
        // The client is in images and has to go back up to site. With the refused server this
        // depends on a relative move worked out from the two counted paths.
        QVERIFY(c->ReturnTo(site));
        c->LocalFile = src;
        c->RemoteFile = QStringLiteral("where.gif");
        QVERIFY(c->Put());
        // The file's place on the server's disk shows where the session really is. The client's
        // own account of its directory could not prove that.
        QCOMPARE(readAll(own.file(QStringLiteral("site/where.gif"))), QByteArray("GIF89a-where"));
        // Back to the login directory and into another one.
        QVERIFY(c->ChangeDirectory(QStringLiteral("images")));
        // In the refused row login is empty, so this asks for the way back to the unnamed starting
        // directory.
        QVERIFY(c->ReturnTo(login));
        QVERIFY(c->ChangeDirectory(QStringLiteral("site2")));
        // The local and remote names are still set from the first Put, so the same file now goes
        // to the new directory.
        QVERIFY(c->Put());
        QCOMPARE(readAll(own.file(QStringLiteral("site2/where.gif"))), QByteArray("GIF89a-where"));
        // Had one of the moves silently failed, the file could have ended up in the login
        // directory itself.
        QVERIFY(!QFileInfo::exists(own.file(QStringLiteral("where.gif"))));
    }

    // A link slower than the time-out allows for the whole file: it arrives,
    // and the progress follows what the server took, 100 % on its confirmation.
    void slowTransferFinishes()
    {
        FtpServer slow;
        QVERIFY2(slow.start(QStringLiteral("throttled")), qPrintable(slow.error));
        QByteArray bytes;
        // 204800 bytes in a repeating pattern, so lost or reordered chunks would show in the
        // comparison of the contents.
        for (int i = 0; i < 200 * 1024; ++i)
            bytes += char((i * 131) & 0xFF);
        const QString src = local.filePath(QStringLiteral("slow.gif"));
        QVERIFY(writeFile(src, bytes));
        auto c = loginTo(slow, 1000);
        QVERIFY(c->IsConnected());
        const QString arrived = slow.file(QStringLiteral("slow.gif"));
        QList<int> percents;
        qint64 ahead = 0;  // the most the progress was ahead of the server's file
        // The slot runs while Put is still waiting, so the server's file can be measured in the
        // middle of the transfer.
        connect(c.get(), &FtpClient::Progress, this, [&](qint64 sent, qint64, int percent) {
            percents << percent;
            // The final report is left out because it is tied to the server's confirmation. The
            // lead over the server's file matters for the steps before it.
            if (percent < 100)
                ahead = qMax(ahead, sent - QFileInfo(arrived).size());
        });
        c->LocalFile = src;
        c->RemoteFile = QStringLiteral("slow.gif");
        QElapsedTimer t;
        t.start();
        QVERIFY2(c->Put(), qPrintable(c->ErrorText()));
        // Over two seconds with a time-out of one second proves that the limit applies to a lack
        // of progress and not to the whole transfer.
        QVERIFY2(t.elapsed() > 2000, qPrintable(QString::number(t.elapsed())));  // longer than the time-out
        QCOMPARE(readAll(arrived), bytes);
        QVERIFY(!percents.isEmpty());
        QCOMPARE(percents.last(), 100);
        QCOMPARE(percents.count(100), 1);
        // The percentages may repeat but must never go down.
        QVERIFY(std::is_sorted(percents.cbegin(), percents.cend()));
        // Steps all the way, not a jump to the end.
        for (int p : {10, 50, 90})
            QVERIFY2(std::any_of(percents.cbegin(), percents.cend(), [p](int v) { return v >= p - 5 && v <= p + 5; }),
                     qPrintable(QString::number(p)));
        // The lead stays below 64 KiB, a third of the file. Counting bytes as sent once they were
        // merely queued locally would show a far larger lead.
        QVERIFY2(ahead < 64 * 1024, qPrintable(QString::number(ahead)));
    }

    // A data connection that stops taking bytes ends within the time-out of
    // its last progress.
    void stalledTransferEndsWithinTheTimeout()
    {
        FtpServer stuck;
        QVERIFY2(stuck.start(QStringLiteral("stall-data")), qPrintable(stuck.error));
        const QString src = local.filePath(QStringLiteral("big.gif"));
        // 16 MiB is meant to be more than the socket buffers take in, so the client is left with
        // data it cannot send.
        QVERIFY(writeFile(src, QByteArray(16 * 1024 * 1024, 'b')));
        auto c = loginTo(stuck, 1000);
        QVERIFY(c->IsConnected());
        QSignalSpy progress(c.get(), &FtpClient::Progress);
        c->LocalFile = src;
        c->RemoteFile = QStringLiteral("big.gif");
        QElapsedTimer t;
        t.start();
        QVERIFY(!c->Put());
        // The time-out is one second, and the four seconds allow for the part that still went
        // through and for a slow machine.
        QVERIFY2(t.elapsed() < 4000, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(c->Error(), int(FtpClient::TimedOut));
        QCOMPARE(c->ErrorText(), QStringLiteral("the data connection stalled"));
        // After a stalled transfer the control connection is given up as well, so a new login is
        // needed before any further command.
        QVERIFY(!c->IsConnected());
        // 100 is reserved for a transfer the server has confirmed, so a stalled one must stop
        // short of it.
        QVERIFY(progress.last().at(2).toInt() < 100);
    }

    void putSendsBinaryBytesExactly()
    {
        QByteArray bytes;
        // Every byte value occurs once, including zero. The line ends added after them are the
        // bytes a transfer in text mode would alter.
        for (int i = 0; i < 256; ++i)
            bytes += char(i);
        bytes += "\r\n\n\r";
        // Several chunks' worth, so progress comes in steps.
        for (int i = 0; i < 300000; ++i)
            bytes += char((i * 7919) & 0xFF);
        const QString src = local.filePath(QStringLiteral("bin.dat"));
        QVERIFY(writeFile(src, bytes));

        auto c = login(server->password);
        QVERIFY(c->IsConnected());
        QSignalSpy progress(c.get(), &FtpClient::Progress);
        c->LocalFile = src;
        c->RemoteFile = QStringLiteral("bin.dat");
        QVERIFY2(c->Put(), qPrintable(c->ErrorText()));
        QCOMPARE(readAll(server->file(QStringLiteral("bin.dat"))), bytes);
        QVERIFY(progress.count() >= 3);
        int last = -1;
        for (const QList<QVariant> &args : progress) {
            // Argument 2 is the percentage and argument 1 the total size. The first must not
            // decrease and the second must be the full file size in every report.
            QVERIFY(args.at(2).toInt() >= last);
            last = args.at(2).toInt();
            QCOMPARE(args.at(1).toLongLong(), qint64(bytes.size()));
        }
        QCOMPARE(last, 100);

        // An empty file arrives empty; a put into a subdirectory path works.
        const QString empty = local.filePath(QStringLiteral("empty.txt"));
        QVERIFY(writeFile(empty, QByteArray()));
        // Put does not create directories here: the test makes sub itself before the path is used.
        QVERIFY(QDir(server->root()).mkpath(QStringLiteral("sub")));
        c->LocalFile = empty;
        c->RemoteFile = QStringLiteral("sub/empty.txt");
        QVERIFY(c->Put());
        // The existence check is needed because an empty array from readAll would look the same
        // for a file that never arrived.
        QVERIFY(QFileInfo::exists(server->file(QStringLiteral("sub/empty.txt"))));
        QCOMPARE(QFileInfo(server->file(QStringLiteral("sub/empty.txt"))).size(), 0);
    }

    void asciiModeSendsLineEndsAsText()
    {
        const QString src = local.filePath(QStringLiteral("page.htm"));
        // The lines end in a mixture of LF and CR LF, so a client that passed one of them through
        // unchanged would be noticed.
        QVERIFY(writeFile(src, "<p>a</p>\nb\r\nc\n"));
        auto c = login(server->password);
        QVERIFY(c->IsConnected());
        QVERIFY(c->SetBinary(false));
        c->LocalFile = src;
        c->RemoteFile = QStringLiteral("page.htm");
        QVERIFY(c->Put());
        // The server stores its own line ends: every line ends alike.
        QCOMPARE(readAll(server->file(QStringLiteral("page.htm"))), QByteArray("<p>a</p>\nb\nc\n"));
        QVERIFY(c->SetBinary(true));
        QCOMPARE(c->CommandLog().filter(QStringLiteral("TYPE")),
                 (QStringList{QStringLiteral("TYPE I"), QStringLiteral("TYPE A"), QStringLiteral("TYPE I")}));
    }

    void passiveModeFallsBackToPasvAndUsesTheControlAddress()
    {
        FtpServer old;
        QVERIFY2(old.start(true), qPrintable(old.error));
        FtpClient c;
        c.HostName = QStringLiteral("127.0.0.1");
        c.Port = old.port;
        c.Timeout = 3000;
        c.UserName = old.user;
        c.SetPassword(old.password);
        c.Connect();
        QVERIFY(waitLogin(c));
        const QString src = local.filePath(QStringLiteral("pasv.gif"));
        QVERIFY(writeFile(src, "GIF89a-pasv"));
        // Two transfers are needed: the first meets the refusal of EPSV and the second shows that
        // it was remembered. The files arrive as pasv0.gif and pasv1.gif.
        for (int i = 0; i < 2; ++i) {
            c.LocalFile = src;
            c.RemoteFile = QStringLiteral("pasv%1.gif").arg(i);
            QVERIFY2(c.Put(), qPrintable(c.ErrorText()));
            QCOMPARE(readAll(old.file(c.RemoteFile)), QByteArray("GIF89a-pasv"));
        }
        // EPSV is asked once; after its refusal only PASV.
        QCOMPARE(c.CommandLog().filter(QStringLiteral("EPSV")).size(), 1);
        // One PASV for each Put, as every transfer opens its own data connection.
        QCOMPARE(c.CommandLog().filter(QStringLiteral("PASV")).size(), 2);
    }

    void putWithoutALocalFileSendsNothing()
    {
        auto c = login(server->password);
        QVERIFY(c->IsConnected());
        // An empty name and, further down, the name of a file that does not exist are both
        // failures on the local side.
        c->LocalFile.clear();
        c->RemoteFile = QStringLiteral("nothing.gif");
        QVERIFY(!c->Put());
        QCOMPARE(c->Error(), int(FtpClient::LocalFileError));
        c->LocalFile = local.filePath(QStringLiteral("does-not-exist.gif"));
        QVERIFY(!c->Put());
        // The local file has to be opened before the server is told to store anything. Otherwise
        // an empty file would be left there, or an existing one overwritten.
        QVERIFY(!QFileInfo::exists(server->file(QStringLiteral("nothing.gif"))));
        QVERIFY(!QFileInfo::exists(server->file(QStringLiteral("does-not-exist.gif"))));
        // A local failure does not harm the session, so the connection stays open.
        QVERIFY(c->IsConnected());
    }

    void queryTellsWhetherAFileIsThere()
    {
        QVERIFY(writeFile(server->file(QStringLiteral("there.gif")), "GIF89a"));
        auto c = login(server->password);
        QVERIFY(c->IsConnected());
        // The answer must not depend on the transfer mode set beforehand.
        for (bool binary : {true, false}) {
            QVERIFY(c->SetBinary(binary));
            c->RemoteFile = QStringLiteral("there.gif");
            // A made-up earlier error shows that a successful Query resets the code to 0 and does
            // not just leave it alone.
            c->SetError(7);
            QVERIFY(c->Query());
            QCOMPARE(c->Error(), 0);
            c->RemoteFile = QStringLiteral("missing.gif");
            QVERIFY(!c->Query());
            QVERIFY(c->Error() != 0);
        }
        // An empty remote name is a failure with an error of its own and not a question about the
        // current directory.
        c->RemoteFile.clear();
        QVERIFY(!c->Query());
        QVERIFY(c->Error() != 0);
    }

    void queriesRunInBinaryModeAndReportTheSize_data()
    {
        QTest::addColumn<QString>("server");
        QTest::newRow("pyftpdlib") << QStringLiteral("pyftpdlib");
        QTest::newRow("vsftpd") << QStringLiteral("vsftpd");
    }
    void queriesRunInBinaryModeAndReportTheSize()
    {
        // From here on the fetched name hides the shared server, and the test uses its own one
        // throughout.
        QFETCH(QString, server);
        auto own = makeServer(server);
        QVERIFY2(own->start(), qPrintable(own->error));
        QVERIFY(writeFile(own->file(QStringLiteral("lines.gif")), "a\nb\nc\n"));
        QVERIFY(QDir(own->root()).mkpath(QStringLiteral("dir")));
        auto c = loginTo(*own);
        QVERIFY(c->IsConnected());
        // The client is put into text mode first, so that the switch made by Query can be seen.
        QVERIFY(c->SetBinary(false));
        QVERIFY(!c->Binary());
        c->RemoteFile = QStringLiteral("lines.gif");
        QVERIFY(c->Query());
        // The three lines are 6 bytes as stored. Counted as network text, with CR LF at each end,
        // they would be 9.
        QCOMPARE(c->RemoteSize(), qint64(6));  // bytes, not text with CR LF
        // Query leaves the client in binary mode and does not restore text mode.
        QVERIFY(c->Binary());
        // A directory is found by changing into it and back, on every server.
        const QString here = c->CurrentDirectory();
        QVERIFY(c->DirectoryExists(QStringLiteral("dir")));
        QCOMPARE(c->CurrentDirectory(), here);
        QVERIFY(!c->DirectoryExists(QStringLiteral("nodir")));
        // A missing directory reports the server's refusal, and the client must still be where it
        // was.
        QVERIFY(c->Error() >= 500);
        QCOMPARE(c->CurrentDirectory(), here);
    }

    void modeChangesOnlyWhenTheServerAcceptsIt_data()
    {
        QTest::addColumn<QString>("mode");
        // The two modes separate an answer of "no" from no answer at all: the first keeps the
        // session, the second ends it.
        QTest::newRow("refused") << QStringLiteral("refuse-type-a");
        QTest::newRow("dropped") << QStringLiteral("drop-type-a");
    }
    void modeChangesOnlyWhenTheServerAcceptsIt()
    {
        QFETCH(QString, mode);
        FtpServer own;
        QVERIFY2(own.start(mode), qPrintable(own.error));
        auto c = loginTo(own);
        QVERIFY(c->IsConnected());
        QVERIFY(!c->SetBinary(false));
        // The mode is what the server last agreed to. Recording the change too early would make
        // the client believe in text mode while the server still works in binary.
        QVERIFY(c->Binary());
        QCOMPARE(c->IsConnected(), mode == QLatin1String("refuse-type-a"));
        // A refusal passes on the server's 504. A dropped connection has no reply code, so the
        // client's own ConnectionLost is used.
        QCOMPARE(c->Error(), mode == QLatin1String("refuse-type-a") ? 504 : int(FtpClient::ConnectionLost));
        // Only the dropped row comes through here. The password is set again before the second
        // login.
        if (!c->IsConnected()) {
            c->SetPassword(own.password);
            c->Connect();
            QVERIFY(waitLogin(*c));
        }
        QByteArray bytes;
        // A line feed at every 50th byte gives at least 6000 places where a transfer in text mode
        // would change the file.
        for (int i = 0; i < 300000; ++i)
            bytes += (i % 50 == 0) ? '\n' : char(i & 0xFF);
        const QString src = local.filePath(QStringLiteral("lf.gif"));
        QVERIFY(writeFile(src, bytes));
        c->LocalFile = src;
        c->RemoteFile = QStringLiteral("lf.gif");
        QVERIFY2(c->Put(), qPrintable(c->ErrorText()));
        QCOMPARE(readAll(own.file(QStringLiteral("lf.gif"))), bytes);
    }

    void unreadServerDataIsBounded_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("a greeting that never ends") << QStringLiteral("flood-greeting");
        QTest::newRow("a line that never ends") << QStringLiteral("flood-line");
        QTest::newRow("a reply that never ends") << QStringLiteral("flood-reply");
    }
    void unreadServerDataIsBounded()
    {
        QFETCH(QString, mode);
        FtpServer own;
        QVERIFY2(own.start(mode), qPrintable(own.error));
        // Measured before the client exists, so the difference below includes everything it
        // buffers.
        const qint64 before = residentKiB();
        QElapsedTimer t;
        t.start();
        // The time-out is longer than the four seconds allowed below, so passing means the client
        // stopped at its limit and did not merely run out of time.
        auto c = loginTo(own, 8000);
        // The endless greeting prevents the login itself. The other two modes let the login
        // through and start flooding afterwards, so there a Put has to trigger the data.
        if (mode == QLatin1String("flood-greeting")) {
            QVERIFY(!c->IsConnected());
        } else {
            QVERIFY(c->IsConnected());
            const QString src = local.filePath(QStringLiteral("small.gif"));
            QVERIFY(writeFile(src, "GIF89a"));
            c->LocalFile = src;
            c->RemoteFile = QStringLiteral("small.gif");
            QVERIFY(!c->Put());
        }
        QCOMPARE(c->Error(), int(FtpClient::ProtocolError));
        // The message names the limit, which sets this failure apart from other protocol errors.
        QVERIFY2(c->ErrorText().contains(QStringLiteral("64 KiB")), qPrintable(c->ErrorText()));
        QVERIFY(!c->IsConnected());
        QVERIFY2(t.elapsed() < 4000, qPrintable(QString::number(t.elapsed())));
        // The growth is compared in KiB, so the bound is 32 MiB. It is far above the 64 KiB limit
        // because the process also grows for other reasons.
        QVERIFY2(residentKiB() - before < 32 * 1024, qPrintable(QString::number(residentKiB() - before)));
    }

    void replyCodesOutsideTheRangeAreErrors_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("000") << QStringLiteral("code-000");
        QTest::newRow("099") << QStringLiteral("code-099");
    }
    void replyCodesOutsideTheRangeAreErrors()
    {
        QFETCH(QString, mode);
        FtpServer own;
        QVERIFY2(own.start(mode), qPrintable(own.error));
        QVERIFY(writeFile(own.file(QStringLiteral("there.gif")), "GIF89a"));
        auto c = loginTo(own);
        QVERIFY(c->IsConnected());
        // Changing to the root would normally succeed, so the failure comes from the reply code.
        // FTP replies begin with a digit from 1 to 5, which 000 and 099 do not.
        QVERIFY(!c->ChangeDirectory(QStringLiteral("/")));
        QCOMPARE(c->Error(), int(FtpClient::ProtocolError));
        // After a malformed reply the client can no longer match answers to commands, so it closes
        // the connection.
        QVERIFY(!c->IsConnected());
        // The first client has lost its connection, so Query gets a fresh one. The assignment
        // destroys the old client.
        c = loginTo(own);
        QVERIFY(c->IsConnected());
        c->RemoteFile = QStringLiteral("there.gif");
        QVERIFY(!c->Query());
        QCOMPARE(c->Error(), int(FtpClient::ProtocolError));
    }

    void waitsLetEventsRunAndDisconnectEndsThem()
    {
        FtpServer own;
        QVERIFY2(own.start(QStringLiteral("silent")), qPrintable(own.error));
        auto c = loginTo(own, 10000);
        QVERIFY(c->IsConnected());
        int ticks = 0;
        // The timer can only fire if the wait inside ChangeDirectory runs the event loop.
        QTimer tick;
        connect(&tick, &QTimer::timeout, this, [&ticks] { ++ticks; });
        tick.start(20);
        // Disconnect is called from an event while ChangeDirectory is still on the stack, so the
        // waiting call has to notice that its connection has gone.
        QTimer::singleShot(400, c.get(), [&c] { c->Disconnect(); });
        QElapsedTimer t;
        t.start();
        QVERIFY(!c->ChangeDirectory(QStringLiteral("site")));
        // The client's time-out is ten seconds. Ending within three means Disconnect cut the wait
        // short.
        QVERIFY2(t.elapsed() < 3000, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(c->Error(), int(FtpClient::Aborted));
        QVERIFY(!c->IsConnected());
        // Up to about 20 ticks fit into the 400 ms; asking for 5 leaves room for a busy machine.
        QVERIFY(ticks >= 5);
        // Unanswered, a wait ends with its time-out.
        c = loginTo(own, 700);
        QVERIFY(c->IsConnected());
        // The stopwatch starts again after the second login, so only the unanswered command is
        // timed against the 700 ms.
        t.restart();
        QVERIFY(!c->ChangeDirectory(QStringLiteral("site")));
        QCOMPARE(c->Error(), int(FtpClient::TimedOut));
        QVERIFY2(t.elapsed() < 3000, qPrintable(QString::number(t.elapsed())));
    }

    void lineBreaksInNamesAreRefused_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("breaker");
        // Six places where a name enters a command, each with CR LF and with a bare LF, give
        // twelve rows. The bare LF is there because some servers accept it as the end of a line.
        for (const char *what : {"user", "password", "remote file", "query", "directory", "change"}) {
            QTest::addRow("%s CR LF", what) << QString::fromLatin1(what) << QStringLiteral("\r\n");
            QTest::addRow("%s LF", what) << QString::fromLatin1(what) << QStringLiteral("\n");
        }
    }
    void lineBreaksInNamesAreRefused()
    {
        QFETCH(QString, what);
        QFETCH(QString, breaker);
        const QString victim = server->file(QStringLiteral("victim.txt"));
        QVERIFY(writeFile(victim, "keep me"));
        // Sent as it is, this would reach the server as two lines, the second being a complete
        // command to delete the file.
        const QString injected = QStringLiteral("x") + breaker + QStringLiteral("DELE victim.txt");

        auto c = std::make_unique<FtpClient>();
        c->HostName = QStringLiteral("127.0.0.1");
        c->Port = server->port;
        c->Timeout = 5000;
        c->UserName = what == QLatin1String("user") ? injected : server->user;
        c->SetPassword(what == QLatin1String("password") ? injected : server->password);
        c->Connect();
        // The user name and the password are checked inside Connect, so the error is there at once
        // and no login ever starts.
        if (what == QLatin1String("user") || what == QLatin1String("password")) {
            QVERIFY(!c->IsConnecting());  // refused before connecting
            QCOMPARE(c->Error(), int(FtpClient::BadName));
        } else {
            QVERIFY(waitLogin(*c));
            const QString src = local.filePath(QStringLiteral("small.txt"));
            QVERIFY(writeFile(src, "small"));
            c->LocalFile = src;
            // Starts as true so that a call which wrongly succeeds, or a branch that sets nothing,
            // fails the check below.
            bool ok = true;
            if (what == QLatin1String("remote file")) {
                c->RemoteFile = injected;
                ok = c->Put();
            } else if (what == QLatin1String("query")) {
                c->RemoteFile = injected;
                ok = c->Query();
            } else if (what == QLatin1String("directory")) {
                c->Directory = injected;
                ok = c->MakeDirectory();
            } else {
                // The remaining kind is "change", which passes the text as an argument and not
                // through a field.
                ok = c->ChangeDirectory(injected);
            }
            QVERIFY(!ok);
            QCOMPARE(c->Error(), int(FtpClient::BadName));
            QVERIFY(c->IsConnected());  // the connection is still usable
            c->RemoteFile = QStringLiteral("victim.txt");
            // An ordinary command still gets its proper answer, so nothing of the refused text was
            // left in the connection.
            QVERIFY(c->Query());
        }
        // The file is the firmer proof: the log masks what follows PASS, so it could not show a
        // command hidden in the password.
        QVERIFY(QFileInfo::exists(victim));
        for (const QString &line : c->CommandLog())
            QVERIFY2(!line.contains(QStringLiteral("DELE")), qPrintable(line));
    }

    void silentServerTimesOut()
    {
        SilentServer silent;
        QVERIFY2(silent.start(), qPrintable(silent.error));
        FtpClient c;
        // The failure is reported by signal because Connect has already returned. The wait of ten
        // seconds is well beyond the 700 ms time-out.
        QSignalSpy failed(&c, &FtpClient::Failed);
        c.HostName = QStringLiteral("127.0.0.1");
        c.Port = silent.port;
        c.Timeout = 700;
        c.UserName = QStringLiteral("velk");
        c.SetPassword(QStringLiteral("x"));
        QElapsedTimer t;
        t.start();
        c.Connect();
        QVERIFY(failed.wait(10000));
        QCOMPARE(c.Error(), int(FtpClient::TimedOut));
        QVERIFY(!c.IsConnected());
        // A timed-out login must leave the connecting state too, or waitLogin would go on waiting
        // for it.
        QVERIFY(!c.IsConnecting());
        QVERIFY2(t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
    }

    void nothingListeningFailsToConnect()
    {
        // A port that was free a moment ago.
        QTcpServer probe;
        // Listening without naming a port lets the system choose a free one.
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        // The number has to be read before close, after which the server object no longer reports
        // it.
        const quint16 port = probe.serverPort();
        probe.close();
        FtpClient c;
        QSignalSpy failed(&c, &FtpClient::Failed);
        c.HostName = QStringLiteral("127.0.0.1");
        c.Port = port;
        c.Timeout = 3000;
        c.UserName = QStringLiteral("velk");
        c.Connect();
        QVERIFY(failed.wait(10000));
        // A refused connection is reported apart from TimedOut, which is for a server that accepts
        // but does not answer.
        QCOMPARE(c.Error(), int(FtpClient::ConnectFailed));
    }

    void serverGoingAwayIsNoticed()
    {
        FtpServer own;
        QVERIFY2(own.start(), qPrintable(own.error));
        FtpClient c;
        QSignalSpy gone(&c, &FtpClient::Disconnected);
        c.HostName = QStringLiteral("127.0.0.1");
        c.Port = own.port;
        c.Timeout = 3000;
        c.UserName = own.user;
        c.SetPassword(own.password);
        c.Connect();
        QVERIFY(waitLogin(c));
        // The client is idle and logged in at this point, so it may learn of the loss only when
        // the next command is tried.
        own.stop();
        QVERIFY(!c.ChangeDirectory(QStringLiteral("x")));
        QVERIFY(!c.IsConnected());
        // The exact code is left open, since the loss may be met while sending or while waiting
        // for the reply.
        QVERIFY(c.Error() > 0);
        // Disconnected may have been emitted during the failed command or may follow from the
        // event loop, so both are accepted.
        QVERIFY(gone.count() >= 1 || gone.wait(3000));
    }

    void disconnectCancelsALoginUnderWay()
    {
        SilentServer silent;
        QVERIFY2(silent.start(), qPrintable(silent.error));
        FtpClient c;
        c.HostName = QStringLiteral("127.0.0.1");
        c.Port = silent.port;
        c.Timeout = 10000;
        c.UserName = QStringLiteral("velk");
        c.Connect();
        // Gives the connection time to open, so that Disconnect meets a login that is waiting for
        // the server's greeting.
        QTest::qWait(100);
        QVERIFY(c.IsConnecting());
        c.Disconnect();
        QVERIFY(!c.IsConnecting());
        // A login ended by the caller is recorded as Aborted, the same code as for a command that
        // is cut short.
        QCOMPARE(c.Error(), int(FtpClient::Aborted));
    }
};

// The client needs an event loop but no windows, so the tests run with the core application object
// and without a display.
QTEST_GUILESS_MAIN(TestFtp)
#include "tst_ftp.moc"
