// The upload list, remote names, the transfer-type rule, and the upload window
// sending a project to a real FTP server on loopback.
#include "ftpserver_fixture.h"
#include "applet/frmcompile.h"
#include "applet/references.h"
#include "mainwindow_fixture.h"
#include "platform/ftpclient.h"
#include "publish/frmupload.h"
#include "publish/password.h"
#include "publish/transfertype.h"
#include "publish/uploadlist.h"
#include "shell/settings.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QTimer>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QtTest>

#include <algorithm>

using ftptest::FtpServer;
using ftptest::RealServer;
using ftptest::SilentServer;
using ftptest::VsftpdServer;

// Lets remoteNames carry a NameCase value in a test-table column. The macro has to stand at global
// scope, so it comes before the anonymous namespace.
Q_DECLARE_METATYPE(NameCase)

namespace {

// Compared as the exact tail of the window's message in wholeUploadToARealServer and
// sendThatSendsNothingSaysSo. The adjacent literals join into one line of text without breaks, so
// the blank at the end of each piece belongs to the expected wording.
const QString OutsideAdvice = QStringLiteral(
    "A file outside the host directory lies outside the project's folder, and nothing is written above the host "
    "directory. Keep the files inside the project's folder, or save the project in a folder that holds them all "
    "and choose the matching higher host directory.");

// Resident memory of this process, in KiB.
qint64 residentKiB()
{
    // Reads the Linux process status file. When it can't be opened the result is 0, so a
    // difference of two readings is then 0 as well and the memory limit in misbehavingServers is
    // met without having been measured.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // A line such as "VmRSS:   51200 kB" loses its first six characters, is trimmed to "51200 kB",
    // and its first word gives 51200. The unit is KiB, which is why misbehavingServers writes its
    // 32 MiB limit as 32 * 1024.
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// Flattens each source to "path|relative directory" so that whole lists can be compared, order
// included, and a mismatch prints readably. A source without a directory still ends in the bar, as
// in "/p/f1.gif|". The leading blanks of a support file stay in the path and are compared too.
QStringList sourceLines(const QList<UploadSource> &sources)
{
    QStringList out;
    for (const UploadSource &s : sources)
        out << s.path + QLatin1Char('|') + s.relDir;
    return out;
}

// Builds an animation from plain paths. Frames are numbered from 1: frames[0] goes to
// FrameList[1], and slot 0 is left alone. The frame count is set before any slot is written. An
// empty list with a sound gives a sequence that consists of the sound alone.
Animation sequence(const QStringList &frames, const QString &sound = QString())
{
    Animation a;
    a.SetFrameCount(int(frames.size()));
    for (int i = 0; i < frames.size(); ++i)
        a.FrameList[i + 1].ImageFile = frames[i];
    a.AnimSound = sound;
    return a;
}

// Modal dialogs answered by the test: a file dialog gets the path, anything else is cancelled.
struct FileDialogAnswer {
    // Read when a dialog opens, not when the object is built, so a test can set it after
    // construction and change it between two clicks. Empty means that the dialog is cancelled.
    QString path;
    FileDialogAnswer()
    {
        // The handler keeps a pointer to this object, so the object has to stay in place and
        // outlive each dialog it answers. Tests therefore put it in a small block around the click
        // on btnAdd.
        SetModalHandler([this](QDialog *d) {
            auto *fd = qobject_cast<QFileDialog *>(d);
            if (!fd || path.isEmpty())
                return int(QDialog::Rejected);
            fd->selectFile(path);
            return int(QDialog::Accepted);
        });
    }
    // Installs an empty handler instead of restoring an earlier one, so two answer objects can't
    // be nested: the end of the inner one would leave the outer one without effect.
    ~FileDialogAnswer() { SetModalHandler({}); }
};

// The file dialog really shown: the text typed into its name box, then Enter.
struct TypedFileName {
    // Set by the test after construction and read when the dialog opens. The text goes in as key
    // presses, so the dialog's own completion and checking of names take part, which selectFile in
    // FileDialogAnswer leaves out.
    QString typed;
    bool clickOpen = false;  // the Open button instead of Enter
    QStringList shownMessages;  // the dialog's own warnings, if any came up
    TypedFileName()
    {
        // Takes the place of the dialog's own modal loop: it shows the dialog, types, confirms,
        // waits, and returns the result the caller would have had. Each early return counts as a
        // cancelled dialog, so a test whose widgets can't be found fails on a missing list entry
        // instead of hanging.
        SetModalHandler([this](QDialog *d) {
            auto *fd = qobject_cast<QFileDialog *>(d);
            if (!fd)
                return int(QDialog::Rejected);
            fd->show();
            if (!QTest::qWaitForWindowExposed(fd))
                return int(QDialog::Rejected);
            // The object name belongs to Qt's own widget-based file dialog. With a platform dialog
            // in use there would be no such child, and the answer would be Rejected.
            auto *name = fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!name)
                return int(QDialog::Rejected);
            name->setFocus();
            QTest::keyClicks(name, typed);
            // A warning of the dialog's own would block: it is recorded and closed.
            QTimer::singleShot(300, fd, [this] {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
                        shownMessages << box->text();
                        box->reject();
                    }
            });
            // The Open button is found through the dialog's button box. If it isn't there, the
            // code falls back to Enter even with clickOpen set.
            auto *buttons = fd->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
            QPushButton *open = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
            if (clickOpen && open)
                QTest::mouseClick(open, Qt::LeftButton);
            else
                QTest::keyClick(name, Qt::Key_Return);
            // Longer than the 300 ms of the timer above, so the look for a message box has
            // happened before the result is read and before the timer's reference to this object
            // could matter. If a box blocks inside the key press, the timer fires in that box's
            // own event loop.
            QTest::qWait(500);
            // A dialog that is still open refused the typed name, so it counts as cancelled. The
            // stored result is meaningful once the dialog has closed itself.
            const int result = fd->isVisible() ? int(QDialog::Rejected) : fd->result();
            fd->hide();
            return result;
        });
    }
    ~TypedFileName() { SetModalHandler({}); }
};

} // namespace

// Qt Test runs each private slot as a test, once for each row of the matching _data slot, with
// init() before each run. The tests share global program state (Animations, LastAnimation,
// DocumentPath, the settings and the modal handler), so they set that up first and open the upload
// window afterwards, because the window reads it while being built. A click on a button returns
// when the whole send or check is over, so results can be examined on the next line.
class TestUpload : public QObject {
    Q_OBJECT

    // --- A project saved in <program dir>/proj, and an FTP server -------------------
    struct Session {
        // Declared first, so it is destroyed last, after the server. A window from window() has
        // main.w as its parent and is also held by a unique_ptr, so it has to go before this
        // fixture does. Tests get that by declaring the window after the Session.
        MainWindowFixture main;
        std::unique_ptr<RealServer> server;
        QString proj;
        QString doc;
        QMap<QString, QByteArray> content;  // project-relative path -> bytes

        // serverName: "pyftpdlib" or "vsftpd"; started by start().
        explicit Session(const QString &serverName = QStringLiteral("pyftpdlib"))
        {
            // Any name other than "vsftpd" selects pyftpdlib. The server object is made here but
            // not started, so a test can still choose a fault mode in start().
            if (serverName == QLatin1String("vsftpd"))
                server = std::make_unique<VsftpdServer>();
            else
                server = std::make_unique<FtpServer>();
            proj = main.program.file(QStringLiteral("proj"));
            doc = proj + QStringLiteral("/anim.vk3");
        }
        // mode: a fault mode of the pyftpdlib script.
        bool start(const QString &mode = QString())
        {
            // A mode has a meaning for the pyftpdlib server alone. With vsftpd, or with an empty
            // mode, the plain start of the base class is used and the mode is dropped silently.
            if (auto *py = dynamic_cast<FtpServer *>(server.get()); py && !mode.isEmpty())
                return py->start(mode);
            return server->start();
        }
        // A small site: a binary frame, one in a subdirectory, the class files
        // and a text page added with "&Add Files".
        void project()
        {
            // The length is given because the text holds a NUL byte, at which a plain C string
            // would end: six letters and digits, CR LF, NUL, 0x01, LF CR make 12. The line-end
            // bytes are there so that a transfer in text mode would alter the file.
            QByteArray binary("GIF89a\r\n\x00\x01\n\r", 12);
            // 31 is odd, so i * 31 modulo 256 runs through all 256 byte values in turn, CR and LF
            // included. The finished frame has 40012 bytes, far more than the 1000 to which the
            // truncated-file scenario cuts it.
            for (int i = 0; i < 40000; ++i)
                binary += char((i * 31) & 0xFF);
            // Frame paths come straight from add(), so each file is on disk and in content before
            // the sequence names it. With the two class files this makes four list entries;
            // addPage brings the fifth.
            Animations[0] = sequence({add(QStringLiteral("f1.gif"), binary),
                                      add(QStringLiteral("images/f2.gif"), "GIF89a-two\n\r\n")});
            for (const QString &name : AnimationClassFiles)
                add(name, "\xCA\xFE\xBA\xBE " + name.toUtf8());
            // The page belongs to content but isn't part of any animation, so the window doesn't
            // list it by itself. A test that uses project() and then missingOrAltered() has to
            // call addPage() in between, or the page is reported as missing.
            add(QStringLiteral("index.htm"), "<html>\n<body>\n");
            saved();
        }
        // Goes through the real button with the file dialog answered. The answer object ends with
        // this method, so later dialogs are no longer given the page.
        void addPage(frmUpload &w)
        {
            FileDialogAnswer answer;
            answer.path = proj + QStringLiteral("/index.htm");
            w.btnAdd->click();
        }
        // Every file of project() arrived below the remote directory dir
        // (relative to the login directory): binary ones byte for byte.
        QStringList missingOrAltered(const QString &dir) const
        {
            // Walks the map in key order, so the result is sorted by path and not by the order of
            // sending. That's why binaryFilesNeverGoAsText can expect after.gif before index.htm.
            QStringList out;
            for (auto it = content.cbegin(); it != content.cend(); ++it) {
                QByteArray got = ReadFileBytes(server->file(dir + QLatin1Char('/') + it.key()));
                QByteArray want = it.value();
                // Carriage returns are removed on both sides, so a page matches whether the server
                // stores LF or CR LF. This covers names ending in .htm in lower case; other files
                // must match exactly.
                if (it.key().endsWith(QLatin1String(".htm"))) {  // text: line ends are the server's own
                    got.replace("\r", "");
                    want.replace("\r", "");
                }
                if (got != want)
                    out << it.key();
            }
            return out;
        }
        // Writes the file and records its bytes under the relative name in one step. Calling it
        // again for the same name replaces both, so the expectation of missingOrAltered() follows
        // a changed file. Tests that write with WriteFileBytes directly leave content as it was.
        // The returned path is absolute and cleaned, ready for a frame.
        QString add(const QString &rel, const QByteArray &bytes)
        {
            const QString path = QDir(proj).absoluteFilePath(rel);
            WriteFileBytes(path, bytes);
            content.insert(rel, bytes);
            return QDir::cleanPath(path);
        }
        // Saves the project's name in the caption, as a saved project has it.
        void saved()
        {
            // Both places are set because the caption and DocumentPath together stand for a saved
            // project. This has to come before window(): relative directories are worked out when
            // the list is built, and an unsaved project gets none.
            DocumentPath = doc;
            main.w->setWindowTitle(ProgramTitle + QStringLiteral(" - ") + doc);
        }
        void serverSettings(const QString &hostDir)
        {
            // Written to the settings the upload window reads while it opens, so this has to come
            // before window(). COMBO0 is the top of the host list and becomes the selected host.
            // An empty hostDir means the login directory. The password is stored encoded, the form
            // the window expects to decode.
            WriteIniString(QStringLiteral("HOSTCOMBO"), QStringLiteral("COMBO0"), QStringLiteral("127.0.0.1"));
            WriteIniString(QStringLiteral("Web Server"), QStringLiteral("Default Directory"), hostDir);
            WriteIniString(QStringLiteral("Web Server"), QStringLiteral("Default Login"), server->user);
            WriteIniString(QStringLiteral("Web Server"), QStringLiteral("Default Password"),
                           EncodePassword(server->password));
        }
        std::unique_ptr<frmUpload> window()
        {
            // Opening the window doesn't connect, so the loopback port and the time-out in
            // milliseconds can still be set here. Tests that need a shorter wait overwrite Timeout
            // afterwards.
            auto w = std::make_unique<frmUpload>(main.w.get());
            w->ftp->Port = server->port;
            w->ftp->Timeout = 5000;
            return w;
        }
        // Texts in the order in which they were shown. The record grows over the whole Session, so
        // tests clear main.messages.messages before a step whose messages they want to compare
        // exactly.
        QStringList messageTexts() const
        {
            QStringList out;
            for (const MessageRecord &m : main.messages.messages)
                out << m.text;
            return out;
        }
    };

private slots:
    void init()
    {
        // "&Add Files" makes the chosen file's (temporary) folder current.
        QDir::setCurrent(QDir::tempPath());
        // These globals outlive a test, so frames or a document path from the previous run would
        // otherwise turn up in the next window's list.
        ResetAnimations();
        DocumentPath.clear();
    }

    // --- The list ----------------------------------------------------------------------

    void uploadSources_data()
    {
        QTest::addColumn<QString>("doc");
        QTest::addColumn<QString>("classDir");
        QTest::addColumn<bool>("panel");
        QTest::addColumn<bool>("absolute");
        QTest::addColumn<QStringList>("expected");  // "@" stands for the root

        // The expected order is part of the test: frames then sound for each sequence, then the
        // background picture, the start picture and the collision sound. The capital in "Images"
        // is kept next to a lower-case "images", and a folder beside the project appears as
        // "../pics".
        const QStringList media{
            QStringLiteral("@/proj/f1.gif|"),          QStringLiteral("@/proj/Images/f2.gif|Images"),
            QStringLiteral("@/proj/sounds/s0.au|sounds"), QStringLiteral("@/proj/Images/f3.jpg|Images"),
            QStringLiteral("@/pics/f4.gif|../pics"),   QStringLiteral("@/proj/s2.au|"),
            QStringLiteral("@/proj/bg.gif|"),          QStringLiteral("@/proj/images/start.gif|images"),
            QStringLiteral("@/proj/sounds/hit.au|sounds")};
        QTest::newRow("saved project")
            << "@/proj/anim.vk3" << QString() << false << false
            << media + QStringList{QStringLiteral("@/proj/mova3simple.class|"),
                                   QStringLiteral("@/proj/mova3complex.class|")};

        // Cuts each line right behind the bar: "@/proj/Images/f2.gif|Images" becomes
        // "@/proj/Images/f2.gif|". Without a saved project there's nothing a directory could be
        // relative to.
        QStringList flat;
        for (const QString &line : media)
            flat << line.left(line.indexOf(QLatin1Char('|')) + 1);
        // Never saved, a reference relative to the project names no file yet.
        flat.replaceInStrings(QStringLiteral("@/proj/images/start.gif|"), QStringLiteral("images/start.gif|"));
        QTest::newRow("never saved: no directories, class files at the root")
            << QString() << QString() << false << false
            << flat + QStringList{QStringLiteral("/mova3simple.class|"), QStringLiteral("/mova3complex.class|")};

        // Works on a copy of flat, because replaceInStrings changes the list it's called on.
        // Absolute references lose their directory, but the start picture was entered relative to
        // the project, so it alone gets its full path and "images" back.
        QTest::newRow("absolute references: file URLs name no directory")
            << "@/proj/anim.vk3" << QString() << false << true
            << QStringList(flat).replaceInStrings(QStringLiteral("images/start.gif|"),
                                                  QStringLiteral("@/proj/images/start.gif|images"))
                   + QStringList{QStringLiteral("@/proj/mova3simple.class|"),
                                 QStringLiteral("@/proj/mova3complex.class|")};

        // With a class-file directory set, the class files of the animation and of the control
        // panel move to "../classes", while the pictures stay beside the project.
        QStringList panel = media;
        for (const QString &name : AnimationClassFiles + ControlPanelClassFiles)
            panel << QStringLiteral("@/classes/") + name + QStringLiteral("|../classes");
        // The control panel's pictures, named bare by the page, go beside it.
        for (const QString &name : ControlPanelPictures())
            panel << QStringLiteral("@/proj/") + name + QStringLiteral("|");
        // The directory is given with blanks around it and a slash at its end. The expected paths
        // have neither the blanks nor a double slash, so this row also covers the tidying of the
        // option text.
        QTest::newRow("class-file directory of the options page, control panel on")
            << "@/proj/anim.vk3" << " @/classes/ " << true << false << panel;
    }
    void uploadSources()
    {
        QFETCH(QString, doc);
        QFETCH(QString, classDir);
        QFETCH(bool, panel);
        QFETCH(bool, absolute);
        QFETCH(QStringList, expected);
        QTemporaryDir tmp;
        const QString root = tmp.path();
        // Puts the temporary root in place of "@". It works on a copy because QString::replace
        // changes its object, and the rows have to stay independent of a path that is new on each
        // run.
        const auto at = [&](const QString &s) { return QString(s).replace(QLatin1Char('@'), root); };

        // Index 2 has a sound and no frames, which must still give an entry. Index 3 lies behind
        // the last index passed to UploadSources and must not.
        QVector<Animation> anims{
            sequence({at("@/proj/f1.gif"), at("@/proj/Images/f2.gif")}, at("@/proj/sounds/s0.au")),
            sequence({at("@/proj/Images/f3.jpg"), at("@/pics/f4.gif")}),
            sequence({}, at("@/proj/s2.au")),
            sequence({at("@/beyond/last.gif")})};  // beyond LastAnimation
        MainFields f;
        f.txtprop[3] = at("  @/proj/bg.gif");
        f.txtprop[5] = QStringLiteral("images/start.gif");  // relative to the project
        f.txtCollSound = at("@/proj/sounds/hit.au");
        // A field of blanks counts as empty: the expected lists hold no entry for the end picture.
        f.txtEndImage = QStringLiteral("   ");
        f.txtOptions[2] = at(classDir);
        f.chkcntPause = panel;

        // The 2 is the last sequence index and is included: s2.au of sequence 2 is expected,
        // last.gif of sequence 3 isn't. The fields are given untrimmed where blanks are part of
        // the case.
        const QList<UploadSource> got = UploadSources(anims, 2, f, at(doc), absolute);
        QCOMPARE(sourceLines(got), QStringList(expected).replaceInStrings(QStringLiteral("@"), root));
    }

    void entries()
    {
        // An entry is one text: an optional mark of three blanks, the local path, a tab, and the
        // relative directory. The tab is there even without a directory, which is what the later
        // splitting relies on. The size is kept separately in bytes.
        QTemporaryDir tmp;
        const QString gif = tmp.filePath(QStringLiteral("a.gif"));
        QVERIFY(WriteFileBytes(gif, "12345"));
        const QString colon = tmp.filePath(QStringLiteral("odd:name.gif"));
        QVERIFY(WriteFileBytes(colon, "123"));

        UploadEntry e = MakeUploadEntry(gif, QStringLiteral("images"));
        QCOMPARE(e.text, gif + QStringLiteral("\timages"));
        QCOMPARE(e.size, 5);
        e = MakeUploadEntry(QStringLiteral("   ") + gif, QString());  // a support file keeps its mark
        QCOMPARE(e.text, QStringLiteral("   ") + gif + QStringLiteral("\t"));
        QVERIFY(IsSupportEntry(e.text));
        QCOMPARE(EntryLocalPath(e.text), gif);
        // No file is called "a.gif:12", so the part from the colon on is cut and the entry names
        // a.gif. The next case has a file whose real name holds a colon, and there nothing may be
        // cut.
        e = MakeUploadEntry(gif + QStringLiteral(":12"), QString());
        QCOMPARE(e.text, gif + QStringLiteral("\t"));
        e = MakeUploadEntry(colon, QString());  // a real name with a colon stays whole
        QCOMPARE(e.text, colon + QStringLiteral("\t"));
        QCOMPARE(e.size, 3);
        const QString query = tmp.filePath(QStringLiteral("q?x*.gif"));  // a name, not a pattern
        QVERIFY(WriteFileBytes(query, "1234"));
        e = MakeUploadEntry(query, QString());
        QCOMPARE(e.text, query + QStringLiteral("\t"));
        QCOMPARE(e.size, 4);
        QVERIFY(!e.missing);
        // A missing file keeps its name and directory, so that every message names it.
        const QString gone = tmp.filePath(QStringLiteral("gone.gif"));
        e = MakeUploadEntry(gone, QStringLiteral("images"));
        QCOMPARE(e.text, gone + QStringLiteral("\timages"));
        QCOMPARE(e.size, 0);
        QVERIFY(e.missing);
        QCOMPARE(EntryLocalPath(e.text), gone);
        // The check path joins the relative directory and the bare file name, so even a missing
        // file can be named in a message the way it would be called on the host.
        QCOMPARE(CheckPathFor(e.text), QStringLiteral("images/gone.gif"));
    }

    void remoteNames_data()
    {
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("relDir");
        QTest::addColumn<NameCase>("nameCase");
        QTest::addColumn<bool>("addHtml");
        QTest::addColumn<QString>("expected");
        QTest::newRow("host directory") << "/p/f1.gif" << "" << NameCase::Preserve << false << "f1.gif";
        QTest::newRow("relative directory") << "/p/Images/F2.gif" << "Images" << NameCase::Preserve << false
                                            << "Images/F2.gif";
        QTest::newRow("upper case, directory too") << "/p/Images/f2.gif" << "Images" << NameCase::Upper << false
                                                   << "IMAGES/F2.GIF";
        QTest::newRow("lower case, directory too") << "/p/Images/F2.GIF" << "Images" << NameCase::Lower << false
                                                   << "images/f2.gif";
        QTest::newRow("html extension on images too") << "/p/f1.gif" << "" << NameCase::Preserve << true
                                                      << "f1.html";
        QTest::newRow("dot in a folder name does not cut") << "/p/my.site/f1.gif" << "" << NameCase::Preserve
                                                           << true << "f1.html";
        // The html option cuts the bare name at its first dot, not its last: "a.b.gif" becomes "a"
        // and then "a.html", so "b" is lost as well. The directory "x" is put in front afterwards
        // and is not cut.
        QTest::newRow("cut at the first dot of the name") << "/p/a.b.gif" << "x" << NameCase::Preserve << true
                                                          << "x/a.html";
        QTest::newRow("directory ending with a slash") << "/p/a.gif" << "x/" << NameCase::Preserve << false
                                                       << "x/a.gif";
    }
    void remoteNames()
    {
        QFETCH(QString, local);
        QFETCH(QString, relDir);
        QFETCH(NameCase, nameCase);
        QFETCH(bool, addHtml);
        QFETCH(QString, expected);
        QCOMPARE(RemoteFileName(local, relDir, nameCase, addHtml), expected);
    }

    void hostDirectoryBoundary_data()
    {
        QTest::addColumn<QString>("remote");
        QTest::addColumn<bool>("inside");
        QTest::newRow("name") << "f.gif" << true;
        QTest::newRow("below") << "images/f.gif" << true;
        // Two dots inside a longer name are harmless. A part of the path has to be exactly ".." to
        // count as a step up.
        QTest::newRow("dots in a name") << "a..b/f..gif" << true;
        QTest::newRow("parent") << "../pics/f.gif" << false;
        // The path is followed part by part: "images" goes one level down, the first ".." returns
        // to the host directory and the second leaves it. Starting with a harmless folder isn't
        // enough to be inside.
        QTest::newRow("parent inside") << "images/../../f.gif" << false;
        // A backslash separates parts just as a slash does, since a server may read it that way.
        QTest::newRow("parent with backslash") << "..\\f.gif" << false;
        QTest::newRow("absolute") << "/etc/f.gif" << false;
    }
    void hostDirectoryBoundary()
    {
        QFETCH(QString, remote);
        QFETCH(bool, inside);
        QCOMPARE(StaysInHostDirectory(remote), inside);
    }

    void directoriesToMake()
    {
        // The entries cover repeated directories, "image" as the beginning of "images", an entry
        // without a directory, an empty one, one without a tab, a nested path and a step above the
        // host directory.
        const QStringList entries{
            QStringLiteral("/p/a.gif\timages"), QStringLiteral("/p/b.gif\timage"),
            QStringLiteral("/p/c.gif\timages"), QStringLiteral("/p/d.gif\t"),
            QStringLiteral("\t"),               QStringLiteral("/p/e.gif\tdeep/er"),
            QStringLiteral("/p/f.gif\tdeep/er"), QStringLiteral("/x/g.gif\t../pics"),
            QStringLiteral("/p/h.gif\tImages"), QStringLiteral("no tab")};
        // Directories come once each, in order of first appearance, and by whole name, so "image"
        // isn't swallowed by "images". The flag is true for a nested path such as "deep/er", which
        // the window reports instead of making. "../pics" gives no step. "Images" stays separate
        // here, but merges with "images" once names are sent in lower case, which leaves three
        // steps.
        QCOMPARE(PlanRemoteDirectories(entries),
                 (QList<DirectoryStep>{{QStringLiteral("images"), false},
                                       {QStringLiteral("image"), false},
                                       {QStringLiteral("deep/er"), true},
                                       {QStringLiteral("Images"), false}}));
        // Made in the case the files are sent under.
        QCOMPARE(PlanRemoteDirectories(entries, NameCase::Lower).size(), 3);
    }

    void checkPaths_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("path");
        QTest::newRow("host directory") << "/p/f1.gif\t" << "f1.gif";
        QTest::newRow("relative directory") << "/p/images/f2.gif\timages" << "images/f2.gif";
        QTest::newRow("support file") << "   /p/images/a.gif\timages" << "images/a.gif";
        QTest::newRow("missing file") << "\t" << "";
        // A trailing slash in the directory gives no double slash, and the path keeps its
        // capitals: the name-case and html options play no part in this function.
        QTest::newRow("options not applied") << "/p/F.GIF\tImg/" << "Img/F.GIF";
    }
    void checkPaths()
    {
        QFETCH(QString, entry);
        QFETCH(QString, path);
        QCOMPARE(CheckPathFor(entry), path);
    }

    void transferType_data()
    {
        // The mark is the transfer type the session is known to be in: "A" for text, "I" for
        // binary, empty for not known. A change is asked for when the mark differs from what the
        // extension needs, which saves a TYPE command for each further file of the same kind.
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<bool>("change");
        QTest::addColumn<bool>("binary");
        QTest::addColumn<QString>("newMark");
        // After a login the mark is empty: the first file sets its mode itself.
        QTest::newRow("after a login, image: to binary") << "" << "gif" << true << true << "I";
        QTest::newRow("after a login, page: to ASCII") << "" << "htm" << true << false << "A";
        QTest::newRow("upper-case extension is text") << "" << "HTM" << true << false << "A";
        for (const char *ext : {"html", "txt", "shtml"})
            QTest::addRow("%s is text", ext) << "I" << ext << true << false << "A";
        QTest::newRow("already ASCII: no change") << "A" << "html" << false << false << "A";
        QTest::newRow("back to binary") << "A" << "jpg" << true << true << "I";
        QTest::newRow("binary stays") << "I" << "au" << false << true << "I";
        QTest::newRow("word file is binary") << "A" << "doc" << true << true << "I";
        QTest::newRow("no extension is binary") << "A" << "" << true << true << "I";
        // The rule compares the whole text it is given, so "tar.htm" isn't a page here. Cutting a
        // file name down to its last extension happens before this call, as dottedPageGoesAsText
        // shows for "my.page.htm".
        QTest::newRow("double extension is binary") << "A" << "tar.htm" << true << true << "I";
    }
    void transferType()
    {
        QFETCH(QString, mark);
        QFETCH(QString, extension);
        QFETCH(bool, change);
        QFETCH(bool, binary);
        QFETCH(QString, newMark);
        const TransferChange c = TransferTypeChange(mark, extension);
        QCOMPARE(c.change, change);
        // Without a change the binary flag carries no meaning and isn't compared; the rows fill it
        // in just to have a value.
        if (change)
            QCOMPARE(c.binary, binary);
        QCOMPARE(c.mark, newMark);
    }

    void pageLinks()
    {
        QTemporaryDir tmp;
        // The page holds quoted and unquoted links, a link to another page, a mail link, a file
        // URL and a last tag without its closing bracket. %1 becomes the temporary folder, so the
        // file URL points above the page's own folder.
        const QString page = tmp.filePath(QStringLiteral("site/index.htm"));
        QVERIFY(WriteFileBytes(page, QStringLiteral(
            "<IMG SRC=\"images/a.gif\" LOWSRC=lo.gif><A HREF=\"next.htm\">n</A>\n"
            "<body background=bg.jpg>\n"
            "<A HREF=\"mailto:x@y.z\">m</A><A HREF=\"file://%1/x.gif\">x</A>\n"
            "<IMG SRC=nogt.gif\n").arg(tmp.path()).toUtf8()));
        const QString site = tmp.filePath(QStringLiteral("site"));
        // "SRC=" is found inside "LOWSRC=" too, so both pictures of the first tag are listed, each
        // with the three-blank mark of a support file. nogt.gif isn't, because its tag is not
        // closed.
        QCOMPARE(sourceLines(ScanPageLinks(page, QStringLiteral("SRC="))),
                 (QStringList{QStringLiteral("   ") + site + QStringLiteral("/images/a.gif|images"),
                              QStringLiteral("   ") + site + QStringLiteral("/lo.gif|")}));
        // Neither the link to next.htm nor the mail link is listed. The file URL is, and with an
        // empty directory although it lies outside the page's folder.
        QCOMPARE(sourceLines(ScanPageLinks(page, QStringLiteral("<A HREF="))),
                 QStringList{QStringLiteral("   ") + tmp.path() + QStringLiteral("/x.gif|")});
        // The page writes "background" in small letters, so the search has to ignore case.
        QCOMPARE(sourceLines(ScanPageLinks(page, QStringLiteral("BACKGROUND="))),
                 QStringList{QStringLiteral("   ") + site + QStringLiteral("/bg.jpg|")});
        // Starts as true so that the test can tell a value set to false from one left untouched.
        // An unreadable page gives an empty list, and the two output values are what separates it
        // from a page without links.
        bool opened = true;
        QString error;
        QVERIFY(ScanPageLinks(tmp.filePath(QStringLiteral("none.htm")), QStringLiteral("SRC="), &opened, &error)
                    .isEmpty());
        QVERIFY(!opened);
        QVERIFY(!error.isEmpty());
    }

    // --- The window ----------------------------------------------------------------------

    void opensWithTheSettingsAndTheList()
    {
        MainWindowFixture m;
        WriteIniString(QStringLiteral("HOSTCOMBO"), QStringLiteral("COMBO0"), QStringLiteral("ftp.one"));
        WriteIniString(QStringLiteral("HOSTCOMBO"), QStringLiteral("COMBO1"), QStringLiteral("ftp.two"));
        // COMBO2 is left out on purpose: a gap in the stored hosts must not end the list, so
        // ftp.four is still loaded and moves up to index 2.
        WriteIniString(QStringLiteral("HOSTCOMBO"), QStringLiteral("COMBO3"), QStringLiteral("ftp.four"));
        WriteIniString(QStringLiteral("Web Server"), QStringLiteral("Default Directory"), QStringLiteral("www"));
        WriteIniString(QStringLiteral("Web Server"), QStringLiteral("Default Login"), QStringLiteral("me"));
        // The comma in the password must survive encoding, storing and decoding. Its seven
        // characters show as seven asterisks in the box.
        WriteIniString(QStringLiteral("Web Server"), QStringLiteral("Default Password"),
                       EncodePassword(QStringLiteral("se,cret")));
        const QString f1 = m.picture(QStringLiteral("f1.gif"), 4, 4, Qt::red);
        Animations[0] = sequence({f1, m.program.file(QStringLiteral("gone.gif"))});

        frmUpload w(m.w.get());
        QCOMPARE(w.windowTitle(), QStringLiteral("Auto Upload"));
        QCOMPARE(w.cmbHost->count(), 3);
        QCOMPARE(w.cmbHost->itemText(2), QStringLiteral("ftp.four"));
        QCOMPARE(w.cmbHost->currentText(), QStringLiteral("ftp.one"));
        QCOMPARE(w.txtRemoteDirectory->text(), QStringLiteral("www"));
        QCOMPARE(w.txtLoginAs->text(), QStringLiteral("me"));
        QCOMPARE(w.txtPassword->text(), QStringLiteral("se,cret"));
        QCOMPARE(w.txtPassword->echoMode(), QLineEdit::Password);
        QCOMPARE(w.txtPassword->displayText(), QStringLiteral("*******"));
        QVERIFY(!w.chkAddHTML->isChecked());
        QVERIFY(w.chkTranslateSlashes->isChecked());
        QVERIFY(w.rbCase[0]->isChecked());
        QVERIFY(w.chkMakeDirs->isChecked());
        QVERIFY(!w.chkSendSupport->isChecked());
        QVERIFY(w.Frame1->isHidden());
        QVERIFY(w.pbProgress->isHidden());
        // Stays disabled in a freshly opened window, along with the hidden frame and progress bar.
        // The checks around it pin the state a user first sees.
        QVERIFY(!w.btnEditServers->isEnabled());
        QCOMPARE(w.Host->buddy(), w.cmbHost);
        QCOMPARE(w.Label5->buddy(), w.txtPassword);

        // Never saved: no directories; the class files are looked for at the
        // root; missing files are listed by their names.
        QCOMPARE(w.Entries(), (QStringList{f1 + QStringLiteral("\t"), m.program.file(QStringLiteral("gone.gif\t")),
                                           QStringLiteral("/mova3simple.class\t"),
                                           QStringLiteral("/mova3complex.class\t")}));
        // Missing files count as 0 bytes, so the total equals the size of the single frame that
        // exists.
        QCOMPARE(w.GetTotalBytes(), qint32(QFileInfo(f1).size()));
        // Double-clicking the missing frame's entry shows its size.
        w.lstFilesToSend->setCurrentRow(1);
        w.lstFilesToSend_DblClick();
        QCOMPARE(m.messages.messages.last().text, QStringLiteral(" 0 bytes"));
        QCOMPARE(m.messages.messages.last().style, 0);
    }

    void sendNeedsEveryField_data()
    {
        QTest::addColumn<QString>("emptied");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("host") << "host" << "Please enter a host name for the page to be sent to" << "No Host Name";
        QTest::newRow("login") << "login" << "Please enter a login name on the host site" << "No Login Name";
        // The message names the login typed in, while the title is the same as for a missing
        // login. Both are compared exactly.
        QTest::newRow("password") << "password" << "Please enter a password for 'me'" << "No Login Name";
        QTest::newRow("list") << "list" << "No files to send" << "No Files";
    }
    void sendNeedsEveryField()
    {
        QFETCH(QString, emptied);
        QFETCH(QString, text);
        QFETCH(QString, title);
        MainWindowFixture m;
        frmUpload w(m.w.get());
        // Fills in each field except the one under test, so exactly one reason to refuse remains.
        w.cmbHost->setEditText(emptied == QLatin1String("host") ? QString() : QStringLiteral("127.0.0.1"));
        w.txtLoginAs->setText(emptied == QLatin1String("login") ? QString() : QStringLiteral("me"));
        w.txtPassword->setText(emptied == QLatin1String("password") ? QString() : QStringLiteral("pw"));
        if (emptied == QLatin1String("list"))
            w.lstFilesToSend->clear();
        // The click must end at the first missing field: one message, and no connection open or
        // being opened afterwards.
        w.btnSend[0]->click();
        QCOMPARE(m.messages.messages.size(), 1);
        QCOMPARE(m.messages.messages[0].text, text);
        QCOMPARE(m.messages.messages[0].title, title);
        QCOMPARE(m.messages.messages[0].icon(), int(Msg::Exclamation));
        QVERIFY(!w.ftp->IsConnected());
        QVERIFY(!w.ftp->IsConnecting());
    }

    void recentHosts()
    {
        MainWindowFixture m;
        // Ten hosts fill the list to its limit, so the next new one has to push another out.
        for (int i = 0; i < 10; ++i)
            WriteIniString(QStringLiteral("HOSTCOMBO"), QStringLiteral("COMBO%1").arg(i),
                           QStringLiteral("host%1.net").arg(i));
        frmUpload w(m.w.get());
        QCOMPARE(w.cmbHost->count(), 10);

        // A host differing only by capitals moves the stored one, unchanged, to the top.
        w.cmbHost->setEditText(QStringLiteral("HOST3.NET"));
        QTest::keyClick(w.cmbHost, Qt::Key_Return);
        QCOMPARE(w.cmbHost->itemText(0), QStringLiteral("host3.net"));
        QCOMPARE(w.cmbHost->currentText(), QStringLiteral("host3.net"));
        QCOMPARE(w.cmbHost->count(), 10);
        QCOMPARE(GetIniString(QStringLiteral("HOSTCOMBO"), QStringLiteral("COMBO0")), QStringLiteral("host3.net"));
        // Moving host3 to the top gives host3, host0, host1, host2, host4 and so on, so the host
        // before it slides into its old place. The stored list is rewritten as well as the visible
        // one.
        QCOMPARE(GetIniString(QStringLiteral("HOSTCOMBO"), QStringLiteral("COMBO3")), QStringLiteral("host2.net"));

        // An eleventh host drops the oldest.
        w.cmbHost->setEditText(QStringLiteral("new.host"));
        QTest::keyClick(w.cmbHost, Qt::Key_Return);
        QCOMPARE(w.cmbHost->count(), 10);
        QCOMPARE(w.cmbHost->itemText(0), QStringLiteral("new.host"));
        // The order is now new.host, host3, host0, host1, host2, host4 up to host8. host9 was last
        // and is gone from the settings too.
        QCOMPARE(GetIniString(QStringLiteral("HOSTCOMBO"), QStringLiteral("COMBO9")), QStringLiteral("host8.net"));

        // Enter in an empty box changes nothing.
        w.cmbHost->setEditText(QString());
        QTest::keyClick(w.cmbHost, Qt::Key_Return);
        QCOMPARE(w.cmbHost->count(), 10);

        // Ctrl+D removes the shown host from the list only.
        w.cmbHost->setEditText(QStringLiteral("HOST5.net"));
        QTest::keyClick(w.cmbHost, Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(w.cmbHost->count(), 9);
        // The entry is found although the box had it in capitals, and the text in the box stays as
        // typed. The settings keep the host, so it will be back in a new window.
        QCOMPARE(FindListItemExact(w.cmbHost, QStringLiteral("host5.net")), -1);
        QCOMPARE(w.cmbHost->currentText(), QStringLiteral("HOST5.net"));
        QStringList stored = LoadRecentList(QStringLiteral("HOSTCOMBO"), QStringLiteral("COMBO"));
        QVERIFY(stored.contains(QStringLiteral("host5.net")));

        // Leaving the box commits like Enter; a message box taking the focus does not.
        w.cmbHost->setEditText(QStringLiteral("left.by.tab"));
        QFocusEvent byWindow(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(w.cmbHost, &byWindow);
        // The focus reason decides: losing focus to another window must not store a half-typed
        // name, leaving by the Tab key must. The events are sent directly because the window isn't
        // shown in this test.
        QCOMPARE(FindListItemExact(w.cmbHost, QStringLiteral("left.by.tab")), -1);
        QFocusEvent byTab(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w.cmbHost, &byTab);
        QCOMPARE(w.cmbHost->itemText(0), QStringLiteral("left.by.tab"));
        QCOMPARE(GetIniString(QStringLiteral("HOSTCOMBO"), QStringLiteral("COMBO0")), QStringLiteral("left.by.tab"));
    }

    void listEditing()
    {
        MainWindowFixture m;
        QStringList frames;
        for (int i = 1; i <= 4; ++i)
            frames << m.picture(QStringLiteral("f%1.gif").arg(i), 2, 2, Qt::blue);
        Animations[0] = sequence(frames);
        frmUpload w(m.w.get());
        QCOMPARE(w.lstFilesToSend->count(), 6);  // four frames, two class files

        // Clicking shows the relative directory in the (disabled) box; the entry stays.
        w.lstFilesToSend->setCurrentRow(0);
        QCOMPARE(w.txtRelativeDir->text(), QString());
        QCOMPARE(w.lstFilesToSend->item(0)->text(), frames[0] + QStringLiteral("\t"));

        // Remove deletes only the selected entries, all in one go; so does Delete.
        w.lstFilesToSend->item(0)->setSelected(true);
        w.lstFilesToSend->item(2)->setSelected(true);
        // With rows 0 and 2 selected, the second and fourth frame must be left. Removing while
        // counting upwards would shift row 2 after the first removal and take the wrong entry.
        w.btnRemove->click();
        QCOMPARE(w.Entries().mid(0, 2), (QStringList{frames[1] + QStringLiteral("\t"), frames[3] + QStringLiteral("\t")}));
        w.lstFilesToSend->clearSelection();
        w.lstFilesToSend->setCurrentRow(0);
        // Both the current row and the selection are set, since it is the selection that is
        // removed and the two are separate in a list widget.
        w.lstFilesToSend->item(0)->setSelected(true);
        QTest::keyClick(w.lstFilesToSend, Qt::Key_Delete);
        QCOMPARE(w.lstFilesToSend->count(), 3);
        QCOMPARE(w.lstFilesToSend->item(0)->text(), frames[3] + QStringLiteral("\t"));

        // "&Add Files" adds a chosen page for the host directory; cancelling adds nothing.
        const QString page = m.program.file(QStringLiteral("page.htm"));
        QVERIFY(WriteFileBytes(page, "<html></html>\n"));
        {
            FileDialogAnswer answer;
            answer.path = page;
            w.btnAdd->click();
            QCOMPARE(w.lstFilesToSend->count(), 4);
            QCOMPARE(w.lstFilesToSend->item(3)->text(), page + QStringLiteral("\t"));
            // The size travels with the list item as user data: "<html></html>" is 13 bytes, and
            // the line end makes 14.
            QCOMPARE(w.lstFilesToSend->item(3)->data(Qt::UserRole).toInt(), 14);
            // The same handler now cancels, because it looks at the path each time a dialog opens.
            answer.path.clear();
            w.btnAdd->click();
            QCOMPARE(w.lstFilesToSend->count(), 4);
        }

        // With support files on, a page added brings the files it names.
        QVERIFY(WriteFileBytes(m.program.file(QStringLiteral("images/pic.gif")), "GIF89a"));
        QVERIFY(WriteFileBytes(page, "<IMG SRC=\"images/pic.gif\">\n"));
        w.chkSendSupport->setChecked(true);
        {
            FileDialogAnswer answer;
            answer.path = page;
            w.btnAdd->click();
        }
        // Entries 0 to 3 are the last frame, two class files and the page from before. The page is
        // then added a second time as entry 4, so an entry already in the list doesn't stop a new
        // one, and the picture it names follows directly behind it.
        QCOMPARE(w.Entries().mid(4),
                 (QStringList{page + QStringLiteral("\t"),
                              QStringLiteral("   ") + m.program.file(QStringLiteral("images/pic.gif"))
                                  + QStringLiteral("\timages")}));
    }

    void addFilesTakesAPatternTypedIntoTheNameBox()
    {
        MainWindowFixture m;
        const QString dir = m.program.file(QStringLiteral("pics"));
        for (const char *name : {"a.gif", "b.gif", "c.jpg"})
            QVERIFY(WriteFileBytes(dir + QLatin1Char('/') + QLatin1String(name), "GIF89a"));
        Animations[0] = sequence({});
        frmUpload w(m.w.get());
        // Removes the class-file entries, so the list afterwards holds nothing but what the
        // dialogs bring.
        w.lstFilesToSend->clear();
        QDir::setCurrent(dir);
        {
            TypedFileName answer;
            answer.typed = dir + QStringLiteral("/*.gif");
            w.btnAdd->click();
            QCOMPARE(answer.shownMessages, QStringList());
        }
        // The pattern is expanded to the matching files in name order; c.jpg in the same folder is
        // left out. No warning came from the dialog, which by itself would look for a file
        // literally called "*.gif".
        QCOMPARE(w.Entries(), (QStringList{dir + QStringLiteral("/a.gif\t"), dir + QStringLiteral("/b.gif\t")}));
        // The Open button takes a pattern as well.
        {
            TypedFileName answer;
            answer.typed = dir + QStringLiteral("/*.jpg");
            answer.clickOpen = true;
            w.btnAdd->click();
            QCOMPARE(answer.shownMessages, QStringList());
        }
        QCOMPARE(w.Entries().last(), dir + QStringLiteral("/c.jpg\t"));
        // takeItem hands the item over to the caller, so it has to be deleted here. Afterwards the
        // list is back at the two .gif entries.
        delete w.lstFilesToSend->takeItem(2);
        // A plain name still has to exist.
        {
            TypedFileName answer;
            answer.typed = dir + QStringLiteral("/nosuch.gif");
            w.btnAdd->click();
            // For a name without wildcards the dialog's own check still applies: exactly one
            // warning, and the count below stays at 2.
            QCOMPARE(answer.shownMessages.size(), 1);
        }
        QCOMPARE(w.lstFilesToSend->count(), 2);
        {
            TypedFileName answer;
            answer.typed = dir + QStringLiteral("/c.jpg");
            w.btnAdd->click();
        }
        QCOMPARE(w.Entries().last(), dir + QStringLiteral("/c.jpg\t"));
    }

    void wholeUploadToARealServer()
    {
        Session s;
        QVERIFY2(s.start(), qPrintable(s.server->error));
        // The host directory has to exist beforehand: a send changes into it and refuses to go on
        // if it can't.
        QVERIFY(QDir(s.server->root()).mkpath(QStringLiteral("site")));
        s.serverSettings(QStringLiteral("site"));
        QByteArray binary;
        for (int i = 0; i < 70000; ++i)
            binary += char((i * 31) & 0xFF);
        const QString f1 = s.add(QStringLiteral("f1.gif"), "GIF89a\r\n\x00\x01" + binary);
        const QString f2 = s.add(QStringLiteral("images/f2.gif"), "GIF89a-two\n\r\n");
        const QString f3 = s.add(QStringLiteral("images/f3.jpg"), "\xFF\xD8\xFF-three");
        const QString snd = s.add(QStringLiteral("sounds/s.au"), ".snd\n\n");
        const QString f5 = s.add(QStringLiteral("deep/er/f5.gif"), "GIF89a-deep");
        const QString bg = s.add(QStringLiteral("bg.gif"), "GIF89a-bg");
        s.add(QStringLiteral("mova3simple.class"), "\xCA\xFE\xBA\xBE simple");
        s.add(QStringLiteral("mova3complex.class"), "\xCA\xFE\xBA\xBE complex");
        // Written without add(), because the file lies outside the project and is not expected on
        // the server.
        const QString outside = s.main.program.file(QStringLiteral("pics/out.gif"));
        QVERIFY(WriteFileBytes(outside, "GIF89a-outside"));
        const QString page = s.add(QStringLiteral("index.htm"), "<html>\n<body>\n");
        // gone.gif is named but was not created, to test that a missing file is reported and
        // doesn't stop the others.
        Animations[0] = sequence({f1, f2, s.proj + QStringLiteral("/gone.gif")});
        Animations.append(sequence({f3, outside, f5}, snd));
        // Sequences behind LastAnimation are not listed, so appending one isn't enough.
        LastAnimation = 1;
        s.main.w->txtprop[3]->setText(bg);
        s.saved();

        auto w = s.window();
        {
            FileDialogAnswer answer;
            answer.path = page;
            w->btnAdd->click();
        }
        QCOMPARE(w->lstFilesToSend->item(1)->text(), f2 + QStringLiteral("\timages"));
        // Runs the whole send. Message boxes are recorded by the main-window fixture, so none of
        // them blocks the test.
        w->btnSend[0]->click();

        const QString root = s.server->file(QStringLiteral("site"));
        for (const QString &rel : {QStringLiteral("f1.gif"), QStringLiteral("images/f2.gif"),
                                   QStringLiteral("images/f3.jpg"), QStringLiteral("sounds/s.au"),
                                   QStringLiteral("bg.gif"), QStringLiteral("mova3simple.class"),
                                   QStringLiteral("mova3complex.class")})
            QCOMPARE(ReadFileBytes(root + QLatin1Char('/') + rel), s.content.value(rel));
        // The page went as text: the server keeps its own line ends.
        QCOMPARE(ReadFileBytes(root + QStringLiteral("/index.htm")), QByteArray("<html>\n<body>\n"));
        // Nothing is written above the host directory, nor into a directory not made.
        QVERIFY(!QFileInfo::exists(s.server->file(QStringLiteral("pics/out.gif"))));
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("/deep")));
        QCOMPARE(w->RemoteRoot, QStringLiteral("/site"));
        QCOMPARE(w->lblRemoteDir->text(), QStringLiteral("/site"));
        QVERIFY(w->pbProgress->isHidden());
        QCOMPARE(w->pbProgress->value(), 0);

        const QStringList texts = s.messageTexts();
        QCOMPARE(texts.size(), 2);
        // Comes from the directory step, because of "deep/er": the window makes a single level
        // below the host directory, and says so before the files are sent.
        QCOMPARE(texts[0], QStringLiteral("Velk cannot support the creation of subdirectories below the current "
                                          "directory.\r\n\r\nPlease create those directories manually."));
        // Unsent files are listed in list order, the first two with a reason and f5 with its path
        // alone. The advice closes the message because one of the files lies outside the host
        // directory.
        QCOMPARE(texts[1], QStringLiteral("Finished uploading files.\r\n\r\nThese files were not sent:\r\n")
                               + s.proj + QStringLiteral("/gone.gif (not found on this computer)\r\n")
                               + outside + QStringLiteral(" (outside the host directory)\r\n") + f5
                               + QStringLiteral("\r\n\r\n") + OutsideAdvice);
        const QStringList log = w->ftp->CommandLog();
        // One command for each directory, although two files go to "images", and none for
        // "deep/er" or "../pics".
        QCOMPARE(log.filter(QRegularExpression(QStringLiteral("^MKD "))),
                 (QStringList{QStringLiteral("MKD images"), QStringLiteral("MKD sounds")}));
        QVERIFY(log.contains(QStringLiteral("TYPE A")));
        QVERIFY(!log.join(QLatin1Char('\n')).contains(s.server->password));

        // A second send keeps the connection: no login, no host directory, no directories.
        QVERIFY(WriteFileBytes(f2, "GIF89a-two-changed"));
        s.main.messages.messages.clear();
        w->btnSend[0]->click();
        QCOMPARE(ReadFileBytes(root + QStringLiteral("/images/f2.gif")), QByteArray("GIF89a-two-changed"));
        const QStringList again = w->ftp->CommandLog();
        // The log covers both sends on this connection, so a single USER line, a single change
        // into the host directory and still two MKD lines mean that the second send repeated none
        // of them.
        QCOMPARE(again.filter(QStringLiteral("USER")).size(), 1);
        QCOMPARE(again.filter(QStringLiteral("CWD site")).size(), 1);
        QCOMPARE(again.filter(QRegularExpression(QStringLiteral("^MKD "))).size(), 2);
        // The warning about subdirectories doesn't come again: the closing message is the only
        // one.
        QCOMPARE(s.messageTexts().size(), 1);

        // The check finds what was sent and names what was not.
        s.main.messages.messages.clear();
        w->command1->click();
        // One message for each file that isn't there, named by its path from the host directory
        // and in list order. gone.gif lies in the project's folder and so has no directory part.
        QCOMPARE(s.messageTexts(), (QStringList{QStringLiteral("The file gone.gif was not found."),
                                                QStringLiteral("The file ../pics/out.gif was not found."),
                                                QStringLiteral("The file deep/er/f5.gif was not found.")}));

        // Close disconnects.
        w->btnClose->click();
        QVERIFY(!w->ftp->IsConnected());
        QCOMPARE(w->ftp->CommandLog().last(), QStringLiteral("QUIT"));
        QCOMPARE(w->lblftpstatus->text(), QStringLiteral("Disconnected"));
    }

    // The last extension decides the transfer type: "my.page.htm" is a page.
    void dottedPageGoesAsText()
    {
        Session s;
        QVERIFY2(s.start(), qPrintable(s.server->error));
        QVERIFY(QDir(s.server->root()).mkpath(QStringLiteral("site")));
        s.serverSettings(QStringLiteral("site"));
        const QString frame = s.add(QStringLiteral("a.gif"), "GIF89a-a");
        const QString page = s.add(QStringLiteral("my.page.htm"), "<p>\n");
        Animations[0] = sequence({frame});
        s.saved();
        auto w = s.window();
        {
            FileDialogAnswer answer;
            answer.path = page;
            w->btnAdd->click();
        }
        w->btnSend[0]->click();
        QCOMPARE(ReadFileBytes(s.server->file(QStringLiteral("site/my.page.htm"))), QByteArray("<p>\n"));
        const QStringList log = w->ftp->CommandLog();
        const qsizetype stor = log.indexOf(QStringLiteral("STOR my.page.htm"));
        QVERIFY(stor > 0);
        // What counts is the last TYPE command before the page's STOR. The frame sent earlier
        // needed binary mode, so an "A" here shows a real switch for the page.
        QCOMPARE(log.mid(0, stor).filter(QStringLiteral("TYPE ")).last(), QStringLiteral("TYPE A"));
        w->btnClose->click();
    }

    // Each case against both servers, through the window's own buttons.
    void siteOnEveryServer_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("scenario");
        // Two servers and six scenarios give twelve rows, each with its own Session and so with an
        // empty server and fresh settings.
        for (const char *server : {"pyftpdlib", "vsftpd"})
            for (const char *scenario : {"second upload", "second send in one window", "check before send",
                                         "corrected host directory", "truncated remote file",
                                         "another host directory"})
                QTest::addRow("%s, %s", server, scenario) << QString::fromLatin1(server) << QString::fromLatin1(scenario);
    }
    void siteOnEveryServer()
    {
        QFETCH(QString, server);
        QFETCH(QString, scenario);
        Session s(server);
        QVERIFY2(s.start(), qPrintable(s.server->error));
        QVERIFY(QDir(s.server->root()).mkpath(QStringLiteral("site")));
        s.serverSettings(QStringLiteral("site"));
        s.project();
        const QString finished = QStringLiteral("Finished uploading files.");
        const QString allFound = QStringLiteral("All the required files were found.");
        auto w = s.window();
        s.addPage(*w);
        // Two frames, two class files and the added page. The scenarios rely on this 5 when they
        // expect one message for each entry that isn't found.
        QCOMPARE(w->lstFilesToSend->count(), 5);

        if (scenario == QLatin1String("second upload")) {
            w->btnSend[0]->click();
            QCOMPARE(s.messageTexts(), QStringList{finished});
            QCOMPARE(s.missingOrAltered(QStringLiteral("site")), QStringList());
            w->btnClose->click();
            // The same project again, the frames changed: the directory is there already.
            s.add(QStringLiteral("images/f2.gif"), "GIF89a-two-changed");
            s.main.messages.messages.clear();
            auto again = s.window();
            s.addPage(*again);
            again->btnSend[0]->click();
            QCOMPARE(s.messageTexts(), QStringList{finished});
            QCOMPARE(s.missingOrAltered(QStringLiteral("site")), QStringList());
            s.main.messages.messages.clear();
            again->command1->click();
            QCOMPARE(s.messageTexts(), QStringList{allFound});
        } else if (scenario == QLatin1String("second send in one window")) {
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            w->btnSend[0]->click();
            QCOMPARE(s.messageTexts(), QStringList{finished});
            // A send whose last file lies in a subdirectory leaves the session there
            // (the files are sent without translating slashes); the next send still
            // makes its directories in the host directory, not inside that one.
            QVERIFY(w->ftp->ChangeDirectory(QStringLiteral("images")));
            s.add(QStringLiteral("images/f2.gif"), "GIF89a-two-changed");
            // Clicks near the left edge, on the box itself, because the widget may be wider than
            // its label. The click toggles, so the box being checked afterwards means that the
            // first send had cleared it. Ticking it again makes the next send go through the
            // directory step once more.
            QTest::mouseClick(w->chkMakeDirs, Qt::LeftButton, {}, QPoint(8, w->chkMakeDirs->height() / 2));
            QVERIFY(w->chkMakeDirs->isChecked());
            s.main.messages.messages.clear();
            w->btnSend[0]->click();
            // The directories are there already, and that must not show up as a message.
            QCOMPARE(s.messageTexts(), QStringList{finished});
            QCOMPARE(s.missingOrAltered(QStringLiteral("site")), QStringList());
            QVERIFY(!QFileInfo::exists(s.server->file(QStringLiteral("site/images/images"))));
        } else if (scenario == QLatin1String("check before send")) {
            w->command1->click();
            // The check connects by itself and finds nothing, which gives one message for each of
            // the five entries. The send that follows reuses this session and must still make the
            // directories in the host directory.
            QCOMPARE(s.messageTexts().size(), 5);
            QCOMPARE(s.messageTexts().first(), QStringLiteral("The file f1.gif was not found."));
            QCOMPARE(w->RemoteRoot, s.server->remote(QStringLiteral("site")));
            s.main.messages.messages.clear();
            w->btnSend[0]->click();
            QCOMPARE(s.messageTexts(), QStringList{finished});
            qDebug() << w->ftp->CommandLog() << s.missingOrAltered(QStringLiteral("site"));
            QCOMPARE(s.missingOrAltered(QStringLiteral("site")), QStringList());
            // A file in the login directory would mean that the session had lost the host
            // directory between the check and the send.
            QVERIFY(!QFileInfo::exists(s.server->file(QStringLiteral("f1.gif"))));
            s.main.messages.messages.clear();
            w->command1->click();
            QCOMPARE(s.messageTexts(), QStringList{allFound});
        } else if (scenario == QLatin1String("corrected host directory")) {
            // A directory that doesn't exist on the server. The send must stop there, and the
            // corrected name must take effect on the open connection.
            w->txtRemoteDirectory->setText(QStringLiteral("stie"));
            w->btnSend[0]->click();
            QCOMPARE(s.messageTexts(), QStringList{QStringLiteral("Could not change to stie")});
            // The user types the right name into the box and sends again.
            QTest::mouseClick(w->txtRemoteDirectory, Qt::LeftButton);
            w->txtRemoteDirectory->selectAll();
            QTest::keyClicks(w->txtRemoteDirectory, QStringLiteral("site"));
            QCOMPARE(w->txtRemoteDirectory->text(), QStringLiteral("site"));
            s.main.messages.messages.clear();
            w->btnSend[0]->click();
            QCOMPARE(s.messageTexts(), QStringList{finished});
            QCOMPARE(s.missingOrAltered(QStringLiteral("site")), QStringList());
            // Nothing but "site" lies in the login directory, so the refused attempt left no files
            // or folders behind.
            QCOMPARE(QDir(s.server->root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                     QStringList{QStringLiteral("site")});
            // Another directory in the box counts for the check as well.
            QVERIFY(QDir(s.server->root()).mkpath(QStringLiteral("other")));
            w->txtRemoteDirectory->setText(QStringLiteral("other"));
            s.main.messages.messages.clear();
            w->command1->click();
            // The new directory is empty, so all five entries are reported. Had the check stayed
            // in "site", it would have found them all.
            QCOMPARE(s.messageTexts().size(), 5);
            QCOMPARE(w->RemoteRoot, s.server->remote(QStringLiteral("other")));
        } else if (scenario == QLatin1String("another host directory")) {
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            QTest::mouseClick(w->btnSend[0], Qt::LeftButton);
            QCOMPARE(s.messageTexts(), QStringList{finished});
            QCOMPARE(s.missingOrAltered(QStringLiteral("site")), QStringList());
            // The user names another existing directory and sends again:
            // its subdirectories are made there too.
            QVERIFY(QDir(s.server->root()).mkpath(QStringLiteral("site2")));
            QTest::mouseClick(w->txtRemoteDirectory, Qt::LeftButton);
            w->txtRemoteDirectory->selectAll();
            QTest::keyClicks(w->txtRemoteDirectory, QStringLiteral("site2"));
            s.main.messages.messages.clear();
            QTest::mouseClick(w->btnSend[0], Qt::LeftButton);
            QCOMPARE(s.messageTexts(), QStringList{finished});
            QCOMPARE(s.missingOrAltered(QStringLiteral("site2")), QStringList());
            QCOMPARE(w->RemoteRoot, s.server->remote(QStringLiteral("site2")));
            s.main.messages.messages.clear();
            QTest::mouseClick(w->command1, Qt::LeftButton);
            QCOMPARE(s.messageTexts(), QStringList{allFound});
            // Back to the first one: its directories are there already.
            QTest::mouseClick(w->txtRemoteDirectory, Qt::LeftButton);
            w->txtRemoteDirectory->selectAll();
            QTest::keyClicks(w->txtRemoteDirectory, QStringLiteral("site"));
            s.main.messages.messages.clear();
            QTest::mouseClick(w->btnSend[0], Qt::LeftButton);
            QCOMPARE(s.messageTexts(), QStringList{finished});
            // The log covers three sends: one MKD for "site", one for "site2", and none on the
            // return to "site". The window has to know for each host directory which
            // subdirectories exist.
            QCOMPARE(w->ftp->CommandLog().filter(QRegularExpression(QStringLiteral("^MKD "))).size(), 2);
        } else {  // truncated remote file
            w->btnSend[0]->click();
            QCOMPARE(s.messageTexts(), QStringList{finished});
            QFile copy(s.server->file(QStringLiteral("site/f1.gif")));
            // Leaves 1000 of 40012 bytes under the right name, so a check that asked for names
            // alone would pass. The size has to be compared as well.
            QVERIFY(copy.resize(1000));
            s.main.messages.messages.clear();
            w->command1->click();
            QCOMPARE(s.messageTexts(), QStringList{QStringLiteral("The file f1.gif was not found.")});
            // Sent again, it is whole.
            s.main.messages.messages.clear();
            w->btnSend[0]->click();
            w->command1->click();
            QCOMPARE(s.messageTexts(), (QStringList{finished, allFound}));
        }
        QVERIFY(!w->ftp->CommandLog().join(QLatin1Char('\n')).contains(s.server->password));
    }

    // Servers that name the directory bare or refuse PWD: the files land in
    // the host directory the box names, in this one and in the next.
    void hostDirectoryWithoutAQuotedName_data()
    {
        // root is what the window should show as RemoteRoot. It differs by mode: with a bare name
        // the server's answer "/site" is used, and with PWD refused the text from the box is kept
        // as typed, with or without a leading slash.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("translate");
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("first");   // the host directories sent to
        QTest::addColumn<QString>("second");
        const QString site = QStringLiteral("site");
        const QString site2 = QStringLiteral("site2");
        // Both ways of sending are needed. With slashes translated, files are stored by a path;
        // without, the session changes into each directory and has to find its way back, which is
        // harder when the server doesn't say clearly where it is.
        for (bool translate : {true, false}) {
            const char *slashes = translate ? "slashes changed" : "slashes kept";
            QTest::addRow("bare name, %s", slashes)
                << QStringLiteral("pwd-unquoted") << translate << QStringLiteral("/site") << site << site2;
            QTest::addRow("PWD refused, %s", slashes)
                << QStringLiteral("pwd-refused") << translate << site << site << site2;
        }
        QTest::addRow("PWD refused, absolute names")
            << QStringLiteral("pwd-refused") << true << QStringLiteral("/site") << QStringLiteral("/site")
            << QStringLiteral("/site2");
        // A bare name with a blank in it: each file still lands in its own directory.
        QTest::addRow("bare name with a blank, slashes kept")
            << QStringLiteral("pwd-unquoted") << false << QStringLiteral("/my site") << QStringLiteral("my site")
            << QStringLiteral("my site2");
    }
    void hostDirectoryWithoutAQuotedName()
    {
        QFETCH(QString, mode);
        QFETCH(bool, translate);
        QFETCH(QString, root);
        QFETCH(QString, first);
        QFETCH(QString, second);
        // The directories on the server, by their names from the login directory.
        const QString dir1 = first.mid(first.startsWith(QLatin1Char('/')) ? 1 : 0);
        const QString dir2 = second.mid(second.startsWith(QLatin1Char('/')) ? 1 : 0);
        Session s;
        QVERIFY2(s.start(mode), qPrintable(s.server->error));
        QVERIFY(QDir(s.server->root()).mkpath(dir1));
        QVERIFY(QDir(s.server->root()).mkpath(dir2));
        s.serverSettings(first);
        s.project();
        auto w = s.window();
        s.addPage(*w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        if (!translate)
            QTest::mouseClick(w->chkTranslateSlashes, Qt::LeftButton, {},
                              QPoint(8, w->chkTranslateSlashes->height() / 2));
        QCOMPARE(w->chkTranslateSlashes->isChecked(), translate);
        const QString finished = QStringLiteral("Finished uploading files.");
        QTest::mouseClick(w->btnSend[0], Qt::LeftButton);
        QCOMPARE(s.messageTexts(), QStringList{finished});
        QCOMPARE(s.missingOrAltered(dir1), QStringList());
        QCOMPARE(w->RemoteRoot, root);
        QCOMPARE(w->lblRemoteDir->text().isEmpty(), false);
        // The names are already in the order in which entryList sorts them, so the lists can be
        // compared directly. Anything else here would be a file or folder that went to the login
        // directory.
        const QStringList atLogin{dir1, dir2};
        QCOMPARE(QDir(s.server->root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), atLogin);

        // Sent again into the same directory, then into another one.
        s.main.messages.messages.clear();
        QTest::mouseClick(w->btnSend[0], Qt::LeftButton);
        QCOMPARE(s.messageTexts(), QStringList{finished});
        QTest::mouseClick(w->txtRemoteDirectory, Qt::LeftButton);
        w->txtRemoteDirectory->selectAll();
        QTest::keyClicks(w->txtRemoteDirectory, second);
        s.main.messages.messages.clear();
        QTest::mouseClick(w->btnSend[0], Qt::LeftButton);
        QCOMPARE(s.messageTexts(), QStringList{finished});
        QCOMPARE(s.missingOrAltered(dir2), QStringList());
        QCOMPARE(QDir(s.server->root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), atLogin);
        // A relative second name applied from inside the first directory would end up as
        // "site/site2".
        QVERIFY(!QFileInfo::exists(s.server->file(dir1 + QLatin1Char('/') + dir2)));
        s.main.messages.messages.clear();
        QTest::mouseClick(w->command1, Qt::LeftButton);
        QCOMPARE(s.messageTexts(), QStringList{QStringLiteral("All the required files were found.")});
        w->btnClose->click();
    }

    // A link slower than the client's time-out allows for a whole file: the
    // file arrives, and the bar follows what the server took, reaching 100 %
    // only once the server has confirmed the file.
    void slowLinkFinishesAndTheBarTellsTheTruth()
    {
        Session s;
        QVERIFY2(s.start(QStringLiteral("throttled")), qPrintable(s.server->error));
        s.serverSettings(QString());
        QByteArray bytes;
        for (int i = 0; i < 192 * 1024; ++i)
            bytes += char((i * 37) & 0xFF);
        const QString f = s.add(QStringLiteral("slow.gif"), bytes);
        Animations[0] = sequence({f});
        s.saved();
        auto w = s.window();
        // One second, while the transfer has to take more than two for the test to count. The
        // time-out may therefore limit a stretch without progress, but not the file as a whole.
        w->ftp->Timeout = 1000;
        w->lstFilesToSend->clear();
        w->lstFilesToSend->addItem(MakeUploadEntry(f, QString()).text);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const QString arrived = s.server->file(QStringLiteral("slow.gif"));
        QList<int> shown;
        qint64 ahead = 0;  // the most the bar was ahead of the server's file, in bytes
        bool fullTooEarly = false;
        QTimer tick;
        // Samples bar and server file while the click below is still running, which works because
        // the send keeps processing events. Samples with the bar hidden are skipped.
        connect(&tick, &QTimer::timeout, this, [&] {
            if (!w->pbProgress->isVisible())
                return;
            const int v = w->pbProgress->value();
            const qint64 there = QFileInfo(arrived).size();
            shown << v;
            // Turns the percentage back into bytes. With 196608 bytes and the bar at 50 that is
            // 98304; if the server has 65536 so far, the bar is 32768 ahead. Up to 64 KiB is
            // allowed, for data on its way between the two sides.
            ahead = qMax(ahead, v * qint64(bytes.size()) / 100 - there);
            fullTooEarly = fullTooEarly || (v == 100 && there < bytes.size());
        });
        tick.start(20);
        QElapsedTimer t;
        t.start();
        QTest::mouseClick(w->btnSend[0], Qt::LeftButton);
        tick.stop();
        QVERIFY2(t.elapsed() > 2000, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(s.messageTexts(), QStringList{QStringLiteral("Finished uploading files.")});
        QCOMPARE(ReadFileBytes(arrived), bytes);
        QVERIFY(!fullTooEarly);
        // The bar may stand still but not go back.
        QVERIFY(std::is_sorted(shown.cbegin(), shown.cend()));
        // At least one sample has to lie in the middle, since a bar that jumped from 0 to 100
        // would pass the other checks.
        QVERIFY2(std::any_of(shown.cbegin(), shown.cend(), [](int v) { return v > 30 && v < 70; }),
                 qPrintable(QString::number(shown.size())));
        QVERIFY2(ahead < 64 * 1024, qPrintable(QString::number(ahead)));
    }

    // Many small files: the labels and the bar are painted every few tens
    // of ms, not once for each file, and show the end state afterwards.
    void sendPaintsAtAPace()
    {
        Session s;
        QVERIFY2(s.start(), qPrintable(s.server->error));
        s.serverSettings(QString());
        auto w = s.window();
        // Starts from an empty list and fills it by hand, so the 150 small frames are all that is
        // sent.
        w->lstFilesToSend->clear();
        for (int i = 0; i < 150; ++i) {
            const QString f = s.add(QStringLiteral("f%1.gif").arg(i), "GIF89a-" + QByteArray::number(i));
            w->lstFilesToSend->addItem(MakeUploadEntry(f, QString()).text);
        }
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // Counts paint events and returns false, so the label still gets them. It is declared
        // after the window and so destroyed first, and Qt removes the filter at that point.
        struct PaintCounter : QObject {
            int paints = 0;
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::Paint)
                    ++paints;
                return false;
            }
        } counter;
        w->lblftpstatus->installEventFilter(&counter);
        QElapsedTimer t;
        t.start();
        QTest::mouseClick(w->btnSend[0], Qt::LeftButton);
        const qint64 took = t.elapsed();
        QCOMPARE(s.messageTexts(), QStringList{QStringLiteral("Finished uploading files.")});
        QCOMPARE(ReadFileBytes(s.server->file(QStringLiteral("f149.gif"))), QByteArray("GIF89a-149"));
        // Allows one paint for every 40 ms and five more for showing and finishing. A send of 400
        // ms may paint 15 times, a tenth of what one paint for each of the 150 files would come
        // to.
        QVERIFY2(counter.paints <= took / 40 + 5,
                 qPrintable(QStringLiteral("%1 paints in %2 ms").arg(counter.paints).arg(took)));
        QCOMPARE(w->lblftpstatus->text(), QString());
        QCOMPARE(w->lblWhich->text(), QString());
        QCOMPARE(w->lblRemoteDir->text(), QStringLiteral("/"));
        QVERIFY(w->pbProgress->isHidden());
    }

    // A server that refuses TYPE A, or drops the connection on it: every binary
    // file that goes arrives byte for byte, and the page is listed as not sent.
    void binaryFilesNeverGoAsText_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("TYPE A refused") << QStringLiteral("refuse-type-a");
        QTest::newRow("dropped on TYPE A") << QStringLiteral("drop-type-a");
    }
    void binaryFilesNeverGoAsText()
    {
        QFETCH(QString, mode);
        const bool drops = mode == QLatin1String("drop-type-a");
        Session s;
        QVERIFY2(s.start(mode), qPrintable(s.server->error));
        QVERIFY(QDir(s.server->root()).mkpath(QStringLiteral("site")));
        s.serverSettings(QStringLiteral("site"));
        s.project();
        QByteArray after;
        // A line feed at every 40th byte gives at least 7500 of them, so a transfer in text mode
        // couldn't leave these 300000 bytes unchanged.
        for (int i = 0; i < 300000; ++i)
            after += (i % 40 == 0) ? '\n' : char((i * 7) & 0xFF);
        const QString afterPath = s.add(QStringLiteral("after.gif"), after);
        auto w = s.window();
        const QString page = s.proj + QStringLiteral("/index.htm");
        // The page is added before after.gif, so the binary file follows directly on the failed
        // switch to text. That order is the point of the test and is confirmed by the list
        // comparison below.
        s.addPage(*w);
        {
            FileDialogAnswer answer;
            answer.path = afterPath;
            w->btnAdd->click();
        }
        QCOMPARE(w->Entries().mid(4), (QStringList{page + QStringLiteral("\t"), afterPath + QStringLiteral("\t")}));
        w->btnSend[0]->click();
        const QString why = drops ? QStringLiteral("the connection was closed") : QStringLiteral("transfer mode refused");
        // With TYPE A refused, the page alone fails and after.gif still goes. With the connection
        // dropped, the page gets the cause and each later file is listed as "not connected".
        QString expected = QStringLiteral("Finished uploading files.\r\n\r\nThese files were not sent:\r\n") + page
                           + QStringLiteral(" (") + why + QLatin1Char(')');
        if (drops)
            expected += QStringLiteral("\r\n") + afterPath + QStringLiteral(" (not connected)");
        QCOMPARE(s.messageTexts(), QStringList{expected});
        QStringList wrong = s.missingOrAltered(QStringLiteral("site"));
        QCOMPARE(wrong, (drops ? QStringList{QStringLiteral("after.gif"), QStringLiteral("index.htm")}
                               : QStringList{QStringLiteral("index.htm")}));
        QVERIFY(!QFileInfo::exists(s.server->file(QStringLiteral("site/index.htm"))));
        if (drops) {
            // The next send logs in again; its first file sets binary mode itself.
            QVERIFY(!w->ftp->IsConnected());
            s.main.messages.messages.clear();
            // The first file now gets the bytes full of line feeds, so a session left in the wrong
            // mode after the new login would show at once.
            QVERIFY(WriteFileBytes(s.proj + QStringLiteral("/f1.gif"), after));
            s.content[QStringLiteral("f1.gif")] = after;
            w->btnSend[0]->click();
            QCOMPARE(ReadFileBytes(s.server->file(QStringLiteral("site/f1.gif"))), after);
            const QStringList log = w->ftp->CommandLog();
            const qsizetype firstPut = log.indexOf(QRegularExpression(QStringLiteral("STOR .*")));
            QVERIFY(firstPut > 0);
            QCOMPARE(log.mid(0, firstPut).filter(QStringLiteral("TYPE I")).size(), 2);
        }
    }

    // Servers that flood the window or fall silent: memory stays bounded, the
    // window keeps drawing and takes a click on Close, and the user is told.
    void misbehavingServers_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("closeMeanwhile");
        QTest::addColumn<QString>("why");
        QTest::newRow("flooding line") << QStringLiteral("flood-line") << false
                                       << QStringLiteral("the server sent more than 64 KiB without a complete reply");
        QTest::newRow("flooding reply") << QStringLiteral("flood-reply") << false
                                        << QStringLiteral("the server sent more than 64 KiB without a complete reply");
        QTest::newRow("silent, closed") << QStringLiteral("silent") << true << QString();
        QTest::newRow("stalled, closed") << QStringLiteral("stall") << true << QString();
        QTest::newRow("stalled, timed out") << QStringLiteral("stall") << false << QStringLiteral("no answer from the host");
    }
    void misbehavingServers()
    {
        QFETCH(QString, mode);
        QFETCH(bool, closeMeanwhile);
        QFETCH(QString, why);
        Session s;
        QVERIFY2(s.start(mode), qPrintable(s.server->error));
        s.serverSettings(QString());
        // Large enough that the server modes act while there is still something to send, and plain
        // enough that its content doesn't matter.
        const QString f = s.add(QStringLiteral("f.gif"), QByteArray(200000, 'g'));
        Animations[0] = sequence({f});
        s.main.w->txtOptions[2]->setText(s.main.program.file(QStringLiteral("none")));
        s.saved();
        auto w = s.window();
        // Closed, the wait must end long before its time-out would.
        w->ftp->Timeout = closeMeanwhile ? 5000 : 1500;
        w->lstFilesToSend->clear();
        w->lstFilesToSend->addItem(MakeUploadEntry(f, QString()).text);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));

        int ticks = 0;
        int shownProgress = -1;
        // Proves that the event loop runs during the send and keeps the last value the bar showed
        // while visible.
        QTimer tick;
        connect(&tick, &QTimer::timeout, this, [&] {
            ++ticks;
            if (w->pbProgress->isVisible())
                shownProgress = w->pbProgress->value();
        });
        tick.start(50);
        // The click comes from a timer and can get through only if the waiting send handles
        // events.
        if (closeMeanwhile)
            QTimer::singleShot(700, w.get(), [&w] { QTest::mouseClick(w->btnClose, Qt::LeftButton); });
        // Taken after the window is up, so that the difference belongs to the send.
        const qint64 before = residentKiB();
        QElapsedTimer t;
        t.start();
        w->btnSend[0]->click();
        const qint64 took = t.elapsed();
        tick.stop();
        QVERIFY2(residentKiB() - before < 32 * 1024, qPrintable(QString::number(residentKiB() - before)));
        // However long the wait, the window's timers ran meanwhile.
        QVERIFY(took < 500 || ticks >= 5);
        if (closeMeanwhile) {
            // Well below the 5000 ms time-out set for this case, so the end came from the click
            // and not from the clock. Closing is the user's own choice, hence no message about
            // unsent files.
            QVERIFY2(took < 3000, qPrintable(QString::number(took)));
            QVERIFY(!w->isVisible());
            QCOMPARE(s.messageTexts(), QStringList());
            // The server took every byte but never confirmed the file.
            if (mode == QLatin1String("stall"))
                QCOMPARE(shownProgress, 99);
        } else {
            QVERIFY2(took < 4000, qPrintable(QString::number(took)));
            // Its only file did not go: the message says so first.
            QCOMPARE(s.messageTexts(), QStringList{QStringLiteral("No file was sent.\r\n\r\nThese files "
                                                                  "were not sent:\r\n")
                                                   + f + QStringLiteral(" (") + why + QLatin1Char(')')});
        }
    }

    // A reply code outside 100..599 never counts as a success.
    void replyCodesOutsideTheRange_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("000") << QStringLiteral("code-000");
        QTest::newRow("099") << QStringLiteral("code-099");
    }
    void replyCodesOutsideTheRange()
    {
        QFETCH(QString, mode);
        Session s;
        QVERIFY2(s.start(mode), qPrintable(s.server->error));
        QVERIFY(QDir(s.server->root()).mkpath(QStringLiteral("site")));
        s.serverSettings(QStringLiteral("site"));
        const QString f = s.add(QStringLiteral("f.gif"), "GIF89a");
        // The same bytes already lie in the login directory. The check at the end must still
        // report the file as not found, because the reply codes of this server can't count as a
        // yes.
        QVERIFY(WriteFileBytes(s.server->file(QStringLiteral("f.gif")), "GIF89a"));
        Animations[0] = sequence({f});
        s.main.w->txtOptions[2]->setText(s.main.program.file(QStringLiteral("none")));
        s.saved();
        auto w = s.window();
        w->lstFilesToSend->clear();
        w->lstFilesToSend->addItem(MakeUploadEntry(f, QString()).text);
        w->btnSend[0]->click();
        QCOMPARE(s.messageTexts(), QStringList{QStringLiteral("Could not change to site")});
        // With the change of directory not confirmed, the send has to stop before any file goes.
        QVERIFY(!QFileInfo::exists(s.server->file(QStringLiteral("site/f.gif"))));
        s.main.messages.messages.clear();
        w->txtRemoteDirectory->clear();
        w->command1->click();
        QCOMPARE(s.messageTexts(), QStringList{QStringLiteral("The file f.gif was not found.")});
    }

    void optionsChangeRemoteNames()
    {
        Session s;
        QVERIFY2(s.start(), qPrintable(s.server->error));
        s.serverSettings(QString());
        const QString f2 = s.add(QStringLiteral("Images/F2.GIF"), "GIF89a-upper");
        const QString f1 = s.add(QStringLiteral("f1.gif"), "GIF89a-one");
        Animations[0] = sequence({f2, f1});
        s.main.w->txtOptions[2]->setText(s.main.program.file(QStringLiteral("none")));  // no class files
        s.saved();
        auto w = s.window();
        // Three options act together on "Images/F2.GIF": lower case gives "images/f2.gif", the
        // html option makes it "images/f2.html", and without slash translation the directory is
        // entered first. The made directory has to follow the case option too.
        w->chkTranslateSlashes->setChecked(false);
        w->rbCase[2]->setChecked(true);
        w->chkAddHTML->setChecked(true);
        w->btnSend[0]->click();
        QCOMPARE(ReadFileBytes(s.server->file(QStringLiteral("images/f2.html"))), QByteArray("GIF89a-upper"));
        QCOMPARE(ReadFileBytes(s.server->file(QStringLiteral("f1.html"))), QByteArray("GIF89a-one"));
        // Without the slash option the session changes into the directory and puts the bare name.
        const QStringList log = w->ftp->CommandLog();
        QVERIFY(log.contains(QStringLiteral("MKD images")));
        QVERIFY(log.contains(QStringLiteral("CWD images")));
        QVERIFY(log.contains(QStringLiteral("STOR f2.html")));
        QCOMPARE(w->RemoteRoot, QStringLiteral("/"));
    }

    // A project as a user makes it: frames and sounds in folders of the
    // project, names with URL characters, the control panel on and every
    // program file in the program directory. Sent through the window, the
    // Output text pasted into the page finds every file on the server.
    void publishedPageFindsEveryFile_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("classDir");  // relative to the project; "" for none
        for (const char *server : {"pyftpdlib", "vsftpd"}) {
            QTest::addRow("%s, class files beside the page", server) << QString::fromLatin1(server) << QString();
            QTest::addRow("%s, class-file directory", server) << QString::fromLatin1(server) << "classes";
        }
    }
    void publishedPageFindsEveryFile()
    {
        QFETCH(QString, server);
        QFETCH(QString, classDir);
        Session s(server);
        QVERIFY2(s.start(), qPrintable(s.server->error));
        QVERIFY(QDir(s.server->root()).mkpath(QStringLiteral("site")));
        s.serverSettings(QStringLiteral("site"));
        // Keeps what was written for each program file by its bare name. These files lie in the
        // program directory and not in the project, so content doesn't know them.
        QMap<QString, QByteArray> program;
        for (const QString &name : AnimationClasses() + ControlPanelClasses() + ControlPanelPictures()) {
            program.insert(name, "program file " + name.toUtf8());
            QVERIFY(WriteFileBytes(s.main.program.file(name), program.value(name)));
        }
        // Names with "#", "%41", "?", a comma and an umlaut each mean something else in a URL or
        // in the applet's comma-separated lists unless the page escapes them.
        Animations[0] = sequence({s.add(QStringLiteral("f1.gif"), "GIF89a-one"),
                                  s.add(QStringLiteral("pics/hash#1.gif"), "GIF89a-hash"),
                                  s.add(QStringLiteral("pics/pct%41.gif"), "GIF89a-pct"),
                                  s.add(QStringLiteral("q?x.gif"), "GIF89a-query"),
                                  s.add(QStringLiteral("comma, y.gif"), "GIF89a-comma"),
                                  s.add(QStringLiteral("bild_ä.gif"), "GIF89a-umlaut")},
                                 s.add(QStringLiteral("sounds/seq.au"), ".snd-seq"));
        // "%41" decodes to "A", so this is the name pct%41.gif turns into when decoded once too
        // often. Its different bytes would give a mix-up away.
        s.add(QStringLiteral("pics/pctA.gif"), "GIF89a-not-this-one");
        frmMain &m = *s.main.w;
        m.txtprop[4]->setText(s.add(QStringLiteral("sounds/tune.au"), ".snd-tune"));
        m.txtCollSound->setText(s.add(QStringLiteral("sounds/hit.au"), ".snd-hit"));
        // An empty classDir leaves the option alone, and the class files belong beside the page.
        // Otherwise the folder is made inside the project, so it stays below the host directory
        // and its files may be sent.
        if (!classDir.isEmpty()) {
            QVERIFY(QDir().mkpath(s.proj + QLatin1Char('/') + classDir));
            m.txtOptions[2]->setText(s.proj + QLatin1Char('/') + classDir);
        }
        m.chkcntSpeed->setChecked(true);
        m.chkcntPause->setChecked(true);
        s.add(QStringLiteral("index.htm"), "<html>\n<body>\n");
        s.saved();

        auto w = s.window();
        s.addPage(*w);
        // No blank line: every entry names its file.
        for (const QString &entry : w->Entries())
            QVERIFY2(!EntryLocalPath(entry).isEmpty() && QFileInfo(EntryLocalPath(entry)).isFile(),
                     qPrintable(entry));
        // Six frames, three sounds, 29 program files and the page: 39 entries. pctA.gif is in the
        // folder but not used by the project, so it isn't counted.
        QCOMPARE(w->lstFilesToSend->count(), 6 + 3 + 2 + 4 + 23 + 1);
        w->btnSend[0]->click();
        QCOMPARE(s.messageTexts(), QStringList{QStringLiteral("Finished uploading files.")});
        w->command1->click();
        QCOMPARE(s.messageTexts().last(), QStringLiteral("All the required files were found."));
        w->btnClose->click();

        // The Output text, as the user pastes it into the page.
        SetModalHandler([](QDialog *d) {
            if (auto *c = qobject_cast<frmCompile *>(d))
                c->vabtn1_Click();
            return int(QDialog::Accepted);
        });
        m.elatool_Click(5);
        SetModalHandler({});
        const QString text = QGuiApplication::clipboard()->text();
        QVERIFY(text.contains(QLatin1String("duzevod.arodi")));

        // Every file the page names, resolved by the URL rules against the
        // page on the server, is there with the bytes it was sent from.
        const QUrl pageUrl = QUrl::fromLocalFile(s.server->file(QStringLiteral("site/index.htm")));
        QStringList named;
        static const QRegularExpression applet(QStringLiteral("<APPLET (?:CodeBase=\"([^\"]*)\" )?Code=\"([^\"]*)\""));
        for (auto it = applet.globalMatch(text); it.hasNext();) {
            const auto a = it.next();
            // The slash matters for resolving: against ".../site/classes/" a class name lands
            // inside the folder, against ".../site/classes" it would replace the last part.
            // Without a CodeBase the page's own URL stays the base.
            const QString base = a.captured(1).isEmpty() ? QString() : a.captured(1) + QLatin1Char('/');
            named << pageUrl.resolved(QUrl(base)).resolved(QUrl(a.captured(2))).toLocalFile();
        }
        static const QRegularExpression value(QStringLiteral("[Vv]alue=\"([^\"]*\\.(?:gif|au))\""));
        // One value may hold several names, so it is split at commas after "&amp;" has been turned
        // back. A comma that belongs to a file name has to be escaped in the page, or the name
        // falls into two pieces here and the count below is off.
        for (auto it = value.globalMatch(text); it.hasNext();)
            for (const QString &ref : it.next().captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&")).split(','))
                named << pageUrl.resolved(QUrl(ref.trimmed())).toLocalFile();
        // Fixes the total at 33 references, so that an expression that matched too little couldn't
        // let the loop pass with nothing to compare.
        QCOMPARE(named.size(), 2 + 6 + 3 + 22);
        const QString site = s.server->file(QStringLiteral("site")) + QLatin1Char('/');
        for (const QString &file : named) {
            // Both halves are needed: the reference has to stay inside the host directory, and it
            // has to name an existing file.
            QVERIFY2(file.startsWith(site) && QFileInfo(file).isFile(), qPrintable(file));
            const QString rel = file.mid(site.size());
            // A project file is looked up by its relative path. What isn't there is a program
            // file, looked up by bare name because it may lie in the class-file folder.
            const QByteArray want = s.content.contains(rel) ? s.content.value(rel)
                                                            : program.value(QFileInfo(rel).fileName());
            QCOMPARE(ReadFileBytes(file), want);
        }
        QVERIFY(ReadFileBytes(site + QStringLiteral("index.htm")).startsWith("<html>"));
    }

    // Every file outside the project's folder: nothing is sent, and the
    // message says so first, names each file and tells what to do.
    void sendThatSendsNothingSaysSo()
    {
        Session s;
        QVERIFY2(s.start(), qPrintable(s.server->error));
        QVERIFY(QDir(s.server->root()).mkpath(QStringLiteral("site")));
        s.serverSettings(QStringLiteral("site"));
        const QString a = s.main.program.file(QStringLiteral("art/a.gif"));
        const QString b = s.main.program.file(QStringLiteral("art/b.gif"));
        QVERIFY(WriteFileBytes(a, "GIF89a-a") && WriteFileBytes(b, "GIF89a-b"));
        // Outside the project as well, so not a single entry can be sent. One class file in the
        // project would change the opening words of the message.
        const QString classes = s.main.program.file(QStringLiteral("classes"));
        for (const QString &name : AnimationClassFiles)
            QVERIFY(WriteFileBytes(classes + QLatin1Char('/') + name, "class"));
        Animations[0] = sequence({a, b});
        s.main.w->txtOptions[2]->setText(classes);
        s.saved();
        auto w = s.window();
        QCOMPARE(w->lstFilesToSend->count(), 4);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTest::mouseClick(w->btnSend[0], Qt::LeftButton);
        const QString outside = QStringLiteral(" (outside the host directory)");
        QCOMPARE(s.messageTexts(),
                 QStringList{QStringLiteral("No file was sent.\r\n\r\nThese files were not sent:\r\n") + a + outside
                             + QStringLiteral("\r\n") + b + outside + QStringLiteral("\r\n") + classes
                             + QStringLiteral("/mova3simple.class") + outside + QStringLiteral("\r\n") + classes
                             + QStringLiteral("/mova3complex.class") + outside + QStringLiteral("\r\n\r\n")
                             + OutsideAdvice});
        // The host directory stays empty: no files, and no subdirectories made for files that
        // can't go.
        QCOMPARE(QDir(s.server->file(QStringLiteral("site"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
        w->btnClose->click();
    }

    void existingRemoteDirectoriesServe()
    {
        Session s;
        QVERIFY2(s.start(), qPrintable(s.server->error));
        QVERIFY(QDir(s.server->root()).mkpath(QStringLiteral("site/images")));
        s.serverSettings(QStringLiteral("site"));
        Animations[0] = sequence({s.add(QStringLiteral("images/f.gif"), "GIF89a-f")});
        s.saved();
        auto w = s.window();
        w->btnSend[0]->click();
        QCOMPARE(ReadFileBytes(s.server->file(QStringLiteral("site/images/f.gif"))), QByteArray("GIF89a-f"));
        // Compared by its beginning, because the two class files were not written in this test and
        // are listed as unsent after it.
        QVERIFY(s.messageTexts().last().startsWith(QStringLiteral("Finished uploading files.")));
        QVERIFY(!s.messageTexts().join(QLatin1Char('\n')).contains(QStringLiteral("Unable to create")));
    }

    void refusedLoginAndHostDirectory()
    {
        Session s;
        QVERIFY2(s.start(), qPrintable(s.server->error));
        s.serverSettings(QStringLiteral("nosuch"));
        Animations[0] = sequence({s.add(QStringLiteral("images/f.gif"), "GIF89a-f")});
        // The class files exist here, so the last send can end with the plain closing message and
        // no list behind it.
        for (const QString &name : AnimationClassFiles)
            s.add(name, "class");
        s.saved();
        auto w = s.window();

        w->txtPassword->setText(QStringLiteral("wrong"));
        w->btnSend[0]->click();
        QCOMPARE(s.main.messages.messages.size(), 1);
        QCOMPARE(s.main.messages.messages[0].text,
                 QStringLiteral("Couldn't log in.  Please check that the Login and Password are correct."));
        QCOMPARE(s.main.messages.messages[0].icon(), int(Msg::Information));
        // The refused login is told to the user in words and leaves no error code behind in the
        // client.
        QCOMPARE(w->ftp->Error(), 0);
        // The directory option is still on, so the send that finally succeeds makes "images".
        QVERIFY(w->chkMakeDirs->isChecked());

        // Right password, refused host directory: nothing is sent, the connection stays.
        s.main.messages.messages.clear();
        w->txtPassword->setText(s.server->password);
        w->btnSend[0]->click();
        QCOMPARE(s.messageTexts(), QStringList{QStringLiteral("Could not change to nosuch")});
        QVERIFY(w->ftp->IsConnected());
        QVERIFY(!QFileInfo::exists(s.server->file(QStringLiteral("images"))));

        // The box still names it: the next send is refused as well, never
        // sent into the login directory instead.
        s.main.messages.messages.clear();
        w->btnSend[0]->click();
        QCOMPARE(s.messageTexts(), QStringList{QStringLiteral("Could not change to nosuch")});
        QVERIFY(!QFileInfo::exists(s.server->file(QStringLiteral("images"))));

        // An empty box names the login directory.
        s.main.messages.messages.clear();
        w->txtRemoteDirectory->clear();
        w->btnSend[0]->click();
        QCOMPARE(ReadFileBytes(s.server->file(QStringLiteral("images/f.gif"))), QByteArray("GIF89a-f"));
        QCOMPARE(s.messageTexts(), QStringList{QStringLiteral("Finished uploading files.")});
        QCOMPARE(w->RemoteRoot, QStringLiteral("/"));
    }

    void checkConnectsByItself()
    {
        Session s;
        QVERIFY2(s.start(), qPrintable(s.server->error));
        s.serverSettings(QStringLiteral("site"));
        const QString f = s.add(QStringLiteral("f.gif"), "GIF89a");
        // Put straight into the server's folder with the same six bytes, so the check can succeed
        // without a send. That leaves connecting, logging in and changing directory to the check
        // itself.
        QVERIFY(WriteFileBytes(s.server->file(QStringLiteral("site/f.gif")), "GIF89a"));
        Animations[0] = sequence({f});
        s.main.w->txtOptions[2]->setText(s.main.program.file(QStringLiteral("none")));
        s.saved();
        auto w = s.window();
        // Checked in the host directory; the class files would be missing entries.
        w->lstFilesToSend->clear();
        w->lstFilesToSend->addItem(MakeUploadEntry(f, QString()).text);
        w->command1->click();
        QCOMPARE(s.messageTexts(), QStringList{QStringLiteral("All the required files were found.")});
        QVERIFY(w->ftp->IsConnected());
        QCOMPARE(w->RemoteRoot, QStringLiteral("/site"));
        QCOMPARE(w->lblRemoteDir->text(), QStringLiteral("/site"));
    }

    void connectWaitIsBounded()
    {
        MainWindowFixture m;
        // The window gets this server's port and a time-out of 500 ms directly, since no Session
        // is used.
        SilentServer silent;
        QVERIFY2(silent.start(), qPrintable(silent.error));
        const QString f = m.picture(QStringLiteral("f.gif"), 2, 2, Qt::green);
        Animations[0] = sequence({f});
        frmUpload w(m.w.get());
        w.ftp->Port = silent.port;
        w.ftp->Timeout = 500;
        w.cmbHost->setEditText(QStringLiteral("127.0.0.1"));
        w.txtLoginAs->setText(QStringLiteral("me"));
        w.txtPassword->setText(QStringLiteral("pw"));
        QElapsedTimer t;
        t.start();
        w.btnSend[0]->click();
        // Ten times the time-out: generous for a slow machine, yet enough to catch a wait without
        // an end. The message is the same as for a wrong password.
        QVERIFY2(t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(m.messages.messages.size(), 1);
        QCOMPARE(m.messages.messages[0].text,
                 QStringLiteral("Couldn't log in.  Please check that the Login and Password are correct."));
        QVERIFY(!w.ftp->IsConnected());
        // The limit for the whole connection attempt has to stay below ten seconds with this
        // time-out.
        QVERIFY(w.ConnectWaitLimit() < 10000);
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file has to be included
// after the class, because a Q_OBJECT class defined in a source file gets its meta-object code
// that way.
QTEST_MAIN(TestUpload)
#include "tst_upload.moc"
