// Start-up order, the splash and the tutorial prompt.
#include "editor/frmmain.h"
#include "platform/busy.h"
#include "platform/help.h"
#include "project/model.h"
#include "shell/files.h"
#include "shell/frmabout.h"
#include "shell/frmlogo.h"
#include "shell/frmtutorial.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "platform/timer.h"
#include "support/testenv.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QtTest>
#include <stdexcept>

namespace {
// Whatever Main left behind goes before the next case.
void unloadAll()
{
    // The handlers set by finished cases hold references to those cases' local variables, so they
    // are cleared before the windows below are closed. Otherwise a dialog raised during the
    // clean-up could call into a stack frame that is gone.
    SetModalHandler({});
    SetMainWindowLoader({});
    // instance() creates a splash when none is loaded, as the timing case below relies on, so
    // isLoaded() is asked first to avoid building one just to unload it.
    if (frmAbout::isLoaded())
        frmAbout::instance()->Form_Unload();
    // Deleting a null MainForm does nothing, so cases that loaded no main window pass through here
    // too. The pointer is then reset so that the next case can't reach the deleted window.
    delete MainForm;
    MainForm = nullptr;
    // An object given to deleteLater lives until its DeferredDelete event is handled. Sending
    // those events here makes sure none of them is carried into the next case.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The busy state is program-wide, and some cases end with it still on, for instance the splash
    // case.
    SetBusy(false);
}
} // namespace

// Qt Test calls init and cleanup around each test slot, and around each row of a slot that has a
// _data table. cleanup also runs after a failed check, so the globals that Main fills are put back
// even when a case stops half way.
class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void init() { SetHelpOpener([](const QString &) { return true; }); }
    void cleanup()
    {
        unloadAll();
        SetHelpOpener({});
    }

    void settingsFileName_data()
    {
        QTest::addColumn<QString>("dir");
        QTest::addColumn<QString>("exe");
        QTest::addColumn<QString>("ini");
        QTest::newRow("plain") << "/opt/velk" << "/opt/velk/velk" << "/opt/velk/velk.ini";
        QTest::newRow("capitals") << "/opt/velk" << "/opt/velk/VELK" << "/opt/velk/velk.ini";
        QTest::newRow("mixed case with extension") << "/opt/velk/" << "/opt/velk/Velk.EXE" << "/opt/velk/velk.ini";
        // Cutting at the last dot would turn velk-3.1 into velk-3. Here just a trailing .exe is
        // dropped, in either case, while the rest of the name is lower-cased and kept.
        QTest::newRow("dots in the name") << "/opt/velk" << "/opt/velk/velk-3.1" << "/opt/velk/velk-3.1.ini";
        QTest::newRow("dots and .exe") << "/opt/velk" << "/opt/velk/Velk-3.1.exe" << "/opt/velk/velk-3.1.ini";
        QTest::newRow("other extension kept") << "/opt/velk" << "/opt/velk/velk.bin" << "/opt/velk/velk.bin.ini";
    }
    void settingsFileName()
    {
        QFETCH(QString, dir);
        QFETCH(QString, exe);
        QFETCH(QString, ini);
        QCOMPARE(SettingsFileFor(dir, exe), ini);
    }

    void mainSetsValuesThenSplashThenMainWindow()
    {
        ProgramDirFixture dir;
        // These globals are emptied first, so the checks in the loader can pass only on values
        // that Main set during this run.
        IniFile.clear();
        ErrorTrapSwitch = false;
        HelpFileName.clear();
        bool loaded = false;
        // Main calls the loader half way through, so the lambda sees the state at that very
        // moment. A failing check inside it returns from the lambda alone. That is why loaded is
        // set before the checks and tested again after Main.
        SetMainWindowLoader([&] {
            loaded = true;
            // The main window's load starts with everything before it done.
            QVERIFY(ErrorTrapSwitch);
            QCOMPARE(IniFile, dir.file("tst_startup.ini"));
            QCOMPARE(AppTempDir, dir.path());
            // The help file name is still empty at this point, so the full path is just the
            // program folder and its separator.
            QCOMPARE(HelpFile(), dir.path() + "/");
            QVERIFY(frmAbout::isLoaded());
            QVERIFY(frmAbout::instance()->isVisible());
            QVERIFY(IsBusy());
        });
        Main();
        QVERIFY(loaded);
        QVERIFY(!ProgramEndRequested());
        QVERIFY(QFile::exists(dir.file("tst_startup.ini")));
        QVERIFY(QFileInfo(dir.file("temp")).isDir());
    }

    void outOfMemoryIsReportedAndEnds()
    {
        ProgramDirFixture dir;
        MessageRecorder rec;
        // Running out of memory is the one load failure here that is told to the user and asks the
        // program to end. The next case throws another exception type and expects neither.
        SetMainWindowLoader([] { throw std::bad_alloc(); });
        Main();
        QVERIFY(ProgramEndRequested());
        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(rec.messages[0].text,
                 QString("There is insufficient memory to run Velk! Please free some system resources and try again."));
        QCOMPARE(rec.messages[0].icon(), int(Msg::Exclamation));
        QCOMPARE(rec.messages[0].buttons(), int(Msg::OkOnly));
        QCOMPARE(rec.messages[0].title, ProgramTitle);
    }

    void otherLoadFailureLeavesQuietly()
    {
        ProgramDirFixture dir;
        MessageRecorder rec;
        SetMainWindowLoader([] { throw std::runtime_error("broken"); });
        Main();
        QVERIFY(!ProgramEndRequested());
        QVERIFY(rec.messages.isEmpty());
    }

    void splash()
    {
        ProgramDirFixture dir;
        frmAbout *s = frmAbout::instance();
        QCOMPARE(s->lblVersion->text(), QString("Velk Animator v3.1"));
        QVERIFY(s->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(s->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(s->Timer2->interval(), 3000);
        QVERIFY(s->Timer2->isRunning());
        QVERIFY(!s->imgLogo->pixmap().isNull());
        QVERIFY(frmLogo::isLoaded());
        QVERIFY(!frmLogo::instance()->isVisible());
        QVERIFY(!s->isVisible());
        s->setRefreshCaption("Intro");  // the trigger word is exact
        QVERIFY(!s->isVisible());
        // The caption acts as a command here: the exact word shows the splash, and the label
        // itself stays empty.
        s->setRefreshCaption("intro");
        QVERIFY(s->isVisible());
        QCOMPARE(s->lblRefresh->text(), QString());
        const QRect screen = s->screen()->geometry();
        QCOMPARE(s->x(), (screen.width() - s->width()) / 2);
        QCOMPARE(s->y(), (screen.height() - s->height()) / 2);
        QVERIFY(IsBusy());
    }

    void splashGoesAfterThreeSecondsWithTheHourglass()
    {
        ProgramDirFixture dir;
        // A splash left by an earlier case has its timer running already.
        if (frmAbout::isLoaded()) {
            frmAbout::instance()->close();
            // The old splash has to be gone before the clock starts. Its timer is part way
            // through, and measuring it would give less than three seconds.
            QTRY_VERIFY(!frmAbout::isLoaded());
        }
        QElapsedTimer clock;
        clock.start();
        frmAbout::instance()->setRefreshCaption("intro");
        // The limit is twice the timer's 3000 ms, which leaves room for a slow machine. The lower
        // bound of 2900 ms after it tolerates a timer that fires slightly early.
        QTRY_VERIFY_WITH_TIMEOUT(!frmAbout::isLoaded(), 6000);
        QVERIFY(clock.elapsed() >= 2900);
        QVERIFY(!IsBusy());
        // The next use is a fresh instance.
        QVERIFY(frmAbout::instance()->Timer2->isRunning());
    }

    void tutorialDecision_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("missing");
        QTest::addColumn<bool>("shown");
        // A missing key and an empty value both read as an empty string, so both rows want the
        // prompt. The missing column decides whether the key is written to the file at all.
        QTest::newRow("missing key") << "" << true << true;
        QTest::newRow("empty") << "" << false << true;
        QTest::newRow("Yes") << "Yes" << false << false;
        QTest::newRow("yes") << "yes" << false << false;
        QTest::newRow("YES") << "YES" << false << false;
        QTest::newRow("False") << "False" << false << true;
        QTest::newRow("y") << "y" << false << true;
        QTest::newRow("No") << "No" << false << true;
    }
    void tutorialDecision()
    {
        QFETCH(QString, setting);
        QFETCH(bool, missing);
        QFETCH(bool, shown);
        QCOMPARE(TutorialWanted(setting), shown);

        // The whole start-up with the real main window.
        ProgramDirFixture dir;
        // The test writes its setting before Main runs, so it has to work out the settings file
        // name itself. It uses the same rule, and Main then finds the prepared file.
        IniFile = SettingsFileFor(dir.path(), QCoreApplication::applicationFilePath());
        if (!missing)
            WriteIniString("General", "INI_GEN_TUTORIAL", setting);
        QCOMPARE(ShouldShowTutorial(), shown);
        QStringList prompts;
        QString helpWhileOpen;
        bool splashBehind = false;
        // The handler runs in place of the modal loop, while the prompt is open. What holds only
        // during that time is stored here and compared after Main returns.
        SetModalHandler([&](QDialog *d) -> int {
            prompts << d->windowTitle();
            helpWhileOpen = HelpFile();
            splashBehind = frmAbout::isLoaded();  // still up behind the prompt
            d->reject();
            return int(QDialog::Rejected);
        });
        Main();
        QCOMPARE(prompts, shown ? QStringList{"Velk Tutorial "} : QStringList{});
        if (shown) {
            QCOMPARE(helpWhileOpen, JoinPath(dir.path(), "velk3tut.hlp"));
            QVERIFY(splashBehind);
        }
        QVERIFY(MainForm);
        QCOMPARE(MainForm->windowTitle(), QString("Velk Animator"));
        QVERIFY(MainForm->isVisible());
        // The prompt switches the help file to the tutorial's. By the end of start-up the
        // program's own help file is back, whether or not the prompt was shown.
        QCOMPARE(HelpFile(), JoinPath(dir.path(), "velk.hlp"));
        QVERIFY(!IsBusy());
        QVERIFY(!ErrorTrapSwitch);
        QVERIFY(QFile::exists(dir.file("tst_startup.ini")));
        QVERIFY(QFileInfo(dir.file("temp")).isDir());
    }

    // The start-up's own settings writes leave every other line of the file
    // byte for byte: a byte-order mark, Latin-1 bytes and CR-only line ends.
    void startUpKeepsTheSettingsFilesOtherBytes()
    {
        ProgramDirFixture dir;
        IniFile = SettingsFileFor(dir.path(), QCoreApplication::applicationFilePath());
        // The byte E9 is an accented e in Latin-1 but is not valid UTF-8 at these places. Decoding
        // the whole file as UTF-8 and writing it back would damage it, so the comparison is made
        // on raw bytes.
        const QByteArray others = "\xef\xbb\xbf[Web Server]\rDefault Login=Jos\xe9\r[URLCOMBO]\r"
                                  "COMBO0=http://h/caf\xe9.htm\r";
        {
            // The inner block closes the file, which flushes its buffer, before Main reads the
            // settings.
            QFile ini(IniFile);
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write(others + "[General]\rINI_GEN_TUTORIAL=Yes\rToolTips=yes\rChoose Browser Before Preview=YES\r");
        }
        SetModalHandler([](QDialog *d) {
            d->reject();
            return int(QDialog::Rejected);
        });
        Main();
        QVERIFY(MainForm);
        QFile ini(IniFile);
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray after = ini.readAll();
        // The options page writes its boxes back ("yes" becomes "Yes"); the
        // lines before them keep their bytes and every line its CR.
        QVERIFY2(after.startsWith(others + "[General]\rINI_GEN_TUTORIAL=Yes\r"), after.constData());
        // No line feed may appear, so lines that start-up rewrites must also end in the bare CR
        // the file already used.
        QVERIFY(!after.contains('\n'));
        QCOMPARE(GetIniString("General", "ToolTips").toLower(), QString("yes"));
        QCOMPARE(GetIniString("Web Server", "Default Login"), QString::fromUtf8("José"));
    }

    void tutorialCheckBoxWritesAndSetsTheMainWindowsBox()
    {
        ProgramDirFixture dir;
        QWidget main;
        auto *option = new QCheckBox(&main);
        option->setObjectName("chkOptions(2)");
        MainForm = &main;
        {
            frmTutorial dlg;
            QVERIFY(!dlg.chkTutorial->isChecked());
            dlg.chkTutorial->click();
            QCOMPARE(GetIniString("General", "INI_GEN_TUTORIAL"), QString("Yes"));
            QVERIFY(option->isChecked());
            dlg.chkTutorial->click();
            // Clearing the box stores "False", not "No". The decision table above treats both as
            // wanting the tutorial.
            QCOMPARE(GetIniString("General", "INI_GEN_TUTORIAL"), QString("False"));
            QVERIFY(!option->isChecked());
            dlg.cmdClose->click();
            QVERIFY(IsBusy());
        }
        // The window is a local variable, so the pointer is cleared before unloadAll would delete
        // it.
        MainForm = nullptr;
    }

    void tutorialHelpFiles()
    {
        ProgramDirFixture dir;
        HelpFileName = "velk.hlp";
        ApplyHelpFileName();
        frmTutorial dlg;
        QCOMPARE(dlg.windowTitle(), QString("Velk Tutorial "));
        QCOMPARE(HelpFileName, QString("velk3tut.hlp"));
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        dlg.activateWindow();
        dlg.cmdTutorial->setFocus();
        // The counter may already hold requests from earlier cases, so the difference is tested
        // instead of an absolute count.
        const int before = HelpRequestCount();
        dlg.cmdTutorial->click();
        QCOMPARE(HelpRequestCount(), before + 1);
        QCOMPARE(LastHelpRequest().file, JoinPath(dir.path(), "velk3tut.hlp"));
        // The close box, not the Close button.
        dlg.close();
        QVERIFY(!dlg.isVisible());
        QCOMPARE(HelpFileName, QString("velk.hlp"));
        QCOMPARE(HelpFile(), JoinPath(dir.path(), "velk.hlp"));
        QVERIFY(IsBusy());

        QWidget other;
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QTest::keyClick(&other, Qt::Key_F1);
        QCOMPARE(LastHelpRequest().file, JoinPath(dir.path(), "velk.hlp"));
    }

    void tutorialNeverShownStillRestoresHelp()
    {
        ProgramDirFixture dir;
        {
            // The dialog swaps the help name on construction. Leaving this block destroys it
            // without it having been shown or closed, so the name must be restored on that path as
            // well.
            frmTutorial dlg;
            QCOMPARE(HelpFileName, QString("velk3tut.hlp"));
        }
        QCOMPARE(HelpFileName, QString("velk.hlp"));
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
