// File references of the applet text and the temporary directory.
#include "applet/references.h"
#include "project/model.h"
#include "project/rebase.h"
#include "shell/globals.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// The folder has two levels below the root, so a relative reference from it needs at most two
// "../" steps. Nothing creates this file: the rules that use it work on the text of paths alone.
const QString kProject = QStringLiteral("/Web/Anim/show.vk3");

// Opening with WriteOnly empties an existing file, so a second call replaces its contents.
// QVERIFY2 returns from this helper only: the test is marked as failed, but the calling function
// runs on. The file is closed when f goes out of scope, so the bytes are on disk before the
// caller's next step.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(bytes);
}

// A file that cannot be opened and an empty file both give an empty array, so the tests write
// non-empty contents wherever they compare what was copied.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Lists plain files only, sorted by name. Subdirectories do not appear, so tests that care about
// them check separately.
QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files, QDir::Name);
}

} // namespace

// The first tests feed tables of paths to functions that get everything as arguments. The later
// ones build a ProgramDirFixture first, because MakeReference, CopyToTempDir, RefreshProgramFile
// and PrepareTempDir work with the program's directory, its settings file and globals. Qt Test
// calls each _data function before its test and then runs the test once for each row.
class TestReferences : public QObject {
    Q_OBJECT
    QTemporaryDir blankDir_;  // holds "my pics/bg.gif"
public:
    // previewUrlsFromFields_data needs a file that really exists, with a blank in its directory
    // name. It is made here because the constructor runs before any data function, and blankDir_
    // keeps it on disk until the test object goes.
    TestReferences()
    {
        QDir().mkpath(blankDir_.path() + "/my pics");
        QFile f(blankDir_.path() + "/my pics/bg.gif");
        if (f.open(QIODevice::WriteOnly))
            f.write("GIF89a");
    }
private slots:
    // Qt Test calls this after each test function and each data row, also when a check failed and
    // the function returned early. A project path set by one test therefore never reaches the
    // next.
    void cleanup() { DocumentPath.clear(); }

    void referenceRules_data();
    void referenceRules();
    void relativePath_data();
    void relativePath();
    void fileUrl_data();
    void fileUrl();
    void previewUrlsFromFields_data();
    void previewUrlsFromFields();
    void documentPathFromCaption();
    void makeReferenceReadsProjectAndSetting();
    void rebaseForMovedProject_data();
    void rebaseForMovedProject();

    void copyToTempDirGivesEachSourceItsOwnCopy_data();
    void copyToTempDirGivesEachSourceItsOwnCopy();
    void refreshReplacesWithFreshCopy();
    void refreshKeepsTargetWhenProgramCopyMissing();
    void refreshIntoProgramDirKeepsTheFile();
    void prepareCreatesAndFills();
    void prepareEmptiesFilesButKeepsSubdirectories();
    void prepareAtStartUpStopsAtFirstFailure();
};

// The steps up are counted from the project's directory, /Web/Anim. "/Web/Pics/b.gif" shares /Web
// with it, so one "../" is enough; "/Other/Deep/e.gif" shares only the root and needs two.
void TestReferences::referenceRules_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("project");
    QTest::addColumn<bool>("absolute");
    QTest::addColumn<QString>("expected");

    const QString p = kProject;
    QTest::newRow("below the project") << "/Web/Anim/img/a.gif" << p << false << "img/a.gif";
    QTest::newRow("a directory below") << "/Web/Anim/classes" << p << false << "classes";
    QTest::newRow("a sibling directory") << "/Web/Pics/b.gif" << p << false << "../Pics/b.gif";
    QTest::newRow("two steps up") << "/Other/Deep/e.gif" << p << false << "../../Other/Deep/e.gif";
    QTest::newRow("one step up") << "/Web/x.gif" << p << false << "../x.gif";
    QTest::newRow("at the root") << "/x.gif" << p << false << "../../x.gif";
    // Without a closing slash, Anim counts as a name inside /Web, so the way to it is one step up
    // and down again. With the slash, as in a later row, nothing is left to name and the file URL
    // is expected instead.
    QTest::newRow("the project's own directory") << "/Web/Anim" << p << false << "../Anim";
    QTest::newRow("case kept below") << "/Web/Anim/Img/Sub/d.gif" << p << false << "Img/Sub/d.gif";
    QTest::newRow("capitals kept") << "/Web/Anim/IMG/A.GIF" << p << false << "IMG/A.GIF";
    // Letter case decides whether directories match: /web/anim shares nothing with /Web/Anim but
    // the root, hence two steps up.
    QTest::newRow("directories differing by case are others")
        << "/web/anim/Img/d.gif" << p << false << "../../web/anim/Img/d.gif";
    QTest::newRow("blanks in names") << "/Web/Anim/my pics/a b.gif" << p << false << "my pics/a b.gif";
    // The relative path from the project to itself is empty, as relativePath checks, and an empty
    // reference would name nothing. The full file URL takes its place.
    QTest::newRow("the project file itself") << p << p << false << "file:///Web/Anim/show.vk3";
    QTest::newRow("the project directory with a slash") << "/Web/Anim/" << p << false << "file:///Web/Anim/";
    QTest::newRow("already relative, backslashes") << "img\\a.gif" << p << false << "img/a.gif";
    QTest::newRow("already relative") << "img/a.gif" << p << false << "img/a.gif";
    QTest::newRow("a file URL") << "file:///Art/c.gif" << p << false << "file:///Art/c.gif";
    QTest::newRow("a web address") << "http://host/a.gif" << p << false << "http://host/a.gif";
    // A leading backslash does not make a path absolute here. The text counts as relative, the
    // separators become slashes and the leading one is dropped.
    QTest::newRow("a leading backslash") << "\\Art\\c.gif" << p << false << "Art/c.gif";
    QTest::newRow("blanks around") << "  img/a.gif  " << p << false << "img/a.gif";
    // Without a project there is no directory to count from, and the result is empty, not a file
    // URL. The last row differs: there a project name is given but has no directory part, and the
    // URL is expected.
    QTest::newRow("never saved") << "/Web/Anim/img/a.gif" << QString() << false << QString();
    QTest::newRow("empty path") << QString() << p << false << QString();
    QTest::newRow("always absolute") << "/Web/Anim/img/a.gif" << p << true << "file:///Web/Anim/img/a.gif";
    // The setting changes only paths that are absolute to begin with; text that is already
    // relative passes through as it does without the setting.
    QTest::newRow("always absolute, relative text") << "img/a.gif" << p << true << "img/a.gif";
    // A relative reference keeps its names as they are (the boxes show it so);
    // a file URL escapes what would end its path.
    QTest::newRow("URL characters, relative") << "/Web/Anim/img/a#1?.gif" << p << false << "img/a#1?.gif";
    // "#" becomes %23, "?" becomes %3F and "%" becomes %25. The same kind of name in a relative
    // reference, in the row before, keeps its characters.
    QTest::newRow("URL characters, always absolute")
        << "/Web/Anim/img/a#1?%.gif" << p << true << "file:///Web/Anim/img/a%231%3F%25.gif";
    QTest::newRow("project without a directory") << "/Web/a.gif" << "show.vk3" << false << "file:///Web/a.gif";
}

// ReferenceFor gets the project and the setting as arguments, so no fixture or settings file is
// needed here. makeReferenceReadsProjectAndSetting covers the call that finds them itself.
void TestReferences::referenceRules()
{
    QFETCH(QString, path);
    QFETCH(QString, project);
    QFETCH(bool, absolute);
    QFETCH(QString, expected);
    QCOMPARE(ReferenceFor(path, project, absolute), expected);
}

// Targets are measured from the directory of kProject, not from the file. A closing slash makes
// the target a directory: "/Web/Anim/" is the base directory itself and gives an empty text,
// "/Web/" gives "../".
void TestReferences::relativePath_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("expected");
    QTest::newRow("below") << "/Web/Anim/img/a.gif" << "img/a.gif";
    QTest::newRow("sibling") << "/Web/Pics/b.gif" << "../Pics/b.gif";
    QTest::newRow("the base itself") << kProject << QString();
    QTest::newRow("the base's directory") << "/Web/Anim/" << QString();
    QTest::newRow("a directory above") << "/Web/" << "../";
}

void TestReferences::relativePath()
{
    QFETCH(QString, target);
    QFETCH(QString, expected);
    QCOMPARE(RelativePath(target, kProject), expected);
}

// Four characters are escaped: "#", "?", "%" and the comma. Blanks, umlauts, "&" and ";" stay as
// they are, so the result is not a fully encoded URL.
void TestReferences::fileUrl_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("absolute") << "/home/u/web/a.gif" << "file:///home/u/web/a.gif";
    QTest::newRow("blanks") << "/home/u/my web/a b.gif" << "file:///home/u/my web/a b.gif";
    // Text that already starts as a file URL comes back unchanged, so a second call cannot put the
    // scheme in front twice.
    QTest::newRow("already a URL") << "file:///home/u/a.gif" << "file:///home/u/a.gif";
    // What would end the path or split a list of names is escaped; the rest
    // names the file as it is.
    QTest::newRow("hash") << "/p/hash#1.gif" << "file:///p/hash%231.gif";
    QTest::newRow("question mark") << "/p/q?x.gif" << "file:///p/q%3Fx.gif";
    // The percent sign is escaped even when two hex digits follow. Left alone, "%41" would be read
    // back as "A" and name another file.
    QTest::newRow("percent and hex digits") << "/p/pct%41.gif" << "file:///p/pct%2541.gif";
    QTest::newRow("percent alone") << "/p/pct%zz.gif" << "file:///p/pct%25zz.gif";
    QTest::newRow("comma") << "/p/comma, y.gif" << "file:///p/comma%2C y.gif";
    QTest::newRow("folder with a hash") << "/p/cl #x/a.gif" << "file:///p/cl %23x/a.gif";
    QTest::newRow("umlaut, ampersand, semicolon")
        << "/p/bild ä & b;c.gif" << "file:///p/bild ä & b;c.gif";
    QTest::newRow("empty") << QString() << QString();
}

void TestReferences::fileUrl()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(MakeFileUrl(path), expected);
}

// Each row gives a box text and a project, then the URL for the preview and the plain path of the
// same file. An empty path means that the text names no file on this computer.
void TestReferences::previewUrlsFromFields_data()
{
    // The background and startup boxes hold references; the preview URL is
    // made from them afresh, never doubled.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("file");
    QTest::newRow("relative reference") << "img/bg.gif" << kProject << "file:///Web/Anim/img/bg.gif"
                                        << "/Web/Anim/img/bg.gif";
    QTest::newRow("steps up") << "../Pics/b.gif" << kProject << "file:///Web/Pics/b.gif" << "/Web/Pics/b.gif";
    QTest::newRow("file URL stays single") << "file:///Art/c.gif" << kProject << "file:///Art/c.gif"
                                           << "/Art/c.gif";
    // A file URL names a file: "#" and "?" in a box are part of the name,
    // %-escapes are read, and the preview URL escapes what a browser would
    // read otherwise.
    QTest::newRow("file URL, # in a directory") << "file:///Art/set#2/c.gif" << kProject
                                                << "file:///Art/set%232/c.gif" << "/Art/set#2/c.gif";
    // The box text is decoded first: %20 becomes a blank and "?" stays part of the name. Encoding
    // then turns "?" into %3F and leaves the blank.
    QTest::newRow("file URL, ? and an escaped blank") << "file:///Art/a?b%20c.gif" << kProject
                                                      << "file:///Art/a%3Fb c.gif" << "/Art/a?b c.gif";
    // Decoding happens exactly once: %25 gives "%" and %23 gives "#", so the file is "p%41#.gif".
    // A second pass would turn %41 into "A". Encoding that name once leads back to the text of the
    // box.
    QTest::newRow("file URL, escaped % and #") << "file:///Art/p%2541%23.gif" << kProject
                                               << "file:///Art/p%2541%23.gif" << "/Art/p%41#.gif";
    // A relative reference is not decoded: its "%" is an ordinary character of the name. Only the
    // URL made from it carries escapes.
    QTest::newRow("relative reference, URL characters are the name's")
        << "img/a #1?, 100%.gif" << kProject << "file:///Web/Anim/img/a %231%3F%2C 100%25.gif"
        << "/Web/Anim/img/a #1?, 100%.gif";
    const QString typed = blankDir_.path() + "/my pics/bg.gif";
    // The blank was typed as %20, but both results hold a real blank: the path because it was
    // decoded, the URL because blanks are not escaped.
    QTest::newRow("typed URL with %-escapes of an existing file")
        << QString("file://" + blankDir_.path() + "/my%20pics/bg.gif") << kProject << "file://" + typed << typed;
    // A full path needs no base, so it resolves even for a project that was never saved.
    QTest::newRow("full path") << "/Art/c.gif" << QString() << "file:///Art/c.gif" << "/Art/c.gif";
    QTest::newRow("web address") << "http://h/a.gif" << kProject << "http://h/a.gif" << QString();
    // Without a project directory a relative text cannot be resolved. The URL result is then the
    // text itself and the file path is empty.
    QTest::newRow("relative, never saved") << "img/bg.gif" << QString() << "img/bg.gif" << QString();
    QTest::newRow("empty") << QString() << kProject << QString() << QString();
}

// Both functions get the same row, so the URL shown and the file looked up cannot drift apart
// unnoticed.
void TestReferences::previewUrlsFromFields()
{
    QFETCH(QString, field);
    QFETCH(QString, project);
    QFETCH(QString, url);
    QFETCH(QString, file);
    QCOMPARE(PreviewFileUrl(field, project), url);
    QCOMPARE(FieldFilePath(field, project), file);
}

// The path is what follows the title and " - ". A caption with the title alone means that no
// project file is open and gives an empty path.
void TestReferences::documentPathFromCaption()
{
    QCOMPARE(DocumentPathFromCaption(ProgramTitle + " - /a b/c.vk3"), QString("/a b/c.vk3"));
    QCOMPARE(DocumentPathFromCaption(ProgramTitle), QString());
}

// MakeReference takes the project from DocumentPath and the setting from the file IniFile names.
// Both are changed between calls here, so a value kept from an earlier call would fail the test.
void TestReferences::makeReferenceReadsProjectAndSetting()
{
    ProgramDirFixture program;
    DocumentPath = kProject;
    QCOMPARE(MakeReference("/Web/Anim/img/a.gif"), QString("img/a.gif"));

    // Each write replaces the whole settings file, so exactly one value is in force at a time. The
    // value is matched without regard to its being in capitals or small letters across the two
    // writes: "YES" turns the setting on, "no" turns it off.
    writeFile(IniFile, "[General]\r\nAlways Use Absolute References=YES\r\n");
    QCOMPARE(MakeReference("/Web/Anim/img/a.gif"), QString("file:///Web/Anim/img/a.gif"));

    writeFile(IniFile, "[General]\r\nAlways Use Absolute References=no\r\n");
    QCOMPARE(MakeReference("/Web/Anim/img/a.gif"), QString("img/a.gif"));

    // The setting is still "no" here, so the empty result comes from the missing project alone.
    DocumentPath.clear();
    QCOMPARE(MakeReference("/Web/Anim/img/a.gif"), QString());
}

// A relative reference is resolved against the old project's directory and written again from the
// new one. "img/bg.gif" is /Web/Anim/img/bg.gif, which from /Web/Other is "../Anim/img/bg.gif".
void TestReferences::rebaseForMovedProject_data()
{
    QTest::addColumn<QString>("ref");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("expected");
    const QString p = kProject;
    QTest::newRow("into a sibling folder") << "img/bg.gif" << p << "/Web/Other/show.vk3" << "../Anim/img/bg.gif";
    QTest::newRow("one level deeper") << "../Pics/bg.gif" << p << "/Web/Anim/Deep/new.vk3" << "../../Pics/bg.gif";
    // "../Pics/bg.gif" means /Web/Pics/bg.gif. The project moves into that very folder, so only
    // the bare name is left.
    QTest::newRow("into the file's folder") << "../Pics/bg.gif" << p << "/Web/Pics/x.vk3" << "bg.gif";
    QTest::newRow("backslashes") << "img\\bg.gif" << p << "/Web/Other/s.vk3" << "../Anim/img/bg.gif";
    QTest::newRow("blanks and umlauts") << "my pics/bg ü.gif" << p << "/Web/Neue Ördner/s.vk3"
                                        << "../Anim/my pics/bg ü.gif";
    QTest::newRow("a folder") << "classes" << p << "/Other/s.vk3" << "../Web/Anim/classes";
    // When the folder does not change, the text comes back untouched, backslash included. Slashes
    // are put in only when the reference is really rewritten, as in the "backslashes" row.
    QTest::newRow("same folder: as it is") << "img\\bg.gif" << p << "/Web/Anim/other.vk3" << "img\\bg.gif";
    QTest::newRow("absolute path") << "/Art/a.gif" << p << "/Other/s.vk3" << "/Art/a.gif";
    QTest::newRow("file URL") << "file:///Art/a.gif" << p << "/Other/s.vk3" << "file:///Art/a.gif";
    QTest::newRow("web address") << "http://x.example/a.gif" << p << "/Other/s.vk3" << "http://x.example/a.gif";
    QTest::newRow("empty") << "" << p << "/Other/s.vk3" << "";
    // With no old project there is no directory to resolve the reference against, so it is kept.
    QTest::newRow("never saved") << "img/bg.gif" << "" << "/Other/s.vk3" << "img/bg.gif";
}

void TestReferences::rebaseForMovedProject()
{
    QFETCH(QString, ref);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, expected);
    // The result is checked twice: as text, and, where it differs from the input, by resolving
    // both references to a path. Rows that keep their text skip the second check, since some of
    // them resolve to no file at all.
    const QString moved = RebaseReference(ref, from, to);
    QCOMPARE(moved, expected);
    // The rebased reference names the same file from the new folder.
    if (moved != ref)
        QCOMPARE(FieldFilePath(moved, to), FieldFilePath(ref, from));
}

// The same rules for a copy alone and for the copies of a preview, which
// list the directory once.
void TestReferences::copyToTempDirGivesEachSourceItsOwnCopy_data()
{
    QTest::addColumn<bool>("inRun");
    QTest::newRow("one copy at a time") << false;
    QTest::newRow("the copies of a preview") << true;
}

// The steps build on one another: names given out early, such as logo_2.gif and frame.gif, are
// expected again further down, so a step cannot be moved or dropped alone. Both rows must give the
// same results, with or without a TempCopyRun alive.
void TestReferences::copyToTempDirGivesEachSourceItsOwnCopy()
{
    QFETCH(bool, inRun);
    std::optional<TempCopyRun> run;
    // The next preview: a new run.
    const auto nextPreview = [&] {
        run.reset();
        if (inRun)
            run.emplace();
    };
    // The run begins before the temporary directory is made and before LOGO.GIF is written, yet
    // the first copy must see that file. The directory therefore has to be listed no earlier than
    // the first copy.
    nextPreview();
    ProgramDirFixture program;
    // Made by hand, not by PrepareTempDir, so that the directory holds no class files and the file
    // lists below stay exact.
    QDir().mkdir(TempDir());
    QDir().mkdir(program.file("art"));
    writeFile(program.file("art/logo.gif"), "new");
    writeFile(TempDir() + "/LOGO.GIF", "old");

    // A file of that name in another letter case belongs to another source.
    QCOMPARE(CopyToTempDir(program.file("art/logo.gif")), QString("logo_2.gif"));
    QCOMPARE(filesIn(TempDir()), (QStringList{"LOGO.GIF", "logo_2.gif"}));
    QCOMPARE(readFile(TempDir() + "/LOGO.GIF"), QByteArray("old"));
    QCOMPARE(readFile(TempDir() + "/logo_2.gif"), QByteArray("new"));
    // The same source again: the same copy.
    QCOMPARE(CopyToTempDir(program.file("art/logo.gif")), QString("logo_2.gif"));
    // Still two files: the second call found the copy made for this source and did not go on to a
    // logo_3.gif.
    QCOMPARE(filesIn(TempDir()).size(), 2);

    writeFile(program.file("art/frame.gif"), "frame");
    // No file of this name in any letter case is there, so the copy keeps the bare name.
    QCOMPARE(CopyToTempDir(program.file("art/frame.gif")), QString("frame.gif"));
    QCOMPARE(readFile(TempDir() + "/frame.gif"), QByteArray("frame"));

    // A file put into the directory by something else after the copies is
    // still seen at the next preview.
    writeFile(TempDir() + "/Later.gif", "theirs");
    // Within a run the directory is listed once, so Later.gif would go unseen by the old run. The
    // new one lists it and gives "later.gif" the next free name.
    nextPreview();
    writeFile(program.file("art/later.gif"), "mine");
    QCOMPARE(CopyToTempDir(program.file("art/later.gif")), QString("later_2.gif"));
    QCOMPARE(readFile(TempDir() + "/Later.gif"), QByteArray("theirs"));

    // A file in the temporary directory is its own copy.
    QCOMPARE(CopyToTempDir(TempDir() + "/LOGO.GIF"), QString("LOGO.GIF"));

    // A missing source gives its name and copies nothing.
    QCOMPARE(CopyToTempDir(program.file("art/none.gif")), QString("none.gif"));
    QVERIFY(!QFileInfo::exists(TempDir() + "/none.gif"));
    // A missing source never names another source's copy, nor the program's own files,
    // and a copy whose source went is no longer shown.
    QDir().mkdir(program.file("gone"));
    // frame.gif already belongs to art/frame.gif. Giving that name for this missing source would
    // show the other picture, so a name of its own comes back although nothing is copied.
    QCOMPARE(CopyToTempDir(program.file("gone/frame.gif")), QString("frame_2.gif"));
    // No joyn.gif lies in the temporary directory, yet the bare name is refused: it is kept for
    // the program's own file.
    QCOMPARE(CopyToTempDir(program.file("gone/joyn.gif")), QString("joyn_2.gif"));
    // With its source gone, art/frame.gif keeps its name but loses its copy, so a preview cannot
    // show the old picture. Once the source is back, the copy is made again under the same name.
    QVERIFY(QFile::remove(program.file("art/frame.gif")));
    QCOMPARE(CopyToTempDir(program.file("art/frame.gif")), QString("frame.gif"));
    QVERIFY(!QFileInfo::exists(TempDir() + "/frame.gif"));
    writeFile(program.file("art/frame.gif"), "back");
    QCOMPARE(CopyToTempDir(program.file("art/frame.gif")), QString("frame.gif"));
    QCOMPARE(readFile(TempDir() + "/frame.gif"), QByteArray("back"));

    // Emptied for a new project, the directory starts again with bare names.
    PrepareTempDir();
    // No new run was started, so emptying the directory must also drop what a live run remembers.
    // Otherwise this source would still get logo_2.gif.
    QCOMPARE(CopyToTempDir(program.file("art/logo.gif")), QString("logo.gif"));
}

// The old file differs in letter case. Where case matters to the file system, a plain copy would
// leave both side by side; the list with one name shows that the old one is removed.
void TestReferences::refreshReplacesWithFreshCopy()
{
    ProgramDirFixture program;
    QDir().mkdir(program.file("target"));
    writeFile(program.file("duzevod.arodi"), "fresh");
    writeFile(program.file("target/DUZEVOD.ARODI"), "stale");

    RefreshProgramFile("duzevod.arodi", program.file("target"));
    QCOMPARE(filesIn(program.file("target")), QStringList{"duzevod.arodi"});
    QCOMPARE(readFile(program.file("target/duzevod.arodi")), QByteArray("fresh"));
}

// The source has to be looked for before the target is touched. Removing the target first would
// lose the only copy when the program directory has none.
void TestReferences::refreshKeepsTargetWhenProgramCopyMissing()
{
    ProgramDirFixture program;
    QDir().mkdir(program.file("target"));
    writeFile(program.file("target/cycler.class"), "older copy");

    RefreshProgramFile("cycler.class", program.file("target"));
    QCOMPARE(readFile(program.file("target/cycler.class")), QByteArray("older copy"));
    QCOMPARE(filesIn(program.file("target")), QStringList{"cycler.class"});

    // A target directory that does not exist is skipped.
    writeFile(program.file("cycler.class"), "x");
    RefreshProgramFile("cycler.class", program.file("missing"));
    QVERIFY(!QFileInfo::exists(program.file("missing")));
}

// Source and target are the same file here. Removing the target to make room for a fresh copy
// would destroy the source, so this case must leave the file alone.
void TestReferences::refreshIntoProgramDirKeepsTheFile()
{
    ProgramDirFixture program;
    writeFile(program.file("mova3simple.class"), "applet");
    RefreshProgramFile("mova3simple.class", program.path());
    QCOMPARE(readFile(program.file("mova3simple.class")), QByteArray("applet"));
}

void TestReferences::prepareCreatesAndFills()
{
    ProgramDirFixture program;
    writeFile(program.file("mova3simple.class"), "simple");
    writeFile(program.file("mova3complex.class"), "complex");
    // Shows that the fixture does not make the directory, so its presence afterwards is the work
    // of PrepareTempDir.
    QVERIFY(!QFileInfo::exists(TempDir()));

    PrepareTempDir();
    QCOMPARE(TempDir(), program.path() + "/temp");
    QCOMPARE(filesIn(TempDir()), (QStringList{"mova3complex.class", "mova3simple.class"}));
    QCOMPARE(readFile(TempDir() + "/mova3simple.class"), QByteArray("simple"));
}

// One mkpath call makes the temporary directory and its subdirectory. Files directly inside are
// removed, while "keep" and its contents survive.
void TestReferences::prepareEmptiesFilesButKeepsSubdirectories()
{
    ProgramDirFixture program;
    writeFile(program.file("mova3simple.class"), "simple");
    QDir().mkpath(TempDir() + "/keep");
    writeFile(TempDir() + "/vk101010.htm", "page");
    writeFile(TempDir() + "/frame.gif", "frame");
    // Emptying comes before filling, so this old class goes even though no new one can replace it.
    // RefreshProgramFile alone would have kept it.
    writeFile(TempDir() + "/mova3complex.class", "old complex");
    writeFile(TempDir() + "/keep/inner.txt", "inner");

    PrepareTempDir();
    // The complex class is missing from the program directory: skipped.
    QCOMPARE(filesIn(TempDir()), QStringList{"mova3simple.class"});
    QVERIFY(QFileInfo::exists(TempDir() + "/keep/inner.txt"));
}

// mova3simple.class is missing and is copied first. With the switch on, that failure ends the
// work, so the complex class is not copied although it is there.
void TestReferences::prepareAtStartUpStopsAtFirstFailure()
{
    ProgramDirFixture program;
    writeFile(program.file("mova3complex.class"), "complex");

    ErrorTrapSwitch = true;
    PrepareTempDir();
    // Switched back before the checks: a failed check returns at once, and cleanup() does not
    // reset this global, so later tests would run with it on.
    ErrorTrapSwitch = false;
    QVERIFY(QFileInfo(TempDir()).isDir());
    QCOMPARE(filesIn(TempDir()), QStringList());

    // With the switch off the missing class is skipped and the next one is still copied.
    PrepareTempDir();
    QCOMPARE(filesIn(TempDir()), QStringList{"mova3complex.class"});
}

// No widget or picture is made in these tests, so an application object without a GUI is enough
// and no display is needed.
QTEST_GUILESS_MAIN(TestReferences)
#include "tst_references.moc"
