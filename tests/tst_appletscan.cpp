// The collector of applet file references and the page reader.
#include "publish/appletscan.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Ends the generated rows and the long ones. The row of 40,000 names opens with a lower-case tag
// and closes with this one, so it mixes letter cases.
const QString kEnd = QStringLiteral("</APPLET>\r\n");

// The two-argument arg() fills both places in one pass, so a "%1" inside value would stay as text.
// Nothing is escaped here: a quote or & in value goes into the page raw.
QString param(const QString &name, const QString &value)
{
    return QStringLiteral("<param name=\"%1\" value=\"%2\">\r\n").arg(name, value);
}
} // namespace

// QtTest runs each *_data slot first and then its partner once per row. AppletRefs is global and
// outlives a slot, so a slot that fills it has to empty it again.
class TestAppletScan : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a page with the exact list expected, order included: the files named in an
    // applet's parameters in page order, then its class, then its archives.
    void collect_data()
    {
        // Column names and types must match the QFETCH calls in collect(), and each row streams
        // its values in this order.
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("refs");

        // The text the applet generator writes.
        const QString generated = QStringLiteral("<APPLET CodeBase=\"classes\" Code=\"mova3simple.class\" WIDTH=120 HEIGHT=80>\r\n"
                                                 "<param name=\"name\" value=\"velk\" > \r\n"
                                                 "Animation created by the Velk Animator.\r\n")
            + param("num_sprites", "1") + param("background", "pics/back.jpg")
            + param("imagelist_0", "frames/a.gif, frames/b.gif") + param("URL_0", "http://example.com/x.html")
            + param("startpos_0", "0,0") + param("soundtrack_0", "intro.au") + kEnd;
        // The class comes last although its tag comes first, and the code base is put before the
        // class only. "velk", "1" and "0,0" name no file, and the URL_0 link is a web address.
        QTest::newRow("generated page")
            << generated
            << QStringList{"pics/back.jpg", "frames/a.gif", "frames/b.gif", "intro.au", "classes/mova3simple.class"};
        // Without a code base the class name stands alone, with no slash in front.
        QTest::newRow("no code base") << QStringLiteral("<APPLET Code=\"mova3simple.class\">") + param("i", "a.gif") + kEnd
                                      << QStringList{"a.gif", "mova3simple.class"};

        // Letter case of names: HTML ignores it; references keep theirs.
        QTest::newRow("capital attribute names")
            << "<APPLET CODE=\"X.class\" CODEBASE=\"Cls\"><PARAM NAME=p VALUE=\"P.gif\"></APPLET>"
            << QStringList{"P.gif", "Cls/X.class"};
        QTest::newRow("lower-case tags") << "<applet code=x.class><param name=p value=a.gif></applet>"
                                         << QStringList{"a.gif", "x.class"};
        QTest::newRow("extension in capitals") << "<applet code=x.class><param value=\"A.GIF\"></applet>"
                                               << QStringList{"A.GIF", "x.class"};
        // An applet without parameters still yields its class.
        QTest::newRow("without the word value") << "<APPLET Code=\"x.class\"></APPLET>" << QStringList{"x.class"};

        // Quotes and the ends of values.
        QTest::newRow("single quotes, blanks inside") << "<applet code='x.class'><param value='my pic.gif'></applet>"
                                                      << QStringList{"my pic.gif", "x.class"};
        // The > must not become part of the value: "pic.gif>" no longer ends in a known extension
        // and the picture would be lost.
        QTest::newRow("unquoted value ends at >") << "<applet code=x.class><param name=p value=pic.gif></applet>"
                                                  << QStringList{"pic.gif", "x.class"};
        QTest::newRow("unquoted value ends at a blank") << "<applet code=x.class ><param value=pic.gif name=p></applet>"
                                                        << QStringList{"pic.gif", "x.class"};
        // Blanks are skipped on both sides of the equals sign, and the quoted " a.gif " is
        // trimmed.
        QTest::newRow("blanks around =") << "<applet code = \"x.class\"><param value = \" a.gif \"></applet>"
                                         << QStringList{"a.gif", "x.class"};
        // + binds tighter than <<, so the page is joined in full before it goes into the row.
        QTest::newRow("attribute over lines") << "<APPLET\r\n  Code=\"x.class\"\r\n  WIDTH=1>" + param("i", "a.gif") + kEnd
                                              << QStringList{"a.gif", "x.class"};

        // Lists in a value.
        QTest::newRow("comma list") << "<applet code=x.class><param value=\"a.gif, b.gif ,c.jpg,d.jpeg\"></applet>"
                                    << QStringList{"a.gif", "b.gif", "c.jpg", "d.jpeg", "x.class"};
        QTest::newRow("class names listed") << "<applet code=x.class><param value=\"p.class,q.class\"></applet>"
                                            << QStringList{"p.class", "q.class", "x.class"};
        // The list splits into "a.gif", "10", an empty piece and "b.au"; the middle two are
        // dropped without ending the list.
        QTest::newRow("numbers in a list are no files") << "<applet code=x.class><param value=\"a.gif,10,,b.au\"></applet>"
                                                        << QStringList{"a.gif", "b.au", "x.class"};
        // "gif" has no dot, "a.gifs" only begins with a known extension, and the last parameter
        // has no value attribute at all.
        QTest::newRow("values naming no file") << "<applet code=x.class><param value=\"True\"><param value=\"gif\">"
                                                  "<param value=\"a.gifs\"><param value=\"\"><param name=n></applet>"
                                               << QStringList{"x.class"};
        // The text ends in .gif, so the extension alone does not decide; the mailto scheme rules
        // it out.
        QTest::newRow("mailto") << "<applet code=x.class><param value=\"mailto:me@x.org?a.gif\"></applet>"
                                << QStringList{"x.class"};

        // Web addresses name no local file; file URLs and relative steps stay as written.
        QTest::newRow("web addresses left out")
            << "<applet code=x.class><param value=\"http://h/a.gif, pics/b.gif, HTTPS://h/c.jpg, ftp://h/d.au\"></applet>"
            << QStringList{"pics/b.gif", "x.class"};
        // Joined to this code base the class becomes a web address and is dropped, while a.gif,
        // relative to the page, stays.
        QTest::newRow("web code base") << "<applet codebase=\"http://h/cls/\" code=x.class><param value=a.gif></applet>"
                                       << QStringList{"a.gif"};
        // This code base has no slash at its end, so one is put in before x.class. The next row's
        // "../cls/" has its own and gets no second.
        QTest::newRow("file URLs") << "<applet codebase=\"file:///home/u/cls\" code=x.class>"
                                      "<param value=\"file:///home/u/web/a.gif\"></applet>"
                                   << QStringList{"file:///home/u/web/a.gif", "file:///home/u/cls/x.class"};
        QTest::newRow("relative steps") << "<applet codebase=\"../cls/\" code=x.class><param value=\"../img/a.gif\"></applet>"
                                        << QStringList{"../img/a.gif", "../cls/x.class"};
        QTest::newRow("code base of the page itself") << "<applet codebase=\"./\" code=x.class></applet>"
                                                      << QStringList{"x.class"};

        // Character references, as the generator writes & < > " in values.
        QTest::newRow("entities") << "<applet codebase=\"R&amp;D\" code=x.class>"
                                     "<param value=\"a&amp;b.gif, &quot;q&quot;.gif, &#97;.gif, &#x62;.jpg, &lt;c&gt;.au\"></applet>"
                                  << QStringList{"a&b.gif", "\"q\".gif", "a.gif", "b.jpg", "<c>.au", "R&D/x.class"};
        // An unknown name, a missing semicolon, the null character and a surrogate stay as
        // written. "z&" has no extension and so is not listed; it takes the decoder to an & that
        // is the value's last character.
        QTest::newRow("unknown or unfinished entities kept")
            << "<applet code=x.class><param value=\"&copy;.gif, a&amp.gif, &#0;.gif, &#xD800;.gif, z&\"></applet>"
            << QStringList{"&copy;.gif", "a&amp.gif", "&#0;.gif", "&#xD800;.gif", "x.class"};
        // Only the last & of "&&&amp;" starts a reference, which gives "&&&.gif". The emoji
        // decodes from &#x1F600; but the same number padded with zeros is left as text.
        QTest::newRow("runs of & and the longest reference")
            << "<applet code=x.class><param value=\"&&&amp;.gif, &#x1F600;.gif, &#x0001F600;.gif, &;.gif\"></applet>"
            << QStringList{"&&&.gif", QString::fromUtf8("\xF0\x9F\x98\x80.gif"), "&#x0001F600;.gif", "&;.gif", "x.class"};
        // A decoder that searched for the distant semicolon again from each & would take about
        // 400,000 × 400,000 / 2, or 80 billion, steps on this value.
        const QString amps(400000, QLatin1Char('&'));
        QTest::newRow("a value of 400,000 &") << "<applet code=x.class><param value=\"" + amps + "&amp;a.gif\"></applet>"
                                              << QStringList{amps + "&a.gif", "x.class"};

        // Archives, relative to the code base.
        QTest::newRow("archive") << "<applet codebase=cls code=x.class archive=\"lib/a.jar, b.jar\"></applet>"
                                 << QStringList{"cls/x.class", "cls/lib/a.jar", "cls/b.jar"};

        // Attribute names are whole names.
        QTest::newRow("Code before Codebase") << "<APPLET Code=\"x.class\" Codebase=\"cls\"></APPLET>"
                                              << QStringList{"cls/x.class"};
        // Searching for "code" or "value" as plain text would hit xcode and myvalue first and give
        // a.class and b.gif.
        QTest::newRow("names inside other names") << "<applet xcode=a.class code=x.class><param myvalue=b.gif value=c.gif>"
                                                     "</applet>"
                                                  << QStringList{"c.gif", "x.class"};

        // Several applets.
        QTest::newRow("two applets, repeats once")
            << "<applet code=x.class><param value=\"a.gif,b.gif\"></applet><p>"
               "<applet code=y.class><param value=\"b.gif,c.gif\"><param value=x.class></applet>"
            << QStringList{"a.gif", "b.gif", "x.class", "c.gif", "y.class"};

        // Malformed pages.
        QTest::newRow("no end tag") << "<applet code=x.class><param value=a.gif>" << QStringList{"a.gif", "x.class"};
        // The second opening tag ends the first applet, which is why a.class comes before q.gif
        // and not after it.
        QTest::newRow("applet left open before the next")
            << "<applet code=a.class><param value=p.gif><applet code=b.class><param value=q.gif></applet>"
            << QStringList{"p.gif", "a.class", "q.gif", "b.class"};
        // An end tag with no applet open is passed over, and the parameter after it belongs to no
        // applet.
        QTest::newRow("stray end tag first") << "</APPLET><param value=a.gif><APPLET code=x.class></APPLET>"
                                             << QStringList{"x.class"};
        QTest::newRow("parameters outside an applet") << "<param value=a.gif><applet code=x.class></applet><param value=b.gif>"
                                                      << QStringList{"x.class"};
        QTest::newRow("the word APPLET in text") << "APPLET value=a.gif </APPLET>" << QStringList{};
        QTest::newRow("commented out") << "<!-- <applet code=old.class></applet> --><applet code=x.class></applet>"
                                       << QStringList{"x.class"};
        // An unclosed comment hides the rest of the page, so the applet inside it is not
        // collected.
        QTest::newRow("comment never closed") << "<!-- <applet code=old.class></applet>" << QStringList{};
        QTest::newRow("< as text") << "a < b <> <3 <applet code=x.class></applet>" << QStringList{"x.class"};
        // Pairing quotes strictly would run the value on to the quote before a.gif and swallow the
        // parameter. The value stops at the > instead.
        QTest::newRow("unclosed quote ends with the tag") << "<applet code=\"x.class>\r\n<param value=\"a.gif\">"
                                                          << QStringList{"a.gif", "x.class"};
        QTest::newRow("quote open to the end") << "<applet code=\"x.class" << QStringList{"x.class"};
        QTest::newRow("page ends in the tag") << "<applet code=" << QStringList{};
        // The last character is a <, so there is no character after it to look at.
        QTest::newRow("page ends after <") << "<applet code=x.class></applet><" << QStringList{"x.class"};
        QTest::newRow("empty page") << "" << QStringList{};
        // A slash touching an unquoted value belongs to it, hence "x.class/"; after a blank it is
        // skipped, hence "a.gif". The code value is listed even though it no longer ends in
        // .class.
        QTest::newRow("stray = and slashes") << "<applet = / code=x.class/ ><param / value=a.gif /></applet>"
                                             << QStringList{"a.gif", "x.class/"};

        // Positions beyond any 16-bit count.
        QString big = QStringLiteral("<APPLET Code=\"x.class\">\r\n");
        // The 2,000 lines with four-digit numbers have 35 characters each, 70,000 together, so
        // far.gif lies beyond position 65,535.
        for (int i = 0; i < 3000; ++i)
            big += param(QStringLiteral("p%1").arg(i), QStringLiteral("%1").arg(i));
        big += param("last", "far.gif") + kEnd;
        QTest::newRow("far into a long block") << big << QStringList{"far.gif", "x.class"};

        // Tens of thousands of names, each collected once at its first place.
        QString many = QStringLiteral("<applet codebase=\"") + QStringLiteral("./").repeated(50000)
            + QStringLiteral("cls\" code=x.class>\r\n");
        QStringList manyRefs;
        for (int i = 0; i < 20000; ++i) {
            // For i = 5 the value is "f5.gif, f2.gif", and f2.gif was already named at i = 2.
            many += param(QStringLiteral("p%1").arg(i), QStringLiteral("f%1.gif, f%2.gif").arg(i).arg(i / 2));
            // i / 2 is never above i, so the second name is a repeat each time and only the first
            // is expected: 20,000 of 40,000.
            manyRefs << QStringLiteral("f%1.gif").arg(i);
        }
        // The 50,000 "./" steps in the code base reduce to nothing, leaving plain "cls/".
        manyRefs << QStringLiteral("cls/x.class");
        QTest::newRow("40,000 names, half of them repeats") << many + kEnd << manyRefs;
    }
    void collect()
    {
        QFETCH(QString, html);
        QFETCH(QStringList, refs);
        // Comparing the lists checks their length and order as well as the names.
        QCOMPARE(CollectAppletRefs(html), refs);
    }

    // ScanAppletTags adds to the global AppletRefs without emptying it, so what is already there
    // keeps its place and is not listed twice.
    void scanAppendsUniqueRefs()
    {
        AppletRefs = QStringList{"a.gif"};
        ScanAppletTags(QStringLiteral("<applet code=x.class><param value=\"a.gif, b.gif\"></applet>"));
        // The extra parentheses keep the macro from taking the commas in the braces as separators
        // between its arguments.
        QCOMPARE(AppletRefs, (QStringList{"a.gif", "b.gif", "x.class"}));
        // An empty reference and one already listed both leave the list at three entries.
        AddUniqueRef(QString());
        AddUniqueRef(QStringLiteral("x.class"));
        QCOMPARE(AppletRefs.size(), 3);

        // Many names, some of them there already.
        AppletRefs = QStringList{"n7.gif", "n3.gif"};
        // The class name is n3.gif, which is in the list from the start, so it adds nothing at the
        // end.
        QString page = QStringLiteral("<applet code=n3.gif>");
        QStringList want = AppletRefs;
        for (int i = 0; i < 30000; ++i) {
            // From i = 20000 on the numbers start again at 0, so the last 10,000 parameters are
            // repeats.
            page += QStringLiteral("<param value=n%1.gif>").arg(i % 20000);
            // n7 and n3 already stand at the front in that order; the other 19,998 names follow,
            // 20,000 in total.
            if (i < 20000 && i != 7 && i != 3)
                want << QStringLiteral("n%1.gif").arg(i);
        }
        ScanAppletTags(page);
        QCOMPARE(AppletRefs, want);
        AppletRefs.clear();
    }

    // Each row gives a file's raw bytes and the text expected from them. Every line comes back
    // ending in CR LF, the last one too.
    void readPage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("CR LF") << QByteArray("a\r\nb") << "a\r\nb\r\n";
        QTest::newRow("CR") << QByteArray("a\rb\r") << "a\r\nb\r\n";
        QTest::newRow("LF") << QByteArray("a\nb\n") << "a\r\nb\r\n";
        // CR LF counts as one break and the lone LF after it as another: three breaks, so two
        // empty lines between a and b.
        QTest::newRow("empty lines kept") << QByteArray("a\r\n\r\n\nb") << "a\r\n\r\n\r\nb\r\n";
        // An empty file has no line, so no line end is added.
        QTest::newRow("empty file") << QByteArray() << "";
        // The literal is split after \x9f because the e would otherwise be read as another digit
        // of the hex escape.
        QTest::newRow("UTF-8") << QByteArray("<p>Gr\xc3\xbc\xc3\x9f" "e</p>") << QString::fromUtf8("<p>Grüße</p>\r\n");
        // Bytes that form no valid UTF-8 are read singly: fc gives ü and e4 gives ä, while the
        // pair c3 9f still gives ß.
        QTest::newRow("Latin-1 bytes among UTF-8") << QByteArray("Gr\xfc\xc3\x9f" "e \xe4") << QString::fromUtf8("Grüße ä\r\n");
        QTest::newRow("a cut UTF-8 sequence") << QByteArray("a\xc3") << QString::fromUtf8("aÃ\r\n");
        // Byte a4 is the euro sign in ISO-8859-15 but ¤ in Latin-1, so the result shows that the
        // label was followed.
        QTest::newRow("meta charset") << QByteArray("<meta charset=iso-8859-15>\xa4") << QString::fromUtf8("<meta charset=iso-8859-15>€\r\n");
        QTest::newRow("Latin-1 label reads as windows-1252")
            << QByteArray("<meta http-equiv=content-type content='text/html;charset=ISO-8859-1'>\x80\xe4")
            << QString::fromUtf8("<meta http-equiv=content-type content='text/html;charset=ISO-8859-1'>€ä\r\n");
        QTest::newRow("unknown charset: UTF-8") << QByteArray("<meta charset=nonsense>\xc3\xa4")
                                                << QString::fromUtf8("<meta charset=nonsense>ä\r\n");
        // The byte-order mark wins over the label, under which c3 a4 would give two characters,
        // and it does not appear in the text.
        QTest::newRow("UTF-8 byte-order mark") << QByteArray("\xef\xbb\xbf<meta charset=iso-8859-1>\xc3\xa4")
                                               << QString::fromUtf8("<meta charset=iso-8859-1>ä\r\n");
    }
    void readPage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.htm"));
        QFile f(path);
        // Opened without the Text flag, so line ends reach the disk exactly as the row gives them.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Closing flushes the buffered bytes; ReadPageText opens the file by its path and could
        // otherwise find it short.
        f.close();
        // The earlier content must be replaced, not added to; the empty-file row shows that it is
        // cleared even when nothing is read.
        QString read = QStringLiteral("old");
        QVERIFY(ReadPageText(path, read));
        QCOMPARE(read, text);
    }

    void readPageFails()
    {
        QTemporaryDir dir;
        QString text;
        QVERIFY(!ReadPageText(dir.filePath(QStringLiteral("missing.htm")), text));
        // A path that exists but is a directory must fail as well.
        QVERIFY(!ReadPageText(dir.path(), text));
        QVERIFY(text.isEmpty());
    }

    void localPath_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("ref");
        QTest::addColumn<QString>("path");
        QTest::newRow("beside the page") << "/web/page.htm" << "a.gif" << "/web/a.gif";
        QTest::newRow("subdirectory") << "/web/page.htm" << "images/a.gif" << "/web/images/a.gif";
        // The page's file name is dropped first, leaving /web/sub; the ".." then leads to /web.
        QTest::newRow("up one") << "/web/sub/page.htm" << "../img/a.gif" << "/web/img/a.gif";
        QTest::newRow("up two") << "/web/a/b/page.htm" << "../../a.gif" << "/web/a.gif";
        QTest::newRow("dot steps") << "/web/page.htm" << "./img/../a.gif" << "/web/a.gif";
        QTest::newRow("file URL") << "/web/page.htm" << "file:///home/u/a.gif" << "/home/u/a.gif";
        // Steps above the root stay at the root, however many there are.
        QTest::newRow("far above the root") << "/web/a/page.htm" << QStringLiteral("../").repeated(100000) + "x.gif"
                                            << "/x.gif";
        QTest::newRow("file URL in capitals") << "/web/page.htm" << "FILE:///home/u/a.gif" << "/home/u/a.gif";
        QTest::newRow("file:/") << "/web/page.htm" << "file:/home/u/a.gif" << "/home/u/a.gif";
        QTest::newRow("file://localhost/") << "/web/page.htm" << "file://localhost/home/u/a.gif" << "/home/u/a.gif";
        // A file on another host has no local path, so the reference comes back unchanged.
        QTest::newRow("file URL of another host") << "/web/page.htm" << "file://host/home/u/a.gif"
                                                  << "file://host/home/u/a.gif";
        QTest::newRow("fragment") << "/web/page.htm" << "hash#1.gif" << "/web/hash";
        QTest::newRow("query") << "/web/page.htm" << "q?x.gif" << "/web/q";
        // The fragment is cut off before escapes are decoded, so the # made from %23 stays in the
        // file name.
        QTest::newRow("escaped hash") << "/web/page.htm" << "hash%231.gif" << "/web/hash#1.gif";
        // Escapes are decoded once: %25 becomes %, giving "%41". A second pass would turn that
        // into "A".
        QTest::newRow("escaped percent") << "/web/page.htm" << "pct%2541.gif" << "/web/pct%41.gif";
    }
    void localPath()
    {
        QFETCH(QString, page);
        QFETCH(QString, ref);
        QFETCH(QString, path);
        QCOMPARE(RefLocalPath(page, ref), path);
    }
};

// Runs the tests under QCoreApplication, so they need no display; a test using widgets could not
// run here.
QTEST_GUILESS_MAIN(TestAppletScan)
#include "tst_appletscan.moc"
