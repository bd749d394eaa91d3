// Path and file helpers on real directories made by the test.
#include "shell/files.h"
#include "shell/globals.h"
#include "shell/utility.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

// Runs table-driven checks of the shell's path functions, many of them against files that really
// exist. Qt Test calls initTestCase first, which builds the shared folder tree; after that a slot
// ending in _data fills a table and the slot of the same name runs once per row. Rows write %W for
// the web folder and %T for the temporary root, and the test slot puts the real paths in before it
// calls the function under test. realFolder is the exception for %T: it builds a separate tree for
// each row and uses that as the root.
class TestFiles : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;
    QString web;  // an existing directory with a.gif, index.htm, page.html, my.page.htm

    // WriteOnly creates the file or empties an old one, and the QFile destructor closes it, so the
    // single byte is on disk when touch returns. A failed QVERIFY returns from touch only: the
    // failure is recorded, but the caller runs on.
    static void touch(const QString &path)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }

private slots:
    void initTestCase()
    {
        // Nothing below can work without the temporary folder. A failure in initTestCase makes Qt
        // Test skip the test slots.
        QVERIFY(tmp.isValid());
        web = tmp.filePath(QStringLiteral("web"));
        QVERIFY(QDir().mkpath(web));
        QVERIFY(QDir().mkpath(tmp.filePath(QStringLiteral("my.site"))));
        // The names differ on purpose: Notes.HTM shows that case is ignored, page.html and
        // my.page.htm test the extension length filter, and .hidden.htm must stay out of listings.
        // The listFiles rows spell out the full results, so a new file here changes what they must
        // expect.
        for (const char *n : {"a.gif", "index.htm", "page.html", "my.page.htm", "Notes.HTM", ".hidden.htm"})
            touch(web + QLatin1Char('/') + QLatin1String(n));
        touch(tmp.filePath(QStringLiteral("my.site/anim.vk3")));
        // Names that look like pattern syntax or list separators, and colons
        // in directory and file names.
        QVERIFY(QDir().mkpath(tmp.filePath(QStringLiteral("odd"))));
        // a[1].gif and a1.gif form a pair: read as a pattern with a set, the first name would
        // match the second file. clip.htm:12 is a real file whose name ends like a line suffix.
        for (const char *n : {"a[1].gif", "a1.gif", "x,y.htm", "z.htm", "clip.htm:12"})
            touch(tmp.filePath(QStringLiteral("odd/") + QLatin1String(n)));
        // The colon folders serve the lineSuffix rows, where a colon before the last "/" must
        // survive.
        QVERIFY(QDir().mkpath(tmp.filePath(QStringLiteral("d:x"))));
        QVERIFY(QDir().mkpath(tmp.filePath(QStringLiteral("site:v2"))));
        touch(tmp.filePath(QStringLiteral("d:x/a.gif")));
        touch(tmp.filePath(QStringLiteral("site:v2/index.htm")));
    }

    void existence_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("pathExists");
        QTest::addColumn<bool>("fileExists");
        QTest::newRow("empty") << QString() << false << false;
        QTest::newRow("directory") << QStringLiteral("%W") << true << false;
        QTest::newRow("directory/") << QStringLiteral("%W/") << true << false;
        QTest::newRow("file") << QStringLiteral("%W/a.gif") << true << true;
        QTest::newRow("missing file") << QStringLiteral("%W/b.gif") << false << false;
        // A pattern counts as an existing path when some entry matches it, here a.gif, but it is
        // never an existing file, since no file bears that literal name.
        QTest::newRow("pattern with match") << QStringLiteral("%W/*.gif") << true << false;
        QTest::newRow("pattern without match") << QStringLiteral("%W/*.png") << false << false;
        // The two functions disagree here: PathExists does not report a hidden entry, while
        // FileExists finds it.
        QTest::newRow("hidden entry") << QStringLiteral("%W/.hidden.htm") << false << true;
        QTest::newRow("root") << QStringLiteral("/") << true << false;
    }
    void existence()
    {
        QFETCH(QString, path);
        QFETCH(bool, pathExists);
        QFETCH(bool, fileExists);
        path.replace(QStringLiteral("%W"), web);
        QCOMPARE(PathExists(path), pathExists);
        QCOMPARE(FileExists(path), fileExists);
    }

    void bareNameLooksInProgramDir()
    {
        ProgramDirFixture dir;
        // The file is created by full path and then asked for by bare name. The second check makes
        // sure that a bare name is not simply reported as found.
        touch(dir.file(QStringLiteral("velkfile.txt")));
        QVERIFY(FileExists(QStringLiteral("velkfile.txt")));
        QVERIFY(!FileExists(QStringLiteral("no-such-velk-file.txt")));
    }

    void extension_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("stripped");
        // A dot in a directory name never splits the path.
        QTest::newRow("dotted directory") << "/home/u/my.site/anim.gif" << "gif" << "/home/u/my.site/anim";
        QTest::newRow("dotted directory, no extension") << "/home/u/my.site/anim" << "" << "/home/u/my.site/anim";
        // Both functions split at the first dot after the last "/", so "my.anim.gif" gives
        // "anim.gif" and "my". LastExtension follows the other rule.
        QTest::newRow("first dot of the name") << "/p/my.anim.gif" << "anim.gif" << "/p/my";
        QTest::newRow("no dot") << "anim" << "" << "anim";
        // An empty extension does not mean that the stripped path equals the input: the closing
        // dot is removed as well.
        QTest::newRow("dot at the end") << "anim." << "" << "anim";
        QTest::newRow("leading dot") << ".gif" << "gif" << "";
        QTest::newRow("empty") << "" << "" << "";
        QTest::newRow("pattern") << "/web/*.htm" << "htm" << "/web/*";
    }
    void extension()
    {
        QFETCH(QString, path);
        QFETCH(QString, extension);
        QFETCH(QString, stripped);
        QCOMPARE(GetExtension(path), extension);
        QCOMPARE(StripExtension(path), stripped);
    }

    // The extension that decides a file's type is the last one.
    void lastExtension_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("extension");
        // GetExtension's first-dot rule would give "v2.vkr" for this name; the text after the last
        // dot is "vkr".
        QTest::newRow("two dots") << "/p/anim.v2.vkr" << "vkr";
        QTest::newRow("dotted name, vk3") << "/p/my.anim.vk3" << "vk3";
        QTest::newRow("one dot") << "/p/anim.gif" << "gif";
        QTest::newRow("dotted directory, no extension") << "/p/my.site/anim" << "";
        // Only the name part is searched, so the ".vkr" of the folder has no say in the type.
        QTest::newRow("dotted directory") << "/p/my.vkr/new.vk3" << "vk3";
        QTest::newRow("dot at the end") << "anim." << "";
        QTest::newRow("bare name") << "a.b.c" << "c";
        QTest::newRow("empty") << "" << "";
    }
    void lastExtension()
    {
        QFETCH(QString, path);
        QFETCH(QString, extension);
        QCOMPARE(LastExtension(path), extension);
    }

    void fileName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("full") << "/web/a.gif" << "a.gif";
        QTest::newRow("bare") << "a.gif" << "a.gif";
        // A closing "/" leaves no name, even though the path names a folder.
        QTest::newRow("directory/") << "/web/" << "";
        QTest::newRow("root") << "/" << "";
        QTest::newRow("empty") << "" << "";
    }
    void fileName()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(GetFileName(path), name);
    }

    void directory_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("directory");
        QTest::newRow("existing file") << "%W/a.gif" << "%W";
        QTest::newRow("missing file") << "%W/zz.gif" << "%W";
        // The root keeps its "/", so a file at the root can be told from a bare name, which has an
        // empty directory.
        QTest::newRow("file at the root") << "/a.gif" << "/";
        QTest::newRow("root") << "/" << "/";
        QTest::newRow("bare name") << "a.gif" << "";
        QTest::newRow("empty") << "" << "";
        // An existing directory is its own directory, with or without the closing "/"; its last
        // part is not cut off as a file name would be.
        QTest::newRow("existing directory") << "%W" << "%W";
        QTest::newRow("existing directory/") << "%W/" << "%W";
        QTest::newRow("missing directory/") << "%T/nothere/" << "%T/nothere";
        QTest::newRow("pattern") << "%W/*.gif" << "%W";
        // This pattern matches a.gif and comes back whole. The row above also matches, yet is cut
        // to %W, and the row below matches nothing and is cut too.
        QTest::newRow("pattern matching, inner star") << "%W/a*.gif" << "%W/a*.gif";
        QTest::newRow("pattern not matching") << "%W/q*.gif" << "%W";
        QTest::newRow("dotted directory") << "%T/my.site/anim.vk3" << "%T/my.site";
    }
    void directory()
    {
        QFETCH(QString, path);
        QFETCH(QString, directory);
        // The loop goes over pointers so that replace changes the two fetched strings themselves.
        for (QString *s : {&path, &directory}) {
            s->replace(QStringLiteral("%W"), web);
            s->replace(QStringLiteral("%T"), tmp.path());
        }
        QCOMPARE(GetDirectory(path), directory);
    }

    // A folder reached through a symbolic link gives its real path; the
    // name after the last "/" stays, whether it exists or not.
    void realFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("real");
        QTest::newRow("through the link") << "%T/link/show.vk3" << "%T/real/deep/show.vk3";
        QTest::newRow("below the link") << "%T/link/sub/a.gif" << "%T/real/deep/sub/a.gif";
        // Only the folder part is resolved. Here the link is the last part of the path, so it
        // stays as written.
        QTest::newRow("the link itself is a name") << "%T/link" << "%T/link";
        QTest::newRow("real folder") << "%T/real/deep/x.gif" << "%T/real/deep/x.gif";
        QTest::newRow("missing folder") << "%T/none/x.gif" << "%T/none/x.gif";
        QTest::newRow("bare name") << "x.gif" << "x.gif";
    }
    void realFolder()
    {
        QFETCH(QString, path);
        QFETCH(QString, real);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("real/deep/sub")));
        // QFile::link takes the existing target first and the name of the new link second.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("real/deep")), dir.filePath(QStringLiteral("link"))));
        // The temporary folder may itself lie behind a symbolic link. RealFolderPath would resolve
        // that too, so the expected paths must start from the canonical root.
        const QString root = QFileInfo(dir.path()).canonicalFilePath();
        for (QString *s : {&path, &real})
            s->replace(QStringLiteral("%T"), root);
        QCOMPARE(RealFolderPath(path), real);
    }

    void join_data()
    {
        QTest::addColumn<QString>("dir");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("joined");
        QTest::newRow("plain") << "/web" << "a.gif" << "/web/a.gif";
        QTest::newRow("dir/") << "/web/" << "a.gif" << "/web/a.gif";
        QTest::newRow("/name") << "/web" << "/a.gif" << "/web/a.gif";
        QTest::newRow("dir/ and /name") << "/web/" << "/a.gif" << "/web/a.gif";
        QTest::newRow("root") << "/" << "temp" << "/temp";
        // No separator is added to an empty directory; otherwise the relative name would turn into
        // a path at the root.
        QTest::newRow("empty dir") << "" << "a.gif" << "a.gif";
        QTest::newRow("empty name") << "/web" << "" << "/web/";
        QTest::newRow("name is the separator") << "/web/" << "/" << "/web/";
        // One "/" is dropped from the name and the other stays: "/web/" and "//a.gif" give
        // "/web//a.gif".
        QTest::newRow("only one separator removed") << "/web/" << "//a.gif" << "/web//a.gif";
    }
    void join()
    {
        QFETCH(QString, dir);
        QFETCH(QString, name);
        QFETCH(QString, joined);
        QCOMPARE(JoinPath(dir, name), joined);
    }

    void url_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("local");
        QTest::newRow("plain") << "file:///home/u/web/a.gif" << "/home/u/web/a.gif";
        // Percent codes are not decoded, so "%20" stays three characters of the name.
        QTest::newRow("percent kept") << "file:///web/my%20a.gif" << "/web/my%20a.gif";
        QTest::newRow("quoted") << "\"file:///web/a.gif\"" << "/web/a.gif";
        // No drives here: a "|" is a character of the name.
        QTest::newRow("bar kept") << "file:///C|/web/a.gif" << "/C|/web/a.gif";
        QTest::newRow("bar in a name") << "\"file:///web/a|b.gif\"" << "/web/a|b.gif";
        QTest::newRow("not a file URL") << "http://host/a.gif" << "http://host/a.gif";
        // Quotes are removed only together with a file URL; other text comes back untouched,
        // quotes included.
        QTest::newRow("quoted, not a file URL") << "\"a.gif\"" << "\"a.gif\"";
    }
    void url()
    {
        QFETCH(QString, url);
        QFETCH(QString, local);
        QCOMPARE(UrlToLocalPath(url), local);
    }

    void resolve_data()
    {
        QTest::addColumn<QString>("doc");
        QTest::addColumn<QString>("ref");
        QTest::addColumn<QString>("resolved");
        QTest::addColumn<QString>("refAfter");
        QTest::newRow("up one") << "/web/pages/index.htm" << "../images/a.gif" << "/web/images/a.gif" << "../images/a.gif";
        QTest::newRow("bare name") << "/web/pages/index.htm" << "a.gif" << "/web/pages/a.gif" << "a.gif";
        // A leading "/" does not mean the root: the reference is still taken from the document's
        // folder.
        QTest::newRow("leading slash") << "/web/pages/index.htm" << "/a.gif" << "/web/pages/a.gif" << "/a.gif";
        // Steps above the root are dropped: the document lies in "/", so both "../" have no effect
        // and "/a.gif" remains.
        QTest::newRow("above the root") << "/index.htm" << "../../a.gif" << "/a.gif" << "../../a.gif";
        QTest::newRow("quoted") << "/web/index.htm" << "\"images/a.gif\"" << "/web/images/a.gif" << "images/a.gif";
    }
    void resolve()
    {
        QFETCH(QString, doc);
        QFETCH(QString, ref);
        QFETCH(QString, resolved);
        QFETCH(QString, refAfter);
        // The call may change ref itself, so ref is compared only afterwards. In the quoted row it
        // loses its quotes; in the others it keeps its text.
        QCOMPARE(ResolveRelativePath(doc, ref), resolved);
        QCOMPARE(ref, refAfter);
    }

    void listFiles_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("joined");
        // Pattern matching ignores case; "*.htm" keeps three-letter extensions only.
        QTest::newRow("length filter") << "%W/*.htm" << "index.htm,Notes.HTM";
        // The order ignores case too: Notes.HTM stands between my.page.htm and page.html, where a
        // plain character sort would put it first.
        QTest::newRow("everything") << "%W/*.*" << "a.gif,index.htm,my.page.htm,Notes.HTM,page.html";
        QTest::newRow("dotted directory") << "%T/my.site/*.vk3" << "anim.vk3";
        QTest::newRow("no match") << "%W/*.png" << "";
        // The NUL is added as a QChar because a plain C string would end there and never carry
        // "junk" into the call.
        QTest::newRow("cut at NUL") << QStringLiteral("%W/*.gif") + QChar(0) + QStringLiteral("junk") << "a.gif";
        // "[" and "]" are characters of the name, not a set.
        QTest::newRow("brackets, literal") << "%T/odd/a[1].gif" << "a[1].gif";
        QTest::newRow("brackets and a star") << "%T/odd/a[1]*" << "a[1].gif";
        QTest::newRow("brackets are no set") << "%T/odd/[ab]*" << "";
        QTest::newRow("star matches brackets") << "%T/odd/a*.gif" << "a1.gif,a[1].gif";
    }
    void listFiles()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, joined);
        pattern.replace(QStringLiteral("%W"), web);
        pattern.replace(QStringLiteral("%T"), tmp.path());
        // The old entry shows what happens to the list: a match replaces its contents rather than
        // adding to them, and no match leaves it alone.
        QStringList names{QStringLiteral("before")};
        QCOMPARE(ListFiles(pattern, names), joined);
        if (joined.isEmpty())
            QCOMPARE(names, QStringList{QStringLiteral("before")});  // left as it was
        else
            QCOMPARE(names.join(QLatin1Char(',')), joined);
    }

    // A comma in a name is part of it: the list holds each file once.
    void listFilesKeepsCommas()
    {
        QStringList names;
        // The joined text alone is ambiguous, as splitting it at commas would give three names.
        // The check on names proves that there are two.
        QCOMPARE(ListFiles(tmp.filePath(QStringLiteral("odd/*.htm")), names), QStringLiteral("x,y.htm,z.htm"));
        QCOMPARE(names, (QStringList{QStringLiteral("x,y.htm"), QStringLiteral("z.htm")}));
    }

    void patternsTreatBracketsAsCharacters_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("exists");
        QTest::newRow("brackets and a star") << "%T/odd/a[1]*.gif" << true;
        // As a set, "[12]" would match a1.gif. Read literally, the name belongs to no file.
        QTest::newRow("brackets are no set") << "%T/odd/a[12].gif" << false;
        QTest::newRow("set of the first letter") << "%T/odd/[a]*" << false;
        // The question marks stand for "[" and "]" in a[1].gif. a1.gif cannot match, because its
        // third character is a dot and not "1".
        QTest::newRow("question mark") << "%T/odd/a?1?.gif" << true;
    }
    void patternsTreatBracketsAsCharacters()
    {
        QFETCH(QString, path);
        QFETCH(bool, exists);
        path.replace(QStringLiteral("%T"), tmp.path());
        QCOMPARE(PathExists(path), exists);
    }

    // A ":number" suffix goes only at the end of the file name and only when
    // the text names no file; a colon is a legal character here.
    void lineSuffix_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("stripped");
        // No file is called "z.htm:12", so the suffix goes; clip.htm:12 further down exists and
        // keeps its ending.
        QTest::newRow("absolute, number") << "%T/odd/z.htm:12" << "%T/odd/z.htm";
        QTest::newRow("relative, number") << "web/a.htm:12" << "web/a.htm";
        QTest::newRow("blank before the number") << "a.htm: 3" << "a.htm";
        QTest::newRow("colon in a directory") << "%T/d:x/a.gif" << "%T/d:x/a.gif";
        QTest::newRow("colon in a directory, missing file") << "/x/d:x/a.gif" << "/x/d:x/a.gif";
        QTest::newRow("site:v2 directory") << "%T/site:v2/index.htm" << "%T/site:v2/index.htm";
        QTest::newRow("site:v2 directory, number") << "%T/site:v2/index.htm:7" << "%T/site:v2/index.htm";
        QTest::newRow("existing file named so") << "%T/odd/clip.htm:12" << "%T/odd/clip.htm:12";
        // Only one suffix is taken off: ":3" goes and ":x" stays, being no number.
        QTest::newRow("last colon counts") << "/web/a.htm:x:3" << "/web/a.htm:x";
        // Only a number above zero counts as a line, so ":0" and ":-2" remain part of the name.
        QTest::newRow("zero") << "/web/a.htm:0" << "/web/a.htm:0";
        QTest::newRow("negative") << "a.htm:-2" << "a.htm:-2";
        QTest::newRow("text") << "a.htm:x" << "a.htm:x";
        QTest::newRow("digits then letters") << "a.htm:3rd" << "a.htm:3rd";
        // Removing the suffix would leave "/web/" with no file name, so the text is kept.
        QTest::newRow("nothing before the colon") << "/web/:12" << "/web/:12";
        QTest::newRow("no colon") << "/web/a.htm" << "/web/a.htm";
    }
    void lineSuffix()
    {
        QFETCH(QString, path);
        QFETCH(QString, stripped);
        path.replace(QStringLiteral("%T"), tmp.path());
        stripped.replace(QStringLiteral("%T"), tmp.path());
        QCOMPARE(StripLineSuffix(path), stripped);
    }
};

// The guiless main creates a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestFiles)
#include "tst_files.moc"
