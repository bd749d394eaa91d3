// The main window's page check ("Check-It") on real pages and files.
#include "mainwindow_fixture.h"
#include "publish/appletscan.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QStringEncoder>
#include <QTimer>
#include <QtTest>

namespace {
// The texts are matched word for word through QCOMPARE, so a change of wording in the program has
// to be made here too. %1 takes the full path as the check reports it.
const QString kMissing = QStringLiteral("The file %1 was referred to in the HTML file, but could not be found in that location your system.");
const QString kCase = QStringLiteral("The Class file %1 should only contain lower case letters");
const QString kNoErrors = QStringLiteral("There were no errors found.");

// The file dialog answers with a path (typed into its name box), or is
// cancelled when the path is empty; it records what it was shown with.
struct DialogAnswer {
    // Read when the dialog opens, not when the object is made, so a test may construct the object
    // first and set the path afterwards. Left empty, it stands for a user who cancels.
    QString path;
    int shown = 0;
    QString title, nameFilter, directory;
    DialogAnswer()
    {
        // The handler captures this, so the object has to stay in place and alive while dialogs
        // can open. It takes effect from construction on, and each test therefore creates it
        // before cmdCheckIt_Click().
        SetModalHandler([this](QDialog *dlg) {
            ++shown;
            auto *files = qobject_cast<QFileDialog *>(dlg);
            if (!files)
                return int(QDialog::Rejected);
            // Recorded before the path is looked at, so a cancelled dialog leaves its title,
            // filter and directory behind as well; dialogSetUp() depends on that.
            title = files->windowTitle();
            nameFilter = files->selectedNameFilter();
            directory = files->directory().path();
            if (path.isEmpty())
                return int(QDialog::Rejected);
            files->selectFile(path);
            return int(QDialog::Accepted);
        });
    }
    // Takes the handler away again, because its captured pointer would dangle once the object is
    // gone.
    ~DialogAnswer() { SetModalHandler({}); }
};

// A message as "icon|text" (icon 0 none, 48 exclamation).
QStringList shown(const QList<MessageRecord> &messages)
{
    // Turns the records into plain strings, so that one QCOMPARE covers the number, the order and
    // the style of the boxes as well as their texts. The closing message, for example, becomes
    // "0|There were no errors found."
    QStringList out;
    for (const MessageRecord &m : messages)
        out << QString::number(m.style) + QLatin1Char('|') + m.text;
    return out;
}

// Every problem's box has OK (go on) and Cancel (end the check).
QString missing(const QString &path) { return QStringLiteral("49|") + kMissing.arg(path); }
// The style is 1 here and 49 in missing(), which is 48 + 1: both boxes offer OK and Cancel, but
// only the one for a missing file carries the exclamation icon.
QString lowerCase(const QString &path) { return QStringLiteral("1|") + kCase.arg(path); }
} // namespace

// Each test lays out files below root, has the window check a page there and compares the messages
// it gave, in order. init() and cleanup() surround each test and each data row, so no window,
// message or file path is carried over.
class TestPageCheck : public QObject {
    Q_OBJECT
    std::unique_ptr<MainWindowFixture> f;
    QString root;  // the web directory: root/page.htm

    // Creates the directories on the way, then the file. One byte of content is enough for files
    // that merely have to exist. The QFile closes at the end of the function, so the bytes are on
    // disk before the check reads them. A failed QVERIFY marks the test as failed but returns from
    // this function only.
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
        return checkBytes(html.toUtf8(), page);
    }
    // Takes raw bytes so that charsets() can pass pages that are not valid UTF-8; check() comes
    // through here with UTF-8. An existing page of the same name is overwritten.
    QStringList checkBytes(const QByteArray &bytes, const QString &page = QStringLiteral("page.htm"))
    {
        write(page, bytes);
        DialogAnswer answer;
        answer.path = QDir(root).filePath(page);
        // Drops messages from before the click, so the result holds this run's messages alone.
        f->messages.messages.clear();
        // The click returns after the whole check is over, dialog and message boxes included, so
        // the messages can be read straight away.
        f->w->cmdCheckIt_Click();
        return shown(f->messages.messages);
    }

private slots:
    void init()
    {
        f = std::make_unique<MainWindowFixture>();
        // One level below the fixture's directory, which leaves room for files outside the web
        // directory: missingFiles() and relativeAndUrlReferences() refer to such places.
        root = f->program.file(QStringLiteral("web"));
        QVERIFY(QDir().mkpath(root));
    }
    void cleanup() { f.reset(); }

    void dialogSetUp()
    {
        // The dialog is expected to open in the directory this option holds.
        f->w->txtOptions[0]->setText(root);
        DialogAnswer answer;
        f->w->cmdCheckIt_Click();
        QCOMPARE(answer.shown, 1);
        QCOMPARE(answer.title, QStringLiteral("Velk Animator - Please Select The HTML File To Check"));
        QVERIFY2(answer.nameFilter.startsWith(QLatin1String("HTML files")), qPrintable(answer.nameFilter));
        // Canonical paths are compared because the same directory can be spelled in two ways, for
        // instance through a symbolic link.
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
        // An image outside an applet is not part of the check: missing.gif does not exist, and
        // still no error is expected.
        QTest::newRow("no applet") << "<html><img src=\"missing.gif\"></html>";
        // The code base is a web address, which makes x.class a web file too. Neither it nor a.gif
        // is looked for on disk.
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
        // One value may list several files, separated by commas, and the blank after a comma is
        // not part of the name. The ../ in the last value leads out of the web directory, to its
        // parent.
        const QStringList msgs = check(QStringLiteral(
            "<APPLET Code=\"mova3simple.class\">\r\n<param name=\"imagelist_0\" value=\"images/a.gif, b.jpg\">\r\n"
            "<param name=\"soundtrack_0\" value=\"../sounds/intro.au\">\r\n</APPLET>\r\n"));
        // One box for each, in the page's order, and no closing message.
        QCOMPARE(msgs, (QStringList{missing(root + "/images/a.gif"), missing(root + "/b.jpg"),
                                    missing(f->program.path() + "/sounds/intro.au")}));
    }

    void relativeAndUrlReferences()
    {
        // Creates the directory sub; check() below then overwrites the page with the real HTML.
        write("sub/page.htm");
        write("img/a.gif");
        const QString elsewhere = f->program.file(QStringLiteral("other/c.gif"));
        QVERIFY(QDir().mkpath(QFileInfo(elsewhere).path()));
        // Opening for writing creates an empty file, and the temporary object closes it at once.
        // Existence is all the check needs.
        QFile(elsewhere).open(QIODevice::WriteOnly);
        const QString gone = f->program.file(QStringLiteral("other/gone.gif"));
        // References are resolved from the page's own directory: seen from sub, ../img/a.gif is
        // root/img/a.gif, which exists. The two-argument arg() fills both places in one pass, so a
        // percent sign in the first path cannot be taken for a place marker.
        const QStringList msgs = check(
            QStringLiteral("<applet code=\"../x.class\"><param value=\"../img/a.gif\">"
                           "<param value=\"file://%1, file://%2\"></applet>").arg(elsewhere, gone),
            QStringLiteral("sub/page.htm"));
        // The class comes last although the code attribute stands first in the page: an applet's
        // parameter files are reported before its class.
        QCOMPARE(msgs, (QStringList{missing(gone), missing(root + "/x.class")}));
    }

    // A browser decodes percent escapes before it looks a file up; so does the check.
    void percentEscapes_data()
    {
        QTest::addColumn<QStringList>("files");  // below the web directory
        // The _data function runs before init(), when the web directory for the row is not yet
        // known. The rows therefore carry %1, and the test function puts root in.
        QTest::addColumn<QString>("html");       // %1: the web directory
        QTest::addColumn<QStringList>("expected");
        const QStringList none{"0|" + kNoErrors};
        QTest::newRow("escaped blank") << QStringList{"my pic.gif"}
                                       << "<applet code=x.class><param value=\"my%20pic.gif\"></applet>" << none;
        // The escapes stand for UTF-8 bytes, not for characters: C3 A4 together give the one
        // letter ä.
        QTest::newRow("escaped umlaut") << QStringList{"bild ä.gif"}
                                        << "<applet code=x.class><param value=\"bild%20%C3%A4.gif\"></applet>" << none;
        QTest::newRow("file URL") << QStringList{"other dir/c d.gif"}
                                  << "<applet code=x.class><param value=\"file://%1/other%20dir/c%20d.gif\"></applet>"
                                  << none;
        QTest::newRow("code base") << QStringList{"my classes/y.class"}
                                   << "<applet codebase=\"my%20classes\" code=y.class></applet>" << none;
        // The characters after the percent sign, ".g", are not two hex digits, so the sign stays
        // in the name as it is.
        QTest::newRow("a percent sign that escapes nothing")
            << QStringList{"100%.gif"} << "<applet code=x.class><param value=\"100%.gif\"></applet>" << none;
        // missing() fills the %1 of its own text with a path that starts with %1 again. arg() does
        // not scan what it inserts, so this second %1 survives until percentEscapes() replaces it.
        QTest::newRow("missing: the decoded name is reported")
            << QStringList{} << "<applet code=x.class><param value=\"gone%20file.gif\"></applet>"
            << QStringList{missing("%1/gone file.gif")};
    }
    void percentEscapes()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, html);
        QFETCH(QStringList, expected);
        // The class exists in every row, so a message can only come from the reference under test.
        write("x.class");
        for (const QString &file : files)
            write(file);
        QStringList want;
        for (const QString &e : expected)
            want << QString(e).replace(QStringLiteral("%1"), root);
        // replace() is used and not arg(), which would take an escape such as %20 for a place
        // marker: in "my%20pic.gif", with no %1 present, it would put the directory there.
        QCOMPARE(check(QString(html).replace(QStringLiteral("%1"), root)), want);
    }

    void entitiesInReferences()
    {
        write("R&D/a b.gif");
        write("R&D/x.class");
        // The entity is decoded in both attributes: R&amp;D names the directory R&D. The blank in
        // "a b.gif" belongs to the name, since only commas separate files.
        QCOMPARE(check(QStringLiteral("<applet codebase=\"R&amp;D\" code=\"x.class\">"
                                      "<param value=\"R&amp;D/a b.gif\"></applet>")),
                 QStringList{"0|" + kNoErrors});
    }

    void letterCase()
    {
        // Names differ in letter case on this system's disks and web servers:
        // a reference in another case names no file. Class names must also be
        // lower case on disk and in the page.
        write("images/A.GIF");
        write("images/b.gif");
        // Capitals on disk, lower case in the page. The class is still found, and the message
        // gives the name as it is on disk.
        write("Mova3Simple.class");
        // The reverse case: lower case on disk, a capital in the page. Here the message gives the
        // page's spelling. A class in the wrong case thus gets the lower case message, where an
        // image gets the one for a missing file.
        write("duzevod.class");
        write("ok.class");
        const QStringList msgs = check(QStringLiteral(
            "<applet code=mova3simple.class><param value=\"images/a.gif, images/b.gif, images/B.gif\"></applet>"
            "<applet code=Duzevod.class></applet><applet code=ok.class></applet>"));
        QCOMPARE(msgs, (QStringList{missing(root + "/images/a.gif"), missing(root + "/images/B.gif"),
                                    lowerCase(root + "/Mova3Simple.class"), lowerCase(root + "/Duzevod.class")}));
    }

    // The page is read as a browser reads it: in the charset it declares,
    // else as UTF-8 with the bytes that are not UTF-8 read as Latin-1. The
    // files' names on disk are UTF-8.
    void charsets_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QStringList>("expected");  // %1: the web directory
        const QStringList none{"0|" + kNoErrors};
        const QByteArray applet = "<applet code=x.class><param value=\"";
        const QByteArray end = "\"></applet>\r\n";
        // Byte E4 followed by a dot is not valid UTF-8, so it is read as Latin-1, where E4 is ä.
        QTest::newRow("Latin-1, no declaration")
            << QStringList{"bild_ä.gif"} << QByteArray("<html>" + applet + "bild_\xe4.gif" + end) << none;
        QTest::newRow("UTF-8, no declaration")
            << QStringList{"bild_ä.gif"} << QByteArray(applet + "bild_\xc3\xa4.gif" + end) << none;
        // The fallback works byte by byte, not for the page as a whole: C3 A4 is read as UTF-8 and
        // the lone FC as Latin-1 ü within the same value.
        QTest::newRow("UTF-8 and Latin-1 mixed, no declaration")
            << QStringList{"bild_ä.gif", "grün.gif"}
            << QByteArray(applet + "bild_\xc3\xa4.gif, gr\xfcn.gif" + end) << none;
        QTest::newRow("meta charset ISO-8859-1")
            << QStringList{"bild_ä.gif"}
            << QByteArray("<meta charset=\"ISO-8859-1\">" + applet + "bild_\xe4.gif" + end) << none;
        // Byte 80 is the euro sign in windows-1252 but a control character in Latin-1, so this row
        // passes only if the declared charset is really used.
        QTest::newRow("http-equiv windows-1252")
            << QStringList{"preis_€.gif"}
            << QByteArray("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">" + applet
                          + "preis_\x80.gif" + end)
            << none;
        QTest::newRow("meta charset KOI8-R")
            << QStringList{"кот.gif"}
            << QByteArray("<meta charset=koi8-r>" + applet + QStringEncoder("koi8-r").encode(QStringLiteral("кот.gif"))
                          + end)
            << none;
        QTest::newRow("declared UTF-8, Latin-1 name missing")
            << QStringList{"bild_ä.gif"} << QByteArray("<meta charset=utf-8>" + applet + "bild_\xc3\xa4.gif" + end)
            << none;
        // A page that says it is UTF-8 is read as UTF-8 alone: a byte that is
        // no UTF-8 names no file there, as in a browser.
        const QString replaced = QStringLiteral("%1/bild_") + QChar(0xFFFD) + QStringLiteral(".gif");
        // The lone E4 becomes the replacement character U+FFFD, and the file with ä on disk does
        // not match. Without the declaration the same byte finds its file, as the first row shows.
        QTest::newRow("declared UTF-8, a Latin-1 byte")
            << QStringList{"bild_ä.gif"} << QByteArray("<meta charset=utf-8>" + applet + "bild_\xe4.gif" + end)
            << QStringList{missing(replaced)};
        QTest::newRow("http-equiv UTF-8, a Latin-1 byte")
            << QStringList{"bild_ä.gif"}
            << QByteArray("<meta http-equiv=Content-Type content=\"text/html; charset=UTF-8\">" + applet
                          + "bild_\xe4.gif" + end)
            << QStringList{missing(replaced)};
        // The byte-order mark counts as a declaration of UTF-8, so the Latin-1 fallback is off
        // although there is no meta tag.
        QTest::newRow("UTF-8 byte-order mark, a Latin-1 byte")
            << QStringList{"bild_ä.gif"} << QByteArray("\xef\xbb\xbf" + applet + "bild_\xe4.gif" + end)
            << QStringList{missing(replaced)};
        QTest::newRow("Latin-1 page, missing file named as read")
            << QStringList{} << QByteArray(applet + "weg_\xe4.gif" + end) << QStringList{missing("%1/weg_ä.gif")};
    }
    void charsets()
    {
        QFETCH(QStringList, files);
        QFETCH(QByteArray, page);
        QFETCH(QStringList, expected);
        write("x.class");
        for (const QString &file : files)
            write(file);
        QStringList want;
        for (const QString &e : expected)
            want << QString(e).replace(QStringLiteral("%1"), root);
        QCOMPARE(checkBytes(page), want);
    }

    // The forms of a file URL that browsers read as a local path.
    void fileUrlForms_data()
    {
        QTest::addColumn<QString>("ref");  // %1: the web directory
        QTest::addColumn<QStringList>("expected");
        const QStringList none{"0|" + kNoErrors};
        QTest::newRow("file:///") << "file://%1/a.gif" << none;
        QTest::newRow("file:/") << "file:%1/a.gif" << none;
        QTest::newRow("file://localhost/") << "file://localhost%1/a.gif" << none;
        QTest::newRow("FILE://LOCALHOST/") << "FILE://LOCALHOST%1/a.gif" << none;
        // The part from # on is no part of the file name, so a.gif is found.
        QTest::newRow("with a fragment") << "file://%1/a.gif#top" << none;
        QTest::newRow("file:/ missing") << "file:%1/gone.gif" << QStringList{missing("%1/gone.gif")};
        // A host other than localhost is not read as a local path. The file is reported as missing
        // under its whole URL, even though a.gif exists in the web directory.
        QTest::newRow("another host") << "file://elsewhere%1/a.gif"
                                      << QStringList{missing("file://elsewhere%1/a.gif")};
    }
    void fileUrlForms()
    {
        QFETCH(QString, ref);
        QFETCH(QStringList, expected);
        write("x.class");
        write("a.gif");
        QStringList want;
        for (const QString &e : expected)
            want << QString(e).replace(QStringLiteral("%1"), root);
        QCOMPARE(check(QStringLiteral("<applet code=x.class><param value=\"%1\"></applet>")
                           .arg(QString(ref).replace(QStringLiteral("%1"), root))),
                 want);
    }

    // A page full of missing files: a box for each, and the user ends the
    // run at any box with Cancel; OK goes on.
    void cancelEndsTheCheck()
    {
        QByteArray page = "<applet code=x.class>";
        for (int i = 0; i < 200; ++i)
            page += "<param value=gone" + QByteArray::number(i) + ".gif>";
        page += "</applet>";
        write("x.class");
        // The answers are used up in order, one for each box. The third ends the run, so gone3.gif
        // to gone199.gif are never reported and no closing message follows.
        f->messages.answers = {Msg::Ok, Msg::Ok, Msg::Cancel};
        const QStringList msgs = checkBytes(page);
        QCOMPARE(msgs, (QStringList{missing(root + "/gone0.gif"), missing(root + "/gone1.gif"),
                                    missing(root + "/gone2.gif")}));
    }

    // The same with the real message boxes: OK is clicked, then Escape pressed.
    void escapeEndsTheCheck()
    {
        QByteArray page = "<applet code=x.class>";
        for (int i = 0; i < 200; ++i)
            page += "<param value=gone" + QByteArray::number(i) + ".gif>";
        page += "</applet>";
        write("x.class");
        // The page is written and checked by hand here, because checkBytes() returns recorded
        // messages and this test reads the texts off the real boxes.
        write("page.htm", page);
        SetMessageHandler({});  // real boxes from here on
        QStringList seen;
        // The click on Check-It blocks while a box is open. The timer still fires, since a modal
        // box runs its own event loop, and so it can answer the box from inside that call.
        QTimer answerer;
        QObject::connect(&answerer, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // A tick can come when no box is up, or when one is not visible yet or is closing.
            // Skipping those ticks keeps each box from being counted twice.
            if (!box || !box->isVisible())
                return;
            seen << box->text();
            if (seen.size() == 1) {
                QAbstractButton *ok = nullptr;
                for (QAbstractButton *b : box->buttons())
                    if (b->text() == QLatin1String("OK"))
                        ok = b;
                QVERIFY(ok);
                QTest::mouseClick(ok, Qt::LeftButton);
            } else {
                // Escape counts as the Cancel button of a message box. If it did not end the run,
                // further boxes would come and be added to seen, and the comparison at the end
                // would fail.
                QTest::keyClick(box, Qt::Key_Escape);
            }
        });
        answerer.start(20);
        DialogAnswer answer;
        answer.path = QDir(root).filePath(QStringLiteral("page.htm"));
        f->w->cmdCheckIt_Click();
        answerer.stop();
        QCOMPARE(seen, (QStringList{kMissing.arg(root + "/gone0.gif"), kMissing.arg(root + "/gone1.gif")}));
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
        // x.class does not exist here either and gets its own message after this one, so only the
        // first message is compared.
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
        // The dialog is answered with "index", and no file of that name exists. The message about
        // gone.class shows that index.htm was opened and read in its place.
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
        // Exactly one message: after a page that cannot be read, the closing "no errors" message
        // must not follow.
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
        // The messages do not matter here. x.class is left out on purpose of the files on disk,
        // and the listing below also shows that looking for it did not create it.
        check(page);
        QDir dir(root);
        // entryList() sorts by name, so the order of the expected list is fixed. It also needs the
        // web directory to have been empty at the start of the test.
        QCOMPARE(dir.entryList(QDir::Files), (QStringList{"a.gif", "page.htm"}));
        QFile file(dir.filePath("page.htm"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()), page);
    }
};

QTEST_MAIN(TestPageCheck)
#include "tst_pagecheck.moc"
