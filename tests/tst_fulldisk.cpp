// A full disk: every file the program writes is whole or not written at all.
// The disk is a small tmpfs in the test's own mount namespace, so each write
// meets the kernel's own ENOSPC part-way through.
#include "applet/preview.h"
#include "applet/references.h"
#include "editor/frmmain.h"
#include "editor/projectwindow.h"
#include "gif/gifexport.h"
#include "gif/gifimport.h"
#include "images/frmimageproc.h"
#include "platform/filewrite.h"
#include "platform/profile.h"
#include "project/mainwindow.h"
#include "project/model.h"
#include "project/projectfile.h"
#include "shell/files.h"
#include "shell/frmtutorial.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "support/fulldisk.h"
#include "mainwindow_fixture.h"
#include "support/testenv.h"
#include "tst_gif_fixtures.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QHash>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>
#include <memory>

using namespace gifx;

namespace {

const QString NoSpace = QStringLiteral("No space left on device");

// A GIF89a animation of n frames of the size.
QByteArray GifOfFrames(int n, int seed, int width, int height)
{
    QVector<Frame> frames;
    for (int i = 0; i < n; ++i)
        frames << Frame{Stripes(width, height, seed + i), 10};
    return Encode(frames, 0);
}

// A settings file as the program leaves it after some use, at least size bytes long.
QByteArray UsedSettings(int size)
{
    QByteArray ini = "[General]\r\nINI_GEN_TUTORIAL=False\r\nToolTips=Yes\r\n"
                     "[File Locations]\r\nDefault Directory=/home/ann/web\r\nDefault Browser=/usr/bin/firefox\r\n"
                     "[Web Server]\r\nHost0=ftp.example.org\r\nHost1=www.example.net\r\n"
                     "[URL History]\r\n";
    for (int i = 0; ini.size() < size; ++i)
        ini += "URL" + QByteArray::number(i) + "=https://www.example.org/pages/visit" + QByteArray::number(i)
            + ".html\r\n";
    return ini;
}

// Answers every file dialog with path.
void AnswerFileDialogs(const QString &path)
{
    SetModalHandler([path](QDialog *d) {
        auto *fd = qobject_cast<QFileDialog *>(d);
        if (!fd)
            return int(QDialog::Rejected);
        fd->selectFile(path);
        return int(QDialog::Accepted);
    });
}

} // namespace

class TestFullDisk : public QObject {
    Q_OBJECT
    std::unique_ptr<FullDisk> disk;

    // A fresh full-disk file system, or the test is skipped with the reason.
    bool mount()
    {
        disk = std::make_unique<FullDisk>();
        return disk->failure().isEmpty();
    }
#define MOUNT_OR_SKIP()                                                                                    \
    do {                                                                                                   \
        if (!mount())                                                                                      \
            QSKIP(qPrintable(QStringLiteral("no private tmpfs can be mounted here (") + disk->failure()    \
                             + QStringLiteral("); a full disk cannot be made")));                          \
    } while (0)

private slots:
    void cleanup()
    {
        SetModalHandler({});
        disk.reset();
    }

    // The fixture itself: the disk really is full.
    void diskIsReallyFull()
    {
        MOUNT_OR_SKIP();
        QVERIFY(disk->fill());
        QFile f(disk->file(QStringLiteral("probe")));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        QCOMPARE(f.write(QByteArray(100, 'x')), qint64(-1));
    }

    // What the replaced file was stays: its permissions, a symbolic link to
    // it; what cannot be replaced (a folder, a missing folder) fails with the
    // cause and leaves nothing behind.
    void replacingKeepsWhatTheFileWas()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("a.txt"));
        QVERIFY(WriteFileReplacing(file, "one"));
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        QVERIFY(WriteFileReplacing(file, "two"));
        QCOMPARE(ReadBytes(file), QByteArray("two"));
        QCOMPARE(QFile::permissions(file) & QFile::Permissions(0xF0FF),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);

        const QString link = dir.filePath(QStringLiteral("link.txt"));
        QVERIFY(QFile::link(file, link));
        QVERIFY(WriteFileReplacing(link, "three"));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(ReadBytes(file), QByteArray("three"));

        QString error;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        QVERIFY(!WriteFileReplacing(dir.filePath(QStringLiteral("folder")), "four", &error));
        QCOMPARE(error, QStringLiteral("Is a directory"));
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("folder"))).isDir());
        QVERIFY(!WriteFileReplacing(dir.filePath(QStringLiteral("missing/b.txt")), "five", &error));
        QCOMPARE(error, QStringLiteral("No such file or directory"));
        QVERIFY(!CopyFileReplacing(dir.filePath(QStringLiteral("missing.txt")), file, &error));
        QCOMPARE(ReadBytes(file), QByteArray("three"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("a.txt"), QStringLiteral("folder"), QStringLiteral("link.txt")}));
    }

    // Each writer meets ENOSPC: a large file part-way (one page is left free,
    // the new content needs more), a small one on a disk without a free page
    // (where a buffered write seems to succeed and only the final flush
    // fails). The writer reports the failure, the old file keeps every byte
    // and nothing else is left on the disk.
    void writerKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<bool>("large");
        for (const char *w : {"shared writer", "shared copy", "project file", "settings value", "exported GIF",
                              "split frames", "temporary copy", "applet file refresh"}) {
            QTest::addRow("%s, part-way", w) << QString::fromLatin1(w) << true;
            QTest::addRow("%s, small file", w) << QString::fromLatin1(w) << false;
        }
    }
    void writerKeepsTheOldFile()
    {
        QFETCH(QString, writer);
        QFETCH(bool, large);
        MOUNT_OR_SKIP();
        ProgramDirFixture program;  // the sources stay on a disk with room
        const QByteArray big = large ? GifOfFrames(3, 7, 200, 160) : GifOfFrames(3, 7, 16, 12);
        QVERIFY2(large ? big.size() > 3 * 4096 : big.size() < 4096, "the content is not of the size wanted");
        const QByteArray old = "the old content\n";
        const QString source = program.writeFile(QStringLiteral("source.gif"), big);

        QString target = disk->file(QStringLiteral("old.dat"));
        QString error;
        std::function<bool()> write;
        if (writer == QLatin1String("shared writer")) {
            write = [&] { return WriteFileReplacing(target, big); };
        } else if (writer == QLatin1String("shared copy")) {
            write = [&] { return CopyFileReplacing(source, target); };
        } else if (writer == QLatin1String("project file")) {
            target = disk->file(QStringLiteral("show.vk3"));
            write = [&] { return WriteProjectFile(target, big, &error); };
        } else if (writer == QLatin1String("settings value")) {
            target = disk->file(QStringLiteral("velk.ini"));
            write = [&] {
                return WriteProfileString(target, QStringLiteral("General"), QStringLiteral("INI_GEN_TUTORIAL"),
                                          QStringLiteral("Yes"));
            };
        } else if (writer == QLatin1String("exported GIF")) {
            target = disk->file(QStringLiteral("movie.gif"));
            QVector<GifFrame> frames(3);
            frames[1].FileName = source;
            frames[2].FileName = program.writeFile(QStringLiteral("second.gif"),
                                                   GifOfFrames(1, 40, large ? 200 : 16, large ? 160 : 12));
            write = [=, &error] { return ExportGif89a(frames, QStringLiteral("0"), true, target, &error); };
        } else if (writer == QLatin1String("split frames")) {
            // The program directory, and with it the temporary directory, is on the full disk.
            SetProgramDir(disk->path());
            QVERIFY(QDir().mkpath(TempDir()));
            target = FrameFilePath(source, 1);
            write = [&] { return ImportAnimatedGif(source).LoopCount != ImportFailedWord; };
        } else if (writer == QLatin1String("temporary copy")) {
            // A copy made while there was room; the source changes and the disk fills.
            const QString dir = disk->path();
            const QString small = program.writeFile(QStringLiteral("pic.gif"), old);
            target = QDir(dir).filePath(CopyToDir(small, dir));
            QCOMPARE(target, disk->file(QStringLiteral("pic.gif")));
            QTest::qWait(20);  // a later modification time, as a real edit would give
            program.writeFile(QStringLiteral("pic.gif"), big);
            write = [=] {
                CopyToDir(small, dir);
                return ReadBytes(target) == big;
            };
        } else {
            const QString classes = program.path();
            program.writeFile(QStringLiteral("mova3simple.class"), big);
            target = disk->file(QStringLiteral("mova3simple.class"));
            write = [=, this] { return RefreshFile(QStringLiteral("mova3simple.class"), disk->path(), classes); };
        }
        if (writer == QLatin1String("settings value")) {
            QVERIFY(disk->put(GetFileName(target), UsedSettings(large ? 9000 : 600)));
        } else if (writer != QLatin1String("temporary copy")) {
            QVERIFY(disk->put(QDir(disk->path()).relativeFilePath(target), old));
        }
        const QByteArray before = ReadBytes(target);
        const QStringList entries = disk->entries(QDir(disk->path()).relativeFilePath(GetDirectory(target)));
        QVERIFY(disk->fill(large ? 4096 : 0));

        QVERIFY(!write());
        QCOMPARE(ReadBytes(target), before);
        QCOMPARE(disk->entries(QDir(disk->path()).relativeFilePath(GetDirectory(target))), entries);

        if (writer == QLatin1String("project file"))
            QCOMPARE(error, NoSpace);
        if (writer == QLatin1String("exported GIF"))
            QCOMPARE(error, QStringLiteral("Unable to write the file %1.").arg(target));

        // With room again the same write goes through whole.
        disk->unfill();
        QVERIFY(write());
        if (writer == QLatin1String("settings value")) {
            QCOMPARE(GetIniStringFrom(target, QStringLiteral("General"), QStringLiteral("INI_GEN_TUTORIAL")),
                     QStringLiteral("Yes"));
            QCOMPARE(GetIniStringFrom(target, QStringLiteral("URL History"), QStringLiteral("URL4")),
                     QStringLiteral("https://www.example.org/pages/visit4.html"));
        } else if (writer == QLatin1String("exported GIF")) {
            QCOMPARE(Decode(ReadBytes(target))->images.size(), qsizetype(2));
        } else if (writer == QLatin1String("split frames")) {
            QCOMPARE(Decode(ReadBytes(target))->images.size(), qsizetype(1));
        } else {
            QVERIFY(ReadBytes(target) == big);
        }
    }

    // The project through the real window: opened with the toolbar, one field
    // typed into, then the close box or the toolbar's Save into a full disk.
    // The save's message names the file and the cause; the window stays, its
    // caption and the changed flag are as they were, and the disk holds what
    // it held (the old project byte for byte, no class files, no leftovers).
    void projectSaveOnAFullDisk_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("close box") << "close box";
        QTest::newRow("Save over another project") << "save over";
        QTest::newRow("Save to a new name") << "save new";
    }
    void projectSaveOnAFullDisk()
    {
        QFETCH(QString, how);
        MOUNT_OR_SKIP();
        MainWindowFixture f;
        frmMain *w = f.w.get();
        f.program.writeFile(QStringLiteral("mova3simple.class"), QByteArray(3000, 's'));
        f.program.writeFile(QStringLiteral("mova3complex.class"), QByteArray(5000, 'c'));
        const bool closeBox = how == QLatin1String("close box");
        const QString project = closeBox ? disk->file(QStringLiteral("show.vk3")) : f.program.file("show.vk3");
        const QString target = closeBox ? project : disk->file(QStringLiteral("other.vk3"));

        // A small named project, saved while there was room, then opened.
        AddFrameFile(f.picture(QStringLiteral("a.gif"), 40, 30, Qt::red));
        SetProjectPath(project);
        QVERIFY(SaveProject(0));
        if (how == QLatin1String("save over"))
            QVERIFY(disk->put(QStringLiteral("other.vk3"), "[General]\r\nsomething else\r\n"));
        AnswerFileDialogs(project);
        w->show();
        w->elatool[2]->click();
        QCOMPARE(w->windowTitle(), ProgramTitle + QStringLiteral(" - ") + project);
        QTest::keyClicks(w->txtEffect[2], QStringLiteral("7"));
        QVERIFY(ProjectDirty);

        const QByteArray before = ReadBytes(target);
        const QStringList entries = disk->entries();
        const QString caption = w->windowTitle();
        QVERIFY(disk->fill());
        f.messages.messages.clear();
        AnswerFileDialogs(target);
        if (closeBox)
            QVERIFY(!w->close());
        else
            w->elatool[3]->click();

        QCOMPARE(f.messages.messages.size(), qsizetype(1));
        QCOMPARE(f.messages.messages[0].text,
                 QStringLiteral("The project could not be saved to ") + target + QStringLiteral(".") + CrLf + NoSpace);
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), caption);
        QVERIFY(ProjectDirty);
        QCOMPARE(ReadBytes(target), before);
        QCOMPARE(disk->entries(), entries);

        // With room again the same step saves the edit.
        disk->unfill();
        f.messages.messages.clear();
        if (closeBox)
            QVERIFY(w->close());
        else
            w->elatool[3]->click();
        QVERIFY(f.messages.messages.isEmpty());
        QVERIFY(!ProjectDirty);
        QVERIFY(ReadBytes(target).contains("7"));
        QVERIFY(ReadBytes(target) != before);
    }

    // Ticking the tutorial's "Don't show" box with the program directory on a
    // full disk loses that one value, silently; every other setting stays.
    void tutorialBoxOnAFullDisk()
    {
        MOUNT_OR_SKIP();
        SetProgramDir(disk->path());
        IniFile = disk->file(QStringLiteral("velk.ini"));
        MessageRecorder messages;
        QVERIFY(disk->put(QStringLiteral("velk.ini"), UsedSettings(700)));
        const QByteArray before = ReadBytes(IniFile);
        QWidget main;
        auto *option = new QCheckBox(&main);
        option->setObjectName("chkOptions(2)");
        MainForm = &main;
        {
            frmTutorial dlg;
            QVERIFY(disk->fill());
            dlg.chkTutorial->click();
            QVERIFY(dlg.chkTutorial->isChecked());
            QCOMPARE(ReadBytes(IniFile), before);
            QCOMPARE(disk->entries(), QStringList{QStringLiteral("velk.ini")});
            QVERIFY(messages.messages.isEmpty());

            disk->unfill();
            dlg.chkTutorial->click();
            dlg.chkTutorial->click();
            QCOMPARE(GetIniString("General", "INI_GEN_TUTORIAL"), QStringLiteral("Yes"));
            for (const auto &[section, key, value] :
                 {std::tuple{"File Locations", "Default Directory", "/home/ann/web"},
                  std::tuple{"File Locations", "Default Browser", "/usr/bin/firefox"},
                  std::tuple{"Web Server", "Host1", "www.example.net"},
                  std::tuple{"URL History", "URL3", "https://www.example.org/pages/visit3.html"}})
                QCOMPARE(GetIniString(QLatin1String(section), QLatin1String(key)), QLatin1String(value));
        }
        MainForm = nullptr;
        SetProgramDir(QString());
    }

    // The conversion window with the program directory on the disk: a picture
    // opened while there was room, then the disk fills. Save Gif and Save Jpeg
    // over an older file say so and leave it; a picture opened or a preset
    // chosen on the full disk says so and leaves no working copy of an
    // earlier picture for a save to write out under the new one's name (the
    // failed copy goes; another may be made in the space it gave back).
    void conversionWindowOnAFullDisk_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("Save Gif") << "save gif";
        QTest::newRow("Save Jpeg") << "save jpeg";
        QTest::newRow("open a GIF") << "open gif";
        QTest::newRow("open a JPEG") << "open jpeg";
        QTest::newRow("JPEG preset") << "preset";
    }
    void conversionWindowOnAFullDisk()
    {
        QFETCH(QString, step);
        MOUNT_OR_SKIP();
        SetProgramDir(disk->path());
        IniFile = disk->file(QStringLiteral("velk.ini"));
        MessageRecorder messages;
        QVERIFY(disk->put(QStringLiteral("first.gif"), GifOfFrames(1, 3, 60, 40)));
        QVERIFY(disk->put(QStringLiteral("second.gif"), GifOfFrames(1, 9, 60, 40)));
        QVERIFY(QImage(disk->file(QStringLiteral("second.gif"))).save(disk->file(QStringLiteral("second.jpg"))));
        QVERIFY(disk->put(QStringLiteral("older.gif"), "an older file"));
        QPointer<frmImageProc> win = frmImageProc::instance();
        win->show();
        AnswerFileDialogs(disk->file(QStringLiteral("first.gif")));
        win->cmdOpenimg->click();
        QVERIFY(messages.messages.isEmpty());
        const QString workGif = disk->file(QStringLiteral("zxtmppic.gif"));
        QVERIFY(QFileInfo(workGif).size() > 0);

        const QString older = disk->file(QStringLiteral("older.gif"));
        const QByteArray olderBytes = ReadBytes(older);
        const QStringList entries = disk->entries();
        QHash<QString, QByteArray> copies;
        for (const QString &name : {QStringLiteral("zxtmppic.gif"), QStringLiteral("zxtmppic.jpg")})
            copies[name] = ReadBytes(disk->file(name));
        QVERIFY(disk->fill());
        if (step == QLatin1String("save gif") || step == QLatin1String("save jpeg")) {
            AnswerFileDialogs(older);
            win->btnsave[step == QLatin1String("save gif") ? 1 : 0]->click();
            QCOMPARE(ReadBytes(older), olderBytes);
            QCOMPARE(disk->entries(), entries);
        } else {
            if (step == QLatin1String("preset")) {
                win->rbJpeg[3]->click();
            } else {
                AnswerFileDialogs(disk->file(step == QLatin1String("open gif") ? QStringLiteral("second.gif")
                                                                               : QStringLiteral("second.jpg")));
                win->cmdOpenimg->click();
            }
            // A working copy is gone or made anew (in space the failed one
            // gave back), never the earlier picture's: a save cannot write that.
            // After a preset the GIF copy is still this picture's own.
            for (const QString &name : {QStringLiteral("zxtmppic.gif"), QStringLiteral("zxtmppic.jpg")}) {
                const QString copy = disk->file(name);
                if (step == QLatin1String("preset") && name.endsWith(QLatin1String(".gif")))
                    QCOMPARE(ReadBytes(copy), copies.value(name));
                else
                    QVERIFY2(!QFileInfo::exists(copy) || ReadBytes(copy) != copies.value(name), qPrintable(name));
            }
            for (const QString &name : disk->entries())
                QVERIFY2(entries.contains(name), qPrintable(name));  // nothing half-written left behind
        }
        QCOMPARE(messages.messages.size(), qsizetype(1));
        QCOMPARE(messages.messages[0].text, QStringLiteral("An error has occured writing the file."));
        delete win.data();
        SetProgramDir(QString());
    }

    // The browser preview with the temporary directory on a full disk: the
    // page that cannot be written is reported and no browser is started;
    // no part of a page, nor of a class file copy, is left behind.
    void previewPageOnAFullDisk()
    {
        MOUNT_OR_SKIP();
        MainWindowFixture f;
        WriteIniString(QStringLiteral("General"), QStringLiteral("Disable DDE"), QStringLiteral("yes"));
        const QString browser = f.program.writeFile(
            QStringLiteral("browser.sh"), "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.tmp\"; mv \"$0.tmp\" \"$0.args\"\n");
        QFile::setPermissions(browser, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        AddFrameFile(f.picture(QStringLiteral("a.gif"), 40, 30, Qt::red));
        SetProjectPath(f.program.file(QStringLiteral("show.vk3")));
        QVERIFY(SaveProject(0));

        SetProgramDir(disk->path());  // and with it the temporary directory
        QVERIFY(disk->put(QStringLiteral("mova3simple.class"), QByteArray(6000, 's')));
        QVERIFY(disk->put(QStringLiteral("mova3complex.class"), QByteArray(6000, 'c')));
        QVERIFY(QDir().mkpath(TempDir()));
        QVERIFY(disk->put(QStringLiteral("temp/mova3simple.class"), "an older copy"));
        QVERIFY(disk->fill());
        ShowPreview(browser);
        QCOMPARE(f.messages.messages.size(), qsizetype(1));
        QVERIFY2(f.messages.messages[0].text.startsWith(QStringLiteral("Velk was unable to write the preview page ")),
                 qPrintable(f.messages.messages[0].text));
        QCOMPARE(disk->entries(QStringLiteral("temp")), QStringList{QStringLiteral("mova3simple.class")});
        QCOMPARE(ReadBytes(disk->file(QStringLiteral("temp/mova3simple.class"))), QByteArray("an older copy"));
        QTest::qWait(300);
        QVERIFY(!QFileInfo::exists(browser + QStringLiteral(".args")));

        // With room the page is written whole and handed to the browser.
        disk->unfill();
        f.messages.messages.clear();
        ShowPreview(browser);
        QVERIFY(f.messages.messages.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(browser + QStringLiteral(".args")), 5000);
        const QString page = QString::fromLocal8Bit(ReadBytes(browser + QStringLiteral(".args"))).trimmed();
        QVERIFY2(ReadBytes(page).endsWith("</HTML>\r\n"), qPrintable(page));
        QCOMPARE(ReadBytes(disk->file(QStringLiteral("temp/mova3simple.class"))), QByteArray(6000, 's'));
        SetProgramDir(QString());
    }
};

int main(int argc, char **argv)
{
    // Before any other thread exists: the mount namespace is the thread's own.
    const QString mounts = EnterPrivateMounts();
    if (!mounts.isEmpty())
        qWarning("full-disk tests will be skipped: %s", qPrintable(mounts));
    QApplication app(argc, argv);
    TestFullDisk test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fulldisk.moc"
