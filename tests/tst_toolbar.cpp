// The toolbar commands, driven through the message and dialog seam.
#include "applet/appletgen.h"
#include "applet/frmcompile.h"
#include "editor/frmmain.h"
#include "editor/toolbar.h"
#include "project/model.h"
#include "project/projectformat.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "support/testenv.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QtTest>

class TestToolbar : public QObject {
    Q_OBJECT
    std::unique_ptr<ProgramDirFixture> dir;
    std::unique_ptr<frmMain> w;
    QStringList dialogs;  // class names of the modal dialogs shown, in turn

    QString frameFile(const QString &name)
    {
        const QString path = dir->file(name);
        QImage img(8, 6, QImage::Format_RGB32);
        img.fill(Qt::red);
        img.save(path, "GIF");
        return path;
    }
    void giveFrame(int seq, const QString &file)
    {
        Animations[seq].SetFrameCount(1);
        Animations[seq].FrameList[1] = {file, QString(), QStringLiteral("1")};
    }

    // The next file dialogs are answered with path.
    void openAnswering(const QString &path)
    {
        SetModalHandler([this, path](QDialog *d) {
            dialogs << QString::fromLatin1(d->metaObject()->className());
            auto *fd = qobject_cast<QFileDialog *>(d);
            if (!fd)
                return int(QDialog::Rejected);
            fd->selectFile(path);
            return int(QDialog::Accepted);
        });
    }

private slots:
    void init()
    {
        dir = std::make_unique<ProgramDirFixture>();
        WriteIniString(QStringLiteral("General"), QStringLiteral("INI_GEN_TUTORIAL"), QStringLiteral("Yes"));
        dialogs.clear();
        SetModalHandler([this](QDialog *d) {
            dialogs << QString::fromLatin1(d->metaObject()->className());
            return int(QDialog::Rejected);
        });
        w = std::make_unique<frmMain>();
        w->EndProgram = [] {};
        w->Form_Load();
    }
    void cleanup()
    {
        w.reset();
        SetModalHandler({});
        dir.reset();
    }

    void plainRules_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("v2");
        QTest::newRow("vk3") << "/p/demo.vk3" << false;
        QTest::newRow("vkr") << "/p/demo.vkr" << true;
        QTest::newRow("upper") << "/p/DEMO.VKR" << true;
        QTest::newRow("dot in directory") << "/p/my.dir/old.vkr" << true;
        QTest::newRow("dotted directory, vk3") << "/p/my.vkr/new.vk3" << false;
        QTest::newRow("two dots, vkr") << "/p/anim.v2.vkr" << true;
        QTest::newRow("two dots, vk3") << "/p/my.anim.vk3" << false;
        QTest::newRow("vkr inside the name") << "/p/old.vkr.vk3" << false;
    }
    void plainRules()
    {
        QFETCH(QString, path);
        QFETCH(bool, v2);
        QCOMPARE(IsVersion2Project(path), v2);
    }

    // Preview, Save and Output refuse a project with an empty sequence.
    void framesCheck_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("Preview") << 0;
        QTest::newRow("Save") << 3;
        QTest::newRow("Output") << 5;
    }
    void framesCheck()
    {
        QFETCH(int, index);
        giveFrame(0, frameFile(QStringLiteral("a.gif")));
        Animations.resize(2);
        LastAnimation = 1;
        MessageRecorder rec;
        w->elatool_Click(qint16(index));
        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(rec.messages[0].text, NeedImagesMessage);
        QCOMPARE(rec.messages[0].title, ProgramTitle);
        QCOMPARE(rec.messages[0].buttons(), int(Msg::OkOnly));
        QVERIFY(dialogs.isEmpty());
    }

    void outputPlacesTextOnClipboard()
    {
        giveFrame(0, frameFile(QStringLiteral("a.gif")));
        SetModalHandler([this](QDialog *d) {
            dialogs << QString::fromLatin1(d->metaObject()->className());
            if (auto *c = qobject_cast<frmCompile *>(d))
                c->vabtn1_Click();
            return int(QDialog::Accepted);
        });
        AppletFiles.BackgroundURL = QStringLiteral("bg");
        MessageRecorder rec;
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        w->elatool_Click(5);
        QCOMPARE(dialogs, QStringList{QStringLiteral("frmCompile")});
        QVERIFY(!HtmlText.isEmpty());
        QVERIFY(HtmlText.contains(QLatin1String("mova3simple.class")));
        QCOMPARE(QGuiApplication::clipboard()->text(), HtmlText);
        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(rec.messages[0].text, CodeOnClipboardMessage);
        QVERIFY(AppletFiles.Notice.isEmpty());
        QCOMPARE(AppletFiles.BackgroundURL, QStringLiteral("bg"));
    }

    void outputStopsWhenCompileDialogIsClosed()
    {
        giveFrame(0, frameFile(QStringLiteral("a.gif")));
        MessageRecorder rec;
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        w->elatool_Click(5);
        QCOMPARE(dialogs, QStringList{QStringLiteral("frmCompile")});
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        QVERIFY(rec.messages.isEmpty());
    }

    // New after the save prompt: Cancel keeps the project; No clears it and
    // asks for the new project's name.
    void newProject()
    {
        w->txtprop[0]->setText(QStringLiteral("300"));
        FramesShown = 1;  // the prompt is only for a project with frames
        ProjectDirty = true;
        {
            MessageRecorder rec;
            rec.answers = {Msg::Cancel};
            w->elatool_Click(1);
            QCOMPARE(rec.messages.size(), 1);
            QCOMPARE(w->txtprop[0]->text(), QStringLiteral("300"));
            QVERIFY(dialogs.isEmpty());
        }
        FramesShown = 1;
        ProjectDirty = true;
        {
            MessageRecorder rec;
            rec.answers = {Msg::No};
            w->elatool_Click(1);
            QCOMPARE(w->txtprop[0]->text(), QString());
            QCOMPARE(dialogs, QStringList{QStringLiteral("QFileDialog")});
            QCOMPARE(w->windowTitle(), ProgramTitle);
        }
    }

    // Open, Cancel in the file dialog: a new empty, untitled project.
    void openCancelled()
    {
        giveFrame(0, frameFile(QStringLiteral("a.gif")));
        w->txtEffect[0]->setText(QStringLiteral("100"));
        ProjectDirty = false;
        MessageRecorder rec;
        w->elatool_Click(2);
        QCOMPARE(dialogs, QStringList{QStringLiteral("QFileDialog")});
        QCOMPARE(w->txtEffect[0]->text(), QString());
        QCOMPARE(Animations.size(), 1);
        QCOMPARE(Animations[0].FrameCount(), 0);
        QCOMPARE(w->windowTitle(), ProgramTitle);
    }

    // Open reads the chosen file with the reader of its extension and keeps
    // the path exactly as chosen (letter case included).
    void openChosenFile()
    {
        const QString sub = dir->file(QStringLiteral("My.Dir"));
        QDir().mkpath(sub);
        const QString frame = frameFile(QStringLiteral("Frame.gif"));
        const QString path = sub + QStringLiteral("/Demo.vk3");
        MainFields f = w->ReadFields();
        f.txtEffect[0] = QStringLiteral("150");
        QVector<Animation> anims(1);
        anims[0].SetFrameCount(1);
        anims[0].FrameList[1] = {frame, QString(), QStringLiteral("1")};
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(WriteProject3(f, anims));
        file.close();

        SetModalHandler([&](QDialog *d) {
            dialogs << QString::fromLatin1(d->metaObject()->className());
            auto *fd = qobject_cast<QFileDialog *>(d);
            if (!fd)
                return int(QDialog::Rejected);
            fd->selectFile(path);
            return int(QDialog::Accepted);
        });
        MessageRecorder rec;
        w->elatool_Click(2);
        QCOMPARE(w->windowTitle(), ProgramTitle + QStringLiteral(" - ") + path);
        QCOMPARE(w->txtEffect[0]->text(), QStringLiteral("150"));
        QCOMPARE(Animations[0].FrameCount(), 1);
        QCOMPARE(Animations[0].FrameList[1].ImageFile, frame);
        QCOMPARE(int(FramesShown), 1);
    }

    // The reader is chosen by the last extension of the file name.
    void openByLastExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");  // the project path afterwards
        QTest::newRow("version 2, two dots") << "anim.v2.vkr" << "anim.v2.vk3";
        QTest::newRow("version 3, two dots") << "my.anim.vk3" << "my.anim.vk3";
    }
    void openByLastExtension()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        const QString frame = frameFile(QStringLiteral("Frame.gif"));
        const QString path = dir->file(name);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        if (name.endsWith(QLatin1String(".vkr"))) {
            file.write("Frame :       " + frame.toUtf8() + "\r\nTime Between :150\r\n");
        } else {
            MainFields f = w->ReadFields();
            f.txtEffect[0] = QStringLiteral("150");
            QVector<Animation> anims(1);
            anims[0].SetFrameCount(1);
            anims[0].FrameList[1] = {frame, QString(), QStringLiteral("1")};
            file.write(WriteProject3(f, anims));
        }
        file.close();
        openAnswering(path);
        MessageRecorder rec;
        w->elatool_Click(2);
        QVERIFY(rec.messages.isEmpty());
        QCOMPARE(w->windowTitle(), ProgramTitle + QStringLiteral(" - ") + dir->file(caption));
        QCOMPARE(w->txtEffect[0]->text(), QStringLiteral("150"));
        QCOMPARE(Animations[0].FrameCount(), 1);
        QCOMPARE(Animations[0].FrameList[1].ImageFile, frame);
    }

    // A name typed without an extension opens the ".vk3" of that name.
    void openAddsVk3ToATypedName()
    {
        QVector<Animation> anims(1);
        anims[0].SetFrameCount(1);
        anims[0].FrameList[1] = {frameFile(QStringLiteral("a.gif")), QString(), QStringLiteral("1")};
        QFile file(dir->file(QStringLiteral("demo.vk3")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(WriteProject3(w->ReadFields(), anims));
        file.close();
        w->txtOptions[0]->setText(dir->path());
        SetModalHandler([&](QDialog *d) {
            auto *fd = qobject_cast<QFileDialog *>(d);
            if (!fd)
                return int(QDialog::Rejected);
            fd->show();
            auto *name = fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!name)
                return int(QDialog::Rejected);
            QTest::keyClicks(name, QStringLiteral("demo"));
            QTest::keyClick(name, Qt::Key_Return);
            return fd->result();
        });
        MessageRecorder rec;
        w->elatool_Click(2);
        QVERIFY(rec.messages.isEmpty());
        QCOMPARE(w->windowTitle(), ProgramTitle + QStringLiteral(" - ") + dir->file(QStringLiteral("demo.vk3")));
        QCOMPARE(Animations[0].FrameCount(), 1);
    }

    // An opened ".vkr" whose ".vk3" name is taken stays untitled: neither the
    // close nor a Yes in the save prompt replaces that file unasked.
    void openVersion2BesideVersion3_data()
    {
        QTest::addColumn<bool>("viaClose");
        QTest::newRow("close") << true;
        QTest::newRow("Yes in the save prompt") << false;
    }
    void openVersion2BesideVersion3()
    {
        QFETCH(bool, viaClose);
        const QString old = dir->file(QStringLiteral("show.vkr"));
        const QString existing = dir->file(QStringLiteral("show.vk3"));
        QFile v2(old);
        QVERIFY(v2.open(QIODevice::WriteOnly));
        v2.write("Frame :       " + frameFile(QStringLiteral("a.gif")).toUtf8() + "\r\n");
        v2.close();
        const QByteArray mine = "Velk Title:   Velk 3 Animation\r\nsomebody else's project\r\n";
        QFile v3(existing);
        QVERIFY(v3.open(QIODevice::WriteOnly));
        v3.write(mine);
        v3.close();

        openAnswering(old);
        {
            MessageRecorder rec;
            w->elatool_Click(2);
            QVERIFY(rec.messages.isEmpty());
        }
        QCOMPARE(Animations[0].FrameCount(), 1);
        QCOMPARE(w->windowTitle(), ProgramTitle);
        QVERIFY(ProjectDirty);

        if (viaClose) {
            MessageRecorder rec;
            QVERIFY(w->close());
        } else {
            // The save asks for the name, offering the ".vk3" beside the
            // older file; the user cancels.
            QString proposed;
            SetModalHandler([&](QDialog *d) {
                if (auto *fd = qobject_cast<QFileDialog *>(d))
                    proposed = fd->selectedFiles().value(0);
                return int(QDialog::Rejected);
            });
            MessageRecorder rec;
            rec.answers = {Msg::Yes};
            w->elatool_Click(1);  // New: the save prompt first
            QCOMPARE(rec.messages.size(), 1);
            QCOMPARE(rec.messages[0].text, QStringLiteral("Do you want to save changes to document (Untitled)"));
            QCOMPARE(proposed, existing);
        }
        QFile check(existing);
        QVERIFY(check.open(QIODevice::ReadOnly));
        QCOMPARE(check.readAll(), mine);
    }

    // Preview without a default browser asks for one; Cancel, or Cancel in the
    // browser dialog, ends the command without another message.
    void previewWithoutBrowser_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("dialogCount");
        QTest::newRow("Cancel") << int(Msg::Cancel) << 0;
        QTest::newRow("OK, then cancel the dialog") << int(Msg::Ok) << 1;
    }
    void previewWithoutBrowser()
    {
        QFETCH(int, answer);
        QFETCH(int, dialogCount);
        giveFrame(0, frameFile(QStringLiteral("a.gif")));
        MessageRecorder rec;
        rec.answers = {answer};
        w->elatool_Click(0);
        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(rec.messages[0].text, NoBrowserMessage);
        QCOMPARE(rec.messages[0].title, QStringLiteral("No Default Browser"));
        QCOMPARE(rec.messages[0].style, int(Msg::OkCancel | Msg::Information));
        QCOMPARE(dialogs.size(), dialogCount);
    }

    void uploadIsModal()
    {
        w->cmdUpload_Click();
        QCOMPARE(dialogs, QStringList{QStringLiteral("frmUpload")});
    }
};

QTEST_MAIN(TestToolbar)
#include "tst_toolbar.moc"
