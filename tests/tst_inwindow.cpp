// The in-window preview: the page of the two applet texts in the temporary
// directory, handed to the applet container and sized to the applet, the
// scroll bars, Stop, and the container that runs the Java applet viewer.
#include "applet/appletgen.h"
#include "applet/preview.h"
#include "editor/fieldrules.h"
#include "mainwindow_fixture.h"
#include "platform/appletcontainer.h"
#include "platform/busy.h"
#include "project/frames.h"
#include "shell/files.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>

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

// PATH for one test.
class PathFixture {
public:
    explicit PathFixture(const QString &path) : old_(qgetenv("PATH")) { qputenv("PATH", path.toLocal8Bit()); }
    ~PathFixture() { qputenv("PATH", old_); }
private:
    QByteArray old_;
};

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
    // bars move the container 10 pixels past the area's edge.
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
        QCOMPARE(w.olePreview->y(), -60);
        QCOMPARE(fake.Geometry().top(), -60);
        w.scrpreviewh->setValue(7);
        QCOMPARE(w.olePreview->x(), -17);
        w.scrpreviewh->setValue(0);
        QCOMPARE(w.olePreview->x(), -10);
        QCOMPARE(w.olePreview->size(), QSize(505, 325));
        // The next preview keeps the scrolled place.
        Preview(w, QStringLiteral("500"), QStringLiteral("300"));
        QCOMPARE(w.olePreview->pos(), QPoint(-10, -60));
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

QTEST_MAIN(TestInWindow)
#include "tst_inwindow.moc"
