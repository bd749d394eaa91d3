// Frame operations: the order and picture moves on a frame list, which files
// become frames, the strip's slot geometry and the frame extent; and the same
// operations building the main window's strip and URL page.
#include "editor/framestrip.h"
#include "editor/projectwindow.h"
#include "images/frmfiles.h"
#include "mainwindow_fixture.h"
#include "project/frameops.h"
#include "project/frames.h"
#include "project/projectformat.h"

#include <QComboBox>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Frames 1..n from pictures "A", "B", ... with links "a", "b", ... and the given orders.
QVector<FrameEntry> MakeFrames(const QStringList &orders)
{
    // Element 0 is a placeholder, so frame n sits at index n. With no orders at all the list still
    // has size 1, which means no frames.
    QVector<FrameEntry> f(1);
    for (int i = 0; i < orders.size(); ++i) {
        // The link is the lower-case form of the picture name, so "B" pairs with "b".
        // LinksFollowPictures relies on that pairing and is only meaningful for lists built here.
        const QChar c(char('A' + i));
        f.append(FrameEntry{QString(c), QString(c).toLower(), orders[i]});
    }
    return f;
}

QStringList Orders(const QVector<FrameEntry> &f)
{
    // Reads the Order strings by list position. The loop starts at 1 to leave out the placeholder,
    // so four frames give four strings.
    QStringList out;
    for (int i = 1; i < f.size(); ++i)
        out << f[i].Order;
    return out;
}

QStringList Pictures(const QVector<FrameEntry> &f)
{
    // Like Orders, this skips element 0. Taken together, the two lists show which half of a frame
    // a move has touched.
    QStringList out;
    for (int i = 1; i < f.size(); ++i)
        out << f[i].ImageFile;
    return out;
}

// Each link still travels with its picture.
bool LinksFollowPictures(const QVector<FrameEntry> &f)
{
    // A move that shifted ImageFile but left LinkURL behind would leave, say, "B" beside "a" and
    // end the loop with false. An empty list passes.
    for (int i = 1; i < f.size(); ++i)
        if (f[i].LinkURL != f[i].ImageFile.toLower())
            return false;
    return true;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for the slot of the same name, which then runs once per row.
class TestFrames : public QObject {
    Q_OBJECT
private slots:
    void moves_data();
    void moves();
    void frameFileType_data();
    void frameFileType();
    void acceptableNeedsExistingFile();
    void appendNumbersFrames();
    void placement_data();
    void placement();
    void extentIsTheLargestFrame();
    void damagedFileAddsNoExtentWhereverWorkedOut();

    void addBuildsTheStrip();
    void eighthFrameWidensTheStrip();
    void rejectedFilesAddNothing_data();
    void rejectedFilesAddNothing();
    void unreadablePictureKeepsItsPlace();
    void addAfterARemovalFindsTheLastPosition();
    void movesMarkTheProjectChanged();
    void showFrameFields();
};

void TestFrames::moves_data()
{
    QTest::addColumn<bool>("picture");  // MoveFramePicture, else MoveFrameOrder
    QTest::addColumn<QStringList>("orders");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<QStringList>("ordersAfter");
    QTest::addColumn<QStringList>("picturesAfter");
    QTest::addColumn<bool>("changed");

    const QStringList o1234{"1", "2", "3", "4"};
    const QStringList abcd{"A", "B", "C", "D"};
    // The Order strings are moved as a list and the pictures stay where they are. The "1" leaves
    // position 1, "2" and "3" each shift one place left, and "1" lands at position 3. Position 4
    // is outside the range and keeps its value.
    QTest::newRow("order 1 to 3") << false << o1234 << 1 << 3
                                  << QStringList{"2", "3", "1", "4"} << abcd << true;
    // Moving backwards shifts the entries in between to the right: "3" goes to the front, and "1"
    // and "2" follow it.
    QTest::newRow("order 3 to 1") << false << o1234 << 3 << 1
                                  << QStringList{"3", "1", "2", "4"} << abcd << true;
    QTest::newRow("order to last") << false << o1234 << 2 << 4
                                   << QStringList{"1", "3", "4", "2"} << abcd << true;
    // A move onto the same place counts as done and returns true although nothing changes. The
    // window's MoveFrame differs here: movesMarkTheProjectChanged expects it to leave the project
    // unmarked.
    QTest::newRow("order same place") << false << o1234 << 2 << 2 << o1234 << abcd << true;
    // Position 5 is one past the four frames. A refused move returns false and must leave both
    // lists as they were.
    QTest::newRow("order past end") << false << o1234 << 1 << 5 << o1234 << abcd << false;
    // Index 0 exists in the vector, but it is the placeholder, so it has to be refused like a
    // position outside the list.
    QTest::newRow("order zero") << false << o1234 << 0 << 2 << o1234 << abcd << false;

    // The same shift as for orders, applied to the other half: A moves to position 3, B and C
    // close up, and the numbers 1 to 4 stay in place.
    QTest::newRow("picture 1 to 3") << true << o1234 << 1 << 3
                                    << o1234 << QStringList{"B", "C", "A", "D"} << true;
    QTest::newRow("picture 3 to 1") << true << o1234 << 3 << 1
                                    << o1234 << QStringList{"C", "A", "B", "D"} << true;
    QTest::newRow("picture 2 to last") << true << o1234 << 2 << 4
                                       << o1234 << QStringList{"A", "C", "D", "B"} << true;
    // Orders out of sequence show that a and b are list positions and not Order values. Position 4
    // holds D, which goes to the front, while "3", "1", "2", "4" stay untouched.
    QTest::newRow("picture keeps shuffled orders")
        << true << QStringList{"3", "1", "2", "4"} << 4 << 1
        << QStringList{"3", "1", "2", "4"} << QStringList{"D", "A", "B", "C"} << true;
    QTest::newRow("picture same place") << true << o1234 << 3 << 3 << o1234 << abcd << true;
    QTest::newRow("picture negative") << true << o1234 << -1 << 3 << o1234 << abcd << false;
}

void TestFrames::moves()
{
    QFETCH(bool, picture);
    QFETCH(QStringList, orders);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(QStringList, ordersAfter);
    QFETCH(QStringList, picturesAfter);
    QFETCH(bool, changed);

    QVector<FrameEntry> f = MakeFrames(orders);
    // Both functions change f in place, so the checks below read the same list that was passed in.
    const bool done = picture ? MoveFramePicture(f, a, b) : MoveFrameOrder(f, a, b);
    QCOMPARE(done, changed);
    QCOMPARE(Orders(f), ordersAfter);
    QCOMPARE(Pictures(f), picturesAfter);
    // This holds for every row: an order move leaves both picture and link alone, a picture move
    // carries both, and a refused move touches neither.
    QVERIFY(LinksFollowPictures(f));
}

void TestFrames::frameFileType_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("accepted");
    // No row creates its file, so the answer has to come from the name alone.
    QTest::newRow("gif") << "/p/a.gif" << true;
    QTest::newRow("GIF capitals") << "/p/A.GIF" << true;
    QTest::newRow("jpg") << "/p/a.jpg" << true;
    QTest::newRow("Jpg mixed") << "/p/a.Jpg" << true;
    // Only the three-letter form is accepted, although .jpeg names the same format.
    QTest::newRow("jpeg") << "/p/a.jpeg" << false;
    QTest::newRow("png") << "/p/a.png" << false;
    // The file is called "gif" and has no dot, so a test that only looked at the last three
    // letters would wrongly accept it.
    QTest::newRow("no extension") << "/p/gif" << false;
    // The dot in the directory name must not be taken for the start of the extension.
    QTest::newRow("dotted directory") << "/p/my.site/a.gif" << true;
    QTest::newRow("two dots in name") << "/p/my.anim.gif" << true;
    // The last extension decides, so an earlier ".gif" does not help. The row above is the
    // opposite case, where the last one is a picture type.
    QTest::newRow("two dots, last not a picture") << "/p/my.gif.txt" << false;
}

void TestFrames::frameFileType()
{
    QFETCH(QString, path);
    QFETCH(bool, accepted);
    QCOMPARE(IsFrameFileType(path), accepted);
}

void TestFrames::acceptableNeedsExistingFile()
{
    QTemporaryDir dir;
    const QString gif = dir.filePath("a.gif");
    // Qt's own GIF support only reads, so GIF test files go through WriteGifFile while JPEG and
    // PNG files can use QImage::save.
    QVERIFY(WriteGifFile(TestPicture(4, 4, Qt::red), gif));
    QVERIFY(IsAcceptableFrameFile(gif));
    QVERIFY(!IsAcceptableFrameFile(dir.filePath("missing.gif")));
    QVERIFY(!IsAcceptableFrameFile(QString()));
    // A directory named d.gif has the right extension and exists. It is refused only if the check
    // also asks for a regular file.
    QVERIFY(QDir(dir.path()).mkdir("d.gif"));
    QVERIFY(!IsAcceptableFrameFile(dir.filePath("d.gif")));
}

void TestFrames::appendNumbersFrames()
{
    Animation seq;
    // AppendFrame returns the new frame's number, which is also its index in FrameList and, as
    // text, its Order.
    QCOMPARE(AppendFrame(seq, "/p/a.gif"), 1);
    QCOMPARE(AppendFrame(seq, "/p/b.jpg"), 2);
    QCOMPARE(seq.FrameCount(), 2);
    QCOMPARE(seq.FrameList[2].ImageFile, QString("/p/b.jpg"));
    QCOMPARE(seq.FrameList[2].Order, QString("2"));
    QVERIFY(seq.FrameList[2].LinkURL.isEmpty());

    // After the last frame was removed only element 0 is left.
    Animation emptied;
    emptied.SetFrameCount(0);
    QCOMPARE(AppendFrame(emptied, "/p/c.gif"), 1);
    // The size is 2 because the placeholder is counted: element 0 and the new frame 1.
    QCOMPARE(emptied.FrameList.size(), 2);
}

void TestFrames::placement_data()
{
    QTest::addColumn<int>("prevLeft");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("holder");
    QTest::addColumn<int>("scrollMax");
    // Thumbnails are 840 twips wide; the template is parked at -840.
    QTest::newRow("first frame") << -840 << 0 << 6135 << 0;
    // The new left edge is the previous one plus the width: 4200 + 840 = 5040. This slot ends at
    // 5880, inside the 6135 the holder starts with, so there is nothing to scroll.
    QTest::newRow("seventh frame") << 4200 << 5040 << 6135 << 0;
    // The left edge is 5040 + 840 = 5880 and the slot ends at 6720, beyond 6135. The holder
    // becomes 5880 + 2 * 840 = 7560, which leaves one empty slot at the end. The scroll range is
    // the excess in tens: (7560 - 6135) / 10 = 142.5.
    QTest::newRow("eighth frame") << 5040 << 5880 << 7560 << 142;  // 142.5 to the even 142
    QTest::newRow("ninth frame") << 5880 << 6720 << 8400 << 226;   // 226.5 to 226
    QTest::newRow("tenth frame") << 6720 << 7560 << 9240 << 310;   // 310.5 to 310
}

void TestFrames::placement()
{
    QFETCH(int, prevLeft);
    QFETCH(int, left);
    QFETCH(int, holder);
    QFETCH(int, scrollMax);
    // The calculation takes only the previous left edge and the thumbnail width, so the geometry
    // can be checked without a window.
    const StripPlacement p = PlaceNextThumbnail(prevLeft, 840);
    QCOMPARE(p.left, left);
    QCOMPARE(p.holderWidth, holder);
    QCOMPARE(p.scrollMax, scrollMax);
}

void TestFrames::extentIsTheLargestFrame()
{
    QTemporaryDir dir;
    const QString big = dir.filePath("big.gif"), tall = dir.filePath("tall.jpg");
    // One picture is the widest and the other the highest, so the expected 120 x 90 matches
    // neither file. Width and height must each be maximised on their own.
    QVERIFY(WriteGifFile(TestPicture(120, 30, Qt::blue), big));
    QVERIFY(TestPicture(40, 90, Qt::green).save(tall, "JPEG"));
    QCOMPARE(FrameExtent(big), QSize(120, 30));
    QVERIFY(!FrameExtent(dir.filePath("missing.gif")).isValid());
    // A missing frame is missing, even beside a picture whose name is the
    // frame's with an image extension added, and so is a directory.
    QVERIFY(!FrameExtent(dir.filePath("big")).isValid());
    QVERIFY(ReadScaledImage(dir.filePath("big"), QSize(8, 8)).isNull());
    QVERIFY(!FrameExtent(dir.path()).isValid());

    Animation seq;
    AppendFrame(seq, big);
    // The missing file stands between the two good ones, so the calculation has to skip it and
    // carry on to the next frame.
    AppendFrame(seq, dir.filePath("missing.gif"));
    AppendFrame(seq, tall);
    seq.AnimWidth = 999;  // stale value from frames that are gone
    ComputeExtent(seq);
    // QCOMPARE needs the same type on both sides, hence the casts to the qint16 of the fields. A
    // result of 999 would mean the old value was used as the starting point.
    QCOMPARE(seq.AnimWidth, qint16(120));
    QCOMPARE(seq.AnimHeight, qint16(90));

    RaiseExtent(seq, QSize(50, 50));  // smaller: no change
    QCOMPARE(seq.AnimWidth, qint16(120));
    // A default QSize is -1 x -1, the invalid size FrameExtent gives for a file it cannot use.
    // Raising by it must change nothing.
    RaiseExtent(seq, QSize());
    QCOMPARE(seq.AnimHeight, qint16(90));
}

// A file whose header claims 30000x30000 but holds no picture sizes nothing:
// not the strip's current sequence, nor one not shown when the project
// opened, nor one shown later or after a deletion.
void TestFrames::damagedFileAddsNoExtentWhereverWorkedOut()
{
    MainWindowFixture win;
    frmMain &w = *win.w;
    const QString damaged = win.program.file("damaged.gif");
    {
        // The inner block closes the file, so its bytes are on disk before anything reads it. The
        // write gives its length explicitly because the data contains zero bytes, which would end
        // a plain C string early.
        QFile f(damaged);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A screen and an image of 30000x30000, cut off where the picture's data begins.
        f.write(QByteArray("GIF89a\x30\x75\x30\x75\x00\x00\x00"
                           "\x2c\x00\x00\x00\x00\x30\x75\x30\x75\x00\x08",
                           24));
    }
    // The header alone is readable and yields the large size. The invalid extent checked next
    // therefore comes from the absent picture data and not from an unrecognised file.
    QCOMPARE(QImageReader(damaged).size(), QSize(30000, 30000));
    QVERIFY(!FrameExtent(damaged).isValid());
    const QString good = win.picture("good.gif", 100, 80, Qt::red);
    const QString other = win.picture("other.jpg", 60, 90, Qt::green);
    QCOMPARE(FrameExtent(good), QSize(100, 80));

    QVector<Animation> anims(2);
    // The damaged file comes first in one sequence and last in the other, so it is met both before
    // and after a good frame.
    const QStringList files[2] = {{damaged, good}, {other, damaged}};
    for (int i = 0; i < 2; ++i) {
        // SetFrameCount makes room for frames 1 and 2 behind element 0, which is why j runs from 1
        // while the file table is read at j - 1.
        anims[i].SetFrameCount(2);
        for (int j = 1; j <= 2; ++j)
            anims[i].FrameList[j] = {files[i][j - 1], QString(), QString::number(j)};
    }
    const QString path = win.program.file("damaged.vk3");
    {
        // The block closes the project file before LoadProject3 reads it.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(WriteProject3(w.ReadFields(), anims));
    }
    // What the Open command does once the file is chosen.
    LoadProject3(path);
    w.cmbCurrentAnimation_Click();
    // The index counts from 0, so the second sequence is the one shown and the first has been
    // loaded without being shown.
    QCOMPARE(int(CurrentAnimation), 1);
    // The lambda reads the global Animations afresh on each call, so later checks see the values
    // as they then stand.
    const auto extent = [](int i) { return QSize(Animations[i].AnimWidth, Animations[i].AnimHeight); };
    QCOMPARE(extent(0), QSize(100, 80));
    QCOMPARE(extent(1), QSize(60, 90));
    // The strip shown twice by the Open command keeps its pictures.
    QCOMPARE(w.ThumbnailAt(1)->pixmap().size(), w.ThumbnailArea());
    // The damaged frame still has its label in the strip, only without a picture.
    QVERIFY(w.ThumbnailAt(2)->pixmap().isNull());
    w.cmbCurrentAnimation->setCurrentRow(0);
    QCOMPARE(extent(0), QSize(100, 80));
    w.cmbCurrentAnimation->setCurrentRow(1);
    QCOMPARE(extent(1), QSize(60, 90));
    QCOMPARE(extent(0), QSize(100, 80));

    // With the good frame gone, the damaged one left sizes nothing.
    w.cmbCurrentAnimation->setCurrentRow(0);
    // Slot 2 of the first sequence is good.gif. Dropping its label on the trash leaves only the
    // damaged frame.
    w.imgTrash_DragDrop(w.ThumbnailAt(2), 0, 0);
    // The extent has to be worked out again after the deletion. Merely raising the old one would
    // leave 100 x 80.
    QCOMPARE(extent(0), QSize(0, 0));
}

void TestFrames::addBuildsTheStrip()
{
    MainWindowFixture win;
    frmMain &w = *win.w;
    frmFiles *files = frmFiles::instance();
    const QString a = win.picture("A.GIF", 30, 20, Qt::red);
    const QString b = win.picture("b.jpg", 50, 10, Qt::green);
    // These start away from -1, so the checks below prove that adding a frame resets them. The URL
    // box is disabled for the same reason.
    DragFrameIndex = 3;
    DropPosition = 2;
    w.cmbFrameURL->setEnabled(false);

    AddFrameFile(a);
    QCOMPARE(files->lblFile->text(), "Adding File " + a);
    AddFrameFile(b);
    // The label was read after the first add, while the form still existed. The pointer must not
    // be used after this line.
    delete files;

    QCOMPARE(CurrentSequence().FrameCount(), 2);
    QCOMPARE(CurrentSequence().FrameList[2].ImageFile, b);
    QCOMPARE(CurrentSequence().FrameList[2].Order, QString("2"));
    QVERIFY(CurrentSequence().FrameList[2].LinkURL.isEmpty());
    QCOMPARE(FramesShown, qint16(2));
    // With nothing removed, the highest strip index equals the number of frames shown.
    // addAfterARemovalFindsTheLastPosition has the case where they differ.
    QCOMPARE(LastStripIndex, qint16(2));
    QCOMPARE(DragFrameIndex, qint16(-1));
    QCOMPARE(DropPosition, qint16(-1));
    QVERIFY(ProjectDirty);
    QVERIFY(w.cmbFrameURL->isEnabled());
    // The width comes from b.jpg (50 x 10) and the height from A.GIF (30 x 20), so no single frame
    // gives this extent.
    QCOMPARE(Animations[0].AnimWidth, qint16(50));
    QCOMPARE(Animations[0].AnimHeight, qint16(20));
    QCOMPARE(MaxFrameWidth, qint16(50));

    for (int p = 1; p <= 2; ++p) {
        QLabel *thumb = w.ledframe.value(p);
        QLabel *number = w.lblFrame.value(p);
        // value() gives a null pointer for an index that has no label, so this check must come
        // before the labels are used.
        QVERIFY(thumb && number);
        QCOMPARE(thumb->objectName(), QStringLiteral("ledframe(%1)").arg(p));
        QCOMPARE(frmMain::StripTag(thumb), QString::number(p));
        QCOMPARE(frmMain::StripTag(number), QString::number(p));
        QCOMPARE(thumb->pos(), QPoint((p - 1) * 56, 0));  // 840 twips a slot
        QCOMPARE(number->pos(), QPoint((p - 1) * 56, 48));
        QCOMPARE(number->text(), QString::number(p));
        // isVisibleTo asks whether the label would show if the window did, so the test does not
        // depend on the window being on screen.
        QVERIFY(thumb->isVisibleTo(&w));
        // Decoded at the thumbnail's own display size.
        QCOMPARE(thumb->pixmap().size(), thumb->contentsRect().size());
    }
    // At 15 twips to the pixel, 6135 / 15 = 409 and a slot of 840 twips is 56 pixels.
    QCOMPARE(w.picFrameHolder->width(), 409);  // 6135 twips
    QCOMPARE(w.HScroll1->maximum(), 0);
}

void TestFrames::eighthFrameWidensTheStrip()
{
    MainWindowFixture win;
    frmMain &w = *win.w;
    const QString a = win.picture("a.gif", 16, 16, Qt::red);
    // The same file is added each time. Duplicates are allowed, and each one takes its own slot.
    for (int i = 0; i < 7; ++i)
        AddFrameFile(a);
    QCOMPARE(w.picFrameHolder->width(), 409);
    QCOMPARE(w.HScroll1->maximum(), 0);
    AddFrameFile(a);
    // The width jumps only with the eighth frame: 7560 / 15 = 504. The scroll range stays in tens
    // of twips and is not converted to pixels.
    QCOMPARE(w.picFrameHolder->width(), 504);  // 7560 twips
    QCOMPARE(w.HScroll1->maximum(), 142);      // 1425 / 10, half to even
    QCOMPARE(w.ThumbnailAt(8)->x(), 7 * 56);
}

void TestFrames::rejectedFilesAddNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");  // empty: no file is written
    // The contents match the name here and in the next row, so those files are readable pictures
    // refused for their extension alone.
    QTest::newRow("png") << "a.png" << QByteArray("PNG");
    QTest::newRow("jpeg extension") << "a.jpeg" << QByteArray("JPEG");
    QTest::newRow("missing") << "missing.gif" << QByteArray();
    QTest::newRow("two dots, last not a picture") << "my.gif.txt" << QByteArray("GIF");
    QTest::newRow("text") << "notes.txt" << QByteArray("TEXT");
    // "TEXT" and "DIR" are markers for the test body and not image formats. This name would pass
    // the extension check, so only being a directory rules it out.
    QTest::newRow("directory") << "folder.gif" << QByteArray("DIR");
}

void TestFrames::rejectedFilesAddNothing()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    MainWindowFixture win;
    frmMain &w = *win.w;
    const QString path = win.program.file(name);
    if (format == "GIF")
        QVERIFY(WriteGifFile(TestPicture(8, 8, Qt::red), path));
    else if (format == "TEXT") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    } else if (format == "DIR")
        QVERIFY(QDir(win.program.path()).mkdir(name));
    else if (!format.isEmpty())
        QVERIFY(TestPicture(8, 8, Qt::red).save(path, format.constData()));

    // A refused file is dropped quietly: no frame, no label, no change mark on the project and no
    // message.
    AddFrameFile(path);
    QCOMPARE(CurrentSequence().FrameCount(), 0);
    QCOMPARE(FramesShown, qint16(0));
    QCOMPARE(LastStripIndex, qint16(0));
    QVERIFY(!w.ThumbnailAt(1));
    QVERIFY(!ProjectDirty);
    QVERIFY(win.messages.messages.isEmpty());
}

void TestFrames::unreadablePictureKeepsItsPlace()
{
    MainWindowFixture win;
    frmMain &w = *win.w;
    const QString broken = win.program.file("broken.gif");
    {
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The name and the existence of the file are enough to make it a frame. Its contents are
        // first found unreadable when the thumbnail is made.
        f.write("GIF89a but nothing after");
    }
    AddFrameFile(broken);
    QCOMPARE(FramesShown, qint16(1));
    QLabel *thumb = w.ThumbnailAt(1);
    QVERIFY(thumb);
    QVERIFY(thumb->pixmap().isNull());
    QCOMPARE(w.lblFrame.value(1)->text(), QString("1"));
    // An unreadable frame adds nothing to the extent, which stays at 0 until the good frame below
    // raises it to 24.
    QCOMPARE(Animations[0].AnimWidth, qint16(0));

    AddFrameFile(win.picture("good.gif", 24, 12, Qt::blue));
    QCOMPARE(FramesShown, qint16(2));
    // The second slot starts at 56 pixels, so the frame without a picture still occupies the
    // first.
    QCOMPARE(w.ThumbnailAt(2)->x(), 56);
    QCOMPARE(Animations[0].AnimWidth, qint16(24));
}

void TestFrames::addAfterARemovalFindsTheLastPosition()
{
    MainWindowFixture win;
    frmMain &w = *win.w;
    const QString a = win.picture("a.gif", 16, 16, Qt::red);
    for (int i = 0; i < 3; ++i)
        AddFrameFile(a);
    // Frame 2 taken out on the guillotine: a hole at index 2, the pair at
    // index 3 moved to slot 2.
    w.imgTrash_DragDrop(w.ThumbnailAt(2), 0, 0);
    QCOMPARE(FramesShown, qint16(2));
    // ThumbnailAt looks up by position and ledframe by index. After the removal, position 2 is
    // held by the label with index 3.
    QCOMPARE(w.ThumbnailAt(2), w.ledframe.value(3));

    AddFrameFile(win.picture("d.gif", 16, 16, Qt::green));
    // The new label takes index 4, one past the highest in use, and the hole at 2 is not refilled.
    // Its tag and number still say 3, since they follow the position.
    QCOMPARE(LastStripIndex, qint16(4));
    QLabel *added = w.ledframe.value(4);
    QVERIFY(added);
    QCOMPARE(frmMain::StripTag(added), QString("3"));
    // Position 3 starts at 2 * 56 = 112. Working from the index would have given 168.
    QCOMPARE(added->x(), 112);
    QCOMPARE(w.lblFrame.value(4)->text(), QString("3"));
    QCOMPARE(w.ThumbnailAt(3), added);
}

void TestFrames::movesMarkTheProjectChanged()
{
    MainWindowFixture win;
    const QString a = win.picture("a.gif", 16, 16, Qt::red);
    const QString b = win.picture("b.gif", 16, 16, Qt::green);
    AddFrameFile(a);
    AddFrameFile(b);
    CurrentSequence().FrameList[1].LinkURL = "http://a/";

    ProjectDirty = false;
    // A move to the same place, one past the end and one from the placeholder must all leave the
    // project unmarked.
    MoveFrame(2, 2);
    MoveFrame(1, 3);  // no frame 3
    MoveFrameFile(0, 1);
    QVERIFY(!ProjectDirty);

    MoveFrame(1, 2);
    QVERIFY(ProjectDirty);
    // The frames' numbers change from 1, 2 to 2, 1, while picture a stays at index 1.
    QCOMPARE(CurrentSequence().FrameList[1].Order, QString("2"));
    QCOMPARE(CurrentSequence().FrameList[1].ImageFile, a);

    ProjectDirty = false;
    // This moves the picture with its link and leaves the numbers alone, so index 1 now holds b
    // and still has Order "2".
    MoveFrameFile(1, 2);
    QVERIFY(ProjectDirty);
    QCOMPARE(CurrentSequence().FrameList[1].ImageFile, b);
    QCOMPARE(CurrentSequence().FrameList[2].LinkURL, QString("http://a/"));
    QCOMPARE(CurrentSequence().FrameList[1].Order, QString("2"));
}

void TestFrames::showFrameFields()
{
    MainWindowFixture win;
    frmMain &w = *win.w;
    // Only the size matters. At 4 x 4 the pixmap can be told from one decoded to fill the label.
    const QPixmap before(4, 4);
    w.ledAssociations->setPixmap(before);
    w.cmbFrameURL->setEditText("left over");
    ::ShowFrameFields(1);
    // With no frames, the text field shows the notice and the leftover URL is cleared, but the
    // picture is not replaced.
    QCOMPARE(w.txtFrame->text(), QString("<No Frames Currently Specified>"));
    QCOMPARE(w.cmbFrameURL->currentText(), QString());
    QCOMPARE(w.ledAssociations->pixmap().size(), QSize(4, 4));  // kept

    const QString a = win.picture("a.gif", 16, 16, Qt::red);
    const QString b = win.picture("b.jpg", 16, 16, Qt::green);
    AddFrameFile(a);
    AddFrameFile(b);
    CurrentSequence().FrameList[2].LinkURL = "http://b/";
    ::ShowFrameFields(2);
    QCOMPARE(w.txtFrame->text(), b);
    QCOMPARE(w.cmbFrameURL->currentText(), QString("http://b/"));
    // For an existing frame the picture is replaced by one of the label's own display size.
    QCOMPARE(w.ledAssociations->pixmap().size(), w.ledAssociations->contentsRect().size());
    ::ShowFrameFields(5);  // no such frame: nothing changes
    QCOMPARE(w.txtFrame->text(), b);
}

// QTEST_MAIN creates the full application object that widgets and pixmaps need. The moc include
// below is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestFrames)
#include "tst_frames.moc"
