// Frame operations: the order and picture moves on a frame list, which files
// become frames, the strip's slot geometry and the frame extent.
#include "project/frameops.h"
#include "gifmaker.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Frames 1..n from pictures "A", "B", ... with links "a", "b", ... and the given orders.
QVector<FrameEntry> MakeFrames(const QStringList &orders)
{
    QVector<FrameEntry> f(1);
    for (int i = 0; i < orders.size(); ++i) {
        const QChar c(char('A' + i));
        f.append(FrameEntry{QString(c), QString(c).toLower(), orders[i]});
    }
    return f;
}

QStringList Orders(const QVector<FrameEntry> &f)
{
    QStringList out;
    for (int i = 1; i < f.size(); ++i)
        out << f[i].Order;
    return out;
}

QStringList Pictures(const QVector<FrameEntry> &f)
{
    QStringList out;
    for (int i = 1; i < f.size(); ++i)
        out << f[i].ImageFile;
    return out;
}

// Each link still travels with its picture.
bool LinksFollowPictures(const QVector<FrameEntry> &f)
{
    for (int i = 1; i < f.size(); ++i)
        if (f[i].LinkURL != f[i].ImageFile.toLower())
            return false;
    return true;
}

} // namespace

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
    QTest::newRow("order 1 to 3") << false << o1234 << 1 << 3
                                  << QStringList{"2", "3", "1", "4"} << abcd << true;
    QTest::newRow("order 3 to 1") << false << o1234 << 3 << 1
                                  << QStringList{"3", "1", "2", "4"} << abcd << true;
    QTest::newRow("order to last") << false << o1234 << 2 << 4
                                   << QStringList{"1", "3", "4", "2"} << abcd << true;
    QTest::newRow("order same place") << false << o1234 << 2 << 2 << o1234 << abcd << true;
    QTest::newRow("order past end") << false << o1234 << 1 << 5 << o1234 << abcd << false;
    QTest::newRow("order zero") << false << o1234 << 0 << 2 << o1234 << abcd << false;

    QTest::newRow("picture 1 to 3") << true << o1234 << 1 << 3
                                    << o1234 << QStringList{"B", "C", "A", "D"} << true;
    QTest::newRow("picture 3 to 1") << true << o1234 << 3 << 1
                                    << o1234 << QStringList{"C", "A", "B", "D"} << true;
    QTest::newRow("picture 2 to last") << true << o1234 << 2 << 4
                                       << o1234 << QStringList{"A", "C", "D", "B"} << true;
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
    const bool done = picture ? MoveFramePicture(f, a, b) : MoveFrameOrder(f, a, b);
    QCOMPARE(done, changed);
    QCOMPARE(Orders(f), ordersAfter);
    QCOMPARE(Pictures(f), picturesAfter);
    QVERIFY(LinksFollowPictures(f));
}

void TestFrames::frameFileType_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("gif") << "/p/a.gif" << true;
    QTest::newRow("GIF capitals") << "/p/A.GIF" << true;
    QTest::newRow("jpg") << "/p/a.jpg" << true;
    QTest::newRow("Jpg mixed") << "/p/a.Jpg" << true;
    QTest::newRow("jpeg") << "/p/a.jpeg" << false;
    QTest::newRow("png") << "/p/a.png" << false;
    QTest::newRow("no extension") << "/p/gif" << false;
    QTest::newRow("dotted directory") << "/p/my.site/a.gif" << true;
    QTest::newRow("two dots in name") << "/p/my.anim.gif" << false;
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
    QVERIFY(WriteGifFile(TestPicture(4, 4, Qt::red), gif));
    QVERIFY(IsAcceptableFrameFile(gif));
    QVERIFY(!IsAcceptableFrameFile(dir.filePath("missing.gif")));
    QVERIFY(!IsAcceptableFrameFile(QString()));
    QVERIFY(QDir(dir.path()).mkdir("d.gif"));
    QVERIFY(!IsAcceptableFrameFile(dir.filePath("d.gif")));
}

void TestFrames::appendNumbersFrames()
{
    Animation seq;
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
    QTest::newRow("seventh frame") << 4200 << 5040 << 6135 << 0;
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
    const StripPlacement p = PlaceNextThumbnail(prevLeft, 840);
    QCOMPARE(p.left, left);
    QCOMPARE(p.holderWidth, holder);
    QCOMPARE(p.scrollMax, scrollMax);
}

void TestFrames::extentIsTheLargestFrame()
{
    QTemporaryDir dir;
    const QString big = dir.filePath("big.gif"), tall = dir.filePath("tall.jpg");
    QVERIFY(WriteGifFile(TestPicture(120, 30, Qt::blue), big));
    QVERIFY(TestPicture(40, 90, Qt::green).save(tall, "JPEG"));
    QCOMPARE(FrameImageSize(big), QSize(120, 30));
    QVERIFY(!FrameImageSize(dir.filePath("missing.gif")).isValid());

    Animation seq;
    AppendFrame(seq, big);
    AppendFrame(seq, dir.filePath("missing.gif"));
    AppendFrame(seq, tall);
    seq.AnimWidth = 999;  // stale value from frames that are gone
    ComputeExtent(seq);
    QCOMPARE(seq.AnimWidth, qint16(120));
    QCOMPARE(seq.AnimHeight, qint16(90));

    RaiseExtent(seq, QSize(50, 50));  // smaller: no change
    QCOMPARE(seq.AnimWidth, qint16(120));
    RaiseExtent(seq, QSize());
    QCOMPARE(seq.AnimHeight, qint16(90));
}

QTEST_GUILESS_MAIN(TestFrames)
#include "tst_frames.moc"
