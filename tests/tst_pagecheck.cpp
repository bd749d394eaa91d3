// The main window's page check ("Check-It") on real pages and files.
#include "mainwindow_fixture.h"
#include "publish/appletscan.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QtTest>

namespace {
const QString kMissing = QStringLiteral("The file %1 was referred to in the HTML file, but could not be found in that location your system.");
const QString kCase = QStringLiteral("The Class file %1 should only contain lower case letters");
const QString kNoErrors = QStringLiteral("There were no errors found.");

// The file dialog answers with a path (typed into its name box), or is
// cancelled when the path is empty; it records what it was shown with.
struct DialogAnswer {
    QString path;
    int shown = 0;
    QString title, nameFilter, directory;
    DialogAnswer()
    {
        SetModalHandler([this](QDialog *dlg) {
            ++shown;
            auto *files = qobject_cast<QFileDialog *>(dlg);
            if (!files)
                return int(QDialog::Rejected);
            title = files->windowTitle();
            nameFilter = files->selectedNameFilter();
            directory = files->directory().path();
            if (path.isEmpty())
                return int(QDialog::Rejected);
            files->selectFile(path);
            return int(QDialog::Accepted);
        });
    }
    ~DialogAnswer() { SetModalHandler({}); }
};

// A message as "icon|text" (icon 0 none, 48 exclamation).
QStringList shown(const QList<MessageRecord> &messages)
{
    QStringList out;
    for (const MessageRecord &m : messages)
        out << QString::number(m.style) + QLatin1Char('|') + m.text;
    return out;
}

QString missing(const QString &path) { return QStringLiteral("48|") + kMissing.arg(path); }
QString lowerCase(const QString &path) { return QStringLiteral("0|") + kCase.arg(path); }
} // namespace

class TestPageCheck : public QObject {
    Q_OBJECT
    std::unique_ptr<MainWindowFixture> f;
    QString root;  // the web directory: root/page.htm

    void write(const QString &relative, const QByteArray &bytes = QByteArray("x"))
    {
        const QString path = QDir(root).filePath(relative);
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Runs the check on root/page.htm holding html; returns the messages.
    QStringList check(const QString &html, const QString &page = QStringLiteral("page.htm"))
    {
        write(page, html.toUtf8());
        DialogAnswer answer;
        answer.path = QDir(root).filePath(page);
        f->messages.messages.clear();
        f->w->cmdCheckIt_Click();
        return shown(f->messages.messages);
    }

private slots:
    void init()
    {
        f = std::make_unique<MainWindowFixture>();
        root = f->program.file(QStringLiteral("web"));
        QVERIFY(QDir().mkpath(root));
    }
    void cleanup() { f.reset(); }

    void dialogSetUp()
    {
        f->w->txtOptions[0]->setText(root);
        DialogAnswer answer;
        f->w->cmdCheckIt_Click();
        QCOMPARE(answer.shown, 1);
        QCOMPARE(answer.title, QStringLiteral("Velk Animator - Please Select The HTML File To Check"));
        QVERIFY2(answer.nameFilter.startsWith(QLatin1String("HTML files")), qPrintable(answer.nameFilter));
        QCOMPARE(QDir(answer.directory).canonicalPath(), QDir(root).canonicalPath());
        // Cancelled: nothing is said.
        QVERIFY(f->messages.messages.isEmpty());
    }

    void allFound()
    {
        write("images/a.gif");
        write("images/b.gif");
        write("intro.au");
        write("mova3simple.class");
        const QStringList msgs = check(QStringLiteral(
            "<html><body>\r\n<APPLET Code=\"mova3simple.class\" WIDTH=10 HEIGHT=10>\r\n"
            "<param name=\"imagelist_0\" value=\"images/a.gif, images/b.gif\">\r\n"
            "<param name=\"soundtrack_0\" value=\"intro.au\">\r\n</APPLET>\r\n</body></html>\r\n"));
        QCOMPARE(msgs, QStringList{"0|" + kNoErrors});
        QCOMPARE(f->messages.messages.first().title, QStringLiteral("Velk Animator"));
    }

    void nothingToCheck_data()
    {
        QTest::addColumn<QString>("html");
        QTest::newRow("empty page") << "";
        QTest::newRow("no applet") << "<html><img src=\"missing.gif\"></html>";
        QTest::newRow("applet naming only web files")
            << "<applet codebase=\"http://h/\" code=x.class><param value=\"http://h/a.gif\"></applet>";
    }
    void nothingToCheck()
    {
        QFETCH(QString, html);
        QCOMPARE(check(html), QStringList{"0|" + kNoErrors});
    }

    void missingFiles()
    {
        write("mova3simple.class");
        const QStringList msgs = check(QStringLiteral(
            "<APPLET Code=\"mova3simple.class\">\r\n<param name=\"imagelist_0\" value=\"images/a.gif, b.jpg\">\r\n"
            "<param name=\"soundtrack_0\" value=\"../sounds/intro.au\">\r\n</APPLET>\r\n"));
        // One box for each, in the page's order, and no closing message.
        QCOMPARE(msgs, (QStringList{missing(root + "/images/a.gif"), missing(root + "/b.jpg"),
                                    missing(f->program.path() + "/sounds/intro.au")}));
    }

    void relativeAndUrlReferences()
    {
        write("sub/page.htm");
        write("img/a.gif");
        const QString elsewhere = f->program.file(QStringLiteral("other/c.gif"));
        QVERIFY(QDir().mkpath(QFileInfo(elsewhere).path()));
        QFile(elsewhere).open(QIODevice::WriteOnly);
        const QString gone = f->program.file(QStringLiteral("other/gone.gif"));
        const QStringList msgs = check(
            QStringLiteral("<applet code=\"../x.class\"><param value=\"../img/a.gif\">"
                           "<param value=\"file://%1, file://%2\"></applet>").arg(elsewhere, gone),
            QStringLiteral("sub/page.htm"));
        QCOMPARE(msgs, (QStringList{missing(gone), missing(root + "/x.class")}));
    }

    // A browser decodes percent escapes before it looks a file up; so does the check.
    void percentEscapes_data()
    {
        QTest::addColumn<QStringList>("files");  // below the web directory
        QTest::addColumn<QString>("html");       // %1: the web directory
        QTest::addColumn<QStringList>("expected");
        const QStringList none{"0|" + kNoErrors};
        QTest::newRow("escaped blank") << QStringList{"my pic.gif"}
                                       << "<applet code=x.class><param value=\"my%20pic.gif\"></applet>" << none;
        QTest::newRow("escaped umlaut") << QStringList{"bild ä.gif"}
                                        << "<applet code=x.class><param value=\"bild%20%C3%A4.gif\"></applet>" << none;
        QTest::newRow("file URL") << QStringList{"other dir/c d.gif"}
                                  << "<applet code=x.class><param value=\"file://%1/other%20dir/c%20d.gif\"></applet>"
                                  << none;
        QTest::newRow("code base") << QStringList{"my classes/y.class"}
                                   << "<applet codebase=\"my%20classes\" code=y.class></applet>" << none;
        QTest::newRow("a percent sign that escapes nothing")
            << QStringList{"100%.gif"} << "<applet code=x.class><param value=\"100%.gif\"></applet>" << none;
        QTest::newRow("missing: the decoded name is reported")
            << QStringList{} << "<applet code=x.class><param value=\"gone%20file.gif\"></applet>"
            << QStringList{missing("%1/gone file.gif")};
    }
    void percentEscapes()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, html);
        QFETCH(QStringList, expected);
        write("x.class");
        for (const QString &file : files)
            write(file);
        QStringList want;
        for (const QString &e : expected)
            want << QString(e).replace(QStringLiteral("%1"), root);
        QCOMPARE(check(QString(html).replace(QStringLiteral("%1"), root)), want);
    }

    void entitiesInReferences()
    {
        write("R&D/a b.gif");
        write("R&D/x.class");
        QCOMPARE(check(QStringLiteral("<applet codebase=\"R&amp;D\" code=\"x.class\">"
                                      "<param value=\"R&amp;D/a b.gif\"></applet>")),
                 QStringList{"0|" + kNoErrors});
    }

    void letterCase()
    {
        // The lookup ignores letter case; class names must be lower case on
        // disk and in the page.
        write("images/A.GIF");
        write("Mova3Simple.class");
        write("duzevod.class");
        write("ok.class");
        const QStringList msgs = check(QStringLiteral(
            "<applet code=mova3simple.class><param value=\"images/a.gif\"></applet>"
            "<applet code=Duzevod.class></applet><applet code=ok.class></applet>"));
        QCOMPARE(msgs, (QStringList{lowerCase(root + "/Mova3Simple.class"), lowerCase(root + "/Duzevod.class")}));
    }

    void codeBase()
    {
        // The class is looked for in the code base; the code base itself,
        // a directory, is no missing file.
        write("classes/mova3simple.class");
        write("mova3complex.class");
        write("a.gif");
        const QStringList msgs = check(QStringLiteral(
            "<APPLET CodeBase=\"classes\" Code=\"mova3simple.class\"><param value=a.gif></APPLET>"
            "<APPLET CodeBase=\"classes/\" Code=\"mova3complex.class\"></APPLET>"));
        QCOMPARE(msgs, QStringList{missing(root + "/classes/mova3complex.class")});
    }

    void directoryIsNoFile()
    {
        QVERIFY(QDir().mkpath(root + "/pics.gif"));
        QCOMPARE(check(QStringLiteral("<applet code=x.class><param value=pics.gif></applet>")).first(),
                 missing(root + "/pics.gif"));
    }

    void dotsInNames()
    {
        // A dot in a directory name does not hide a class file from the check.
        write("my.site/Big.class");
        QCOMPARE(check(QStringLiteral("<applet codebase=my.site code=Big.class></applet>")),
                 QStringList{lowerCase(root + "/my.site/Big.class")});
    }

    void defaultExtension()
    {
        write("index.htm", "<applet code=gone.class></applet>");
        DialogAnswer answer;
        answer.path = QDir(root).filePath(QStringLiteral("index"));
        f->w->cmdCheckIt_Click();
        QCOMPARE(shown(f->messages.messages), QStringList{missing(root + "/gone.class")});
    }

    void unreadablePage()
    {
        DialogAnswer answer;
        answer.path = QDir(root).filePath(QStringLiteral("nothing.htm"));
        f->w->cmdCheckIt_Click();
        QCOMPARE(f->messages.messages.size(), 1);
        const MessageRecord &m = f->messages.messages.first();
        QCOMPARE(m.text, "The HTML file " + answer.path + " could not be read.");
        QCOMPARE(m.title, QStringLiteral("Velk Animator - Error"));
        QCOMPARE(m.icon(), int(Msg::Exclamation));
    }

    void changesNothing()
    {
        write("a.gif");
        const QString page = QStringLiteral("<applet code=x.class><param value=a.gif></applet>");
        check(page);
        QDir dir(root);
        QCOMPARE(dir.entryList(QDir::Files), (QStringList{"a.gif", "page.htm"}));
        QFile file(dir.filePath("page.htm"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()), page);
    }
};

QTEST_MAIN(TestPageCheck)
#include "tst_pagecheck.moc"
