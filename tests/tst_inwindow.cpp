// The in-window preview: the page of the two applet texts in the temporary
// directory, handed to the applet container and sized to the applet, the
// scroll bars, Stop, and the container that runs the Java applet viewer.
#include "applet/appletgen.h"
#include "applet/preview.h"
#include "editor/fieldrules.h"
#include "editor/framestrip.h"
#include "mainwindow_fixture.h"
#include "platform/appletcontainer.h"
#include "platform/busy.h"
#include "platform/messages.h"
#include "shell/files.h"
#include "shell/startup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTabWidget>
#include <QProcess>
#include <QtTest>
#include <QTimer>
#include <QUrl>

#include <csignal>

namespace {

// Stands in for the applet container and records what it is told.
class FakeContainer : public AppletContainer {
public:
    bool ready = true;
    bool startWorks = true;
    int starts = 0;
    int stops = 0;
    bool Ready() const override { return ready; }
    bool Start() override { ++starts; return startWorks; }
    void Stop() override { ++stops; }
};

QStringList PreviewPages(const QString &dir)
{
    return QDir(dir).entryList({QStringLiteral("vk*.htm")}, QDir::Files);
}

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Touch(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("old");
}

const QString kJdkProblem = QStringLiteral("There is a problem with your Java Development Kit Installation!");

// The value of one param line of a page; "" when it is missing.
QString Param(const QString &text, const QString &name)
{
    const QString start = QStringLiteral("<param name=\"") + name + QStringLiteral("\" value=\"");
    const qsizetype at = text.indexOf(start);
    if (at < 0)
        return QString();
    const qsizetype from = at + start.size();
    return text.mid(from, text.indexOf(QLatin1Char('"'), from) - from);
}

// The code bases of a page's applet elements, in order.
QStringList CodeBases(const QString &text)
{
    static const QRegularExpression codeBase(QStringLiteral("<APPLET CodeBase=\"([^\"]*)\" Code=\"([^\"]*)\""));
    QStringList out;
    for (auto it = codeBase.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out << m.captured(1) + QLatin1Char('|') + m.captured(2);
    }
    return out;
}

// The local file a reference names when a viewer resolves it against base
// (a local folder or a file URL of one), as a folder when asked.
QString Resolve(const QString &baseDir, const QString &ref, bool folder = false)
{
    const QUrl base = QUrl::fromLocalFile(baseDir + QLatin1Char('/'));
    QString r = ref;
    if (folder && !r.endsWith(QLatin1Char('/')))
        r += QLatin1Char('/');
    return base.resolved(QUrl(r, QUrl::TolerantMode)).toLocalFile();
}

// PATH for one test.
class PathFixture {
public:
    explicit PathFixture(const QString &path) : old_(qgetenv("PATH")) { qputenv("PATH", path.toLocal8Bit()); }
    ~PathFixture() { qputenv("PATH", old_); }
private:
    QByteArray old_;
};


// Runs the program as a user does: the main window loaded, a saved project
// previewed in the window, then, once the file argv[3] is there, ended as
// argv[2] says ("quit": the toolbar's Quit, "close": the window's close box,
// "wait": not at all, until it is killed).
int RunProgramWithPreview(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString how = QString::fromLocal8Bit(argv[2]);
    const QString started = QString::fromLocal8Bit(argv[3]);
    ProgramDirFixture program;
    MessageRecorder messages;
    QFile ini(SettingsFileFor(ProgramDir(), QCoreApplication::applicationFilePath()));
    if (!ini.open(QIODevice::WriteOnly))
        return 2;
    ini.write("[General]\r\nINI_GEN_TUTORIAL=Yes\r\n");
    ini.close();
    Main();
    frmMain *w = frmMain::existing();
    if (!w)
        return 3;
    QTimer::singleShot(0, w, [w, &program, how] {
        w->setWindowTitle(ProgramTitle + QStringLiteral(" - ") + program.file(QStringLiteral("show.vk3")));
        const QString frame = program.file(QStringLiteral("a.gif"));
        WriteGifFile(TestPicture(20, 10, Qt::red), frame);
        AddFrameFile(frame);
        w->tabMain->setCurrentIndex(frmMain::PagePreview);
        w->cmdPreview_Click();
    });
    // Ended once the viewer has said it runs.
    auto *poll = new QTimer(w);
    QObject::connect(poll, &QTimer::timeout, w, [w, poll, how, started] {
        if (!QFile::exists(started))
            return;
        poll->stop();
        if (how == QLatin1String("quit"))
            w->elatool_Click(7);
        else if (how == QLatin1String("close"))
            w->close();
        else if (how == QLatin1String("stop"))
            w->cmdStop_Click();
    });
    poll->start(20);
    return app.exec();
}

// True while the process runs (a zombie has ended).
bool Running(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    const char state = close >= 0 && close + 2 < line.size() ? line.at(close + 2) : 'X';
    return state != 'Z' && state != 'X';
}

const char kProgramSwitch[] = "--program-with-preview";
} // namespace

class TestInWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> win;
    FakeContainer fake;

    // A saved project with two frames, on the Preview page, applet 300 by 150.
    frmMain &Saved()
    {
        win = std::make_unique<MainWindowFixture>();
        fake = FakeContainer();
        frmMain &w = *win->w;
        const QString project = win->program.file(QStringLiteral("show.vk3"));
        w.setWindowTitle(ProgramTitle + QStringLiteral(" - ") + project);
        DocumentPath = project;
        AddFrameFile(win->picture(QStringLiteral("a.gif"), 20, 10, Qt::red));
        AddFrameFile(win->picture(QStringLiteral("b.gif"), 20, 10, Qt::blue));
        w.txtprop[0]->setText(QStringLiteral("300"));
        w.txtprop[1]->setText(QStringLiteral("150"));
        w.tabMain->setCurrentIndex(frmMain::PagePreview);
        w.SetPreviewContainer(&fake);
        return w;
    }

    void Preview(frmMain &w, const QString &width, const QString &height)
    {
        w.txtprop[0]->setText(width);
        w.txtprop[1]->setText(height);
        w.cmdPreview_Click();
    }

private slots:
    void cleanup()
    {
        win.reset();
        DocumentPath.clear();
    }

    // The page holds exactly the two applet texts, in the locale's
    // encoding, under "vk" and the time; older pages go first.
    void previewWritesThePageAndStartsTheApplet()
    {
        frmMain &w = Saved();
        w.cmbURL->setEditText(QStringLiteral("http://exämple.org/ü"));
        const QString temp = TempDir();
        Touch(JoinPath(temp, QStringLiteral("vk000000.htm")));
        Touch(JoinPath(temp, QStringLiteral("VK999999.HTM")));
        Touch(JoinPath(temp, QStringLiteral("keep.txt")));
        CurrentFrame = 2;

        const QTime before = QTime::currentTime();
        w.cmdPreview_Click();
        const QTime after = QTime::currentTime();

        const QStringList pages = PreviewPages(temp);
        QCOMPARE(pages.size(), 1);
        QVERIFY(!QFile::exists(JoinPath(temp, QStringLiteral("VK999999.HTM"))));
        QVERIFY(QFile::exists(JoinPath(temp, QStringLiteral("keep.txt"))));
        const QString name = pages.first();
        QVERIFY2(QRegularExpression(QStringLiteral("^vk\\d{6}\\.htm$")).match(name).hasMatch(), qPrintable(name));
        QVERIFY(name == PreviewPageName(before) || name == PreviewPageName(after));

        const QString page = JoinPath(temp, name);
        const QByteArray bytes = ReadAll(page);
        // The generators' own texts, made again the same way, and nothing else.
        AppletContext ctx = CurrentAppletContext();
        ctx.inWindowPreview = true;
        FileLists files;
        AppletOutcome outcome;
        const MainFields f = w.ReadFields();
        const QString expected = MakeAnimationAppletText(f, Animations, ctx, files, outcome)
            + MakeControlPanelAppletText(f, Animations, ctx);
        QCOMPARE(bytes, expected.toUtf8());
        QVERIFY(bytes.startsWith("<APPLET Code=\"mova3simple.class\" WIDTH=300 HEIGHT=150>\r\n"));
        QVERIFY(bytes.contains("<param name=\"imagelist_0\" value=\"a.gif, b.gif\">\r\n"));
        QVERIFY(bytes.contains(QStringLiteral("http://exämple.org/ü").toUtf8()));
        QVERIFY(bytes.endsWith("</APPLET>\r\n"));
        QVERIFY(!bytes.contains("<HTML>") && !bytes.contains("<BODY>"));
        // The frames the page names by bare name are beside it.
        QVERIFY(QFile::exists(JoinPath(temp, QStringLiteral("a.gif"))));

        QCOMPARE(AppTempDir, temp);
        QCOMPARE(fake.Page(), page);
        QCOMPARE(fake.starts, 1);
        QVERIFY(fake.Visible());
        QVERIFY(!w.olePreview->isHidden());
        QCOMPARE(w.olePreview->geometry(), DesignPreviewGeometry());
        QVERIFY(!w.scrpreviewv->isEnabled());
        QVERIFY(!w.scrpreviewh->isEnabled());
        QVERIFY(!InWindowPreview);
        QVERIFY(!IsBusy());
        QCOMPARE(CurrentFrame, qint16(1));
        QVERIFY(win->messages.messages.isEmpty());
    }

    void notReadyShowsTheProblem()
    {
        frmMain &w = Saved();
        fake.ready = false;
        w.cmdPreview_Click();
        QCOMPARE(win->messages.messages.size(), 1);
        const MessageRecord &m = win->messages.messages[0];
        QCOMPARE(m.text, kJdkProblem);
        QCOMPARE(m.icon(), int(Msg::Exclamation));
        QCOMPARE(m.buttons(), int(Msg::OkOnly));
        QVERIFY(PreviewPages(TempDir()).isEmpty());
        QCOMPARE(fake.starts, 0);
        QVERIFY(w.olePreview->isHidden());
        QVERIFY(!IsBusy());
    }

    // Without an applet viewer on PATH the window's own container is not ready.
    void noAppletViewerIsNotReady()
    {
        QTemporaryDir empty;
        PathFixture path(empty.path());
        frmMain &w = Saved();
        w.SetPreviewContainer(nullptr);
        QVERIFY(!w.PreviewContainer()->Ready());
        w.cmdPreview_Click();
        QCOMPARE(win->messages.messages.size(), 1);
        QCOMPARE(win->messages.messages[0].text, kJdkProblem);
        QVERIFY(PreviewPages(TempDir()).isEmpty());
    }

    // No frames, another page, or a project never saved: nothing further,
    // no message; all but the first show frame 1 on the URL page.
    void previewDoesNothingWhen_data()
    {
        QTest::addColumn<QString>("why");
        QTest::addColumn<bool>("backToFrameOne");
        QTest::newRow("no frames") << "frames" << false;
        QTest::newRow("another page") << "page" << true;
        QTest::newRow("never saved") << "unsaved" << true;
        QTest::newRow("title in other capitals") << "capitals" << true;
    }

    void previewDoesNothingWhen()
    {
        QFETCH(QString, why);
        QFETCH(bool, backToFrameOne);
        frmMain &w = Saved();
        if (why == "frames")
            FramesShown = 0;
        else if (why == "page")
            w.tabMain->setCurrentIndex(frmMain::PageOptions);
        else if (why == "unsaved")
            w.setWindowTitle(ProgramTitle);
        else
            w.setWindowTitle(ProgramTitle.toUpper());
        CurrentFrame = 2;
        w.cmdPreview_Click();
        QCOMPARE(CurrentFrame, qint16(backToFrameOne ? 1 : 2));
        if (backToFrameOne)
            QVERIFY(w.txtFrame->text().endsWith(QStringLiteral("a.gif")));
        QVERIFY(win->messages.messages.isEmpty());
        QVERIFY(PreviewPages(TempDir()).isEmpty());
        QCOMPARE(fake.starts, 0);
        QVERIFY(!IsBusy());
    }

    // Another sequence without frames: the generator says so, nothing is
    // written and the container is left as it was.
    void sequenceWithoutFramesWritesNothing()
    {
        frmMain &w = Saved();
        w.cmdAddAnimation_Click();
        w.cmbCurrentAnimation->setCurrentRow(0);
        QCOMPARE(FramesShown, qint16(2));
        w.cmdPreview_Click();
        QCOMPARE(win->messages.messages.size(), 1);
        QCOMPARE(win->messages.messages[0].text,
                 QStringLiteral("You must have at least one frame to create an animation."));
        QVERIFY(PreviewPages(TempDir()).isEmpty());
        QCOMPARE(fake.starts, 0);
        QVERIFY(w.olePreview->isHidden());
        QVERIFY(!IsBusy());
    }

    // A page that cannot be written is reported, and nothing is shown.
    void unwritablePageIsReported()
    {
        frmMain &w = Saved();
        QVERIFY(QDir(TempDir()).removeRecursively());
        w.cmdPreview_Click();
        QCOMPARE(win->messages.messages.size(), 1);
        QVERIFY(win->messages.messages[0].text.startsWith(QStringLiteral("Velk was unable to write the preview page")));
        QCOMPARE(fake.starts, 0);
        QVERIFY(w.olePreview->isHidden());
        QVERIFY(!IsBusy());
    }

    // A viewer that is there but will not start is reported too.
    void viewerThatWillNotStartIsReported()
    {
        frmMain &w = Saved();
        fake.startWorks = false;
        w.cmdPreview_Click();
        QCOMPARE(fake.starts, 1);
        QCOMPARE(win->messages.messages.size(), 1);
        QCOMPARE(win->messages.messages[0].text, kJdkProblem);
        QVERIFY(w.olePreview->isHidden());
        QVERIFY(!IsBusy());
    }

    // Two previews within one second write the same name: the first page
    // is gone before the second is written.
    void previewsInOneSecondShareTheName()
    {
        frmMain &w = Saved();
        QTime t;
        do {
            t = QTime::currentTime();
            w.cmdPreview_Click();
            w.cmdPreview_Click();
        } while (QTime::currentTime().second() != t.second());
        QCOMPARE(PreviewPages(TempDir()).size(), 1);
        QCOMPARE(fake.starts % 2, 0);
    }

    // The container's size and the scroll bars for an applet size, from a
    // given place of the container.
    void layout_data()
    {
        QTest::addColumn<QRect>("from");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("vMax");  // -1: disabled
        QTest::addColumn<int>("hMax");
        const QRect design = DesignPreviewGeometry();
        const QRect big(design.topLeft(), QSize(605, 425));
        QTest::newRow("small applet") << design << "300" << "150" << design.size() << -1 << -1;
        QTest::newRow("large applet") << design << "600" << "400" << QSize(605, 425) << 283 << 40;
        QTest::newRow("sums exactly at the limits") << design << "475" << "180" << design.size() << -1 << -1;
        QTest::newRow("one past the limits") << design << "476" << "181" << QSize(481, 206) << 137 << 32;
        QTest::newRow("small after large keeps") << big << "300" << "150" << QSize(605, 425) << 283 << 40;
        QTest::newRow("then shrinks to the need") << big << "500" << "300" << QSize(505, 325) << 217 << 33;
        QTest::newRow("width no number") << design << "600px" << "400" << QSize(478, 425) << 283 << -1;
        QTest::newRow("half to even, empty height") << design << " 600.5 " << "" << QSize(605, 204) << -1 << 40;
        QTest::newRow("out of range") << design << "40000" << "1e9" << design.size() << -1 << -1;
        QTest::newRow("negative") << design << "-600" << "-400" << design.size() << -1 << -1;
    }

    void layout()
    {
        QFETCH(QRect, from);
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QSize, size);
        QFETCH(int, vMax);
        QFETCH(int, hMax);
        const PreviewLayout l = PreviewLayoutFor(from, width, height);
        QCOMPARE(l.container.size(), size);
        QCOMPARE(l.container.topLeft(), from.topLeft());
        QCOMPARE(l.vScroll, vMax >= 0);
        QCOMPARE(l.hScroll, hMax >= 0);
        if (vMax >= 0)
            QCOMPARE(l.vMax, vMax);
        if (hMax >= 0)
            QCOMPARE(l.hMax, hMax);
    }

    // The window keeps the size of the last larger applet, and the scroll
    // bars move the container by their value.
    void previewsSizeTheContainerAndScroll()
    {
        frmMain &w = Saved();
        Preview(w, QStringLiteral("600"), QStringLiteral("400"));
        QCOMPARE(w.olePreview->size(), QSize(605, 425));
        QCOMPARE(fake.Geometry().size(), QSize(605, 425));
        QVERIFY(w.scrpreviewv->isEnabled());
        QCOMPARE(w.scrpreviewv->maximum(), 283);
        QVERIFY(w.scrpreviewh->isEnabled());
        QCOMPARE(w.scrpreviewh->maximum(), 40);

        Preview(w, QStringLiteral("300"), QStringLiteral("150"));
        QCOMPARE(w.olePreview->size(), QSize(605, 425));
        QVERIFY(w.scrpreviewv->isEnabled() && w.scrpreviewh->isEnabled());
        Preview(w, QStringLiteral("500"), QStringLiteral("300"));
        QCOMPARE(w.olePreview->size(), QSize(505, 325));

        w.scrpreviewv->setValue(50);
        QCOMPARE(w.olePreview->y(), -50);
        QCOMPARE(fake.Geometry().top(), -50);
        w.scrpreviewh->setValue(7);
        QCOMPARE(w.olePreview->x(), -7);
        QCOMPARE(w.olePreview->size(), QSize(505, 325));
        // The next preview keeps the scrolled place.
        Preview(w, QStringLiteral("500"), QStringLiteral("300"));
        QCOMPARE(w.olePreview->pos(), QPoint(-7, -50));
        // Scrolled back, the applet's first place shows at the top left.
        w.scrpreviewh->setValue(0);
        w.scrpreviewv->setValue(0);
        QCOMPARE(w.olePreview->pos(), QPoint(0, 0));
        QCOMPARE(fake.Geometry().topLeft(), QPoint(0, 0));
    }

    // Frames of equal names from different folders each show their own
    // picture, and a frame edited on disk shows its new picture at the next
    // preview, with no New or Open in between.
    void sameNamedFramesShowTheirOwnPictures()
    {
        frmMain &w = Saved();
        QVERIFY(QDir().mkpath(win->program.file(QStringLiteral("x"))));
        QVERIFY(QDir().mkpath(win->program.file(QStringLiteral("Ünter Ordner"))));
        const QString first = win->picture(QStringLiteral("x/a.gif"), 20, 10, Qt::green);
        const QString second = win->picture(QStringLiteral("Ünter Ordner/A.gif"), 20, 10, Qt::yellow);
        AddFrameFile(first);
        AddFrameFile(second);

        w.cmdPreview_Click();
        const QString pageDir = QFileInfo(fake.Page()).path();
        QStringList refs = Param(QString::fromUtf8(ReadAll(fake.Page())), QStringLiteral("imagelist_0"))
                               .split(QStringLiteral(", "));
        QCOMPARE(refs.size(), 4);
        const QStringList sources{win->program.file(QStringLiteral("a.gif")),
                                  win->program.file(QStringLiteral("b.gif")), first, second};
        for (int i = 0; i < refs.size(); ++i)
            QCOMPARE(ReadAll(Resolve(pageDir, refs.at(i))), ReadAll(sources.at(i)));
        QCOMPARE(QSet<QString>(refs.begin(), refs.end()).size(), 4);

        WriteGifFile(TestPicture(20, 10, Qt::magenta), second);
        QFile edited(second);
        QVERIFY(edited.open(QIODevice::ReadWrite));
        QVERIFY(edited.setFileTime(QDateTime::currentDateTime().addSecs(2), QFileDevice::FileModificationTime));
        edited.close();
        w.cmdPreview_Click();
        refs = Param(QString::fromUtf8(ReadAll(fake.Page())), QStringLiteral("imagelist_0")).split(QStringLiteral(", "));
        QCOMPARE(ReadAll(Resolve(pageDir, refs.at(3))), ReadAll(second));

        // Replaced with cp -p by another picture of the same size and time:
        // only the bytes tell, and the preview shows the new one.
        QByteArray bytes = ReadAll(second);
        bytes[13] = char(~uchar(bytes.at(13)));  // the first colour of the palette
        QTemporaryDir elsewhere;
        const QString replacement = elsewhere.filePath(QStringLiteral("A.gif"));
        {
            QFile f(replacement);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
            f.flush();
            QVERIFY(f.setFileTime(QFileInfo(second).lastModified(), QFileDevice::FileModificationTime));
        }
        const QDateTime kept = QFileInfo(second).lastModified();
        QCOMPARE(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-p"), replacement, second}), 0);
        QCOMPARE(QFileInfo(second).lastModified(), kept);
        QCOMPARE(QFileInfo(second).size(), qint64(bytes.size()));
        w.cmdPreview_Click();
        refs = Param(QString::fromUtf8(ReadAll(fake.Page())), QStringLiteral("imagelist_0")).split(QStringLiteral(", "));
        QCOMPARE(ReadAll(Resolve(pageDir, refs.at(3))), bytes);
    }

    // A project in nested folders with blanks and umlauts: the page's code
    // bases, resolved against the page's own folder, lead to the class files.
    void codeBaseLeadsToTheClassFiles()
    {
        frmMain &w = Saved();
        const QString folder = win->program.file(QStringLiteral("Mein Projekt/Ölbild ä"));
        const QString classes = folder + QStringLiteral("/Klassen dir");
        QVERIFY(QDir().mkpath(classes));
        const QString project = folder + QStringLiteral("/show.vk3");
        w.setWindowTitle(ProgramTitle + QStringLiteral(" - ") + project);
        win->program.writeFile(QStringLiteral("mova3simple.class"), "animation applet");
        win->program.writeFile(QStringLiteral("duzevod.arodi"), "control panel");
        w.txtOptions[2]->setText(classes);
        w.chkcntSpeed->setChecked(true);

        w.cmdPreview_Click();
        const QString page = fake.Page();
        const QString text = QString::fromUtf8(ReadAll(page));
        const QStringList bases = CodeBases(text);
        QCOMPARE(bases.size(), 2);
        const QString pageDir = QFileInfo(page).path();
        for (const QString &entry : bases) {
            const QString base = entry.section(QLatin1Char('|'), 0, 0);
            const QString code = entry.section(QLatin1Char('|'), 1);
            const QString classFile = JoinPath(Resolve(pageDir, base, true), code);
            QVERIFY2(QFileInfo(classFile).isFile(), qPrintable(base + QStringLiteral(" -> ") + classFile));
            QCOMPARE(ReadAll(classFile), ReadAll(win->program.file(code)));
        }
        // Every frame the page names is beside it.
        for (const QString &ref : Param(text, QStringLiteral("imagelist_0")).split(QStringLiteral(", ")))
            QVERIFY2(QFileInfo(Resolve(pageDir, ref)).isFile(), qPrintable(ref));
    }

    // Save As into another folder: the references the project holds lead to
    // the same files, in the project file, the make-code text and both previews.
    void saveAsKeepsTheReferences()
    {
        frmMain &w = Saved();
        const QString oldDir = win->program.file(QStringLiteral("Mein Projekt/Ölbild"));
        const QString newDir = win->program.file(QStringLiteral("Neuer Ördner"));
        const QString pics = win->program.file(QStringLiteral("Bilder ä"));
        QVERIFY(QDir().mkpath(oldDir + QStringLiteral("/classes")));
        QVERIFY(QDir().mkpath(newDir));
        QVERIFY(QDir().mkpath(pics));
        const QString oldProject = oldDir + QStringLiteral("/show.vk3");
        const QString newProject = newDir + QStringLiteral("/kopie.vk3");
        w.setWindowTitle(ProgramTitle + QStringLiteral(" - ") + oldProject);
        DocumentPath = oldProject;
        const QString bg = win->picture(QStringLiteral("Bilder ä/bg.gif"), 8, 8, Qt::green);
        const QString start = win->picture(QStringLiteral("Bilder ä/start.gif"), 8, 8, Qt::yellow);
        win->program.writeFile(QStringLiteral("mova3simple.class"), "animation applet");

        // The two images chosen as a user does; a class folder typed relative.
        QString choose;
        SetModalHandler([&choose](QDialog *d) {
            auto *dlg = qobject_cast<QFileDialog *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            dlg->selectFile(choose);
            return int(QDialog::Accepted);
        });
        const QString cwd = QDir::currentPath();
        choose = bg;
        w.imgBrowse_Click(1);
        choose = start;
        w.imgBrowse_Click(3);
        QDir::setCurrent(cwd);
        QCOMPARE(w.txtprop[3]->text(), QStringLiteral("../../Bilder ä/bg.gif"));
        QCOMPARE(w.txtprop[5]->text(), QStringLiteral("../../Bilder ä/start.gif"));
        w.txtOptions[2]->setText(QStringLiteral("classes"));

        choose = newProject;
        w.elatool_Click(3);  // Save: always asks for the name
        SetModalHandler({});
        QCOMPARE(w.windowTitle(), ProgramTitle + QStringLiteral(" - ") + newProject);
        QCOMPARE(w.txtprop[3]->text(), QStringLiteral("../Bilder ä/bg.gif"));
        QCOMPARE(w.txtprop[5]->text(), QStringLiteral("../Bilder ä/start.gif"));
        QCOMPARE(w.txtOptions[2]->text(), QStringLiteral("../Mein Projekt/Ölbild/classes"));
        QVERIFY(!ProjectDirty);
        const QByteArray saved = ReadAll(newProject);
        QVERIFY(saved.contains(QStringLiteral("Background :  ../Bilder ä/bg.gif\r\n").toUtf8()));
        QVERIFY(saved.contains(QStringLiteral("Startup Img : ../Bilder ä/start.gif\r\n").toUtf8()));

        // Make-code text: references from the new folder, where the page goes.
        HtmlText = MakeAnimationApplet();
        QCOMPARE(QFileInfo(Resolve(newDir, Param(HtmlText, QStringLiteral("background")))).canonicalFilePath(),
                 QFileInfo(bg).canonicalFilePath());
        QCOMPARE(QFileInfo(Resolve(newDir, Param(HtmlText, QStringLiteral("startup")))).canonicalFilePath(),
                 QFileInfo(start).canonicalFilePath());
        QVERIFY(HtmlText.startsWith(QStringLiteral("<APPLET CodeBase=\"../Mein Projekt/Ölbild/classes\"")));

        // Browser preview: file URLs of the same files.
        PreviewMode = true;
        const QString browser = MakeAnimationApplet();
        PreviewMode = false;
        const QString pageDir = TempDir();
        QCOMPARE(Resolve(pageDir, Param(browser, QStringLiteral("background"))), bg);
        QCOMPARE(Resolve(pageDir, Param(browser, QStringLiteral("startup"))), start);

        // In-window preview: copies of the same files beside the page.
        w.cmdPreview_Click();
        const QString page = QString::fromUtf8(ReadAll(fake.Page()));
        QCOMPARE(ReadAll(Resolve(pageDir, Param(page, QStringLiteral("background")))), ReadAll(bg));
        QCOMPARE(ReadAll(Resolve(pageDir, Param(page, QStringLiteral("startup")))), ReadAll(start));
        const QString classFile = JoinPath(Resolve(pageDir, CodeBases(page).value(0).section('|', 0, 0), true),
                                           QStringLiteral("mova3simple.class"));
        QCOMPARE(ReadAll(classFile), QByteArray("animation applet"));
        QVERIFY(classFile.startsWith(oldDir + QStringLiteral("/classes/")));
    }

    void stopHidesAndStops()
    {
        frmMain &w = Saved();
        w.cmdPreview_Click();
        const QString page = fake.Page();
        w.cmdStop_Click();
        QVERIFY(w.olePreview->isHidden());
        QVERIFY(!fake.Visible());
        QCOMPARE(fake.stops, 1);
        QVERIFY(QFile::exists(page));  // until the next preview
        w.cmdPreview_Click();
        QVERIFY(!w.olePreview->isHidden());
        QCOMPARE(fake.starts, 2);
    }

    // The real container runs "appletviewer" from PATH with the page.
    void appletViewerRunsThePage()
    {
        QTemporaryDir bin;
        const QString record = bin.filePath(QStringLiteral("args.txt"));
        const QString script = bin.filePath(QStringLiteral("appletviewer"));
        {
            QFile f(script);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record.toLocal8Bit() + "'\nexec sleep 30\n");
        }
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        PathFixture path(bin.path() + QStringLiteral(":/usr/bin:/bin"));

        AppletViewerContainer c;
        QVERIFY(c.Ready());
        QVERIFY(!c.Start());  // no page yet
        const QString page = bin.filePath(QStringLiteral("vk120000.htm"));
        Touch(page);
        c.SetPage(page);
        QVERIFY(c.Start());
        QTRY_COMPARE(ReadAll(record), page.toLocal8Bit() + "\n");
        c.Stop();
        c.Stop();  // stopping twice is harmless
    }

    // The applet viewer the preview started ends with the program, however
    // the program ends, and with Stop. The stand-in viewer on PATH is a
    // wrapper script that starts a child of its own, as a real viewer's
    // launcher does, and tells both process ids.
    void viewerEndsWithTheProgram_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Quit on the toolbar") << "quit";
        QTest::newRow("the window closed") << "close";
        QTest::newRow("the program killed") << "wait";
        QTest::newRow("Stop on the preview page") << "stop";
    }

    void viewerEndsWithTheProgram()
    {
        QFETCH(QString, how);
        QTemporaryDir bin;
        const QString pidFile = bin.filePath(QStringLiteral("viewer.pid"));
        const QByteArray pids = pidFile.toLocal8Bit();
        const QString script = bin.filePath(QStringLiteral("appletviewer"));
        {
            QFile f(script);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\nsleep 30 &\necho $$ $! > '" + pids + ".new'\nmv '" + pids + ".new' '" + pids
                    + "'\nwait\n");
        }
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        PathFixture path(bin.path() + QStringLiteral(":/usr/bin:/bin"));

        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kProgramSwitch), how, pidFile});
        QVERIFY(program.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pidFile), 20000);
        const QList<QByteArray> ids = ReadAll(pidFile).trimmed().split(' ');
        QCOMPARE(ids.size(), 2);
        const qint64 viewer = ids.at(0).toLongLong();
        const qint64 child = ids.at(1).toLongLong();
        QVERIFY(viewer > 0 && child > 0);
        // The viewer has a process group of its own, apart from the program's.
        QVERIFY(::getpgid(pid_t(viewer)) != ::getpgid(pid_t(program.processId())));
        if (how == QLatin1String("wait"))
            program.kill();
        if (how == QLatin1String("stop")) {
            QTRY_VERIFY_WITH_TIMEOUT(!Running(viewer) && !Running(child), 5000);
            QVERIFY(program.state() == QProcess::Running);  // Stop ends the viewer only
            program.kill();
            program.waitForFinished(20000);
        }
        QVERIFY(program.state() == QProcess::NotRunning || program.waitForFinished(20000));
        if (how == QLatin1String("quit") || how == QLatin1String("close")) {
            QCOMPARE(program.exitStatus(), QProcess::NormalExit);
            QCOMPARE(program.exitCode(), 0);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!Running(viewer) && !Running(child), 5000);
        for (const qint64 pid : {viewer, child}) {
            if (Running(pid))
                ::kill(pid_t(pid), SIGKILL);  // the stand-ins this test started
        }
    }

    void noAppletViewerMeansNotReady()
    {
        QTemporaryDir empty;
        PathFixture path(empty.path());
        AppletViewerContainer c;
        QVERIFY(!c.Ready());
        c.SetPage(QStringLiteral("/tmp/vk000000.htm"));
        QVERIFY(!c.Start());
    }
};

int main(int argc, char *argv[])
{
    if (argc == 4 && qstrcmp(argv[1], kProgramSwitch) == 0)
        return RunProgramWithPreview(argc, argv);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestInWindow tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_inwindow.moc"
