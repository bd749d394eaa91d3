// The browser preview: the page, DDE through a double, the browser started
// as a program, the browser choice and the browser chooser window.
#include "applet/appletgen.h"
#include "applet/frmbrowser.h"
#include "applet/preview.h"
#include "applet/references.h"
#include "editor/toolbar.h"
#include "platform/busy.h"
#include "platform/dde.h"
#include "platform/help.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "support/testenv.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The members are set in the order text, index, items. value() gives an empty text for an index
// outside the list, so an index of -1 makes a box without a choice.
ComboValue combo(const QStringList &items, int index) { return ComboValue{items.value(index), index, items}; }

// The main window's fields right after New.
MainFields newFields()
{
    MainFields f;
    f.cmbCollision = combo({"Overlap", "Bounce", "Go To URL"}, 0);
    f.cmbRollover = combo({"True", "False"}, 1);
    f.cmbTransitions = combo({"Off", "Left", "Right", "Up", "Down", "Fade"}, 0);
    f.cmbPriority = combo({"Animation 1"}, 0);
    return f;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A DDE server that answers as told and records the conversation.
class FakeDde : public DdeClient {
public:
    // Two switches choose the outcome: opens refuses or accepts the link itself, refusesShowFile
    // lets the link open and then fails the request. As built, the double accepts everything.
    bool opens = true;
    bool refusesShowFile = false;
    QStringList calls;
    bool OpenLink(const QString &topic, const QString &item) override
    {
        // Recorded before the answer is given, so a refused link shows up in the list too. The
        // topic is kept because RequestLink is not told which conversation it belongs to.
        calls << "open " + topic + " " + item;
        topic_ = topic;
        return opens;
    }
    std::optional<QString> RequestLink() override
    {
        calls << "request";
        // The refusal is limited to the topic that shows the page. A WWW_Activate request would
        // still be answered, so a test can see whether one was wrongly made after the failure.
        if (refusesShowFile && topic_.endsWith("|WWW_ShowFile"))
            return std::nullopt;
        return QString("0");
    }
    void CloseLink() override { calls << "close"; }
private:
    QString topic_;
};

} // namespace

// init builds a fresh program directory, message recorder and project of one sequence with two
// frames, and cleanup undoes it all. A test then calls ShowPreview or the chooser and looks at up
// to four traces: the page in the temporary directory, the calls noted by FakeDde, the recorded
// messages, and the file of arguments the script browser leaves behind.
class TestPreview : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ProgramDirFixture> program_;
    std::unique_ptr<MessageRecorder> messages_;
    QTemporaryDir browsers_;
    MainFields fields_;
    QVector<Animation> savedAnimations_;

    // A stand-in browser in a directory with a blank: it records its
    // arguments, one a line, beside itself.
    QString standIn(const QString &name = "stand in.sh")
    {
        // The blank in the directory shows that the browser's path is used whole when it is
        // started, and not split into words.
        const QString dir = browsers_.filePath("my browsers");
        QDir().mkpath(dir);
        const QString path = dir + "/" + name;
        // The script writes its arguments to a ".tmp" file and then renames it. The ".args" file
        // thus appears complete, and a test may read it as soon as it exists.
        writeFile(path, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.tmp\"\n"
                        "mv \"$0.tmp\" \"$0.args\"\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    QString artDir() const { return program_->file("art"); }
    QStringList pages() const
    {
        // QDir matches name filters without regard to case unless told otherwise, so
        // "VK020202.HTM" would be counted here too. The names come back without their directory.
        return QDir(TempDir()).entryList({"vk*.htm"}, QDir::Files, QDir::Name);
    }
    static void waitAndVerifyNotStarted(const QString &browser)
    {
        // That something does not happen cannot be waited for as a condition, so the test gives a
        // wrongly started script 400 ms to leave its file.
        QTest::qWait(400);
        QVERIFY(!QFileInfo::exists(browser + ".args"));
    }

private slots:
    void init()
    {
        // This comes first because artDir() and the files below lie in the program directory it
        // provides.
        program_ = std::make_unique<ProgramDirFixture>();
        messages_ = std::make_unique<MessageRecorder>();
        PrepareTempDir();
        QDir().mkdir(artDir());
        writeFile(artDir() + "/a.gif", "GIF89a");
        writeFile(artDir() + "/b.gif", "GIF89a");
        // Animations is a global of the program. Its value is kept here and put back by cleanup.
        savedAnimations_ = Animations;
        Animation a;
        a.SetFrameCount(2);
        // Frames are numbered from 1, and an entry holds the file, the link and the order, in that
        // sequence.
        a.FrameList[1] = FrameEntry{artDir() + "/a.gif", {}, "1"};
        a.FrameList[2] = FrameEntry{artDir() + "/b.gif", {}, "2"};
        a.AnimWidth = 100;
        a.AnimHeight = 80;
        Animations = {a};
        fields_ = newFields();
        // The lambda reads fields_ when it is called, so a test can still change a field after
        // init and before the preview.
        SetAppletFieldSource([this] { return fields_; }, {});
        DocumentPath.clear();
    }
    void cleanup()
    {
        // A FakeDde is a local of its test, and the field source captures this object. Both are
        // unset here, after each test whether it passed or failed, so that the next one does not
        // call into them.
        SetDdeClient(nullptr);
        SetAppletFieldSource({}, {});
        SetModalHandler({});
        Animations = savedAnimations_;
        messages_.reset();
        program_.reset();
        // The directory goes with all the scripts and ".args" files in it, so a later test cannot
        // take an old run for its own. standIn() makes it again with mkpath.
        QDir(browsers_.path()).removeRecursively();
    }

    void pageText();
    void pageName();
    void serverName_data();
    void serverName();
    void pageBytesAndOlderPagesRemoved();
    void linkCannotOpenStartsBrowser();
    void linkOpensButRequestFails();
    void linkOpensAndShowsPage();
    void ddeDisabled();
    void browserMissing();
    void browserFoundOnPath();
    void pageCannotBeWritten();
    void sequenceWithoutFramesStops();
    void chooseBrowser();
    void chooserPreviewsWithChosenBrowser();
    void chooserEmptyTextDoesNothing();
    void chooserKeepsTenNewestExactly();
    void chooserEmptyEntryGoneNextTime();
    void chooserBrowse();
    void chooserHelpAndPressedLook();
};

void TestPreview::pageText()
{
    // The page adds its own line end after the applet text. Text that already ends in one is
    // therefore followed by an empty line.
    QCOMPARE(PreviewPageText("<APPLET>\r\n"),
             QString("<HTML><TITLE>Velk Animator Animation Preview</TITLE>\r\n<BODY>\r\n<APPLET>\r\n\r\n"
                     "</BODY>\r\n</HTML>\r\n"));
}

void TestPreview::pageName()
{
    // Hours, minutes and seconds take two digits each, so 14:30:05 gives "143005" and midnight six
    // zeros. Names of one day thus sort by time.
    QCOMPARE(PreviewPageName(QTime(14, 30, 5)), QString("vk143005.htm"));
    QCOMPARE(PreviewPageName(QTime(0, 0, 0)), QString("vk000000.htm"));
    QCOMPARE(PreviewPageName(QTime(23, 59, 59)), QString("vk235959.htm"));
}

void TestPreview::serverName_data()
{
    QTest::addColumn<QString>("browser");
    QTest::addColumn<QString>("server");
    // The name is taken from the file name up to its first dot. The dot in the directory "NET.3"
    // must not end it, and with two dots, as in "stand in.sh.old", the first one counts.
    QTest::newRow("dot in a directory") << "/opt/NET.3/NETSCAPE.EXE" << "NETSCAPE";
    QTest::newRow("no extension") << "/usr/bin/firefox" << "firefox";
    QTest::newRow("blank and two dots") << "/a/b/stand in.sh.old" << "stand in";
    QTest::newRow("bare name") << "netscape.exe" << "netscape";
}

void TestPreview::serverName()
{
    QFETCH(QString, browser);
    QFETCH(QString, server);
    QCOMPARE(DdeServerName(browser), server);
}

void TestPreview::pageBytesAndOlderPagesRemoved()
{
    // Older pages are found by "vk" at the start and ".htm" at the end, in either case. Of these
    // four files the first two have to go; "other.htm" lacks the start and "vk010101.gif" the
    // ending.
    writeFile(TempDir() + "/vk010101.htm", "old");
    writeFile(TempDir() + "/VK020202.HTM", "old");
    writeFile(TempDir() + "/other.htm", "keep");
    writeFile(TempDir() + "/vk010101.gif", "keep");
    fields_.chkcntSpeed = true;
    const QString browser = standIn();

    ShowPreview(browser);
    QCOMPARE(AppTempDir, TempDir());
    QCOMPARE(pages().size(), 1);
    const QString page = TempDir() + "/" + pages().first();
    QVERIFY(QFileInfo::exists(TempDir() + "/other.htm"));
    QVERIFY(QFileInfo::exists(TempDir() + "/vk010101.gif"));
    QVERIFY(!QFileInfo::exists(TempDir() + "/VK020202.HTM"));

    QFile golden(VELK_TEST_DATA "/applet/preview_page.htm");
    QVERIFY(golden.open(QIODevice::ReadOnly));
    // The golden page has @ART@ where the picture directory goes, since that directory has another
    // name in each run.
    const QByteArray expected = golden.readAll().replace("@ART@", artDir().toUtf8());
    QCOMPARE(readFile(page), expected);
    // The same text stays in the global HtmlText, and the preview mode and the busy state are over
    // when ShowPreview returns.
    QCOMPARE(HtmlText.toUtf8(), expected);
    QVERIFY(!PreviewMode);
    QVERIFY(!IsBusy());

    // A second preview within the same second replaces the page.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(browser + ".args"), 5000);
    // The first run is waited for before its file is removed. Otherwise a late first script could
    // leave the file that the second wait is looking for.
    QFile::remove(browser + ".args");
    ShowPreview(browser);
    QCOMPARE(pages().size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(browser + ".args"), 5000);
}

void TestPreview::linkCannotOpenStartsBrowser()
{
    const QString browser = standIn();
    FakeDde dde;
    dde.opens = false;
    SetDdeClient(&dde);

    ShowPreview(browser);
    QCOMPARE(pages().size(), 1);
    const QString page = TempDir() + "/" + pages().first();
    // A link that does not open leaves a single call: nothing is requested and nothing closed. The
    // item joins the page's path to the other arguments with commas.
    QCOMPARE(dde.calls, (QStringList{"open stand in|WWW_ShowFile " + page + ",text/html,-1,"}));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(browser + ".args"), 5000);
    // The script writes one argument a line, so this also shows that the path arrives as a single
    // argument.
    QCOMPARE(readFile(browser + ".args"), (page + "\n").toUtf8());
    QVERIFY(messages_->messages.isEmpty());

    // The platform's own DDE never opens a link: the browser is started too.
    QFile::remove(browser + ".args");
    SetDdeClient(nullptr);
    ShowPreview(browser);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(browser + ".args"), 5000);
}

void TestPreview::linkOpensButRequestFails()
{
    const QString browser = standIn();
    FakeDde dde;
    dde.refusesShowFile = true;
    SetDdeClient(&dde);

    ShowPreview(browser);
    QCOMPARE(messages_->messages.size(), 1);
    const MessageRecord m = messages_->messages.first();
    QCOMPARE(m.text, QString("Velk attempted to communicate with the browser using DDE. This communication failed. "
                             "Velk will start a new copy of the browser next time you choose Preview"));
    QCOMPARE(m.title, ProgramTitle + " - Error");
    QCOMPARE(m.icon(), int(Msg::Exclamation));
    QCOMPARE(dde.calls.size(), 3);  // open, request, close: no activation
    QVERIFY(dde.calls.at(0).startsWith("open stand in|WWW_ShowFile "));
    QVERIFY(!IsBusy());
    // A link that opened and then failed is reported but does not lead to a browser started in the
    // same call; that happens when no link opens at all.
    waitAndVerifyNotStarted(browser);
}

void TestPreview::linkOpensAndShowsPage()
{
    const QString browser = standIn();
    FakeDde dde;
    SetDdeClient(&dde);

    ShowPreview(browser);
    const QString page = TempDir() + "/" + pages().first();
    // Two whole conversations, one after the other: the first shows the page, the second brings
    // the browser to the front. Each is closed before the next link is opened.
    QCOMPARE(dde.calls, (QStringList{"open stand in|WWW_ShowFile " + page + ",text/html,-1,", "request", "close",
                                     "open stand in|WWW_Activate -1,0", "request", "close"}));
    QVERIFY(messages_->messages.isEmpty());
    waitAndVerifyNotStarted(browser);
}

void TestPreview::ddeDisabled()
{
    const QString browser = standIn();
    FakeDde dde;
    SetDdeClient(&dde);
    WriteIniString("General", "Disable DDE", "YES");

    ShowPreview(browser);
    // With the setting on, not even an attempt to open a link is made, and the browser is started
    // directly.
    QVERIFY(dde.calls.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(browser + ".args"), 5000);
    QCOMPARE(readFile(browser + ".args"), (TempDir() + "/" + pages().first() + "\n").toUtf8());
}

void TestPreview::browserMissing()
{
    ShowPreview(browsers_.filePath("nowhere/netscape"));
    QCOMPARE(messages_->messages.size(), 1);
    const MessageRecord m = messages_->messages.first();
    QCOMPARE(m.text, QString("Velk was unable to find your browser in the path specified."));
    QCOMPARE(m.title, ProgramTitle);
    QCOMPARE(m.style, int(Msg::OkOnly | Msg::Exclamation));
    QVERIFY(!IsBusy());
}

void TestPreview::browserFoundOnPath()
{
    const QString browser = standIn("standin");
    const QByteArray oldPath = qgetenv("PATH");
    // The script's directory goes in front of PATH, so the bare name "standin" has to be found
    // there. PATH is put back right after the call, before a failing check could leave the
    // function.
    qputenv("PATH", QFileInfo(browser).absolutePath().toLocal8Bit() + ":" + oldPath);
    ShowPreview("standin");
    qputenv("PATH", oldPath);
    QVERIFY(messages_->messages.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(browser + ".args"), 5000);
    QCOMPARE(readFile(browser + ".args"), (TempDir() + "/" + pages().first() + "\n").toUtf8());
}

void TestPreview::pageCannotBeWritten()
{
    // The temporary directory is a plain file: no page can go there.
    QDir(TempDir()).removeRecursively();
    writeFile(TempDir(), "not a directory");
    const QString browser = standIn();
    FakeDde dde;
    SetDdeClient(&dde);

    ShowPreview(browser);
    QCOMPARE(messages_->messages.size(), 1);
    QVERIFY(messages_->messages.first().text.startsWith("Velk was unable to write the preview page "));
    QCOMPARE(messages_->messages.first().title, ProgramTitle + " - Error");
    // The page is written before the browser is approached, so a failed write ends the preview
    // without a DDE call or a started program.
    QVERIFY(dde.calls.isEmpty());
    QVERIFY(!IsBusy());
    waitAndVerifyNotStarted(browser);
}

void TestPreview::sequenceWithoutFramesStops()
{
    // The sequence from init has two frames and the added one has none. One empty sequence is
    // enough to stop the preview before a page is written.
    Animations.append(Animation());
    const QString browser = standIn();
    ShowPreview(browser);
    QCOMPARE(messages_->messages.size(), 1);
    QCOMPARE(messages_->messages.first().text, QString("You must have at least one frame to create an animation."));
    QVERIFY(pages().isEmpty());
    QVERIFY(!PreviewMode);
    waitAndVerifyNotStarted(browser);
}

void TestPreview::chooseBrowser()
{
    const QString browser = standIn();
    fields_.txtOptions[0] = QFileInfo(browser).absolutePath();
    QString title, directory;
    SetModalHandler([&](QDialog *d) {
        auto *dlg = qobject_cast<QFileDialog *>(d);
        if (!dlg)
            return int(QDialog::Rejected);
        // Title and directory are read before a file is selected, so they are what the program set
        // and not what the answer changed.
        title = dlg->windowTitle();
        directory = dlg->directory().absolutePath();
        dlg->selectFile(browser);
        return int(QDialog::Accepted);
    });
    // The current directory belongs to the whole process. It is noted here and restored below so
    // that the later tests start from the usual one.
    const QString current = QDir::currentPath();
    QCOMPARE(ChooseBrowser(), browser);
    // Confirming the open dialog makes the browser's folder current.
    QCOMPARE(QDir::currentPath(), QFileInfo(browser).absolutePath());
    QDir::setCurrent(current);
    QCOMPARE(title, ProgramTitle + " - Choose Browser");
    QCOMPARE(directory, fields_.txtOptions[0]);
    QCOMPARE(GetIniString("File Locations", "Default Browser"), browser);

    // Cancelled: nothing chosen, nothing written.
    WriteIniString("File Locations", "Default Browser", "/old/browser");
    SetModalHandler([](QDialog *) { return int(QDialog::Rejected); });
    QCOMPARE(ChooseBrowser(), QString());
    QCOMPARE(GetIniString("File Locations", "Default Browser"), QString("/old/browser"));
}

void TestPreview::chooserPreviewsWithChosenBrowser()
{
    const QString browser = standIn();
    WriteIniString("BROWSERLIST", "BROWSER0", "/usr/bin/older");
    WriteIniString("BROWSERLIST", "BROWSER1", "/usr/bin/oldest");
    // Checks inside the handler run only if the chooser opens. This flag makes the test fail when
    // it does not.
    bool seen = false;
    SetModalHandler([&](QDialog *d) {
        auto *chooser = qobject_cast<frmBrowser *>(d);
        if (!chooser)
            return int(QDialog::Rejected);
        seen = true;
        // QCOMPARE leaves its function with a plain return when it fails, which a handler
        // returning int does not allow. The inner lambda returns nothing and gives the checks a
        // place.
        [&] {
            QCOMPARE(chooser->windowTitle(), QString("Choose Browser"));
            QCOMPARE(chooser->cmbBrowser->count(), 2);
            QCOMPARE(chooser->cmbBrowser->currentText(), QString("/usr/bin/older"));
            QCOMPARE(chooser->Label1->buddy(), static_cast<QWidget *>(chooser->cmbBrowser));
            QCOMPARE(chooser->cmdOptions[0]->text(), QString("&Preview"));
            QCOMPARE(chooser->cmdOptions[1]->text(), QString("&Cancel"));
            QCOMPARE(chooser->cmdOptions[2]->text(), QString("&Help"));
            QCOMPARE(chooser->imgBrowse[0]->objectName(), QString("imgBrowse(0)"));
            QCOMPARE(chooser->imgBrowse[0]->pixmap().size(), QSize(24, 22));
        }();
        chooser->cmbBrowser->setEditText(browser);
        // Return stores the typed text in the list and Preview then uses the same text. The list
        // checked below holds the browser once, in front of the two older ones.
        QTest::keyClick(chooser->cmbBrowser, Qt::Key_Return);
        chooser->cmdOptions[0]->click();
        return chooser->result();
    });
    ShowBrowserChooser();
    QVERIFY(seen);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(browser + ".args"), 5000);
    QCOMPARE(readFile(browser + ".args"), (TempDir() + "/" + pages().first() + "\n").toUtf8());
    QCOMPARE(LoadRecentList("BROWSERLIST", "BROWSER"), (QStringList{browser, "/usr/bin/older", "/usr/bin/oldest"}));
    // The chooser's browser does not become the default one.
    QCOMPARE(GetIniString("File Locations", "Default Browser"), QString());
}

void TestPreview::chooserEmptyTextDoesNothing()
{
    frmBrowser chooser;
    chooser.Form_Load();
    // The window is not run as a modal dialog here, so the finished signal is what tells whether a
    // button closed it.
    QSignalSpy closed(&chooser, &QDialog::finished);
    chooser.cmbBrowser->setEditText(QString());
    chooser.cmdOptions[0]->click();
    // Preview with an empty box neither closes the chooser nor writes a page; Cancel closes it.
    QCOMPARE(closed.count(), 0);
    QVERIFY(pages().isEmpty());
    chooser.cmdOptions[1]->click();
    QCOMPARE(closed.count(), 1);
    QVERIFY(pages().isEmpty());
}

void TestPreview::chooserKeepsTenNewestExactly()
{
    frmBrowser chooser;
    chooser.Form_Load();
    for (int i = 0; i < 11; ++i) {
        chooser.cmbBrowser->setEditText(QString("/opt/browser%1").arg(i));
        // 13 is the code of the Return key. The handler takes the key by reference, hence the
        // variable.
        int key = 13;
        chooser.cmbBrowser_KeyPress(key);
    }
    // A path differing only by case is another entry.
    chooser.cmbBrowser->setEditText("/OPT/BROWSER10");
    chooser.cmbBrowser_LostFocus();
    QStringList expected{"/OPT/BROWSER10"};
    // Twelve texts were entered, browser0 to browser10 and the one in capitals. Ten stay: the
    // capitals first, then browser10 down to browser2, while browser0 and browser1 have dropped
    // off the end.
    for (int i = 10; i >= 2; --i)
        expected << QString("/opt/browser%1").arg(i);
    QCOMPARE(LoadRecentList("BROWSERLIST", "BROWSER"), expected);
    QCOMPARE(chooser.cmbBrowser->count(), 10);
    QCOMPARE(chooser.cmbBrowser->itemText(0), QString("/OPT/BROWSER10"));

    // Picking an entry moves it to the top.
    chooser.cmbBrowser->setCurrentIndex(3);
    chooser.cmbBrowser_Click();
    QCOMPARE(LoadRecentList("BROWSERLIST", "BROWSER").first(), QString("/opt/browser8"));
}

void TestPreview::chooserEmptyEntryGoneNextTime()
{
    for (int i = 0; i < 10; ++i)
        WriteIniString("BROWSERLIST", QString("BROWSER%1").arg(i), QString("/opt/b%1").arg(i));
    {
        frmBrowser chooser;
        chooser.Form_Load();
        QCOMPARE(chooser.cmbBrowser->count(), 10);
        // An emptied box is stored like any other entry: it becomes BROWSER0, the others move down
        // by one and b9 falls out, which leaves b8 in BROWSER9.
        chooser.cmbBrowser->setEditText(QString());
        chooser.cmbBrowser_LostFocus();
        QCOMPARE(GetIniString("BROWSERLIST", "BROWSER0"), QString());
        QCOMPARE(GetIniString("BROWSERLIST", "BROWSER9"), QString("/opt/b8"));
    }
    // A new chooser reads the ten entries from the file and passes over the empty one. Nine are
    // left, with b0 in front.
    frmBrowser again;
    again.Form_Load();
    QCOMPARE(again.cmbBrowser->count(), 9);
    QCOMPARE(again.cmbBrowser->currentText(), QString("/opt/b0"));
}

void TestPreview::chooserBrowse()
{
    const QString browser = standIn();
    const QString current = QDir::currentPath();
    QString filters;
    SetModalHandler([&](QDialog *d) {
        auto *dlg = qobject_cast<QFileDialog *>(d);
        if (!dlg)
            return int(QDialog::Rejected);
        filters = dlg->nameFilters().join("|");
        dlg->selectFile(browser);
        return int(QDialog::Accepted);
    });
    frmBrowser chooser;
    chooser.Form_Load();
    chooser.imgBrowse_Click(0);
    // (the file dialog itself folds the design's two blanks after "Files")
    QVERIFY2(filters.startsWith("Program Files (*.exe)") && filters.contains("|All Files (*.*)"),
             qPrintable(filters));
    QCOMPARE(chooser.cmbBrowser->currentText(), browser);
    QCOMPARE(LoadRecentList("BROWSERLIST", "BROWSER"), QStringList{browser});
    // Unlike ChooseBrowser, the chooser's browse button leaves the current directory as it was.
    QCOMPARE(QDir::currentPath(), current);

    // A cancelled dialog changes nothing.
    SetModalHandler([](QDialog *) { return int(QDialog::Rejected); });
    chooser.cmbBrowser->setEditText("/typed");
    chooser.imgBrowse_Click(0);
    QCOMPARE(chooser.cmbBrowser->currentText(), QString("/typed"));
    // The text typed before the cancelled dialog stays in the box but does not enter the list
    // through it.
    QCOMPARE(LoadRecentList("BROWSERLIST", "BROWSER"), QStringList{browser});
}

void TestPreview::chooserHelpAndPressedLook()
{
    // With this opener a help request starts no viewer, yet it is still counted and remembered,
    // which is all the checks need.
    SetHelpOpener([](const QString &) { return false; });
    frmBrowser chooser;
    chooser.Form_Load();
    // The count runs on through the whole program, so the test looks at the difference: F1 on
    // Cancel adds one, a click on Help another.
    const int before = HelpRequestCount();
    QTest::keyClick(chooser.cmdOptions[1], Qt::Key_F1);
    QCOMPARE(HelpRequestCount(), before + 1);
    QCOMPARE(LastHelpRequest().file, program_->file("velk.hlp"));
    QCOMPARE(LastHelpRequest().context, 0);
    chooser.cmdOptions[2]->click();
    QCOMPARE(HelpRequestCount(), before + 2);
    SetHelpOpener({});

    ClickLabel *browse = chooser.imgBrowse[0];
    // The raised picture is kept for comparison: pressing must change it, and letting go must
    // bring back the very same pixels.
    const QImage raised = browse->pixmap().toImage();
    chooser.imgBrowse_MouseDown(0);
    QVERIFY(browse->pixmap().toImage() != raised);
    chooser.imgBrowse_MouseUp(0);
    QCOMPARE(browse->pixmap().toImage(), raised);
}

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
