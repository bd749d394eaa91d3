// The toolbar commands, driven through the message and dialog seam.
#include "applet/appletgen.h"
#include "applet/frmcompile.h"
#include "editor/framestrip.h"
#include "editor/frmmain.h"
#include "editor/toolbar.h"
#include "gifmaker.h"
#include "project/model.h"
#include "project/projectformat.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "support/testenv.h"

#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

// Every test gets a fresh program directory and main window from init(), puts the program's
// globals into the state it needs, and then runs a command by calling its click method or by a
// mouse click on the button. Modal dialogs are answered by the function given to SetModalHandler,
// and message boxes by a MessageRecorder, which also keeps their text for checking. The elatool
// indices used below are 0 Preview, 1 New, 2 Open, 3 Save and 5 Output.
class TestToolbar : public QObject {
    Q_OBJECT
    std::unique_ptr<ProgramDirFixture> dir;
    // Declared after dir, so that even without cleanup() the window is destroyed before its
    // directory, as members go in reverse order.
    std::unique_ptr<frmMain> w;
    // Filled by the handlers themselves. A handler that does not append, such as the one in
    // openAddsVk3ToATypedName, leaves the list empty even though a dialog was shown.
    QStringList dialogs;  // class names of the modal dialogs shown, in turn

    // Writes a real 8 by 6 GIF, so that commands which read a frame find a file on disk. The
    // returned path is also what tests compare with ImageFile after loading.
    QString frameFile(const QString &name)
    {
        const QString path = dir->file(name);
        QImage img(8, 6, QImage::Format_RGB32);
        img.fill(Qt::red);
        WriteGifFile(img, path);
        return path;
    }
    // Writes straight into the model without going through AddFrameFile, and does not touch
    // FramesShown or ProjectDirty; a test that depends on those sets them itself. Sequences count
    // from 0 but frames from 1, so the single frame is FrameList[1].
    void giveFrame(int seq, const QString &file)
    {
        Animations[seq].SetFrameCount(1);
        Animations[seq].FrameList[1] = {file, QString(), QStringLiteral("1")};
    }
    // A stand-in browser: it appends the page it is given to "<itself>.log".
    QString standInBrowser()
    {
        // Returns an empty string if the script cannot be created.
        const QString path = dir->file(QStringLiteral("browser.sh"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        // $0 is the script's own path, so the log is "browser.sh.log". Each start appends its
        // first argument as one line, so the number of lines is the number of starts. The doubled
        // backslash leaves "\n" for the shell's printf to turn into the line end.
        f.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$0.log\"\n");
        f.close();
        // Without the execute permission the script could not be started as a program. It is set
        // after close(), since some systems refuse to run a file that is still open for writing.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    // A missing file gives the same empty result as an empty one, so a search for text in it fails
    // as an ordinary check.
    static QByteArray fileBytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The window shown and active, its project saved at path, one frame in
    // the strip and no change since.
    bool readyProject(const QString &path)
    {
        // The frame goes in through the program's own function here, unlike giveFrame. The dirty
        // flag is cleared after that, so the setup itself does not count as a change, and the
        // title and DocumentPath are set to the same path.
        AddFrameFile(frameFile(QStringLiteral("a.gif")));
        w->setWindowTitle(ProgramTitle + QStringLiteral(" - ") + path);
        DocumentPath = path;
        ProjectDirty = false;
        w->show();
        w->activateWindow();
        // Keyboard focus works only in an active window, so callers check this result before they
        // type.
        return QTest::qWaitForWindowActive(w.get());
    }

    // The next file dialogs are answered with path.
    void openAnswering(const QString &path)
    {
        // path is captured by value because the handler outlives this call: it stays until another
        // SetModalHandler or cleanup(). The int casts give all the returns one type, which the
        // lambda's deduced return type needs.
        SetModalHandler([this, path](QDialog *d) {
            dialogs << QString::fromLatin1(d->metaObject()->className());
            auto *fd = qobject_cast<QFileDialog *>(d);
            if (!fd)
                return int(QDialog::Rejected);
            // The dialog is not shown; the file is selected and acceptance reported, as if the
            // user had picked it and confirmed.
            fd->selectFile(path);
            return int(QDialog::Accepted);
        });
    }

private slots:
    void init()
    {
        // The directory and this setting must exist before the window is built and Form_Load runs.
        dir = std::make_unique<ProgramDirFixture>();
        WriteIniString(QStringLiteral("General"), QStringLiteral("INI_GEN_TUTORIAL"), QStringLiteral("Yes"));
        dialogs.clear();
        // The default answer is to cancel whatever dialog appears and note its class. It is in
        // place before Form_Load, so a dialog opened during loading would be dismissed as well,
        // and would show up in tests that compare the whole list.
        SetModalHandler([this](QDialog *d) {
            dialogs << QString::fromLatin1(d->metaObject()->className());
            return int(QDialog::Rejected);
        });
        w = std::make_unique<frmMain>();
        // Made to do nothing, so that a test which closes the window carries on and can look at
        // the files afterwards.
        w->EndProgram = [] {};
        w->Form_Load();
    }
    void cleanup()
    {
        // The window goes first, while its directory still exists. The handler is then dropped
        // because several tests install one that refers to their local variables, which must not
        // be called in the next test.
        w.reset();
        SetModalHandler({});
        dir.reset();
    }

    // The paths need not exist, as the rule looks at the text alone. In "/p/my.vkr/new.vk3" the
    // ".vkr" belongs to the directory, and in "/p/old.vkr.vk3" it is not the last extension, so
    // both are expected to be false.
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
        // Sequence 0 has a frame and the resize adds an empty sequence 1, with LastAnimation as
        // the highest index. The refusal must therefore come from looking at all sequences and not
        // just the first.
        giveFrame(0, frameFile(QStringLiteral("a.gif")));
        Animations.resize(2);
        LastAnimation = 1;
        MessageRecorder rec;
        w->elatool_Click(qint16(index));
        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(rec.messages[0].text, NeedImagesMessage);
        QCOMPARE(rec.messages[0].title, ProgramTitle);
        QCOMPARE(rec.messages[0].buttons(), int(Msg::OkOnly));
        // The check comes before any dialog, so Save and Output must refuse without opening
        // theirs.
        QVERIFY(dialogs.isEmpty());
    }

    void outputPlacesTextOnClipboard()
    {
        giveFrame(0, frameFile(QStringLiteral("a.gif")));
        // Plays the user in the compile dialog: the button's method runs first, then the dialog is
        // accepted. Compare the next test, where the dialog is rejected without it.
        SetModalHandler([this](QDialog *d) {
            dialogs << QString::fromLatin1(d->metaObject()->className());
            if (auto *c = qobject_cast<frmCompile *>(d))
                c->vabtn1_Click();
            return int(QDialog::Accepted);
        });
        AppletFiles.BackgroundURL = QStringLiteral("bg");
        MessageRecorder rec;
        // A known text, so that the comparison below cannot pass on something left on the
        // clipboard earlier.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        w->elatool_Click(5);
        QCOMPARE(dialogs, QStringList{QStringLiteral("frmCompile")});
        QVERIFY(!HtmlText.isEmpty());
        QVERIFY(HtmlText.contains(QLatin1String("mova3simple.class")));
        QCOMPARE(QGuiApplication::clipboard()->text(), HtmlText);
        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(rec.messages[0].text, CodeOnClipboardMessage);
        // Output must leave no notice behind and keep the background URL that was set before the
        // command.
        QVERIFY(AppletFiles.Notice.isEmpty());
        QCOMPARE(AppletFiles.BackgroundURL, QStringLiteral("bg"));
    }

    void outputStopsWhenCompileDialogIsClosed()
    {
        giveFrame(0, frameFile(QStringLiteral("a.gif")));
        MessageRecorder rec;
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        // The handler from init() rejects frmCompile, so the clipboard must still hold "before"
        // and the closing message must not appear.
        w->elatool_Click(5);
        QCOMPARE(dialogs, QStringList{QStringLiteral("frmCompile")});
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        QVERIFY(rec.messages.isEmpty());
    }

    // New after the save prompt: Cancel keeps the project; No clears it and
    // asks for the new project's name.
    void newProject()
    {
        // A marker for the project's contents: it must survive Cancel and be gone after No.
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
        // Both are set again, so that the second prompt does not depend on what the first run left
        // behind.
        FramesShown = 1;
        ProjectDirty = true;
        {
            MessageRecorder rec;
            rec.answers = {Msg::No};
            w->elatool_Click(1);
            QCOMPARE(w->txtprop[0]->text(), QString());
            // The default handler cancels this dialog, so the new project stays without a name and
            // the title is the bare program title.
            QCOMPARE(dialogs, QStringList{QStringLiteral("QFileDialog")});
            QCOMPARE(w->windowTitle(), ProgramTitle);
        }
    }

    // Open, Cancel in the file dialog: a new empty, untitled project.
    void openCancelled()
    {
        // A frame and a field value give the command something to clear. The project is marked
        // unchanged, so no save prompt comes ahead of the file dialog.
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
        // The mixed case in both the folder and the file name shows up in the title if the path is
        // changed to lower case on the way.
        const QString sub = dir->file(QStringLiteral("My.Dir"));
        QDir().mkpath(sub);
        const QString frame = frameFile(QStringLiteral("Frame.gif"));
        const QString path = sub + QStringLiteral("/Demo.vk3");
        // Starts from the fields of the fresh window and changes one, so the 150 found in the
        // window later must have come from the file.
        MainFields f = w->ReadFields();
        f.txtEffect[0] = QStringLiteral("150");
        QVector<Animation> anims(1);
        anims[0].SetFrameCount(1);
        anims[0].FrameList[1] = {frame, QString(), QStringLiteral("1")};
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(WriteProject3(f, anims));
        file.close();

        // Capturing by reference is fine here, as the click below runs the handler before this
        // function returns.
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
        // Shows that the strip was filled as well as the model. The cast gives QCOMPARE two
        // operands of the same type.
        QCOMPARE(int(FramesShown), 1);
    }

    // The reader is chosen by the last extension of the file name.
    void openByLastExtension_data()
    {
        // An opened ".vkr" is known afterwards under a ".vk3" name with just the last extension
        // replaced: "anim.v2.vkr" becomes "anim.v2.vk3", not "anim.vk3".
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
            // A minimal version 2 project of two lines. It carries the same frame and the same 150
            // as the version 3 branch, so both rows share the checks at the end.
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
        // The default directory is where the dialog opens, so the bare name typed below resolves
        // to the file just written.
        w->txtOptions[0]->setText(dir->path());
        SetModalHandler([&](QDialog *d) {
            auto *fd = qobject_cast<QFileDialog *>(d);
            if (!fd)
                return int(QDialog::Rejected);
            // Shown without a nested event loop of its own, so the handler can type into it and
            // return the outcome itself.
            fd->show();
            // This is the object name Qt gives the name box in its own file dialog. A platform's
            // native dialog has no such child; the handler then cancels and the title check fails.
            auto *name = fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!name)
                return int(QDialog::Rejected);
            QTest::keyClicks(name, QStringLiteral("demo"));
            QTest::keyClick(name, Qt::Key_Return);
            // Return in the name box accepts the dialog if the name is valid, so the result
            // reflects the dialog's own handling of the missing extension.
            return fd->result();
        });
        MessageRecorder rec;
        w->elatool_Click(2);
        QVERIFY(rec.messages.isEmpty());
        QCOMPARE(w->windowTitle(), ProgramTitle + QStringLiteral(" - ") + dir->file(QStringLiteral("demo.vk3")));
        QCOMPARE(Animations[0].FrameCount(), 1);
    }

    // Save opens its dialog in the default directory; without one, in the
    // opened project's own folder, so that Save and Enter replaces the
    // user's file. An untitled project starts where the dialog always did.
    void saveDialogStartsAtTheProject_data()
    {
        QTest::addColumn<bool>("named");
        QTest::addColumn<bool>("defaultDirectory");
        QTest::newRow("opened project, no default directory") << true << false;
        QTest::newRow("opened project, default directory") << true << true;
        QTest::newRow("untitled, no default directory") << false << false;
    }
    void saveDialogStartsAtTheProject()
    {
        QFETCH(bool, named);
        QFETCH(bool, defaultDirectory);
        // Three separate folders, so the place where the dialog opens tells which rule was
        // applied: the project's folder, the default directory or the current directory.
        const QString site = dir->file(QStringLiteral("site"));
        const QString defaults = dir->file(QStringLiteral("defaults"));
        const QString elsewhere = dir->file(QStringLiteral("elsewhere"));  // where the program was started
        QVERIFY(QDir().mkpath(site) && QDir().mkpath(defaults) && QDir().mkpath(elsewhere));
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(elsewhere));
        // A failed QVERIFY or QCOMPARE returns from the function at once, so the current directory
        // is restored by a guard and not by a last statement.
        const auto back = qScopeGuard([&] { QDir::setCurrent(previous); });
        w->txtOptions[0]->setText(defaultDirectory ? defaults : QString());

        const QString path = site + QStringLiteral("/show.vk3");
        QVector<Animation> anims(1);
        anims[0].SetFrameCount(1);
        anims[0].FrameList[1] = {frameFile(QStringLiteral("a.gif")), QString(), QStringLiteral("1")};
        if (named) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(WriteProject3(w->ReadFields(), anims));
            file.close();
            // The whole path typed into the open dialog where it starts.
            SetModalHandler([&](QDialog *d) {
                auto *fd = qobject_cast<QFileDialog *>(d);
                auto *name = fd ? fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
                if (!name)
                    return int(QDialog::Rejected);
                fd->show();
                name->setText(path);
                QTest::keyClick(name, Qt::Key_Return);
                return fd->result();
            });
            w->elatool_Click(2);
            QCOMPARE(w->windowTitle(), ProgramTitle + QStringLiteral(" - ") + path);
        } else {
            // An untitled project still needs a frame, as Save refuses an empty sequence.
            AddFrameFile(anims[0].FrameList[1].ImageFile);
        }
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        // A field on a hidden page cannot take focus, so its page is brought to the front first.
        // The new width is typed over the selected text and not confirmed, which means Save has to
        // pick it up while the field still has focus.
        w->tabMain->setCurrentIndex(frmMain::PageProperties);
        w->txtprop[0]->setFocus();
        w->txtprop[0]->selectAll();
        QTest::keyClicks(w->txtprop[0], QStringLiteral("321"));

        // The dialog as shown; Enter takes the name it proposes, and the
        // question whether to replace the file is answered Yes.
        QString shownIn;
        SetModalHandler([&](QDialog *d) {
            auto *fd = qobject_cast<QFileDialog *>(d);
            if (!fd)
                return int(QDialog::Rejected);
            // Noted before anything else can move the dialog. If no file name is proposed, the
            // handler cancels right after this, and the folder is still known for the check.
            shownIn = fd->directory().absolutePath();
            auto *name = fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!name || name->text().isEmpty())
                return int(QDialog::Rejected);
            fd->show();
            // Return on an existing name opens the replace question, which blocks inside keyClick
            // until it is answered. The timer fires in that inner event loop and presses Yes. It
            // repeats because the box may not be up at the first tick, and does nothing where no
            // question appears; as a local it stops when the handler returns.
            QTimer replace;
            QObject::connect(&replace, &QTimer::timeout, [&] {
                if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                    if (QAbstractButton *yes = box->button(QMessageBox::Yes))
                        yes->click();
            });
            replace.start(20);
            QTest::keyClick(name, Qt::Key_Return);
            return fd->result();
        });
        MessageRecorder rec;
        QTest::mouseClick(w->elatool[3], Qt::LeftButton);
        QVERIFY(rec.messages.isEmpty());

        // Untitled: where any file dialog opens by itself.
        const QString expected = defaultDirectory ? defaults
                                 : named          ? site
                                                  : QFileDialog().directory().absolutePath();
        // Canonical paths resolve symbolic links, so a temporary directory reached under two names
        // still compares equal.
        QCOMPARE(QDir(shownIn).canonicalPath(), QDir(expected).canonicalPath());
        if (named) {
            // With a default directory the project opened from "site/show.vk3" is saved as
            // "defaults/show.vk3", and the title must follow to the new path.
            QCOMPARE(w->windowTitle(), ProgramTitle + QStringLiteral(" - ")
                                           + QDir(expected).filePath(QStringLiteral("show.vk3")));
            // The spaces are part of the file format, and the 321 proves that the text typed just
            // before the click was saved.
            QCOMPARE(fileBytes(QDir(expected).filePath(QStringLiteral("show.vk3"))).contains("Width :       321"), true);
            // Nothing may land in the folder the program was started from.
            QVERIFY(!QFile::exists(QDir(elsewhere).filePath(QStringLiteral("show.vk3"))));
        }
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
        // Kept to compare byte for byte at the end; any write to the existing file would change
        // it.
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
        // Untitled and marked as changed: the project holds content that is not yet stored under
        // any ".vk3" name.
        QCOMPARE(w->windowTitle(), ProgramTitle);
        QVERIFY(ProjectDirty);

        if (viaClose) {
            MessageRecorder rec;
            // The close must succeed and still leave the existing file alone.
            QVERIFY(w->close());
        } else {
            // The save asks for the name, offering the ".vk3" beside the
            // older file; the user cancels.
            QString proposed;
            SetModalHandler([&](QDialog *d) {
                // value(0) gives an empty string when nothing is selected, so the comparison below
                // fails cleanly instead of reading past an empty list.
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

    // Saved into another folder, such a project's references still lead from the
    // ".vkr"'s folder to the same files.
    void version2BesideVersion3SavedElsewhere()
    {
        // The layout is a/show.vkr, a/show.vk3 and a/pics/bg.gif, with an empty folder b to save
        // into. The ".vk3" in a takes the name, which keeps the opened project untitled.
        QVERIFY(QDir().mkpath(dir->file(QStringLiteral("a/pics"))));
        QVERIFY(QDir().mkpath(dir->file(QStringLiteral("b"))));
        QFile bg(dir->file(QStringLiteral("a/pics/bg.gif")));
        QVERIFY(bg.open(QIODevice::WriteOnly));
        // The signature is enough, because the test checks just that the file exists.
        bg.write("GIF89a");
        bg.close();
        const QString old = dir->file(QStringLiteral("a/show.vkr"));
        QFile v2(old);
        QVERIFY(v2.open(QIODevice::WriteOnly));
        v2.write("Frame :       " + frameFile(QStringLiteral("a.gif")).toUtf8() + "\r\nBackground :  pics/bg.gif\r\n");
        v2.close();
        QFile v3(dir->file(QStringLiteral("a/show.vk3")));
        QVERIFY(v3.open(QIODevice::WriteOnly));
        v3.write("Velk Title:   Velk 3 Animation\r\n");
        v3.close();

        openAnswering(old);
        {
            MessageRecorder rec;
            w->elatool_Click(2);
            QVERIFY(rec.messages.isEmpty());
        }
        // Right after opening, the reference is still relative to folder a, as written in the
        // file.
        QCOMPARE(w->txtprop[3]->text(), QStringLiteral("pics/bg.gif"));
        const QString saved = dir->file(QStringLiteral("b/show.vk3"));
        openAnswering(saved);
        {
            MessageRecorder rec;
            w->elatool_Click(3);
        }
        QCOMPARE(w->windowTitle(), ProgramTitle + QStringLiteral(" - ") + saved);
        // From b the same file is "../a/pics/bg.gif". The next check joins that to b and looks for
        // the file on disk, so a reference that merely looks right is not enough.
        QCOMPARE(w->txtprop[3]->text(), QStringLiteral("../a/pics/bg.gif"));
        QVERIFY(QFileInfo::exists(dir->file(QStringLiteral("b/") + w->txtprop[3]->text())));
    }

    // Preview without a default browser asks for one; Cancel, or Cancel in the
    // browser dialog, ends the command without another message.
    void previewWithoutBrowser_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("dialogCount");
        // With Cancel no dialog may follow. With OK one opens and the handler from init() rejects
        // it; the single message expected below shows that no second one is raised.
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
        // The whole style is compared, icon included, while framesCheck looks at the buttons
        // alone.
        QCOMPARE(rec.messages[0].style, int(Msg::OkCancel | Msg::Information));
        QCOMPARE(dialogs.size(), dialogCount);
    }

    // What a field shows when a command is clicked is what the command
    // uses: the command first commits the field as leaving it would. "@"
    // in the text stands for a stand-in browser program.
    void commandCommitsTheFieldFirst_data()
    {
        // Each row names a widget by its object name, the page it is on, the text to type, the
        // command to click and where the text must turn up. The spacing in the expected strings is
        // that of the project file, so it must match exactly.
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("command");  // a button's name, or "close"
        QTest::addColumn<QString>("where");    // file, clipboard, settings, browser
        QTest::addColumn<QString>("holds");
        const QString frame = QStringLiteral("http://frame.example/");
        const int url = frmMain::PageURL, props = frmMain::PageProperties;
        const int adv = frmMain::PageAdvanced, opts = frmMain::PageOptions;
        QTest::newRow("frame link, Save") << "cmbFrameURL" << url << frame << "elatool(3)" << "file" << "URL_0 :         " + frame;
        QTest::newRow("frame link, Output") << "cmbFrameURL" << url << frame << "elatool(5)" << "clipboard" << "\"URL_0\" value=\"" + frame;
        QTest::newRow("frame link, New (saved at the prompt)") << "cmbFrameURL" << url << frame << "elatool(1)" << "file" << "URL_0 :         " + frame;
        QTest::newRow("frame link, closing") << "cmbFrameURL" << url << frame << "close" << "file" << "URL_0 :         " + frame;
        QTest::newRow("applet link, Save") << "cmbURL" << props << "http://typed.example/" << "elatool(3)" << "settings" << "COMBO0=http://typed.example/";
        QTest::newRow("end link, Check-It") << "cmbEndURL" << adv << "http://end.example/" << "cmdCheckIt" << "settings" << "COMBO0=http://end.example/";
        QTest::newRow("end link, Open") << "cmbEndURL" << adv << "http://end.example/" << "elatool(2)" << "settings" << "COMBO0=http://end.example/";
        // Nothing is searched for in this row; the proof is that the typed program was started and
        // wrote its log.
        QTest::newRow("default browser, Preview") << "txtOptions(1)" << opts << "@" << "elatool(0)" << "browser" << "";
        QTest::newRow("default browser, Upload") << "txtOptions(1)" << opts << "@" << "cmdUpload" << "settings" << "Default Browser=@";
        QTest::newRow("default directory, Open") << "txtOptions(0)" << opts << "/srv/typed" << "elatool(2)" << "settings" << "Default Directory=/srv/typed";
        QTest::newRow("default directory, closing") << "txtOptions(0)" << opts << "/srv/typed" << "close" << "settings" << "Default Directory=/srv/typed";
    }
    void commandCommitsTheFieldFirst()
    {
        QFETCH(QString, field);
        QFETCH(int, page);
        QFETCH(QString, typed);
        QFETCH(QString, command);
        QFETCH(QString, where);
        QFETCH(QString, holds);
        const QString project = dir->file(QStringLiteral("show.vk3"));
        const QString browser = standInBrowser();
        // Replaced in both strings, as the expected settings line "Default Browser=@" holds the
        // same path.
        typed.replace(QLatin1Char('@'), browser);
        holds.replace(QLatin1Char('@'), browser);
        SetModalHandler([&](QDialog *d) {
            dialogs << QString::fromLatin1(d->metaObject()->className());
            if (auto *c = qobject_cast<frmCompile *>(d)) {
                c->vabtn1_Click();
                return int(QDialog::Accepted);
            }
            auto *fd = qobject_cast<QFileDialog *>(d);
            // A save dialog is answered just for the Save command. The New and closing rows have a
            // named project that should be saved without asking for a name; a dialog there is
            // cancelled, and the file check then fails.
            if (fd && fd->acceptMode() == QFileDialog::AcceptSave && command == QLatin1String("elatool(3)")) {
                fd->selectFile(project);
                return int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        });
        QVERIFY(readyProject(project));
        MessageRecorder rec;
        rec.answers = {Msg::Yes};  // New: save the changes
        QGuiApplication::clipboard()->clear();

        w->tabMain->setCurrentIndex(page);
        QWidget *box = w->findChild<QWidget *>(field);
        QVERIFY(box && box->isEnabled());
        box->setFocus();
        // Keys sent to a box without focus would not test what leaving the field does, so the
        // focus is checked before typing.
        QCOMPARE(QApplication::focusWidget(), box);
        QTest::keyClicks(box, typed);
        if (command == QLatin1String("close")) {
            QVERIFY(w->close());
        } else {
            auto *button = w->findChild<QToolButton *>(command);
            QVERIFY(button);
            // A QToolButton by default takes focus by Tab and not by mouse, so the click alone
            // does not make the field lose focus; the command itself has to commit the text.
            QTest::mouseClick(button, Qt::LeftButton);
        }

        if (where == QLatin1String("file")) {
            QVERIFY2(fileBytes(project).contains(holds.toUtf8()), fileBytes(project).constData());
        } else if (where == QLatin1String("clipboard")) {
            QVERIFY2(QGuiApplication::clipboard()->text().contains(holds), qPrintable(QGuiApplication::clipboard()->text()));
        } else if (where == QLatin1String("settings")) {
            // The line end is part of the search, so the stored value must end exactly where the
            // typed text does and not merely begin with it.
            QVERIFY2(fileBytes(IniFile).contains(holds.toUtf8() + "\r\n"), fileBytes(IniFile).constData());
        } else {
            // The browser just typed is the one started: no question for one.
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(browser + QStringLiteral(".log")), 5000);
            // The browser is a separate process, hence the wait above for its log. Other messages
            // are allowed here, but not the question for a browser.
            for (const MessageRecord &m : rec.messages)
                QVERIFY2(m.title != QLatin1String("No Default Browser"), qPrintable(m.text));
        }
    }

    // One command at a time: clicks that arrive while Preview runs (here
    // while it lets pending events run after starting the browser) start
    // no second preview and no New, which would remove the page.
    void previewRunsAlone()
    {
        const QString browser = standInBrowser();
        WriteIniString(QStringLiteral("File Locations"), QStringLiteral("Default Browser"), browser);
        QVERIFY(readyProject(dir->file(QStringLiteral("show.vk3"))));
        // With unsaved changes New would have to show its prompt, so a New that slipped through
        // would leave a message in the recorder. The No answer would then let it clear the
        // project, which the frame count below would reveal.
        ProjectDirty = true;
        MessageRecorder rec;
        rec.answers = {Msg::No};
        bool clickedMeanwhile = false;
        // A zero timer fires the next time events are processed, which is while Preview is still
        // running. The flag proves that the extra clicks really happened; without it the test
        // could pass with none sent.
        QTimer::singleShot(0, w.get(), [&] {
            clickedMeanwhile = true;
            QTest::mouseClick(w->elatool[0], Qt::LeftButton);
            QTest::mouseClick(w->elatool[1], Qt::LeftButton);
        });
        QTest::mouseClick(w->elatool[0], Qt::LeftButton);
        QVERIFY(clickedMeanwhile);
        const QString log = browser + QStringLiteral(".log");
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(log), 5000);
        QTest::qWait(300);  // time for a second browser, were one started
        // Trimming removes the last line end, which would otherwise give an extra empty entry when
        // split.
        const QList<QByteArray> pages = fileBytes(log).trimmed().split('\n');
        QCOMPARE(pages.size(), 1);
        // The logged argument is the path of the preview page, and the file must still be there
        // for the browser to read.
        QVERIFY(QFileInfo::exists(QString::fromUtf8(pages[0])));
        QVERIFY(rec.messages.isEmpty());  // New never asked
        QCOMPARE(Animations[0].FrameCount(), 1);

        // Once the preview has ended, the next click runs again.
        QTest::mouseClick(w->elatool[0], Qt::LeftButton);
        // The log is appended to, so two lines mean one page from each of the two accepted clicks.
        QTRY_COMPARE_WITH_TIMEOUT(fileBytes(log).trimmed().split('\n').size(), 2, 5000);
    }

    // A toolbar click inside a command's dialog starts nothing either.
    void noCommandInsideACommandsDialog_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("Save inside the compile dialog") << 5 << "frmCompile";
        QTest::newRow("Output inside the save dialog") << 3 << "QFileDialog";
        QTest::newRow("Open inside the new project's dialog") << 1 << "QFileDialog";
    }
    void noCommandInsideACommandsDialog()
    {
        QFETCH(int, first);
        QFETCH(QString, dialog);
        giveFrame(0, frameFile(QStringLiteral("a.gif")));
        SetModalHandler([this](QDialog *d) {
            dialogs << QString::fromLatin1(d->metaObject()->className());
            // If a nested command did open a dialog, this handler would be called again. Rejecting
            // at once keeps it from clicking and nesting further, and the extra name in the list
            // makes the test fail.
            if (dialogs.size() > 1)
                return int(QDialog::Rejected);
            // The button of the command already running is among those clicked, so starting the
            // same command twice is covered too.
            for (int i : {0, 1, 2, 3, 5})
                QTest::mouseClick(w->elatool[i], Qt::LeftButton);
            QTest::mouseClick(w->cmdUpload, Qt::LeftButton);
            QTest::mouseClick(w->cmdCheckIt, Qt::LeftButton);
            return int(QDialog::Rejected);
        });
        MessageRecorder rec;
        QTest::mouseClick(w->elatool[first], Qt::LeftButton);
        // Exactly one name, that of the first command's dialog, shows that none of the clicks
        // inside it opened another.
        QCOMPARE(dialogs, QStringList{dialog});
        QVERIFY(rec.messages.isEmpty());
    }

    void uploadIsModal()
    {
        // The name is recorded by the modal handler, so finding it in the list shows that the
        // dialog was run modally.
        w->cmdUpload_Click();
        QCOMPARE(dialogs, QStringList{QStringLiteral("frmUpload")});
    }
};

// Supplies main() with the application object the widgets need. The moc output is included below
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestToolbar)
#include "tst_toolbar.moc"
