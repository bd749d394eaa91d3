// The file manager: its folder listing and filter, the preview, deleting,
// adding files as frames with the saved-project check, importing a real
// animated GIF, the drag of its file list and its help.
#include "editor/framestrip.h"
#include "editor/projectwindow.h"
#include "images/filemanager.h"
#include "images/frmfiles.h"
#include "mainwindow_fixture.h"
#include "platform/busy.h"
#include "platform/help.h"
#include "shell/files.h"
#include "shell/globals.h"
#include "tst_gif_fixtures.h"

#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QDrag>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Creates the file or replaces what it held, since WriteOnly truncates; importCopyTarget uses this
// to change a file's bytes between two checks. A short write ends the whole run through qFatal, so
// that no test goes on with half its files.
void touch(const QString &path, const QByteArray &bytes = "x")
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Gives an empty array both for an empty file and for one that cannot be opened. A check that
// compares two results therefore needs something else to show that the file is there, as
// importAnimatedGif does by loading the copy as a picture.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Keeps the order of the rows, so comparing the result with a QStringList checks the sorting as
// well as the filter.
QStringList names(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// The picture paths of the current animation in playing order. FrameList counts from 1, so frame 1
// lands at index 0 of the result, and the tests use mid(2) to leave out frames 1 and 2.
QStringList frameFiles()
{
    QStringList out;
    const Animation &seq = CurrentSequence();
    for (int n = 1; n <= seq.FrameCount(); ++n)
        out << seq.FrameList[n].ImageFile;
    return out;
}

// Answers the file dialogs: accepts with path, or cancels when it is empty.
struct SaveDialogAnswer {
    // Empty until a test sets it, which makes cancelling the default answer.
    QString path;
    // Counts each modal dialog that reaches the handler, also one that is no file dialog, because
    // it goes up before the cast is tried.
    int shown = 0;
    SaveDialogAnswer()
    {
        // The handler captures this, so the object has to stay where it is for as long as the
        // handler is set.
        SetModalHandler([this](QDialog *d) {
            ++shown;
            auto *fd = qobject_cast<QFileDialog *>(d);
            if (!fd || path.isEmpty())
                return int(QDialog::Rejected);
            // The path must be selected before Accepted is returned, because the code that opened
            // the dialog then reads its choice from it.
            fd->selectFile(path);
            return int(QDialog::Accepted);
        });
    }
    // Takes the handler off before the object it points to is gone.
    ~SaveDialogAnswer() { SetModalHandler({}); }
};

// The main window loaded, a folder of picture files as its default
// directory, and the file manager opened on it.
struct Fixture : MainWindowFixture {
    // Both temporary folders are deleted with the fixture, so paths into them are good only while
    // it lives.
    QTemporaryDir folder;
    QTemporaryDir site;  // where the project is saved
    // Not owned here. It is null before open() and no longer valid once the window has been closed
    // and released; open() then sets it to the new window.
    frmFiles *files = nullptr;

    // Writes the files before the window opens, so its first listing already has them. With open
    // false the pointer files stays null until the test calls open() itself.
    explicit Fixture(bool open = true)
    {
        // The names mix small letters and capitals on purpose: a filter or a sort that minds case
        // would lose B.GIF or put it before a.gif.
        QVERIFY(WriteGifFile(TestPicture(30, 20, Qt::red), folder.filePath("a.gif")));
        QVERIFY(WriteGifFile(TestPicture(12, 40, Qt::green), folder.filePath("B.GIF")));
        QVERIFY(TestPicture(64, 48, Qt::blue).save(folder.filePath("C.JPG"), "JPEG"));
        QVERIFY(TestPicture(10, 10, Qt::white).save(folder.filePath("d.jpg"), "JPEG"));
        touch(folder.filePath("notes.txt"), "text");
        // Two bytes are enough here, since this file is only listed and selected and never has to
        // be shown.
        touch(folder.filePath("e.bmp"), "BM");
        // Has to come before open(), because a new file manager starts in the directory this field
        // names.
        w->txtOptions[0]->setText(folder.path());
        if (open)
            this->open();
    }
    // Asks for the single instance. After the window has been closed this makes a fresh one, which
    // loadAndReopen relies on.
    void open()
    {
        files = frmFiles::instance();
        files->show();
    }
    QString in(const QString &name) const { return folder.filePath(name); }
    // Selects by walking the rows, so the order of the wanted names has no effect and a name that
    // is not listed is passed over. It leaves the current item alone; tests of the preview,
    // deleting or importing use click() for that.
    void select(const QStringList &wanted)
    {
        files->File1->clearSelection();
        for (int i = 0; i < files->File1->count(); ++i) {
            QListWidgetItem *item = files->File1->item(i);
            if (wanted.contains(item->text()))
                item->setSelected(true);
        }
    }
    // Makes the entry current, which is what triggers the preview, without sending a mouse event.
    // The name has to be listed under the present pattern, so tests call pattern("*.*") first for
    // files that are no GIF.
    void click(const QString &name)
    {
        const QList<QListWidgetItem *> found = files->File1->findItems(name, Qt::MatchExactly);
        QVERIFY2(!found.isEmpty(), qPrintable(name));
        files->File1->setCurrentItem(found.first());
    }
    // Sets only the path and writes no project file. That is enough for the saved-project check to
    // pass, and the folder exists, so copies of frames can go into it.
    void saved() { SetProjectPath(site.filePath("show.vk3")); }
    // Types a pattern into the type box and presses Enter (the list is read afresh).
    void pattern(const QString &typed)
    {
        QLineEdit *edit = files->cmbTypes->lineEdit();
        // Without this the keys would be inserted into the pattern already shown instead of
        // replacing it.
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        QTest::keyClick(files->cmbTypes, Qt::Key_Return);
    }
};

// Asks existing() and not instance(), which would create a window just to delete it. The delete
// acts at once, whereas closing the window releases it a little later.
void closeFileManager()
{
    if (frmFiles *f = frmFiles::existing())
        delete f;
}

} // namespace

// QtTest calls the private slots in the order declared here. A slot whose name ends in _data fills
// a table, and the slot of the same name without the ending then runs once for each row, fetching
// its columns by name with QFETCH.
class TestFileManager : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test and each data row, also after a failed one, when the fixture of the
    // test is already gone. The window, the drag runner and the modal handler are global state
    // that would otherwise reach the next test; the last two may also hold references to locals
    // that have ended.
    void cleanup()
    {
        closeFileManager();
        FileListBox::dragRunner = {};
        SetModalHandler({});
    }

    // --- logic --------------------------------------------------------------
    void patternMatch_data();
    void patternMatch();
    void typePatterns();
    void folderListing();
    void driveOfPath_data();
    void driveOfPath();
    void sizeCaption_data();
    void sizeCaption();
    void previewable();
    void importCopyTarget();

    // --- window -------------------------------------------------------------
    void loadAndReopen();
    void fileTypes();
    void typeBoxArrowKeys();
    void preview();
    void previewSizeIsTheLogicalScreen_data();
    void previewSizeIsTheLogicalScreen();
    void deleteAsksFirst();
    void addNeedsSavedProject();
    void addSavingFirst();
    void addInListOrder();
    void importAnimatedGif();
    void importKeepsOtherFiles();
    void importChoosesByLastExtension();
    void importRefused_data();
    void importRefused();
    void importCopiesFailing();
    void importWithoutTrailer();
    void importEndingInBrokenBlock_data();
    void importEndingInBrokenBlock();
    void importNeedsSavedProject();
    void accessibleNames();
    void foldersAndDrives();
    void unreadableDrive();
    void dragFileList();
    void help();
};

// ---- logic ------------------------------------------------------------------

void TestFileManager::patternMatch_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("match");
    QTest::newRow("gif") << "a.gif" << "*.gif" << true;
    QTest::newRow("capitals") << "A.GIF" << "*.gif" << true;
    // The pattern has to cover the whole name, so ".gif" in the middle is no match.
    QTest::newRow("gif then more") << "a.gif.txt" << "*.gif" << false;
    QTest::newRow("jpeg is no jpg") << "a.jpeg" << "*.jpg" << false;
    // "*.*" means all files, also those without a dot, so it cannot be treated as an ordinary
    // wildcard that needs one.
    QTest::newRow("all, no dot") << "README" << "*.*" << true;
    QTest::newRow("typed bmp") << "e.bmp" << "*.bmp" << true;
    // Patterns are separated by semicolons, blanks round them are ignored, and one match is
    // enough.
    QTest::newRow("two patterns") << "b.jpg" << "*.gif; *.jpg" << true;
    QTest::newRow("two patterns, neither") << "b.png" << "*.gif;*.jpg" << false;
    // A question mark stands for one character, and here two come before the dot.
    QTest::newRow("question mark") << "ab.gif" << "?.gif" << false;
    QTest::newRow("empty pattern") << "x.y" << "" << true;
    QTest::newRow("plain name") << "notes.txt" << "NOTES.TXT" << true;
    // Together with the next row this shows that brackets have no special meaning: as a set,
    // "a[1].gif" would match "a1.gif" and not itself.
    QTest::newRow("brackets are characters") << "a[1].gif" << "a[1].gif" << true;
    QTest::newRow("brackets are no set") << "a1.gif" << "a[1].gif" << false;
}

void TestFileManager::patternMatch()
{
    QFETCH(QString, name);
    QFETCH(QString, pattern);
    QFETCH(bool, match);
    QCOMPARE(MatchesPattern(name, pattern), match);
}

// Types 0, 1 and 2 have fixed patterns, and the second argument is ignored for them. For another
// number, here 7, the second argument comes back unchanged, which is how a typed pattern survives.
// The entries of the type box carry 1 and 2 as their data.
void TestFileManager::typePatterns()
{
    QCOMPARE(PatternForType(0, "*.gif"), QString("*.*"));
    QCOMPARE(PatternForType(1, "*.*"), QString("*.gif"));
    QCOMPARE(PatternForType(2, "*.*"), QString("*.jpg"));
    QCOMPARE(PatternForType(7, "*.bmp"), QString("*.bmp"));
}

void TestFileManager::folderListing()
{
    QTemporaryDir dir;
    // Made neither in alphabetical order nor in one case, so the lists below come out right only
    // if they are sorted without regard to case.
    for (const char *name : {"b.gif", "A.GIF", "c.jpg", "notes.txt", ".hidden.gif"})
        touch(dir.filePath(name));
    QVERIFY(QDir(dir.path()).mkdir("z.gif"));  // a folder is no file
    QVERIFY(QDir(dir.path()).mkdir("Alpha"));
    QVERIFY(QDir(dir.path()).mkdir(".cache"));

    // ".hidden.gif" and the folder "z.gif" both fit the pattern, yet neither is listed: hidden
    // entries and folders are left out.
    QCOMPARE(ListMatchingFiles(dir.path(), "*.gif"), QStringList({"A.GIF", "b.gif"}));
    QCOMPARE(ListMatchingFiles(dir.path(), "*.*"), QStringList({"A.GIF", "b.gif", "c.jpg", "notes.txt"}));
    // A folder that is not there gives an empty list and no error.
    QCOMPARE(ListMatchingFiles(dir.filePath("missing"), "*.*"), QStringList());
    // The folder that looks like a picture belongs here, and the hidden ".cache" does not.
    QCOMPARE(ListSubdirectories(dir.path()), QStringList({"Alpha", "z.gif"}));
}

void TestFileManager::driveOfPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("drive");
    // Both "/" and "/home/u" contain this path; the longer one wins.
    QTest::newRow("in home") << "/home/u/pics" << "/home/u";
    QTest::newRow("home itself") << "/home/u" << "/home/u";
    QTest::newRow("trailing slash") << "/home/u/" << "/home/u";
    // The first seven characters are those of "/home/u", but the next is "2" and not a slash, so
    // the path lies beside that folder and falls to "/".
    QTest::newRow("name begins like home") << "/home/user2" << "/";
    QTest::newRow("elsewhere") << "/tmp/x" << "/";
    QTest::newRow("root") << "/" << "/";
}

void TestFileManager::driveOfPath()
{
    QFETCH(QString, path);
    QFETCH(QString, drive);
    // The drives are given as a fixed list, so the result does not depend on the machine the test
    // runs on.
    QCOMPARE(DriveOfPath({"/", "/home/u"}, path), drive);
}

void TestFileManager::sizeCaption_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("text");
    // A value of zero or more gets a blank where a minus sign would stand, so 120 gives "Width :
    // 120".
    QTest::newRow("positive") << qint64(120) << "Width : 120";
    QTest::newRow("zero") << qint64(0) << "Width : 0";
    // The minus sign takes the place of that blank, hence no space after the colon.
    QTest::newRow("negative") << qint64(-5) << "Width :-5";
}

void TestFileManager::sizeCaption()
{
    QFETCH(qint64, value);
    QFETCH(QString, text);
    QCOMPARE(SizeCaption("Width :", value), text);
}

void TestFileManager::previewable()
{
    QTemporaryDir dir;
    // Each file holds the single byte "x", so the answers come from the name and from the file
    // being there, not from a picture inside.
    for (const char *name : {"A.JPG", "b.gif", "c.png", "d.jpeg", "my.anim.gif"})
        touch(dir.filePath(name));
    QVERIFY(QDir(dir.path()).mkdir("folder.gif"));
    QVERIFY(CanPreview(dir.filePath("A.JPG")));
    QVERIFY(CanPreview(dir.filePath("b.gif")));
    QVERIFY(!CanPreview(dir.filePath("c.png")));
    QVERIFY(!CanPreview(dir.filePath("d.jpeg")));
    QVERIFY(CanPreview(dir.filePath("my.anim.gif")));  // the last extension decides
    QVERIFY(!CanPreview(dir.filePath("missing.gif")));
    // The name fits, but a folder is no file that could be shown.
    QVERIFY(!CanPreview(dir.filePath("folder.gif")));
}

// The checks build on each other: each touch() changes what lies beside the project before the
// next question. The names are tried in the order plain, _2, _3, and the first that is free, or
// holds the same bytes as the frame, is the answer.
void TestFileManager::importCopyTarget()
{
    QTemporaryDir temp, site;
    const QString project = site.filePath("show.vk3");
    const QString frame = temp.filePath("anim_frame1.gif");
    touch(frame, "frame one");

    // Free name: the frame's own.
    QCOMPARE(ImportCopyTarget(project, frame), site.filePath("anim_frame1.gif"));
    // The same bytes there already: that file is the frame.
    touch(site.filePath("anim_frame1.gif"), "frame one");
    // The name is taken now, but by equal bytes. Counting on to _2 here would leave one more copy
    // behind at each repeated import.
    QCOMPARE(ImportCopyTarget(project, frame), site.filePath("anim_frame1.gif"));
    // Another file of that name is never replaced: the next free name.
    touch(site.filePath("anim_frame1.gif"), "the user's own picture");
    QCOMPARE(ImportCopyTarget(project, frame), site.filePath("anim_frame1_2.gif"));
    touch(site.filePath("anim_frame1_2.gif"), "another one");
    // Both earlier names hold other bytes now, so the number goes from 2 to 3.
    QCOMPARE(ImportCopyTarget(project, frame), site.filePath("anim_frame1_3.gif"));
    // The project saved in the folder of the frames: the frame itself.
    QCOMPARE(ImportCopyTarget(temp.filePath("p.vk3"), frame), frame);
}

// ---- window -------------------------------------------------------------------

void TestFileManager::loadAndReopen()
{
    Fixture f;
    frmFiles *files = f.files;
    QCOMPARE(files->windowTitle(), QString("Velk File Manager"));
    QCOMPARE(files->Dir1Path(), QDir::cleanPath(f.folder.path()));
    QCOMPARE(files->cmbTypes->count(), 2);
    QCOMPARE(files->cmbTypes->itemText(0), QString("GIF Files(*.gif)"));
    // The entry's data is the type number that PatternForType takes: 1 for "*.gif", and 2 for
    // "*.jpg" below.
    QCOMPARE(files->cmbTypes->itemData(0).toInt(), 1);
    QCOMPARE(files->cmbTypes->itemText(1), QString("JPG Files(*.jpg)"));
    QCOMPARE(files->cmbTypes->itemData(1).toInt(), 2);
    // The box shows the bare pattern and not the caption of the chosen entry, because the same
    // field takes typed patterns.
    QCOMPARE(files->cmbTypes->currentText(), QString("*.gif"));
    QCOMPARE(files->File1Pattern(), QString("*.gif"));
    QCOMPARE(names(files->File1), QStringList({"a.gif", "B.GIF"}));
    QCOMPARE(files->lblFile->text(), QString("Ready To Add Files."));
    QCOMPARE(files->File1->selectionMode(), QAbstractItemView::ExtendedSelection);
    // The index in cmdOptions is 0 for Add, 1 for Close and 2 for Help. The import button is a
    // separate member that stands between the first two.
    const QStringList captions = {files->cmdOptions[0]->text(), files->cmdConvert->text(),
                                  files->cmdOptions[1]->text(), files->cmdOptions[2]->text()};
    QCOMPARE(captions, QStringList({"&Add", "&Import Gif89a", "&Close", "&Help"}));
    // The buttons stand in that order from left to right.
    QVERIFY(files->cmdOptions[0]->x() < files->cmdConvert->x());
    QVERIFY(files->cmdConvert->x() < files->cmdOptions[1]->x());
    QVERIFY(files->cmdOptions[1]->x() < files->cmdOptions[2]->x());

    // Closing releases the instance and gives the main window the focus;
    // opening again starts afresh in the default directory.
    f.pattern("*.*");
    // Pattern and folder are both moved off their defaults first; otherwise the reopened window
    // could not be told from one that kept its state.
    QVERIFY(files->SetDir1Path(QDir::tempPath()));
    files->cmdOptions_Click(1);
    // The instance goes away through the event loop and not inside the click, so the test has to
    // wait for it. From here f.files is not to be used until open() has set it again.
    QTRY_VERIFY(!frmFiles::existing());
    f.open();
    QCOMPARE(f.files->Dir1Path(), QDir::cleanPath(f.folder.path()));
    QCOMPARE(f.files->File1Pattern(), QString("*.gif"));
    QVERIFY(f.files->ledPreview->pixmap().isNull());
}

void TestFileManager::fileTypes()
{
    Fixture f;
    QComboBox *types = f.files->cmbTypes;
    // Picking the JPEG item lists the JPEG files and shows their pattern.
    types->setCurrentIndex(1);
    // Qt sends activated only when the user picks an entry. setCurrentIndex() alone does not, so
    // the test sends the signal itself.
    emit types->activated(1);
    QCOMPARE(names(f.files->File1), QStringList({"C.JPG", "d.jpg"}));
    QCOMPARE(types->currentText(), QString("*.jpg"));
    QCOMPARE(f.files->File1Pattern(), QString("*.jpg"));

    // A typed pattern and Enter, which the box swallows.
    types->lineEdit()->selectAll();
    QTest::keyClicks(types->lineEdit(), "*.bmp");
    // Typed text belongs to no entry, hence -1. The list still follows the old pattern until Enter
    // is pressed.
    QCOMPARE(f.files->TypeIndex(), -1);
    QTest::keyClick(types, Qt::Key_Return);
    QCOMPARE(f.files->File1Pattern(), QString("*.bmp"));
    QCOMPARE(names(f.files->File1), QStringList({"e.bmp"}));
    QCOMPARE(types->count(), 2);  // nothing inserted

    types->lineEdit()->selectAll();
    QTest::keyClicks(types->lineEdit(), "*.*");
    // This time the keypad's Enter, sent to the line edit; before it was Return, sent to the box.
    // Both have to apply the pattern.
    QTest::keyClick(types->lineEdit(), Qt::Key_Enter);
    QCOMPARE(names(f.files->File1), QStringList({"a.gif", "B.GIF", "C.JPG", "d.jpg", "e.bmp", "notes.txt"}));
}

// Follows the index through the keys: from 0 Down gives 1, Down stays at 1, Up gives 0, Up gives
// -1, and Down returns to 0. Each step that reaches an entry also changes the pattern and reads
// the list again.
void TestFileManager::typeBoxArrowKeys()
{
    Fixture f;
    QComboBox *types = f.files->cmbTypes;
    QCOMPARE(f.files->TypeIndex(), 0);
    QTest::keyClick(types, Qt::Key_Down);
    QCOMPARE(f.files->TypeIndex(), 1);
    QCOMPARE(f.files->File1Pattern(), QString("*.jpg"));
    QCOMPARE(types->currentText(), QString("*.jpg"));
    QTest::keyClick(types, Qt::Key_Down);  // the last item stays
    QCOMPARE(f.files->TypeIndex(), 1);
    QTest::keyClick(types, Qt::Key_Up);
    QCOMPARE(f.files->TypeIndex(), 0);
    QCOMPARE(names(f.files->File1), QStringList({"a.gif", "B.GIF"}));
    // Up from the first item leaves none selected; the pattern shown stays.
    QTest::keyClick(types, Qt::Key_Up);
    QCOMPARE(f.files->TypeIndex(), -1);
    QCOMPARE(types->currentText(), QString("*.gif"));
    QCOMPARE(f.files->File1Pattern(), QString("*.gif"));
    QTest::keyClick(types, Qt::Key_Down);
    QCOMPARE(f.files->TypeIndex(), 0);

    // With a modifier the key is not the box's stepping.
    int code = 40;
    // The variable is read back after the call: with a modifier the handler has to leave both the
    // key code and the index as they were.
    f.files->cmbTypes_KeyDown(code, 2);
    QCOMPARE(code, 40);
    QCOMPARE(f.files->TypeIndex(), 0);
    // This global flag must not stay set once the stepping is over.
    QVERIFY(!UpdatingList);
}

void TestFileManager::preview()
{
    Fixture f;
    f.pattern("*.*");

    f.click("a.gif");
    // Making a file current writes its full path into the file-name box, along with showing the
    // picture and its sizes.
    QCOMPARE(f.files->txtFile->text(), f.in("a.gif"));
    QCOMPARE(f.files->lblWidth->text(), QString("Width : 30"));
    QCOMPARE(f.files->lblHeight->text(), QString("Height : 20"));
    // The picture is smaller than the preview and keeps its own size; it is not stretched to fill
    // it.
    QCOMPARE(f.files->ledPreview->pixmap().size(), QSize(30, 20));

    // A JPEG file named in capitals is shown too.
    f.click("C.JPG");
    QCOMPARE(f.files->lblWidth->text(), QString("Width : 64"));
    QCOMPARE(f.files->lblHeight->text(), QString("Height : 48"));

    // A text file and a bitmap keep the previous picture and sizes.
    const QImage shown = f.files->ledPreview->pixmap().toImage();
    f.click("notes.txt");
    QCOMPARE(f.files->txtFile->text(), f.in("notes.txt"));
    f.click("e.bmp");
    QCOMPARE(f.files->lblWidth->text(), QString("Width : 64"));
    QCOMPARE(f.files->ledPreview->pixmap().toImage(), shown);

    // A large picture is fitted into the preview; the sizes are the file's.
    QVERIFY(TestPicture(900, 300, Qt::gray).save(f.in("wide.jpg"), "JPEG"));
    // The file was written after the last listing, so the pattern is entered again to have the
    // folder read afresh.
    f.pattern("*.*");
    f.click("wide.jpg");
    QCOMPARE(f.files->lblWidth->text(), QString("Width : 900"));
    const QSize box = f.files->ledPreview->contentsRect().size();
    QCOMPARE(f.files->ledPreview->pixmap().width(), box.width());
    // At 900 by 300 the picture is three times as wide as high. The width meets the edge first, so
    // it fills the box and the height comes to about a third of that, less than the box has.
    QVERIFY(f.files->ledPreview->pixmap().height() < box.height());

    // A GIF that cannot be read shows no stale picture.
    touch(f.in("broken.gif"), "not a picture");
    f.pattern("*.*");
    f.click("broken.gif");
    // Unlike notes.txt, whose name keeps it from being tried at all, this file has the extension
    // of a picture. It is tried, fails, and so clears both the picture and the sizes.
    QVERIFY(f.files->ledPreview->pixmap().isNull());
    QVERIFY(f.files->lblWidth->text().isEmpty());
}

// Height and Width are the logical screen's, as gifsicle writes it round a
// smaller first image, also when the screen is too large to decode.
void TestFileManager::previewSizeIsTheLogicalScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("shown");
    QTest::newRow("decodable") << QSize(300, 200) << true;
    // The sizes have to be right even though no picture appears, so they cannot come from the
    // decoded image.
    QTest::newRow("too large to decode") << QSize(9000, 9000) << false;
}

// Puts a larger logical screen round an image of 110 by 116 and expects the labels to give the
// screen. Taking the first image's size would show 110 instead of 300 or 9000.
void TestFileManager::previewSizeIsTheLogicalScreen()
{
    QFETCH(QSize, screen);
    QFETCH(bool, shown);
    Fixture f;
    const QString corner = f.in("corner.gif");
    QVERIFY(WriteGifFile(TestPicture(110, 116, Qt::red), corner));
    QProcess gifsicle;
    gifsicle.start("gifsicle", {"--logical-screen", QString("%1x%2").arg(screen.width()).arg(screen.height()), corner,
                                "-o", f.in("screen.gif")});
    // A program that is not installed fails here with a message that says so, and one that hangs
    // is given up after 20 seconds.
    QVERIFY2(gifsicle.waitForFinished(20000) && gifsicle.exitCode() == 0,
             "gifsicle is needed for this test (scripts/setup installs it)");
    f.pattern("*.*");
    // value(0) gives null for an empty result, so a file that is not listed fails the next check
    // instead of crashing.
    QListWidgetItem *item = f.files->File1->findItems("screen.gif", Qt::MatchExactly).value(0);
    QVERIFY(item);
    // A real click on the row, so the whole way from the mouse to the preview is covered, which
    // f.click() would cut short.
    QTest::mouseClick(f.files->File1->viewport(), Qt::LeftButton, {}, f.files->File1->visualItemRect(item).center());
    QCOMPARE(f.files->txtFile->text(), f.in("screen.gif"));
    QCOMPARE(f.files->lblWidth->text(), QString("Width : %1").arg(screen.width()));
    QCOMPARE(f.files->lblHeight->text(), QString("Height : %1").arg(screen.height()));
    QCOMPARE(!f.files->ledPreview->pixmap().isNull(), shown);
}

void TestFileManager::deleteAsksFirst()
{
    Fixture f;
    f.click("a.gif");
    // The answer has to be ready before the key is sent, because the question is asked and
    // answered while the key is handled.
    f.messages.answers = {Msg::No};
    QTest::keyClick(f.files->File1, Qt::Key_Delete);
    QCOMPARE(f.messages.messages.size(), 1);
    const MessageRecord ask = f.messages.messages.first();
    QCOMPARE(ask.text, "Are you sure you want to delete the file " + f.in("a.gif") + "?");
    QCOMPARE(ask.title, QString("Delete File?"));
    QCOMPARE(ask.buttons(), int(Msg::YesNo));
    QCOMPARE(ask.icon(), int(Msg::Exclamation));
    QVERIFY(QFile::exists(f.in("a.gif")));
    QCOMPARE(names(f.files->File1), QStringList({"a.gif", "B.GIF"}));

    // a.gif is still the current entry after the No, so the same key asks about it again without
    // another click.
    f.messages.answers = {Msg::Yes};
    QTest::keyClick(f.files->File1, Qt::Key_Delete);
    QCOMPARE(f.messages.messages.size(), 2);
    QVERIFY(!QFile::exists(f.in("a.gif")));
    QCOMPARE(names(f.files->File1), QStringList({"B.GIF"}));  // the entry went with its file

    // Without a current file there is nothing to ask about.
    f.files->File1->setCurrentItem(nullptr);
    QTest::keyClick(f.files->File1, Qt::Key_Delete);
    QCOMPARE(f.messages.messages.size(), 2);
    QVERIFY(QFile::exists(f.in("B.GIF")));
}

// The fixture gives the project no path, so adding first shows the message and then the save
// dialog. Cancelling that has to end the matter with no frame added, by the button as well as by
// the double-click.
void TestFileManager::addNeedsSavedProject()
{
    Fixture f;
    SaveDialogAnswer dialog;  // cancels
    f.select({"a.gif", "B.GIF"});
    f.files->cmdOptions[0]->click();
    QCOMPARE(f.messages.messages.size(), 1);
    const MessageRecord box = f.messages.messages.first();
    QCOMPARE(box.title, QString("File Not Saved"));
    QCOMPARE(box.text, QString("Please save this animation, so Velk Animator can resolve relative references."));
    QCOMPARE(box.buttons(), int(Msg::OkOnly));
    QCOMPARE(box.icon(), int(Msg::Exclamation));
    QCOMPARE(dialog.shown, 1);
    QCOMPARE(CurrentSequence().FrameCount(), 0);
    // Still the text the window opened with. After files have been added it reads "Ready to add
    // files." in small letters, so the capitals show that the adding never began.
    QCOMPARE(f.files->lblFile->text(), QString("Ready To Add Files."));

    // A double-click asks in the same way.
    f.click("a.gif");
    f.files->File1_DblClick();
    QCOMPARE(f.messages.messages.size(), 2);
    // The count runs on from the first attempt: one dialog for the button and one for the
    // double-click.
    QCOMPARE(dialog.shown, 2);
    QCOMPARE(f.files->txtFile->text(), f.in("a.gif"));
    QCOMPARE(CurrentSequence().FrameCount(), 0);
}

// When the dialog gives a path, the same click on Add goes on after saving, and the user need not
// press it again.
void TestFileManager::addSavingFirst()
{
    Fixture f;
    SaveDialogAnswer dialog;
    dialog.path = f.site.filePath("show.vk3");
    f.select({"B.GIF"});
    f.files->cmdOptions_Click(0);
    QCOMPARE(dialog.shown, 1);
    QCOMPARE(ProjectPath(), f.site.filePath("show.vk3"));
    QVERIFY(QFile::exists(f.site.filePath("show.vk3")));
    // An added file stays where it is and the frame names it by its full path. Importing differs:
    // its frames are copied beside the project.
    QCOMPARE(frameFiles(), QStringList({f.in("B.GIF")}));
}

void TestFileManager::addInListOrder()
{
    Fixture f;
    f.saved();
    f.pattern("*.*");
    AddFrameFile(f.in("d.jpg"));  // a frame there already
    // Selected in another order, a text file among them: added in list order.
    f.select({"d.jpg", "notes.txt", "a.gif", "C.JPG"});
    f.files->cmdOptions_Click(0);
    QVERIFY(f.messages.messages.isEmpty());
    // The old d.jpg stays first and the new files follow it in row order. notes.txt is left out
    // without a message, and d.jpg is added a second time, because a picture may be used by more
    // than one frame.
    QCOMPARE(frameFiles(), QStringList({f.in("d.jpg"), f.in("a.gif"), f.in("C.JPG"), f.in("d.jpg")}));
    // Order is kept as text and equals the frame's position counted from 1.
    QCOMPARE(CurrentSequence().FrameList[4].Order, QString("4"));
    QCOMPARE(FramesShown, qint16(4));
    QCOMPARE(f.files->lblFile->text(), QString("Ready to add files."));

    // Without the main window nothing is added.
    QWidget *main = MainForm;
    // MainForm is a global pointer. It is put back straight after the click, before any check can
    // leave the test, so that the fixture ends with it in place.
    MainForm = nullptr;
    f.files->cmdOptions_Click(0);
    MainForm = main;
    QCOMPARE(CurrentSequence().FrameCount(), 4);
}

void TestFileManager::importAnimatedGif()
{
    Fixture f;
    f.saved();
    QVector<gifx::Frame> frames;
    // Each frame gets its own stripe number, so frames that were swapped or repeated would show in
    // the picture comparison below.
    for (int i = 0; i < 4; ++i)
        frames << gifx::Frame{gifx::Stripes(16, 12, i), 10 + i, 1};
    const QByteArray anim = gifx::Encode(frames, 0);
    QVERIFY(!anim.isEmpty());
    QVERIFY(gifx::WriteBytes(f.in("anim.gif"), anim));
    // One frame is there beforehand, which shows that importing appends and does not replace.
    AddFrameFile(f.in("a.gif"));

    // The folder is the same, but setting it reads it again; without this anim.gif, written after
    // the window opened, would not be in the list.
    f.files->SetDir1Path(f.folder.path());
    f.click("anim.gif");
    f.files->cmdConvert->click();

    // With a.gif at index 0, expected[n] is the copy of imported frame n, which the next loops
    // use.
    QStringList expected{f.in("a.gif")};
    for (int n = 1; n <= 4; ++n)
        expected << f.site.filePath(QStringLiteral("anim_frame%1.gif").arg(n));
    QCOMPARE(frameFiles(), expected);
    for (int n = 1; n <= 4; ++n) {
        const QString copy = expected[n];
        // The frames are first split into TempDir and then copied beside the project, so both
        // files exist and have to agree.
        QCOMPARE(bytesOf(copy), bytesOf(JoinPath(TempDir(), GetFileName(copy))));
        // Each frame is a real GIF of its own image.
        QImage img(copy);
        QCOMPARE(img.size(), QSize(16, 12));
        // Both sides are brought to one pixel format, because QImage also compares the format, and
        // a GIF loads with a colour table. The list frames counts from 0, hence n - 1.
        QCOMPARE(img.convertToFormat(QImage::Format_RGB32), gifx::Rgb(frames[n - 1].picture));
    }
    QCOMPARE(f.messages.messages.size(), 1);
    QCOMPARE(f.messages.messages[0].text, QString("Velk has finished importing files."));
    QCOMPARE(f.messages.messages[0].icon(), int(Msg::Information));
    QCOMPARE(f.messages.messages[0].title, ProgramTitle);
    QCOMPARE(f.files->lblFile->text(), QString("Ready to add files."));
    // The busy state has to be lifted by the time the import returns, and the refused and failed
    // imports below check the same.
    QVERIFY(!IsBusy());
    QVERIFY(frmFiles::existing());  // the window stays open
}

// "my.anim.gif" is a GIF: the last extension decides what may be imported.
void TestFileManager::importChoosesByLastExtension()
{
    Fixture f;
    f.saved();
    const QByteArray anim = gifx::Encode({gifx::Frame{gifx::Stripes(8, 6, 1), 10, 1}, gifx::Frame{gifx::Stripes(8, 6, 2), 10, 1}}, 0);
    QVERIFY(gifx::WriteBytes(f.in("my.anim.gif"), anim));
    f.files->SetDir1Path(f.folder.path());
    f.click("my.anim.gif");
    f.files->cmdConvert->click();
    QCOMPARE(f.messages.messages.size(), 1);
    QCOMPARE(f.messages.messages[0].text, QString("Velk has finished importing files."));
    QCOMPARE(CurrentSequence().FrameCount(), 2);
}

void TestFileManager::importKeepsOtherFiles()
{
    Fixture f;
    f.saved();
    QVector<gifx::Frame> frames;
    for (int i = 0; i < 2; ++i)
        frames << gifx::Frame{gifx::Stripes(8, 8, i + 5), 5, 0};
    QVERIFY(gifx::WriteBytes(f.in("anim.gif"), gifx::Encode(frames)));
    // Takes the name of the second frame before the import, with other bytes in it.
    touch(f.site.filePath("anim_frame2.gif"), "the user's own file");
    f.files->SetDir1Path(f.folder.path());
    f.click("anim.gif");
    f.files->cmdConvert_Click();
    QCOMPARE(bytesOf(f.site.filePath("anim_frame2.gif")), QByteArray("the user's own file"));
    // Only the frame whose name is taken moves aside: frame 1 keeps its name, and frame 2 becomes
    // "anim_frame2_2.gif".
    QCOMPARE(frameFiles(), QStringList({f.site.filePath("anim_frame1.gif"), f.site.filePath("anim_frame2_2.gif")}));

    // Imported again: the copies made before are the frames again.
    f.files->cmdConvert_Click();
    // mid(2) passes over the frames of the first import. The second one gives the same two names,
    // because their bytes match the frames just split.
    QCOMPARE(frameFiles().mid(2),
             QStringList({f.site.filePath("anim_frame1.gif"), f.site.filePath("anim_frame2_2.gif")}));
    // The three are the copy of frame 1, the user's file and "anim_frame2_2.gif"; the second
    // import has added none.
    QCOMPARE(QDir(f.site.path()).entryList({"anim*"}, QDir::Files).size(), 3);

    // The project saved in the temporary directory itself: the frames are used in place.
    SetProjectPath(JoinPath(TempDir(), "here.vk3"));
    f.files->cmdConvert_Click();
    // Source and target are the same file here, so no copy is made and the plain names are used
    // for both frames.
    QCOMPARE(frameFiles().mid(4), QStringList({JoinPath(TempDir(), "anim_frame1.gif"),
                                               JoinPath(TempDir(), "anim_frame2.gif")}));
    // The frame has to be whole after the import, which it would not be if it had been copied onto
    // itself.
    QVERIFY(QImage(JoinPath(TempDir(), "anim_frame1.gif")).size() == QSize(8, 8));
}

void TestFileManager::importRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");  // "%1": the path
    const QString onlyGif = QStringLiteral("Only GIF89a Files may be imported.");
    const QString invalid = QStringLiteral("Unable to Import File %1. Please make sure that it is a valid GIF89a File.");
    // Built like a proper GIF apart from its signature, so the version is the one thing that can
    // turn it away.
    const QByteArray gif87 = gifx::Screen(4, 4, gifx::Palette(4), 0, "GIF87a") + gifx::Image(0, 0, 4, 4) + gifx::Trailer();
    // The content is a good GIF89a; the capital extension alone is refused, although the file list
    // and the preview accept it.
    QTest::newRow("capital extension") << "BIG.GIF" << gifx::Encode({gifx::Frame{gifx::Stripes(4, 4, 1)}}) << onlyGif;
    // An empty name stands for no current file. Empty content means that the test writes nothing,
    // so "d.jpg" below is the fixture's own picture.
    QTest::newRow("no file") << "" << QByteArray() << onlyGif;
    QTest::newRow("jpeg") << "d.jpg" << QByteArray() << onlyGif;
    QTest::newRow("GIF87a") << "old.gif" << gif87 << invalid;
    QTest::newRow("not a GIF") << "text.gif" << QByteArray("plain text") << invalid;
    // The header is right and the file ends properly, but there is no frame to take out of it.
    QTest::newRow("GIF89a without an image")
        << "none.gif" << gifx::Screen(4, 4, gifx::Palette(4)) + gifx::Loop(0) + gifx::Trailer() << invalid;
    // Two bytes go: the one-byte trailer and the last byte of the image data before it. Losing the
    // trailer alone is accepted, as importWithoutTrailer shows.
    QTest::newRow("cut inside its image")
        << "cut.gif" << gifx::Encode({gifx::Frame{gifx::Stripes(4, 4, 1)}}).chopped(2) << invalid;
}

void TestFileManager::importRefused()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    Fixture f;
    f.saved();
    if (!content.isEmpty())
        touch(f.in(name), content);
    f.pattern("*.*");
    // The extension is looked at first, so no current file gives the same message as a file of the
    // wrong kind.
    if (name.isEmpty())
        f.files->File1->setCurrentItem(nullptr);
    else
        f.click(name);
    f.files->cmdConvert_Click();
    QCOMPARE(f.messages.messages.size(), 1);
    // Only the second message has a place for the path; arg() on a text without one would log a
    // warning.
    QCOMPARE(f.messages.messages[0].text, message.contains("%1") ? message.arg(f.in(name)) : message);
    QCOMPARE(f.messages.messages[0].icon(), int(Msg::Exclamation));
    QCOMPARE(f.messages.messages[0].buttons(), int(Msg::OkOnly));
    QCOMPARE(f.messages.messages[0].title, ProgramTitle);
    QCOMPARE(CurrentSequence().FrameCount(), 0);
    QVERIFY(!IsBusy());
}

// Frames that cannot be copied beside the project: a failure naming the
// file, and nothing else.
void TestFileManager::importCopiesFailing()
{
    Fixture f;
    // The path is set, so nobody is asked to save. The failure comes up only when the frames have
    // been split and are to be copied.
    SetProjectPath(f.site.filePath("gone/show.vk3"));  // a folder that does not exist
    QVERIFY(gifx::WriteBytes(f.in("anim.gif"), gifx::Encode({gifx::Frame{gifx::Stripes(4, 4, 1)}})));
    f.files->SetDir1Path(f.folder.path());
    f.click("anim.gif");
    f.files->cmdConvert->click();
    // One message in all: the text about having finished must not follow a failure.
    QCOMPARE(f.messages.messages.size(), 1);
    QCOMPARE(f.messages.messages[0].text,
             QStringLiteral("Unable to Import File %1. Its frames could not be copied into the folder of the project.")
                 .arg(f.in("anim.gif")));
    QCOMPARE(f.messages.messages[0].icon(), int(Msg::Exclamation));
    QCOMPARE(CurrentSequence().FrameCount(), 0);
    QVERIFY(!IsBusy());
}

// An animation whose trailer is missing, as other programs read it: its frames.
void TestFileManager::importWithoutTrailer()
{
    Fixture f;
    f.saved();
    QVector<gifx::Frame> frames;
    // Only the second frame has a transparent colour, index 3; -1 means none. This shows that the
    // setting of a later frame goes with it into its own file.
    for (int i = 0; i < 2; ++i)
        frames << gifx::Frame{gifx::Stripes(8, 6, i), 4, 1, i == 1 ? 3 : -1};
    // The trailer is the last byte of a GIF, so taking one byte off leaves both images whole.
    QVERIFY(gifx::WriteBytes(f.in("open.gif"), gifx::Encode(frames, 0).chopped(1)));
    f.files->SetDir1Path(f.folder.path());
    f.click("open.gif");
    f.files->cmdConvert->click();
    QCOMPARE(frameFiles(), QStringList({f.site.filePath("open_frame1.gif"), f.site.filePath("open_frame2.gif")}));
    const std::optional<gifx::Decoded> second = gifx::Decode(bytesOf(f.site.filePath("open_frame2.gif")));
    QVERIFY(second);
    QCOMPARE(second->transparent, QVector<int>{3});
    QCOMPARE(f.messages.messages.size(), 1);
    QCOMPARE(f.messages.messages[0].text, QString("Velk has finished importing files."));
}

// An animation written by gifsicle whose trailer gave way to bytes that
// begin a block but form none: its three frames are imported, the first
// with its transparent colour.
void TestFileManager::importEndingInBrokenBlock_data()
{
    QTest::addColumn<QByteArray>("ending");
    // The first "!" begins an extension and the second is read as its label. Then "g", which is
    // 103, would be the length of a data block, but just six bytes follow it.
    QTest::newRow("!!garbage") << QByteArray("!!garbage");
    // A comma begins an image, whose description needs nine more bytes; "garbage" has seven.
    QTest::newRow(",garbage") << QByteArray(",garbage");
}

void TestFileManager::importEndingInBrokenBlock()
{
    QFETCH(QByteArray, ending);
    Fixture f;
    f.saved();
    const QByteArray anim = bytesOf(QStringLiteral(VELK_TEST_DATA "/pictures/gifsicle-anim.gif"));
    // Makes sure the sample ends in the trailer byte, so that the next line takes off exactly that
    // and no image data.
    QVERIFY(anim.endsWith('\x3B'));
    touch(f.in("open.gif"), anim.chopped(1) + ending);
    f.files->SetDir1Path(f.folder.path());
    f.click("open.gif");
    QTest::mouseClick(f.files->cmdConvert, Qt::LeftButton);
    QCOMPARE(f.messages.messages.size(), 1);
    QCOMPARE(f.messages.messages[0].text, QString("Velk has finished importing files."));
    QCOMPARE(frameFiles(), QStringList({f.site.filePath("open_frame1.gif"), f.site.filePath("open_frame2.gif"),
                                        f.site.filePath("open_frame3.gif")}));
    const std::optional<gifx::Decoded> first = gifx::Decode(bytesOf(f.site.filePath("open_frame1.gif")));
    QVERIFY(first);
    // One value for one image: the file holds a single frame, whose transparent colour is index 1.
    QCOMPARE(first->transparent, QVector<int>{1});
}

void TestFileManager::importNeedsSavedProject()
{
    Fixture f;
    SaveDialogAnswer dialog;  // cancels
    QVERIFY(gifx::WriteBytes(f.in("anim.gif"), gifx::Encode({gifx::Frame{gifx::Stripes(4, 4, 1)}})));
    f.files->SetDir1Path(f.folder.path());
    f.click("anim.gif");
    f.files->cmdConvert_Click();
    QCOMPARE(f.messages.messages.size(), 1);
    QCOMPARE(f.messages.messages[0].title, QString("File Not Saved"));
    QCOMPARE(dialog.shown, 1);
    QCOMPARE(CurrentSequence().FrameCount(), 0);
    // An import of anim.gif would leave its first frame under this name, so its absence shows that
    // the question about saving comes before the splitting.
    QVERIFY(!QFile::exists(JoinPath(TempDir(), "anim_frame1.gif")));  // not even split
}

void TestFileManager::foldersAndDrives()
{
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    // Set before the fixture opens the window, because the drive list offers the home folder
    // beside "/" and has to find the temporary one.
    qputenv("HOME", home.path().toLocal8Bit());
    Fixture f;
    QVERIFY(QDir(f.folder.path()).mkpath("sub/deeper"));
    QVERIFY(WriteGifFile(TestPicture(5, 5, Qt::red), f.in("sub/in-sub.gif")));
    QVERIFY(f.files->SetDir1Path(f.folder.path()));  // read afresh

    // The directory list: the chain down to the folder and the folders inside.
    QTreeWidgetItem *current = f.files->Dir1->currentItem();
    QVERIFY(current);
    QCOMPARE(current->data(0, Qt::UserRole).toString(), QDir::cleanPath(f.folder.path()));
    // The folder inside "sub" is not counted, since the children of the current entry are its
    // direct folders.
    QCOMPARE(current->childCount(), 1);
    QCOMPARE(current->child(0)->text(0), QString("sub"));
    // Sends the signal of a double-click or Enter directly, with no need for the row to be on the
    // screen.
    emit f.files->Dir1->itemActivated(current->child(0), 0);
    QCOMPARE(f.files->Dir1Path(), QDir::cleanPath(f.in("sub")));
    QCOMPARE(names(f.files->File1), QStringList({"in-sub.gif"}));

    // A folder typed into the file-name box and Enter moves the lists there.
    f.files->txtFile->setText(f.folder.path());
    QTest::keyClick(f.files->txtFile, Qt::Key_Return);
    QCOMPARE(f.files->Dir1Path(), QDir::cleanPath(f.folder.path()));
    QCOMPARE(names(f.files->File1), QStringList({"a.gif", "B.GIF"}));
    // A folder that does not exist, or a file, changes nothing.
    for (const QString &typed : {f.in("missing"), f.in("a.gif")}) {
        f.files->txtFile->setText(typed);
        QTest::keyClick(f.files->txtFile, Qt::Key_Return);
        QCOMPARE(f.files->Dir1Path(), QDir::cleanPath(f.folder.path()));
    }
    QVERIFY(f.messages.messages.isEmpty());

    // The drive list follows the folder; choosing a drive goes to its top,
    // where the directory list then begins.
    const QString homeDrive = QDir::cleanPath(home.path());
    // The picture folder is not inside the temporary home, so it belongs to "/".
    QCOMPARE(f.files->Drive1->currentData().toString(), QString("/"));
    f.files->Drive1->setCurrentIndex(f.files->Drive1->findData(homeDrive));
    QCOMPARE(f.files->Dir1Path(), homeDrive);
    QCOMPARE(f.files->Dir1->topLevelItem(0)->text(0), homeDrive);
    f.files->Drive1->setCurrentIndex(f.files->Drive1->findData("/"));
    QCOMPARE(f.files->Dir1Path(), QString("/"));
    QCOMPARE(f.files->Dir1->currentItem()->text(0), QString("/"));
    // Now the other way round: the folder is set, and the drive list has to follow it.
    QVERIFY(f.files->SetDir1Path(homeDrive));
    QCOMPARE(f.files->Drive1->currentData().toString(), homeDrive);
    // The variable holds for the whole process, so the tests that come after would otherwise see a
    // home that is deleted.
    qputenv("HOME", oldHome);
}

void TestFileManager::unreadableDrive()
{
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    Fixture f;
    const QString homeDrive = QDir::cleanPath(home.path());
    QCOMPARE(f.files->Drive1->findData(homeDrive), 1);
    // Removed only after the drive list has been filled, so its entry is still there to choose
    // while the folder behind it is not.
    QVERIFY(home.remove());
    f.files->Drive1->setCurrentIndex(1);
    // Put back as soon as the drive has been chosen, ahead of the checks, which may leave the test
    // early.
    qputenv("HOME", oldHome);

    QCOMPARE(f.messages.messages.size(), 1);
    QCOMPARE(f.messages.messages[0].title, ProgramTitle + " - Error");
    QCOMPARE(f.messages.messages[0].text,
             QString("Velk is unable to read from the specified drive. For floppy drives, check that a disk is in "
                     "the drive. For network drives, make sure the drive is available."));
    // After the message the drive list goes back to the drive of the folder still shown, so the
    // two agree again and the file list keeps its place.
    QCOMPARE(f.files->Drive1->currentData().toString(), QString("/"));
    QCOMPARE(f.files->Dir1Path(), QDir::cleanPath(f.folder.path()));
}

void TestFileManager::dragFileList()
{
    Fixture f;
    // The position of a row and the mouse events sent to it need a window that is really on the
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(f.files));
    QObject *source = nullptr;
    QByteArray payload;
    bool picture = false;
    // Stands in for running the drag, which would wait for a real drop. What the checks need is
    // taken out here, while the drag and its data still exist.
    FileListBox::dragRunner = [&](QDrag *drag) {
        source = drag->source();
        payload = drag->mimeData()->data(FileListMimeType);
        picture = !drag->pixmap().isNull();
        return Qt::CopyAction;
    };
    f.select({"a.gif", "B.GIF"});
    QListWidget *list = f.files->File1;
    // Row 1 is B.GIF. It is already selected, so pressing on it keeps both files selected and
    // makes it the current entry.
    const QPoint at = list->visualItemRect(list->item(1)).center();
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
    // The pointer moves with the button held: the first move begins the
    // drag, one beyond the drag distance starts it.
    for (int dx : {2, 40}) {
        // The events are built by hand because a move with the button held names no button as its
        // cause but lists the left one as down. The move by 2 stays within the drag distance and
        // the one by 40 goes past it.
        const QPointF to(at + QPoint(dx, 0));
        QMouseEvent move(QEvent::MouseMove, to, list->viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &move);
    }
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at + QPoint(40, 0));

    QCOMPARE(source, static_cast<QObject *>(list));
    // The data is UTF-8 text with one item on each line: first the folder, then the selected names
    // in row order.
    QCOMPARE(QString::fromUtf8(payload).split('\n'),
             QStringList({QDir::cleanPath(f.folder.path()), "a.gif", "B.GIF"}));
    QVERIFY(picture);
    // What the frame strip reads: the folder, the selection, the current entry.
    QCOMPARE(f.files->Dir1Path(), QDir::cleanPath(f.folder.path()));
    QCOMPARE(list->selectedItems().size(), 2);
    QCOMPARE(list->currentItem()->text(), QString("B.GIF"));
}

void TestFileManager::help()
{
    Fixture f;
    HelpControl &control = f.w->cmdHELP;
    // Emptied so that the numbers below count only the requests made here; each entry pairs the
    // help file with the context number.
    control.shown.clear();
    // The key goes straight to the control, so focus has no part in this and the next two.
    QTest::keyClick(f.files->cmdOptions[0], Qt::Key_F1);
    QTest::keyClick(f.files->cmdConvert, Qt::Key_F1);
    QTest::keyClick(f.files->cmdOptions[1], Qt::Key_F1);
    QCOMPARE(control.shown.size(), 3);
    QCOMPARE(control.shown[0].second, 70);
    QCOMPARE(control.shown[1].second, 950);
    QCOMPARE(control.shown[2].second, 71);
    QCOMPARE(control.shown[0].first, HelpFile());

    // The Help button sends F1 to the focused control, normally itself.
    f.files->activateWindow();
    // A control has the keyboard focus only in the active window, and the Help button depends on
    // that focus.
    QVERIFY(QTest::qWaitForWindowActive(f.files));
    // click() does not move the focus as a mouse would, so the button is given it first; F1 then
    // reaches the button and asks for its own context.
    f.files->cmdOptions[2]->setFocus();
    f.files->cmdOptions[2]->click();
    QCOMPARE(control.shown.size(), 4);
    QCOMPARE(control.shown[3].second, 72);

    // F1 on the lists, the type box and the file-name box: their own contexts.
    const QList<QPair<QWidget *, int>> contexts = {
        {f.files->txtFile, 74}, {f.files->Dir1, 75}, {f.files->File1, 76}, {f.files->Drive1, 77}, {f.files->cmbTypes, 78}};
    for (const auto &[widget, context] : contexts) {
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_F1);
        // The contexts all differ from one another and from the 72 before them, so a control that
        // sent no request would leave an older number here and fail.
        QCOMPARE(LastHelpRequest().context, context);
    }
}

// The lists tell their names, and the size labels their values.
void TestFileManager::accessibleNames()
{
    Fixture f;
    // Reads the name the way a screen reader gets it, through Qt's accessibility interface and not
    // from the widget's own text.
    auto name = [](QWidget *w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
    QCOMPARE(name(f.files->File1), QString("Files"));
    QCOMPARE(name(f.files->Dir1), QString("Directories"));
    f.click("a.gif");
    // The name of a label is its present text, so it changes along with the preview.
    QCOMPARE(name(f.files->lblWidth), QString("Width : 30"));
    QCOMPARE(name(f.files->lblHeight), QString("Height : 20"));
}

// Makes the main() that builds one application object and runs all the slots in it, so global
// state is shared between tests unless cleanup() resets it. The moc file is included after it
// because the class with Q_OBJECT is declared in a source file.
QTEST_MAIN(TestFileManager)
#include "tst_filemanager.moc"
