// The end of a session: SIGTERM and SIGHUP sent to the running program, as a
// desktop session or the system sends them. The program is started as a
// child process: the real executable, or this test program running the same
// entry (RunVelk) with a user's steps scheduled on its main window.
#include "editor/frmmain.h"
#include "gifmaker.h"
#include "ftpserver_fixture.h"
#include "images/frmfiles.h"
#include "platform/ftpclient.h"
#include "platform/messages.h"
#include "project/model.h"
#include "project/projectformat.h"
#include "publish/frmupload.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "shell/startup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QComboBox>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <csignal>

namespace {

const char kChildSwitch[] = "--until-the-session-ends";

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The program as a user runs it, with this program directory; once its main
// window is loaded, the user opens the project (through Open and its dialog;
// an untitled project gets a frame instead), types 321 into the applet width
// and leaves the cursor there. Then the file "ready" appears. Every message
// box shown is written to the file "messages".
// With "quit" after these, the user then clicks Quit and the question
// "Save Changes?" stays open, unanswered. With "delete", the user instead
// opens the file manager, selects "keep.gif" in the program directory and
// presses Delete: the real question "Delete File?" stays open, unanswered,
// and "ready" appears once it is shown.
// With "upload" and a port, the user instead opens the upload window and
// sends the project to a host on that loopback port that never answers;
// "ready" appears once the send is waiting for the host.
// argv: switch, program directory, project path ("" for an untitled project)[, "quit" | "delete" | "upload" port].
int RunUntilTheSessionEnds(int argc, char *argv[])
{
    const QString programDir = QString::fromLocal8Bit(argv[2]);
    const QString project = QString::fromLocal8Bit(argv[3]);
    const QString ready = QDir(programDir).filePath(QStringLiteral("ready"));
    const QString log = QDir(programDir).filePath(QStringLiteral("messages"));
    const bool quit = argc > 4 && qstrcmp(argv[4], "quit") == 0;
    const bool remove = argc > 4 && qstrcmp(argv[4], "delete") == 0;
    const bool upload = argc > 5 && qstrcmp(argv[4], "upload") == 0;
    const quint16 port = upload ? quint16(QByteArray(argv[5]).toUInt()) : 0;
    SetProgramDir(programDir);
    if (!remove)
        SetMessageHandler([log, quit](const MessageRecord &rec) {
        {
            QFile f(log);
            if (f.open(QIODevice::Append))
                f.write((rec.title + QStringLiteral(": ") + rec.text + QLatin1Char('\n')).toUtf8());
        }
        if (quit) {  // the box waits as a real one does, in an event loop of its own
            QEventLoop waiting;
            waiting.exec();
        }
        return int(Msg::Cancel);
    });
    SetModalHandler([project, ready, port](QDialog *d) {
        if (auto *up = qobject_cast<frmUpload *>(d)) {
            up->ftp->Port = port;
            up->cmbHost->setEditText(QStringLiteral("127.0.0.1"));
            up->txtLoginAs->setText(QStringLiteral("me"));
            up->txtPassword->setText(QStringLiteral("pw"));
            QTimer::singleShot(0, up, [=] {
                WriteAll(ready, QByteArray());
                QTest::mouseClick(up->btnSend[0], Qt::LeftButton);
            });
            return up->exec();
        }
        auto *fd = qobject_cast<QFileDialog *>(d);
        if (!fd || project.isEmpty())
            return int(QDialog::Rejected);
        fd->selectFile(project);
        return int(QDialog::Accepted);
    });
    SetMainWindowLoader([=] {
        auto *w = new frmMain;
        w->Form_Load();
        QTimer::singleShot(0, w, [=] {
            if (project.isEmpty())
                AddFrameFile(QDir(programDir).filePath(QStringLiteral("a.gif")));
            else
                QTest::mouseClick(w->elatool[2], Qt::LeftButton);
            w->tabMain->setCurrentIndex(frmMain::PageProperties);
            w->txtprop[0]->setFocus();
            w->txtprop[0]->selectAll();
            QTest::keyClicks(w->txtprop[0], QStringLiteral("321"));
            if (remove) {
                QTest::mouseClick(w->elatool[4], Qt::LeftButton);
                frmFiles *files = frmFiles::existing();
                files->SetDir1Path(programDir);
                QListWidgetItem *item = files->File1->findItems(QStringLiteral("keep.gif"), Qt::MatchExactly).value(0);
                if (!item)
                    return;
                QTest::mouseClick(files->File1->viewport(), Qt::LeftButton, {},
                                  files->File1->visualItemRect(item).center());
                auto *asked = new QTimer(w);
                QObject::connect(asked, &QTimer::timeout, [=] {
                    if (qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                        asked->stop();
                        WriteAll(ready, QByteArray());
                    }
                });
                asked->start(20);
                QTest::keyClick(files->File1, Qt::Key_Delete);
                return;
            }
            if (upload) {
                QTest::mouseClick(w->cmdUpload, Qt::LeftButton);
                return;
            }
            WriteAll(ready, QByteArray());
            if (quit)
                QTest::mouseClick(w->elatool[7], Qt::LeftButton);
        });
    });
    return RunVelk(argc, argv);
}

} // namespace

class TestSession : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> program;
    QString frame;

    QString file(const QString &name) const { return program->filePath(name); }

    // A saved project of one frame, the applet 200 wide.
    QString project(const QString &path)
    {
        MainFields f;
        f.txtprop[0] = QStringLiteral("200");
        f.txtprop[1] = QStringLiteral("100");
        QVector<Animation> anims(1);
        anims[0].SetFrameCount(1);
        anims[0].FrameList[1] = {frame, QString(), QStringLiteral("1")};
        return WriteAll(path, WriteProject3(f, anims)) ? path : QString();
    }

    // Starts this program as the child above and waits until the user's
    // steps are done.
    bool startChild(QProcess &child, const QString &projectPath, const QString &then = QString(),
                    const QString &argument = QString())
    {
        QStringList args = {QString::fromLatin1(kChildSwitch), program->path(), projectPath};
        if (!then.isEmpty())
            args << then;
        if (!argument.isEmpty())
            args << argument;
        child.start(QCoreApplication::applicationFilePath(), args);
        if (!child.waitForStarted(10000))
            return false;
        QDeadlineTimer deadline(20000);
        while (!QFile::exists(file(QStringLiteral("ready"))) && !deadline.hasExpired()
               && child.state() == QProcess::Running)
            QTest::qWait(20);
        return QFile::exists(file(QStringLiteral("ready")));
    }

    // Sends the signal and waits for the end; false when the program is
    // still there after 20 s (it then is killed).
    static bool endWith(QProcess &child, int signal)
    {
        ::kill(pid_t(child.processId()), signal);
        if (child.waitForFinished(20000))
            return true;
        child.kill();
        child.waitForFinished(5000);
        return false;
    }

private slots:
    void init()
    {
        program = std::make_unique<QTemporaryDir>();
        QVERIFY(program->isValid());
        // The settings file of the child: named after this program.
        const QString ini = SettingsFileFor(program->path(), QCoreApplication::applicationFilePath());
        QVERIFY(WriteAll(ini, "[General]\r\nINI_GEN_TUTORIAL=Yes\r\n"));
        frame = file(QStringLiteral("a.gif"));
        QVERIFY(WriteGifFile(TestPicture(20, 10, Qt::red), frame));
    }
    void cleanup() { program.reset(); }

    // The named project is saved with the width typed into it, as the close
    // box would save it, and the program ends normally.
    void namedProjectIsSaved_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void namedProjectIsSaved()
    {
        QFETCH(int, signal);
        const QString path = project(file(QStringLiteral("show.vk3")));
        QVERIFY(ReadAll(path).contains("Width :       200\r\n"));
        QProcess child;
        QVERIFY(startChild(child, path));
        QVERIFY(endWith(child, signal));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        const QByteArray saved = ReadAll(path);
        QVERIFY(saved.contains("Width :       321\r\n"));
        QVERIFY(saved.contains("Frame_0 :       " + frame.toUtf8() + "\r\n"));
        QVERIFY(!QFile::exists(file(QStringLiteral("messages"))));
        const QByteArray ini = ReadAll(SettingsFileFor(program->path(), QCoreApplication::applicationFilePath()));
        QVERIFY(ini.contains("Last Animation Open=" + path.toUtf8()));
    }

    // An untitled project cannot be named when nobody is there: the program
    // ends without asking "Save Changes?" and writes no project anywhere.
    void untitledProjectEndsWithoutAsking_data() { namedProjectIsSaved_data(); }
    void untitledProjectEndsWithoutAsking()
    {
        QFETCH(int, signal);
        QProcess child;
        QVERIFY(startChild(child, QString()));
        QVERIFY(endWith(child, signal));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QVERIFY(!QFile::exists(file(QStringLiteral("messages"))));
        QCOMPARE(QDir(program->path()).entryList({QStringLiteral("*.vk3")}, QDir::Files), QStringList());
    }

    // The session ends while the question of Quit waits for an answer: the
    // program still ends, normally.
    void questionOpenWhenTheSessionEnds()
    {
        QProcess child;
        QVERIFY(startChild(child, QString(), QStringLiteral("quit")));
        const QString log = file(QStringLiteral("messages"));
        QTRY_VERIFY_WITH_TIMEOUT(ReadAll(log).startsWith("Save Changes?: "), 10000);
        QVERIFY(endWith(child, SIGTERM));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(ReadAll(log).count('\n'), 1);  // no further question
        QCOMPARE(QDir(program->path()).entryList({QStringLiteral("*.vk3")}, QDir::Files), QStringList());
    }

    // The session ends while the file manager's question "Delete File?"
    // waits: no one said Yes, so the file stays; the named project is saved
    // and the program ends normally.
    void questionIsNotTakenForYes()
    {
        const QString path = project(file(QStringLiteral("show.vk3")));
        const QString keep = file(QStringLiteral("keep.gif"));
        QVERIFY(WriteGifFile(TestPicture(12, 8, Qt::blue), keep));
        const QByteArray kept = ReadAll(keep);
        QProcess child;
        QVERIFY(startChild(child, path, QStringLiteral("delete")));
        QVERIFY(endWith(child, SIGTERM));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(ReadAll(keep), kept);
        QVERIFY(ReadAll(path).contains("Width :       321\r\n"));
    }

    // The session ends while a send waits for a host that never answers:
    // the named project is saved and the program ends at once, instead of
    // spinning through the upload's waits until their time-outs.
    void uploadWaitEndsWithTheSession()
    {
        ftptest::SilentServer silent;
        QVERIFY2(silent.start(), qPrintable(silent.error));
        const QString path = project(file(QStringLiteral("show.vk3")));
        QProcess child;
        QVERIFY(startChild(child, path, QStringLiteral("upload"), QString::number(silent.port)));
        QTest::qWait(300);  // the send is under way
        QElapsedTimer t;
        t.start();
        QVERIFY(endWith(child, SIGTERM));
        QVERIFY2(t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QVERIFY(ReadAll(path).contains("Width :       321\r\n"));
    }

    // A save that fails at the end of a session shows no message that
    // would wait: the program ends at once, says why on standard error and
    // with exit code 1, and leaves nothing half written.
    void failedSaveDoesNotWait()
    {
        QVERIFY(QDir().mkpath(file(QStringLiteral("site"))));
        const QString path = project(file(QStringLiteral("site/show.vk3")));
        QProcess child;
        QVERIFY(startChild(child, path));
        // The project's folder goes away under the running program.
        QVERIFY(QDir().rename(file(QStringLiteral("site")), file(QStringLiteral("moved"))));
        QVERIFY(endWith(child, SIGTERM));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 1);
        QVERIFY(child.readAllStandardError().contains("could not be saved"));
        QVERIFY(!QFile::exists(file(QStringLiteral("messages"))));
        QVERIFY(!QFile::exists(path));
        QVERIFY(ReadAll(file(QStringLiteral("moved/show.vk3"))).contains("Width :       200\r\n"));
    }

    // The program itself, started from a program directory of its own.
    void programEndsNormallyOnTheSignal_data() { namedProjectIsSaved_data(); }
    void programEndsNormallyOnTheSignal()
    {
        QFETCH(int, signal);
        const QString exe = file(QStringLiteral("velk"));
        QVERIFY(QFile::copy(QStringLiteral(VELK_PROGRAM), exe));
        QVERIFY(WriteAll(file(QStringLiteral("velk.ini")), "[General]\r\nINI_GEN_TUTORIAL=Yes\r\n"));
        QProcess velk;
        velk.start(exe, {});
        QVERIFY(velk.waitForStarted(10000));
        // Its temporary directory is made once the signals are taken over.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(file(QStringLiteral("temp"))).isDir(), 20000);
        QTest::qWait(200);
        QVERIFY(endWith(velk, signal));
        QCOMPARE(velk.exitStatus(), QProcess::NormalExit);
        QCOMPARE(velk.exitCode(), 0);
    }
};

int main(int argc, char *argv[])
{
    if (argc >= 4 && qstrcmp(argv[1], kChildSwitch) == 0)
        return RunUntilTheSessionEnds(argc, argv);
    QApplication app(argc, argv);
    TestSession tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_session.moc"
